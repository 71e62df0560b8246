// The main window's commands on the items of the two pages: open, context menu, delete, rename,
// export, the network locations and the About box.

#include "TDornMainForm.h"

#include "commands/DeleteToRecycleBin.h"
#include "commands/ExportToXls.h"
#include "commands/ItemProp.h"
#include "commands/TMenuTargets.h"
#include "commands/TransferItems.h"
#include "desktop/IDesktop.h"
#include "dialogs/UnreadableNameMessage.h"
#include "filelist/TdmFileList.h"
#include "paths/FileNameParts.h"
#include "grid/TFileGrid.h"
#include "mounts/NetworkDriveDialogs.h"
#include "paths/ExactPath.h"
#include "TAboutForm.h"
#include "rename/TDorRenameForm.h"
#include "shell/TAddressBox.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>

#include <unistd.h>

void TDornMainForm::onRowDoubleClicked(const QByteArray &Path, bool IsFolder)
{
    if (IsFolder) {
        // The shell views reach folders by text: a name that is not text would lead to
        // its look-alike, or nowhere.
        if (!ExactPath::IsText(Path))
            ShowUnreadableFolderMessage(this, QFile::decodeName(Path));
        else
            goToFolder(QFile::decodeName(Path));
        return;
    }
    // Asked on the native bytes, so a name that is not UTF-8 is still this very file.
    if (::access(Path.constData(), F_OK) != 0)
        return;
    QPointer<TDornMainForm> self(this);
    IDesktop::Instance().OpenWithDefault(Path, [self, Path](const QString &error) {
        if (!error.isEmpty() && self)
            QMessageBox::warning(self, QStringLiteral("開く"),
                                 QStringLiteral("「%1」を開けませんでした。\n%2").arg(QFile::decodeName(Path), error));
    });
}

void TDornMainForm::onContextMenuRequested(const QList<QByteArray> &Paths, const QPoint &Pos)
{
    bool rename = false;
    QList<QByteArray> pasted;
    // A row's name is a name: "*" in it is a character, never a pattern.
    if (Paths.size() == 1) {
        ItemProp::ShowItemContextMenu(Paths.first(), this, Pos, rename, TNameMatch::Exact, &pasted);
        onItemsTransferred(pasted);
    } else if (Paths.size() > 1) {
        const TMenuTargets targets = TMenuTargets::For(Paths, QFile::encodeName(CurrentFolder()));
        ItemProp::ShowFolderItemsContextMenu(targets.BaseFolder, targets.Names, this, Pos, rename);
    }
    if (rename)
        actRenameWizard->trigger();
}

// The items selected on the page that shows, by their exact paths. The standard page
// knows its items by text: one whose name is not text is refused, after telling the user,
// rather than reaching its look-alike.
QList<QByteArray> TDornMainForm::selectedItems()
{
    if (IsGridActive())
        return m_grid->GetSelectedPaths();
    QList<QByteArray> paths;
    for (const QString &path : m_shellList->SelectedPaths()) {
        if (path.contains(QChar::ReplacementCharacter)) {
            ShowUnreadableItemMessage(this, path);
            return {};
        }
        paths << QFile::encodeName(path);
    }
    return paths;
}

void TDornMainForm::actOpenExecute()
{
    if (IsGridActive())
        m_grid->OpenCurrent();
    else
        m_shellList->OpenCurrent();
}

void TDornMainForm::actSelectAllExecute()
{
    if (IsGridActive())
        m_grid->SelectAll();
    else
        m_shellList->CurrentView()->selectAll();
}

// What cut and copy take: the tree's folder while the tree has the focus, else the page's items.
QList<QByteArray> TDornMainForm::clipboardItems()
{
    if (m_folderTree->hasFocus()) {
        const QString folder = m_folderTree->SelectedPath();
        return folder.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{QFile::encodeName(folder)};
    }
    return selectedItems();
}

void TDornMainForm::actCutExecute()
{
    CopyItemsToClipboard(clipboardItems(), true);
}

void TDornMainForm::actCopyExecute()
{
    CopyItemsToClipboard(clipboardItems(), false);
}

void TDornMainForm::actPasteExecute()
{
    const QString folder = CurrentFolder();
    if (!folder.isEmpty())
        onItemsTransferred(PasteItems(QFile::encodeName(folder), this));
}

void TDornMainForm::onItemsTransferred(const QList<QByteArray> &Made)
{
    if (Made.isEmpty())
        return;
    if (IsGridActive()) {
        actRefreshExecute();
        return;
    }
    const QByteArray folder = QFile::encodeName(CurrentFolder());
    QStringList here;
    for (const QByteArray &path : Made) {
        if (FileNameParts::Folder(path) == folder)
            here << QFile::decodeName(path);
    }
    m_shellList->Refresh();
    m_shellList->SelectItems(here);
}

// Paste is offered while the clipboard holds items; the formats are looked at, not read.
void TDornMainForm::onClipboardChanged()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    actPaste->setEnabled(data
                         && (data->hasFormat(QStringLiteral("text/uri-list"))
                             || data->hasFormat(QStringLiteral("x-special/gnome-copied-files"))));
}

void TDornMainForm::actDeleteExecute()
{
    DeleteToRecycleBin(selectedItems(), true, this);
}

void TDornMainForm::actDeletePermanentlyExecute()
{
    DeleteForGood(selectedItems(), this);
}

void TDornMainForm::actRenameWizardExecute()
{
    dmFileList->StopScan();
    if (TDorRenameForm::Execute(selectedItems(), this))
        actRefreshExecute();
}

void TDornMainForm::exportGrid(bool SelectedOnly)
{
    const TFileGrid::TExport table = m_grid->ExportTable(SelectedOnly);
    ExportToXls(QStringLiteral("ファイル一覧"), table.Header, table.Rows, this);
}

void TDornMainForm::actExportToXLSExecute()
{
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), true);
    exportGrid(false);
}

void TDornMainForm::actExportSelectedToXLSExecute()
{
    exportGrid(true);
}

void TDornMainForm::actAddNetworkConnectionExecute()
{
    const QString folder = ShowNetworkConnectDialog(this);
    goToFolder(folder);
}

void TDornMainForm::actCancelNetworkConnectionExecute()
{
    const QString folder = ShowNetworkDisconnectDialog(this);
    // The folder shown is gone with its location.
    if (!folder.isEmpty() && (CurrentFolder() == folder || CurrentFolder().startsWith(folder + QLatin1Char('/'))))
        goToFolder(QDir::homePath());
}

void TDornMainForm::actAboutExecute()
{
    dmFileList->StopScan();
    TAboutForm AboutForm(this);
    AboutForm.exec();
}
