/*
 * Drives one mount from an address the user types. accept parses the address, marks the dialog
 * busy and hands the URI to the mounts service, together with callbacks that open nested
 * credential and question dialogs. mounted receives the outcome, ends the busy state, and either
 * keeps the dialog open for another try or stores the result and closes as accepted. While busy,
 * accept is ignored and reject cancels pending mounts before closing.
 */
#include "mounts/TNetworkConnectDialog.h"

#include "mounts/MountMessage.h"
#include "mounts/TCredentialsDialog.h"
#include "mounts/TNetworkAddress.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one title shared by the window and every message it shows.
QString title()
{
    return QStringLiteral("ネットワークドライブの割り当て");
}

} // namespace

TNetworkConnectDialog::TNetworkConnectDialog(INetworkMounts &mounts, QWidget *parent)
    : QDialog(parent), m_mounts(mounts)
{
    setWindowTitle(title());
    auto *layout = new QVBoxLayout(this);

    auto *lead = new QLabel(QStringLiteral("接続するネットワークの場所のアドレスを入力してください。"), this);
    lead->setWordWrap(true);
    layout->addWidget(lead);

    auto *form = new QFormLayout;
    layout->addLayout(form);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("addressEdit"));
    m_address->setPlaceholderText(QStringLiteral("smb://サーバー/共有名"));
    m_address->setMinimumWidth(340);
    form->addRow(QStringLiteral("アドレス(&A):"), m_address);

    auto *examples = new QLabel(QStringLiteral("例:  smb://server/share\n"
                                               "       sftp://host/home/user\n"
                                               "       dav://host/path  (https では davs://host/path)"),
                                this);
    // Disabled so the examples read greyed, as a hint rather than as input.
    examples->setEnabled(false);
    form->addRow(QString(), examples);

    m_status = new QLabel(QStringLiteral("接続しています…"), this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    // Hidden until setBusy shows it while a mount is pending.
    m_status->setVisible(false);
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // Wired to this class's accept and reject rather than QDialog's, so OK starts a mount and
    // Cancel can stop one.
    connect(buttons, &QDialogButtonBox::accepted, this, &TNetworkConnectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TNetworkConnectDialog::reject);
    layout->addWidget(buttons);
    // Fixed size follows the size hint, so the window grows and shrinks as the status line appears
    // and disappears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TNetworkConnectDialog::accept()
{
    // A second accept while a mount is pending does nothing.
    if (m_busy)
        return;
    const TNetworkAddress::TParsed parsed = TNetworkAddress::Parse(m_address->text());
    // An empty URI marks a failed parse; the parser's error text is shown and the address is
    // selected for correction.
    if (parsed.Uri.isEmpty()) {
        ShowMountMessage(this, QMessageBox::Warning, title(), parsed.Error);
        m_address->setFocus();
        m_address->selectAll();
        return;
    }
    // Kept so askCredentials can show the user which address the server is asking about.
    m_uri = parsed.Uri;
    setBusy(true);

    INetworkMounts::TPrompts prompts;
    // The service calls these during the mount; each opens a modal dialog over this one and
    // returns no value when the user backs out.
    prompts.AskCredentials = [this](const INetworkMounts::TCredentialsRequest &request) {
        return askCredentials(request);
    };
    prompts.AskQuestion = [this](const QString &message, const QStringList &choices) {
        return askQuestion(message, choices);
    };
    // The answer may come after the user closed the dialog.
    QPointer<TNetworkConnectDialog> self(this);
    m_mounts.Mount(m_uri, prompts, [self](const INetworkMounts::TMountResult &result) {
        if (self)
            self->mounted(result);
    });
}

void TNetworkConnectDialog::reject()
{
    // Only a pending mount is cancelled; the dialog closes either way.
    if (m_busy)
        m_mounts.CancelMounts();
    QDialog::reject();
}

void TNetworkConnectDialog::setBusy(bool busy)
{
    // While busy, only Cancel stays usable.
    m_busy = busy;
    m_address->setEnabled(!busy);
    m_ok->setEnabled(!busy);
    m_status->setVisible(busy);
}

void TNetworkConnectDialog::mounted(const INetworkMounts::TMountResult &result)
{
    setBusy(false);
    // A cancelled mount leaves the dialog open, with no message, for another address.
    if (result.Cancelled) {
        m_address->setFocus();
        return;
    }
    if (!result.Error.isEmpty()) {
        ShowMountMessage(this, QMessageBox::Warning, title(), result.Error);
        m_address->setFocus();
        m_address->selectAll();
        return;
    }
    // Stored before closing so that Result can be read after exec returns.
    m_result = result;
    // A location with no local folder still closes the dialog as accepted, after telling the user,
    // and the caller then gets an empty path.
    if (result.LocalPath.isEmpty())
        ShowMountMessage(this, QMessageBox::Information, title(),
                         QStringLiteral("%1 に接続しましたが、この場所をフォルダとして開けません。"
                                        "gvfs のファイルシステム (gvfs-fuse) が動作していません。")
                             .arg(result.Uri));
    // QDialog::accept directly, because this class's accept would parse the address and mount
    // again.
    QDialog::accept();
}

std::optional<INetworkMounts::TCredentials>
TNetworkConnectDialog::askCredentials(const INetworkMounts::TCredentialsRequest &request)
{
    TCredentialsDialog dialog(request, m_uri, this);
    // Cancelling the credentials dialog answers the service with no value.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Credentials();
}

std::optional<int> TNetworkConnectDialog::askQuestion(const QString &message, const QStringList &choices)
{
    QMessageBox box(QMessageBox::Question, title(), message, QMessageBox::NoButton, this);
    QList<QAbstractButton *> buttons;
    // Buttons are added in the order of choices, so the clicked button's position in the list is
    // the chosen index.
    for (const QString &choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    // Escape presses the last choice, e.g. with choices "Yes" and "No" Escape answers 1.
    box.setEscapeButton(buttons.isEmpty() ? nullptr : buttons.last());
    box.exec();
    // With no choices there is no button to click, so indexOf gives -1 and the answer is no value.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    if (chosen < 0)
        return std::nullopt;
    return int(chosen);
}
