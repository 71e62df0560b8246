// The network drive dialogs as a user drives them, over a stand-in for the mounts.

#include "mounts/NetworkDriveDialogs.h"
#include "mounts/TCredentialsDialog.h"
#include "mounts/TNetworkAddress.h"
#include "TestWaits.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

using TRequest = INetworkMounts::TCredentialsRequest;
using TCredentials = INetworkMounts::TCredentials;

// Answers like a server would, after the call has returned, as GIO does.
class TFakeMounts : public INetworkMounts
{
public:
    // Records the address, then answers on a later pass of the event loop, so the dialog sees its
    // callbacks only after Mount has returned. The steps run in order: the host question if
    // choices are set, then credentials if Request is set, then the result. A refusal at either
    // prompt ends the mount with a Cancelled result.
    void Mount(const QString &address, TPrompts prompts, TMountDone done) override
    {
        Addresses << address;
        // prompts and done are captured by value. The fake itself is captured by pointer, and each
        // test keeps it alive until the Show call returns.
        QTimer::singleShot(0, [this, prompts, done] {
            if (!QuestionChoices.isEmpty()) {
                Chosen = prompts.AskQuestion(QStringLiteral("Unknown host key"), QuestionChoices);
                // An empty answer means the question was dismissed. The mount then ends as
                // cancelled, before any credentials are asked.
                if (!Chosen)
                    return done(cancelled());
            }
            if (Request) {
                Given = prompts.AskCredentials(*Request);
                if (!Given)
                    return done(cancelled());
            }
            // With Hang set, the completion is only kept. Nothing finishes the mount until
            // CancelMounts calls it, which lets a test press cancel while the dialog is still
            // connecting.
            if (Hang)
                m_pending = done;
            else
                done(Result);
        });
    }
    void CancelMounts() override
    {
        // Every call is counted, even when nothing is pending. cancelWhileConnectingGivesUp
        // expects exactly one.
        ++Cancels;
        // std::exchange empties m_pending before the completion runs. A second cancel, including
        // one made from inside that completion, then finds nothing to finish.
        if (m_pending)
            std::exchange(m_pending, nullptr)(cancelled());
    }
    QList<TMount> NetworkMounts() override { return Mounts; }
    void Unmount(const QString &uri, TUnmountDone done) override
    {
        Unmounted << uri;
        // The error is copied when the call is made, so it is what the later completion reports.
        // An empty one is taken as success by the disconnect dialog, as
        // disconnectUnmountsTheChosenLocation shows.
        const QString error = UnmountError;
        QTimer::singleShot(0, [done, error] { done(error); });
    }

    // What the server does.
    std::optional<TRequest> Request;
    // Empty means no host question is asked. Otherwise Chosen receives the index of the button
    // clicked.
    QStringList QuestionChoices;
    bool Hang = false;
    // Given to the dialog when no prompt is refused and Hang is off. A Uri with an empty LocalPath
    // is the case that mountWithoutFolderIsExplained covers.
    TMountResult Result;
    QList<TMount> Mounts;
    QString UnmountError;
    // What it was given.
    QStringList Addresses;
    // Stays unset when credentials were never asked for or were cancelled.
    std::optional<TCredentials> Given;
    std::optional<int> Chosen;
    int Cancels = 0;
    QStringList Unmounted;

private:
    static TMountResult cancelled()
    {
        TMountResult result;
        result.Cancelled = true;
        return result;
    }
    TMountDone m_pending;
};

// Class names of dialogs that whenShown gave up waiting for. init clears it, and cleanup fails the
// test if it is not empty.
QStringList g_missed;

// Runs `step` on the modal dialog of class `className` once it shows. A dialog that never
// shows is recorded, and whatever is open closed, so that the test ends.
void whenShown(const char *className, std::function<void(QWidget *)> step)
{
    // The Show calls run modal loops and block the test, so the dialogs are watched by polling
    // every 5 ms from this timer. The timer and the elapsed clock live on the heap because the
    // lambda outlives this call.
    auto *timer = new QTimer;
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // inherits matches subclasses too, so "QMessageBox" also finds a derived box.
        if (modal && modal->inherits(className) && modal->isVisible()) {
            timer->stop();
            // deleteLater is used because the timer is still inside its own timeout signal. The
            // elapsed clock is not a QObject and is deleted at once.
            timer->deleteLater();
            delete waited;
            // step runs last, so the handlers it arms start polling fresh and can wait for the
            // next dialog.
            step(modal);
        } else if (waited->elapsed() > kSlowMachineWait) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            g_missed << QString::fromLatin1(className);
            // Rejects modal dialogs one by one until none is left, so the blocking Show call
            // returns and the test can end. A modal widget that is not a QDialog stops the loop.
            while (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        }
    });
    timer->start(5);
}

void click(QWidget *dialog, const QString &text)
{
    // The first visible button whose text matches exactly is used. A disabled match fails the test
    // rather than being skipped, and no match at all fails it with the text.
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisible()) {
            QVERIFY2(button->isEnabled(), qPrintable(text));
            button->click();
            return;
        }
    }
    QFAIL(qPrintable("no button " + text));
}

void typeAddress(QWidget *dialog, const QString &address)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    QVERIFY(edit);
    edit->setText(address);
    // OK sends the typed address on, and parsing and the mount follow from there.
    click(dialog, QStringLiteral("OK"));
}

// Answers the next message box with OK, records its text, then goes on with `next`.
void acknowledgeMessage(QString *text, std::function<void()> next)
{
    // The next step runs inside the same timer callback, after OK is clicked. Any handler it arms
    // is therefore polling before the dialog it waits for can come back.
    whenShown("QMessageBox", [text, next](QWidget *widget) {
        *text = static_cast<QMessageBox *>(widget)->text();
        click(widget, QStringLiteral("OK"));
        next();
    });
}

// Closes the dialog of class `className` once it is back, after reading it with `read`.
void cancelWhenBack(const char *className, std::function<void(QWidget *)> read)
{
    whenShown(className, [read](QWidget *dialog) {
        read(dialog);
        // Cancel closes the dialog, which ends the Show call that opened it.
        click(dialog, QStringLiteral("キャンセル"));
    });
}

QString addressIn(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("addressEdit"))->text();
}

INetworkMounts::TMount mount(const QString &name, const QString &uri, const QString &path)
{
    // Fields in the order name, URI, local path. The disconnect dialog shows its three columns in
    // the same order.
    return {name, uri, path};
}

} // namespace

class TestNetworkDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void badAddressIsRefusedBeforeConnecting_data();
    void badAddressIsRefusedBeforeConnecting();
    void credentialsAreAskedAndPassedOn_data();
    void credentialsAreAskedAndPassedOn();
    void hostQuestionIsAnswered();
    void cancelledCredentialsKeepTheDialogOpen();
    void failureIsReportedAndAddressKept();
    void mountWithoutFolderIsExplained();
    void cancelWhileConnectingGivesUp();
    void disconnectUnmountsTheChosenLocation();
    void failedDisconnectIsReported();
    void nothingToDisconnect();
};

void TestNetworkDialogs::init()
{
    g_missed.clear();
}

void TestNetworkDialogs::cleanup()
{
    // A dialog that never showed means the test followed a path its steps did not expect, even if
    // every check passed.
    QVERIFY2(g_missed.isEmpty(), qPrintable("never shown: " + g_missed.join(", ")));
}

void TestNetworkDialogs::badAddressIsRefusedBeforeConnecting_data()
{
    // Three addresses that TNetworkAddress::Parse refuses: empty, without a scheme, and a local
    // file URL.
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("no scheme") << "nas/share";
    QTest::newRow("local file") << "file:///home";
}

void TestNetworkDialogs::badAddressIsRefusedBeforeConnecting()
{
    QFETCH(QString, address);
    TFakeMounts mounts;
    QString message;
    QString keptAddress;
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        // Back in the dialog after the message: the address is still there to correct.
        acknowledgeMessage(&message, [&] {
            cancelWhenBack("TNetworkConnectDialog", [&](QWidget *again) { keptAddress = addressIn(again); });
        });
        typeAddress(dialog, address);
    });
    // A refused address returns an empty path. The message shown is Parse's own error for that
    // address, and Mount is never called.
    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), QString());
    QCOMPARE(message, TNetworkAddress::Parse(address).Error);
    QCOMPARE(keptAddress, address);
    QVERIFY(mounts.Addresses.isEmpty());
}

void TestNetworkDialogs::credentialsAreAskedAndPassedOn_data()
{
    // needDomain decides whether a domain field exists at all. anonymousAllowed decides whether an
    // anonymous choice is offered, and chooseAnonymous whether it is taken.
    QTest::addColumn<bool>("needDomain");
    QTest::addColumn<bool>("anonymousAllowed");
    QTest::addColumn<bool>("chooseAnonymous");
    QTest::newRow("user and password") << false << false << false;
    QTest::newRow("with domain") << true << false << false;
    QTest::newRow("anonymous offered, not taken") << false << true << false;
    QTest::newRow("anonymous taken") << false << true << true;
}

void TestNetworkDialogs::credentialsAreAskedAndPassedOn()
{
    QFETCH(bool, needDomain);
    QFETCH(bool, anonymousAllowed);
    QFETCH(bool, chooseAnonymous);
    TFakeMounts mounts;
    TRequest request;
    request.Message = QStringLiteral("Password required for share docs on nas");
    // The user field starts with DefaultUser. DefaultDomain is passed on even when no domain field
    // is shown: the "user and password" row still expects WORKGROUP in Given.
    request.DefaultUser = QStringLiteral("guest");
    request.DefaultDomain = QStringLiteral("WORKGROUP");
    request.NeedUser = request.NeedPassword = true;
    request.NeedDomain = needDomain;
    request.AnonymousAllowed = anonymousAllowed;
    mounts.Request = request;
    mounts.Result.Uri = QStringLiteral("smb://nas/docs");
    // On success the connect dialog returns this local path.
    mounts.Result.LocalPath = QStringLiteral("/run/user/1000/gvfs/smb-share:server=nas,share=docs");

    bool masked = false;
    bool domainShown = false;
    QString serverMessage;
    QString title;
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        title = dialog->windowTitle();
        // Armed only once the connect dialog is up, and before the address is typed, so the
        // credentials dialog is answered from inside the mount's prompt.
        whenShown("TCredentialsDialog", [&](QWidget *credentials) {
            auto *user = credentials->findChild<QLineEdit *>(QStringLiteral("userEdit"));
            auto *password = credentials->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
            QVERIFY(user && password);
            QCOMPARE(user->text(), QStringLiteral("guest"));
            masked = password->echoMode() == QLineEdit::Password;
            domainShown = credentials->findChild<QLineEdit *>(QStringLiteral("domainEdit")) != nullptr;
            serverMessage = credentials->findChild<QLabel *>(QStringLiteral("serverMessage"))->text();
            auto *anonymous = credentials->findChild<QRadioButton *>(QStringLiteral("anonymousButton"));
            QCOMPARE(anonymous != nullptr, anonymousAllowed);
            // Typed even in the anonymous row. Choosing anonymous disables both fields, and Given
            // then carries empty user, password and domain despite the text typed.
            user->setText(QStringLiteral("taro"));
            password->setText(QStringLiteral("s3cret"));
            if (chooseAnonymous) {
                anonymous->setChecked(true);
                QVERIFY(!user->isEnabled() && !password->isEnabled());
            }
            click(credentials, QStringLiteral("OK"));
        });
        // The spaces around the address are trimmed before it reaches Mount.
        typeAddress(dialog, QStringLiteral(" smb://nas/docs "));
    });

    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), mounts.Result.LocalPath);
    QCOMPARE(title, QStringLiteral("ネットワークドライブの割り当て"));
    QCOMPARE(mounts.Addresses, QStringList{QStringLiteral("smb://nas/docs")});
    QVERIFY(masked);
    QCOMPARE(domainShown, needDomain);
    QCOMPARE(serverMessage, request.Message);
    QVERIFY(mounts.Given);
    QCOMPARE(mounts.Given->Anonymous, chooseAnonymous);
    QCOMPARE(mounts.Given->User, chooseAnonymous ? QString() : QStringLiteral("taro"));
    QCOMPARE(mounts.Given->Password, chooseAnonymous ? QString() : QStringLiteral("s3cret"));
    QCOMPARE(mounts.Given->Domain, chooseAnonymous ? QString() : QStringLiteral("WORKGROUP"));
}

void TestNetworkDialogs::hostQuestionIsAnswered()
{
    TFakeMounts mounts;
    // Index 0 is "Log In Anyway", the button clicked below, so Chosen must be 0 and the mount goes
    // on to its result.
    mounts.QuestionChoices = QStringList{QStringLiteral("Log In Anyway"), QStringLiteral("Cancel Login")};
    mounts.Result.LocalPath = QStringLiteral("/run/user/1000/gvfs/sftp:host=host");
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        whenShown("QMessageBox", [&](QWidget *box) { click(box, QStringLiteral("Log In Anyway")); });
        typeAddress(dialog, QStringLiteral("sftp://host/"));
    });
    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), mounts.Result.LocalPath);
    QCOMPARE(mounts.Chosen, std::optional<int>(0));
}

void TestNetworkDialogs::cancelledCredentialsKeepTheDialogOpen()
{
    TFakeMounts mounts;
    TRequest request;
    // No DefaultUser is set, so the user field starts empty.
    request.NeedUser = request.NeedPassword = true;
    mounts.Request = request;
    bool stillOpen = false;
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        whenShown("TCredentialsDialog", [&](QWidget *credentials) {
            // No user name yet: OK waits for one.
            QVERIFY(!credentials->findChild<QDialogButtonBox *>()->buttons().first()->isEnabled());
            click(credentials, QStringLiteral("キャンセル"));
            // Cancelling the credentials does not close the connect dialog. It comes back with the
            // address field enabled for another try.
            cancelWhenBack("TNetworkConnectDialog", [&](QWidget *again) {
                stillOpen = again->findChild<QLineEdit *>(QStringLiteral("addressEdit"))->isEnabled();
            });
        });
        typeAddress(dialog, QStringLiteral("smb://nas/docs"));
    });
    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), QString());
    QVERIFY(stillOpen);
    // AskCredentials gave nothing, so Given stays unset and the mount ended as cancelled.
    QVERIFY(mounts.Given == std::nullopt);
}

void TestNetworkDialogs::failureIsReportedAndAddressKept()
{
    TFakeMounts mounts;
    // The server's error is shown word for word, and the address stays in the field for
    // correction.
    mounts.Result.Error = QStringLiteral("サーバーが見つかりません。サーバー名を確認してください。");
    QString message;
    QString keptAddress;
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        acknowledgeMessage(&message, [&] {
            cancelWhenBack("TNetworkConnectDialog", [&](QWidget *again) { keptAddress = addressIn(again); });
        });
        typeAddress(dialog, QStringLiteral("smb://nas/docs"));
    });
    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), QString());
    QCOMPARE(message, mounts.Result.Error);
    QCOMPARE(keptAddress, QStringLiteral("smb://nas/docs"));
}

void TestNetworkDialogs::mountWithoutFolderIsExplained()
{
    // gvfs mounted the share but shows no folder for it (its FUSE part is not running).
    TFakeMounts mounts;
    // The mount succeeds with a URI but no local path, so there is no folder to return. The dialog
    // returns empty and explains why in a message.
    mounts.Result.Uri = QStringLiteral("smb://nas/docs");
    QString message;
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        // No dialog is expected after the message, so the step after OK does nothing.
        acknowledgeMessage(&message, [] {});
        typeAddress(dialog, QStringLiteral("smb://nas/docs"));
    });
    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), QString());
    QVERIFY2(message.startsWith(QStringLiteral("smb://nas/docs に接続しましたが、この場所をフォルダとして開けません。")),
             qPrintable(message));
}

void TestNetworkDialogs::cancelWhileConnectingGivesUp()
{
    TFakeMounts mounts;
    // The mount never finishes on its own, so the dialog stays in its connecting state until
    // cancelled.
    mounts.Hang = true;
    bool busyShown = false;
    whenShown("TNetworkConnectDialog", [&](QWidget *dialog) {
        typeAddress(dialog, QStringLiteral("sftp://slow/"));
        // 20 ms after OK, the mount is still pending and the status label should be showing.
        // Cancel then reaches CancelMounts, which ends the pending mount as cancelled.
        QTimer::singleShot(20, [&, dialog] {
            busyShown = dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->isVisible();
            click(dialog, QStringLiteral("キャンセル"));
        });
    });
    QCOMPARE(ShowNetworkConnectDialog(nullptr, mounts), QString());
    QVERIFY(busyShown);
    QCOMPARE(mounts.Cancels, 1);
}

void TestNetworkDialogs::disconnectUnmountsTheChosenLocation()
{
    TFakeMounts mounts;
    // Each row shows name, URI and local path. The second row is chosen, so the dialog unmounts by
    // its URI and returns its local path.
    mounts.Mounts = {mount("docs (nas)", "smb://nas/docs/", "/run/user/1000/gvfs/smb-share:server=nas,share=docs"),
                     mount("host", "sftp://host/", "/run/user/1000/gvfs/sftp:host=host")};
    QStringList shown;
    QString title;
    whenShown("TNetworkDisconnectDialog", [&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("mountList"));
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            shown << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
        }
        list->setCurrentItem(list->topLevelItem(1));
        click(dialog, QStringLiteral("OK"));
    });
    QCOMPARE(ShowNetworkDisconnectDialog(nullptr, mounts), QStringLiteral("/run/user/1000/gvfs/sftp:host=host"));
    QCOMPARE(shown, (QStringList{"docs (nas) | smb://nas/docs/ | /run/user/1000/gvfs/smb-share:server=nas,share=docs",
                                 "host | sftp://host/ | /run/user/1000/gvfs/sftp:host=host"}));
    QCOMPARE(mounts.Unmounted, QStringList{QStringLiteral("sftp://host/")});
    QCOMPARE(title, QStringLiteral("ネットワーク ドライブの切断"));
}

void TestNetworkDialogs::failedDisconnectIsReported()
{
    TFakeMounts mounts;
    // OK is pressed without picking a row, so the single mount must already be the current one.
    mounts.Mounts = {mount("docs (nas)", "smb://nas/docs/", "/run/user/1000/gvfs/smb-share:server=nas,share=docs")};
    mounts.UnmountError = QStringLiteral("この場所のファイルが使用中のため切断できません。");
    QString message;
    int rowsAfter = -1;
    whenShown("TNetworkDisconnectDialog", [&](QWidget *dialog) {
        acknowledgeMessage(&message, [&] {
            cancelWhenBack("TNetworkDisconnectDialog", [&](QWidget *again) {
                rowsAfter = again->findChild<QTreeWidget *>(QStringLiteral("mountList"))->topLevelItemCount();
            });
        });
        click(dialog, QStringLiteral("OK"));
    });
    QCOMPARE(ShowNetworkDisconnectDialog(nullptr, mounts), QString());
    // The message puts the mount's name before the unmount error, on a line of its own. The list
    // still holds the row afterwards.
    QCOMPARE(message, QStringLiteral("docs (nas) を切断できませんでした。\n") + mounts.UnmountError);
    QCOMPARE(rowsAfter, 1);
}

void TestNetworkDialogs::nothingToDisconnect()
{
    // No mounts: the empty label shows and OK stays disabled, so nothing can be unmounted.
    TFakeMounts mounts;
    bool emptyShown = false;
    bool okEnabled = true;
    whenShown("TNetworkDisconnectDialog", [&](QWidget *dialog) {
        emptyShown = dialog->findChild<QLabel *>(QStringLiteral("emptyLabel"))->isVisible();
        // The first button of the box is taken to be OK.
        okEnabled = dialog->findChild<QDialogButtonBox *>()->buttons().first()->isEnabled();
        click(dialog, QStringLiteral("キャンセル"));
    });
    QCOMPARE(ShowNetworkDisconnectDialog(nullptr, mounts), QString());
    QVERIFY(emptyShown);
    QVERIFY(!okEnabled);
    QVERIFY(mounts.Unmounted.isEmpty());
}

QTEST_MAIN(TestNetworkDialogs)
#include "test_network_dialogs.moc"
