#include "TAddressBox.h"

#include "paths/FileNameParts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStandardPaths>

TAddressBox::TAddressBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);

    auto *folders = new QFileSystemModel(this);
    folders->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    folders->setRootPath(QStringLiteral("/"));
    auto *completer = new QCompleter(folders, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    lineEdit()->setCompleter(completer);
    lineEdit()->installEventFilter(this);

    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString path = itemData(index).toString();
        if (!path.isEmpty())
            SetPath(path);
    });
}

void TAddressBox::SetPath(const QString &Path)
{
    m_path = Path;
    setEditText(Path);
    // A completion list left open would take the next keys.
    lineEdit()->completer()->popup()->hide();
    Q_EMIT PathChanged(Path);
}

void TAddressBox::EnterTyped()
{
    QString text = lineEdit()->text().trimmed();
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);
    const QFileInfo typed(text);
    if (typed.isAbsolute() && typed.isDir()) {
        SetPath(QDir::cleanPath(typed.absoluteFilePath()));
        return;
    }
    const QString before = m_path;
    Q_EMIT InvalidEntry(text);
    if (m_path == before && !text.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("アドレス"),
                             QStringLiteral("「%1」が見つかりません。名前を確認してから、もう一度やり直してください。")
                                 .arg(text));
        // Back to the box to put the text right, as when the window manager hands the
        // window back (not every desktop does): the next click places the caret.
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TAddressBox::showPopup()
{
    const QString typed = currentText();
    clear();
    QStringList above;
    for (QString path = m_path; !path.isEmpty();) {
        above.prepend(path);
        if (path == QLatin1String("/"))
            break;
        path = FileNameParts::Folder(path).toString();
    }
    const QStringList places = {
        QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
    for (const QString &place : places) {
        if (!above.contains(place) && QFileInfo(place).isDir())
            addItem(QIcon::fromTheme(QStringLiteral("user-home")), place, place);
    }
    for (const QString &path : above)
        addItem(QIcon::fromTheme(QStringLiteral("folder")), path, path);
    setCurrentIndex(findData(m_path));
    setEditText(typed);
    QComboBox::showPopup();
}

// The line edit's focus goes to the box, which hands it on without passing the line
// edit's event filter.
void TAddressBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Not when the window comes back or a list closes: the focus never left the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT Entered();
}

void TAddressBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EnterTyped();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TAddressBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        // Enter taken here does not travel on to the box, which would hand it back.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EnterTyped();
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            Q_EMIT TextFieldClicked();
    }
    return QComboBox::eventFilter(watched, event);
}
