// What the window is asked to show, by its command line or by another program: the
// problems it reports, and the "show in folder" calls of the session bus.

#include "TDornMainForm.h"

#include "commands/TPropertiesDialog.h"
#include "menu/TItemProperties.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QFile>
#include <QMessageBox>
#include <QTimer>

namespace {

bool isAtOrBelow(const QString &Path, const QString &Top)
{
    return Path == Top || Top == QLatin1String("/") || Path.startsWith(Top + QLatin1Char('/'));
}

} // namespace

void TDornMainForm::ShowRequest(const TStartRequest &Request, bool ShowProperties)
{
    if (!Request.Folder.isEmpty()) {
        // A tree that starts at one folder could not show a folder outside it.
        if (m_folderTree->IsRootedAtFolder() && !isAtOrBelow(Request.Folder, m_folderTree->TopFolders().value(0)))
            m_folderTree->RootAtPlaces();
        if (IsGridActive())
            SwitchView(QStringLiteral("std"), false);
        goToFolder(Request.Folder);
        m_shellList->SelectItems(Request.Items);
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();

    const QString target = Request.Items.value(0, Request.Problems.isEmpty() ? Request.Folder : QString());
    if (ShowProperties && !target.isEmpty()) {
        TItemProperties properties;
        if (TItemProperties::Read(QFile::encodeName(target), properties)) {
            auto *dialog = new TPropertiesDialog(properties, this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
        }
    }
    showProblems(Request.Problems);
}

void TDornMainForm::showProblems(const QStringList &Problems)
{
    if (Problems.isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("表示できません"),
                                Problems.join(QLatin1Char('\n')), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("problemBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Over the window, once the window shows.
    QTimer::singleShot(0, box, [box] { box->open(); });
}
