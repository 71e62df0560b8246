/*
 * Builds a credentials form from a request, creating only the fields the request asks for, so
 * whether each edit pointer is null records what was asked. updateState keeps the fields and OK in
 * step with the anonymous choice and the user name. Credentials reads the widgets back and fills
 * in the request's defaults for fields that were never shown. The typed password is cleared when
 * the dialog is destroyed.
 */
#include "mounts/TCredentialsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TCredentialsDialog::TCredentialsDialog(const INetworkMounts::TCredentialsRequest &request, const QString &address,
                                       QWidget *parent)
    : QDialog(parent), m_request(request)
{
    setWindowTitle(QStringLiteral("ネットワーク パスワードの入力"));
    auto *layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("次のネットワークの場所に接続するには、資格情報を入力してください。"), this));
    // Plain text, so characters in the address are never read as rich-text markup.
    auto *place = new QLabel(address, this);
    place->setTextFormat(Qt::PlainText);
    QFont bold = place->font();
    bold.setBold(true);
    place->setFont(bold);
    layout->addWidget(place);
    if (!request.Message.isEmpty()) {
        // The server's own words name the share and the account it expects.
        auto *message = new QLabel(request.Message, this);
        // The object name lets the server's text be found by name among the dialog's children.
        message->setObjectName(QStringLiteral("serverMessage"));
        message->setWordWrap(true);
        message->setTextFormat(Qt::PlainText);
        message->setContentsMargins(0, 4, 0, 4);
        layout->addWidget(message);
    }

    // Both radio buttons share this dialog as parent and are exclusive by Qt's default; only the
    // anonymous one is kept, because its checked state is all that Credentials and updateState
    // read.
    if (request.AnonymousAllowed) {
        m_anonymous = new QRadioButton(QStringLiteral("匿名で接続する(&A)"), this);
        m_anonymous->setObjectName(QStringLiteral("anonymousButton"));
        auto *registered = new QRadioButton(QStringLiteral("登録ユーザーとして接続する(&R)"), this);
        registered->setChecked(true);
        layout->addWidget(m_anonymous);
        layout->addWidget(registered);
        // Checking either button toggles this one, so one connection covers both.
        connect(m_anonymous, &QRadioButton::toggled, this, &TCredentialsDialog::updateState);
    }

    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Each edit reruns updateState on every keystroke, so OK follows the user name as it is typed.
    auto addField = [&](const QString &label, const QString &name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setMinimumWidth(240);
        form->addRow(label, edit);
        connect(edit, &QLineEdit::textChanged, this, &TCredentialsDialog::updateState);
        return edit;
    };
    // A field the request does not ask for stays null; Credentials then falls back to the
    // request's default user and domain.
    if (request.NeedUser)
        m_user = addField(QStringLiteral("ユーザー名(&U):"), QStringLiteral("userEdit"), request.DefaultUser);
    if (request.NeedDomain)
        m_domain = addField(QStringLiteral("ドメイン(&D):"), QStringLiteral("domainEdit"), request.DefaultDomain);
    if (request.NeedPassword) {
        // The password always starts empty, whatever defaults the request carries.
        m_password = addField(QStringLiteral("パスワード(&P):"), QStringLiteral("passwordEdit"), QString());
        m_password->setEchoMode(QLineEdit::Password);
    }

    auto *note = new QLabel(QStringLiteral("パスワードは保存されません。"), this);
    note->setEnabled(false);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first field still to fill gets the caret.
    if (m_user && m_user->text().isEmpty())
        m_user->setFocus();
    else if (m_password)
        m_password->setFocus();
    // Sets the starting states, e.g. OK starts disabled when a user field is shown with an empty
    // default name.
    updateState();
}

TCredentialsDialog::~TCredentialsDialog()
{
    // Empties the password edit before the dialog's widgets are destroyed.
    if (m_password)
        m_password->clear();
}

INetworkMounts::TCredentials TCredentialsDialog::Credentials() const
{
    INetworkMounts::TCredentials credentials;
    // Anonymous only when the request offered the choice and the user picked it; user, domain and
    // password then keep the struct's defaults.
    credentials.Anonymous = m_anonymous && m_anonymous->isChecked();
    if (credentials.Anonymous)
        return credentials;
    // User and domain are trimmed; the password below is taken exactly as typed.
    credentials.User = m_user ? m_user->text().trimmed() : m_request.DefaultUser;
    credentials.Domain = m_domain ? m_domain->text().trimmed() : m_request.DefaultDomain;
    credentials.Password = m_password ? m_password->text() : QString();
    return credentials;
}

void TCredentialsDialog::updateState()
{
    const bool anonymous = m_anonymous && m_anonymous->isChecked();
    for (QLineEdit *edit : {m_user, m_domain, m_password}) {
        if (edit)
            edit->setEnabled(!anonymous);
    }
    // OK needs a non-blank user name only when a user field exists and anonymous is not chosen;
    // e.g. a request for a password alone leaves OK enabled even while the password is empty.
    m_ok->setEnabled(anonymous || !m_user || !m_user->text().trimmed().isEmpty());
}
