#pragma once

#include <QDialog>

// The product information box: version, date and the links to the maker's and the
// product's web pages, opened in the default browser.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *owner);

    static const char *const MakerName;
    static const char *const MakerUrl;
    static const char *const ProductUrl;

private:
    static QPixmap Banner();
};
