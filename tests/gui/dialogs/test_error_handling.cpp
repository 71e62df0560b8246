// An error that escapes a command ends that command only: the application shows its
// message and the program goes on.

#include "dialogs/TDornApplication.h"
#include "errors/ERk3SilentException.h"
#include "errors/ERk3UserException.h"
#include "errors/RaiseError.h"
#include "TestWaits.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

// Closes the next message box and keeps its text.
void answerNextBox(QString *text)
{
    // Runs once the box's own loop turns; the text is read before OK closes the box, and a missing
    // box fails the test.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class TestErrorHandling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void escapingErrorIsShownAndTheProgramGoesOn_data();
    void escapingErrorIsShownAndTheProgramGoesOn();
};

void TestErrorHandling::escapingErrorIsShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<std::function<void()>>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("user error") << std::function<void()>([] {
        RaiseError(ERk3ExceptionClass::Of<ERk3UserException>(),
                   QStringLiteral("タブ区切り形式のテキストを取り込んで下さい"));
    }) << QStringLiteral("タブ区切り形式のテキストを取り込んで下さい");
    // ErrMsg travels with the error; the user reads its message.
    QTest::newRow("ErrMsg written after the raise") << std::function<void()>([] {
        ERk3UserException error(QStringLiteral("元の文"));
        error.SetErrMsg(QStringLiteral("書き換えた文"));
        throw error;
    }) << QStringLiteral("元の文");
    QTest::newRow("silent error, shown like the others")
        << std::function<void()>([] { throw ERk3SilentException(QStringLiteral("静かなエラー")); })
        << QStringLiteral("静かなエラー");
    // A standard exception shows a fixed lead line with its `what()` text below; a thrown value of
    // any other type gets the lead line alone.
    QTest::newRow("other standard error")
        << std::function<void()>([] { throw std::runtime_error("disk on fire"); })
        << QStringLiteral("予期しないエラーが発生しました。\ndisk on fire");
    QTest::newRow("anything else") << std::function<void()>([] { throw 42; })
                                   << QStringLiteral("予期しないエラーが発生しました。");
}

void TestErrorHandling::escapingErrorIsShownAndTheProgramGoesOn()
{
    QFETCH(std::function<void()>, command);
    QFETCH(QString, message);
    QWidget window;
    auto *failing = new QPushButton(QStringLiteral("失敗"), &window);
    auto *working = new QPushButton(QStringLiteral("成功"), &window);
    working->move(0, 40);
    // The failing button adds 1 and the working one adds 10, so a final 10 proves that only the
    // second command ran to its end.
    int ran = 0;
    connect(failing, &QPushButton::clicked, &window, [&] {
        command();
        ++ran; // never reached: the error ends the command
    });
    connect(working, &QPushButton::clicked, &window, [&] { ran += 10; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString shown;
    // Armed before the click so that it is already waiting when the message box opens.
    answerNextBox(&shown);
    QTest::mouseClick(failing, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shown, message, kSlowMachineWait);
    QCOMPARE(ran, 0);

    // The same window still answers clicks after the error.
    QTest::mouseClick(working, Qt::LeftButton);
    QCOMPARE(ran, 10);
}

int main(int argc, char *argv[])
{
    // The test builds its own TDornApplication instead of using QTEST_MAIN, because the handling
    // under test belongs to that application.
    TDornApplication app(argc, argv);
    TestErrorHandling test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_handling.moc"
