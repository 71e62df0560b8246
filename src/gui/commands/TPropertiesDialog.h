#pragma once

#include <QDialog>

struct TItemProperties;

// The properties of one file or folder: name, kind, location, size, times, access.
class TPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    TPropertiesDialog(const TItemProperties &properties, QWidget *parent = nullptr);

    static QString SizeText(qint64 bytes);
};
