/*
 * Builds a context menu for a list of paths. Each command's action is told apart by its object
 * name, and each program in the open-with submenu is mapped to its id in m_applications. Run shows
 * the menu modally and records the triggered action, then carryOut dispatches it. Opening,
 * clipboard, paste, trash and properties are done here; rename is only reported back; a paste
 * keeps the items it made in m_pasted.
 */
#include "commands/TItemMenu.h"

#include "commands/DeleteToRecycleBin.h"
#include "commands/TPropertiesDialog.h"
#include "commands/TransferItems.h"
#include "desktop/IDesktop.h"
#include "menu/TItemProperties.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

#include <sys/stat.h>

namespace {

bool isFolder(const QByteArray &path)
{
    struct stat st;
    // stat follows links, so here a link to a folder counts as a folder.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

void showOpenError(QWidget *owner, const QString &error)
{
    QMessageBox::warning(owner, QStringLiteral("開く"), error);
}

} // namespace

TItemMenu::TItemMenu(const QList<QByteArray> &paths, QWidget *owner)
    : QMenu(owner), m_paths(paths), m_owner(owner)
{
    addCommand(QStringLiteral("開く"), "open", QStringLiteral("document-open"));
    addOpenWith();
    addSeparator();
    addCommand(QStringLiteral("切り取り"), "cut", QStringLiteral("edit-cut"));
    addCommand(QStringLiteral("コピー"), "copy", QStringLiteral("edit-copy"));
    // Paste is offered only for a single folder, and its enabled state reflects the clipboard as
    // it was when the menu was built.
    if (m_paths.size() == 1 && isFolder(m_paths.first()))
        addCommand(QStringLiteral("貼り付け"), "paste", QStringLiteral("edit-paste"))->setEnabled(ClipboardHasItems());
    addSeparator();
    addCommand(QStringLiteral("ゴミ箱に移動"), "trash", QStringLiteral("user-trash"));
    addCommand(QStringLiteral("名前の変更"), "rename", QStringLiteral("edit-rename"));
    addSeparator();
    addCommand(QStringLiteral("パスをコピー"), "copyPath");
    addSeparator();
    addCommand(QStringLiteral("プロパティ"), "properties", QStringLiteral("document-properties"))
        ->setEnabled(m_paths.size() == 1);
}

QAction *TItemMenu::addCommand(const QString &text, const char *name, const QString &iconName)
{
    QAction *action = addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!iconName.isEmpty())
        action->setIcon(QIcon::fromTheme(iconName));
    return action;
}

void TItemMenu::addOpenWith()
{
    QMenu *menu = addMenu(QStringLiteral("プログラムから開く"));
    menu->menuAction()->setObjectName(QStringLiteral("openWith"));
    // Programs are offered for files of the first item's type.
    const bool files = std::none_of(m_paths.begin(), m_paths.end(), isFolder);
    const QList<TDesktopOpener::TApplication> programs =
        files ? IDesktop::Instance().ApplicationsFor(m_paths.first()) : QList<TDesktopOpener::TApplication>();
    for (const TDesktopOpener::TApplication &program : programs) {
        QAction *action = menu->addAction(QIcon::fromTheme(program.IconName), program.Name);
        m_applications.insert(action, program.Id);
    }
    menu->setEnabled(!programs.isEmpty());
}

bool TItemMenu::Run(const QPoint &globalPos, bool &rename)
{
    rename = false;
    QAction *chosen = nullptr;
    // Actions picked in the open-with submenu also reach this menu's triggered signal. A menu
    // closed with nothing picked leaves chosen null.
    connect(this, &QMenu::triggered, this, [&chosen](QAction *action) { chosen = action; });
    exec(globalPos);
    // Dismissing the menu counts as success.
    return chosen ? carryOut(chosen, rename) : true;
}

bool TItemMenu::carryOut(QAction *chosen, bool &rename)
{
    IDesktop &desktop = IDesktop::Instance();
    const QString command = chosen->objectName();
    // Program actions carry no object name, so they are looked up first, by action.
    if (m_applications.contains(chosen)) {
        QString error;
        if (desktop.OpenWith(m_applications.value(chosen), m_paths, &error))
            return true;
        showOpenError(m_owner, error);
        return false;
    }
    if (command == QLatin1String("open")) {
        const QPointer<QWidget> owner = m_owner;
        // Each path gets its own open request. Errors arrive later in the callback, where the
        // QPointer is null if the owner has been destroyed.
        for (const QByteArray &path : m_paths) {
            desktop.OpenWithDefault(path, [owner](const QString &error) {
                if (!error.isEmpty())
                    showOpenError(owner, error);
            });
        }
        return true;
    }
    if (command == QLatin1String("cut") || command == QLatin1String("copy")) {
        CopyItemsToClipboard(m_paths, command == QLatin1String("cut"));
        return true;
    }
    if (command == QLatin1String("paste")) {
        m_pasted = PasteItems(m_paths.first(), m_owner);
        return true;
    }
    if (command == QLatin1String("trash")) {
        // The report is not read: this command returns true whatever it holds.
        DeleteToRecycleBin(m_paths, true, m_owner);
        return true;
    }
    if (command == QLatin1String("rename")) {
        rename = true;
        return true;
    }
    if (command == QLatin1String("copyPath")) {
        QStringList texts;
        for (const QByteArray &path : m_paths)
            texts << QFile::decodeName(path);
        QGuiApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
        return true;
    }
    if (command == QLatin1String("properties")) {
        TItemProperties properties;
        // The dialog opens only when the properties could be read; otherwise the command counts as
        // failed.
        if (!TItemProperties::Read(m_paths.first(), properties))
            return false;
        TPropertiesDialog dialog(properties, m_owner);
        dialog.exec();
        return true;
    }
    // Any other object name counts as a failed command.
    return false;
}
