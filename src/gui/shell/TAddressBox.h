#pragma once

#include <QComboBox>

// The address box: the current folder's full path, editable, with completion of folder
// names. Its drop-down offers the folders above the current one and the start places.
class TAddressBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TAddressBox(QWidget *parent = nullptr);

    QString Path() const { return m_path; }
    // Shows Path and reports it as the box's new path.
    void SetPath(const QString &Path);

    void showPopup() override;

Q_SIGNALS:
    void PathChanged(const QString &Path);
    // The focus came into the box from elsewhere in the window.
    void Entered();
    // A click in the text field.
    void TextFieldClicked();
    // What the user typed names no folder. Unless a receiver sets a path in answer, the
    // box then tells the user that nothing was found.
    void InvalidEntry(const QString &Text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EnterTyped();

    QString m_path;
};
