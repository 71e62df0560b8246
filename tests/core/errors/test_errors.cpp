/*
 * Checks the error family end to end: RaiseError throws the C++ type an ERk3ExceptionClass names,
 * builds the message from a format and up to two arguments, and writes two lines to the lcDorn log
 * category before throwing, while FileErrorText maps errno values to fixed reasons. init installs
 * CaptureLog and cleanup puts the previous handler back, so LogLines holds only the lines written
 * during one test row. The Family table pairs each class token with the typeid a throw through it
 * must produce, and data rows choose a member by its index.
 */
#include "errors/DornLog.h"
#include "errors/ERk3EnvException.h"
#include "errors/ERk3Exception.h"
#include "errors/ERk3SilentException.h"
#include "errors/ERk3UserException.h"
#include "errors/FileErrorText.h"
#include "errors/RaiseError.h"

#include <QtTest>

#include <cerrno>
#include <typeinfo>

namespace {

// Log lines of the program's category, in the order they were written.
QStringList LogLines;

// Compares category names by content and keeps only the program's category, so lines from Qt or
// other categories never reach LogLines; the message type is ignored, so every level is captured.
void CaptureLog(QtMsgType, const QMessageLogContext &Context, const QString &Message)
{
    if (QByteArray(Context.category) == lcDorn().categoryName())
        LogLines.append(Message);
}

// Type can be held by reference because typeid yields an object of static storage duration.
struct TFamilyMember
{
    ERk3ExceptionClass Class;
    const std::type_info &Type;
};

// Indexed by the Member column of RaiseErrorRaisesTheClass_data, so its order must match rows 0 to
// 3 there.
const TFamilyMember Family[] = {
    {ERk3ExceptionClass::Of<ERk3Exception>(), typeid(ERk3Exception)},
    {ERk3ExceptionClass::Of<ERk3UserException>(), typeid(ERk3UserException)},
    {ERk3ExceptionClass::Of<ERk3EnvException>(), typeid(ERk3EnvException)},
    {ERk3ExceptionClass::Of<ERk3SilentException>(), typeid(ERk3SilentException)},
};

// Passes Args to the RaiseError overload taking that many values, so Formatting can drive rows
// with none, one or two; values after the second are not passed.
[[noreturn]] void RaiseWith(const QString &Format, const QVariantList &Args)
{
    const ERk3ExceptionClass Class = ERk3ExceptionClass::Of<ERk3UserException>();
    switch (Args.size()) {
    case 0:
        RaiseError(Class, Format);
    case 1:
        RaiseError(Class, Format, Args[0]);
    default:
        RaiseError(Class, Format, Args[0], Args[1]);
    }
}

} // namespace

class TestErrors : public QObject
{
    Q_OBJECT

    QtMessageHandler FPreviousHandler = nullptr;

private Q_SLOTS:
    // Clears LogLines first and keeps the handler being replaced, which cleanup reinstalls.
    void init()
    {
        LogLines.clear();
        FPreviousHandler = qInstallMessageHandler(CaptureLog);
    }

    void cleanup() { qInstallMessageHandler(FPreviousHandler); }

    // Nothing in the tests turns the category on, so info output must be enabled by default for
    // the log comparisons to see any line.
    void LogOnFromStart() { QVERIFY(lcDorn().isInfoEnabled()); }

    void RaiseErrorRaisesTheClass_data()
    {
        QTest::addColumn<int>("Member");
        QTest::addColumn<QString>("ClassName");

        QTest::newRow("base") << 0 << "ERk3Exception";
        QTest::newRow("user") << 1 << "ERk3UserException";
        QTest::newRow("environment") << 2 << "ERk3EnvException";
        QTest::newRow("silent") << 3 << "ERk3SilentException";
    }

    void RaiseErrorRaisesTheClass()
    {
        QFETCH(int, Member);
        QFETCH(QString, ClassName);

        // A non-ASCII message checks that the text comes back unchanged through Message, ErrMsg
        // and the UTF-8 what().
        const QString Text("タブ区切り形式のテキストを取り込んで下さい");
        QCOMPARE(Family[Member].Class.ClassName(), ClassName);
        try {
            RaiseError(Family[Member].Class, Text);
        } catch (const ERk3Exception &Error) {
            QCOMPARE(typeid(Error), Family[Member].Type);
            QCOMPARE(Error.Message(), Text);
            QCOMPARE(Error.ErrMsg(), Text);
            QCOMPARE(QString::fromUtf8(Error.what()), Text);
            // Exactly two lines are expected in the category: the quoted class name, then the
            // message after Error and a space.
            QCOMPARE(LogLines, (QStringList{"RaiseError ClassName = '" + ClassName + "'",
                                            "Error " + Text}));
            return;
        }
        QFAIL("RaiseError returned");
    }

    // A silent error is caught as a user error, so handlers for user errors also see it.
    void SilentIsAUserError()
    {
        QVERIFY_THROWS_EXCEPTION(ERk3UserException,
                                 RaiseError(ERk3ExceptionClass::Of<ERk3SilentException>(), "x"));
    }

    // Without arguments the format is the message as it stands, percent signs and all; with
    // arguments each %n takes the n-th value in one pass, so a value containing %2 is not filled
    // again.
    void Formatting_data()
    {
        QTest::addColumn<QString>("Format");
        QTest::addColumn<QVariantList>("Args");
        QTest::addColumn<QString>("Message");

        QTest::newRow("no arguments keeps every percent sign")
            << "100% %1 %d" << QVariantList{} << "100% %1 %d";
        QTest::newRow("number") << "%1件目" << QVariantList{3} << "3件目";
        QTest::newRow("text and number") << "「%1」は%2文字まで" << QVariantList{"名前", 60000}
                                         << "「名前」は60000文字まで";
        QTest::newRow("placeholders out of order") << "%2/%1" << QVariantList{"a", "b"} << "b/a";
        QTest::newRow("an argument is never filled again")
            << "%1-%2" << QVariantList{"%2", "x"} << "%2-x";
    }

    void Formatting()
    {
        QFETCH(QString, Format);
        QFETCH(QVariantList, Args);
        QFETCH(QString, Message);

        try {
            RaiseWith(Format, Args);
        } catch (const ERk3UserException &Error) {
            QCOMPARE(Error.Message(), Message);
            QCOMPARE(Error.ErrMsg(), Message);
            // Only the last line is checked; the one before it names the class.
            QCOMPARE(LogLines.last(), "Error " + Message);
            return;
        }
        QFAIL("RaiseError returned");
    }

    // Building an exception directly, without RaiseError, writes no log line.
    void PlainConstructor()
    {
        const ERk3Exception Error("message");
        QCOMPARE(Error.ErrMsg(), "message");
        QVERIFY(LogLines.isEmpty());
    }

    // SetErrMsg changes only what ErrMsg returns; Message keeps the raised text, and an empty
    // string drops the override so ErrMsg again equals Message.
    void ErrMsgWritten()
    {
        try {
            RaiseError(ERk3ExceptionClass::Of<ERk3UserException>(), "message");
        } catch (ERk3UserException &Error) {
            Error.SetErrMsg("changed");
            QCOMPARE(Error.ErrMsg(), "changed");
            QCOMPARE(Error.Message(), "message");
            Error.SetErrMsg(QString());
            QCOMPARE(Error.ErrMsg(), "message");
            return;
        }
        QFAIL("RaiseError returned");
    }

    // Every command that reports a failed file operation words a reason the same way.
    void FileErrorReasons_data()
    {
        using FileErrorText::TReason;
        QTest::addColumn<int>("Error");
        QTest::addColumn<QString>("Reason");
        // Several errno values share a reason: ENOTEMPTY is worded like EEXIST, and EPERM like
        // EACCES.
        QTest::newRow("missing") << ENOENT << FileErrorText::Text(TReason::NotFound);
        QTest::newRow("exists") << EEXIST << FileErrorText::Text(TReason::Exists);
        QTest::newRow("folder not empty") << ENOTEMPTY << FileErrorText::Text(TReason::Exists);
        QTest::newRow("access") << EACCES << FileErrorText::Text(TReason::AccessDenied);
        QTest::newRow("permission") << EPERM << FileErrorText::Text(TReason::AccessDenied);
        QTest::newRow("read-only") << EROFS << FileErrorText::Text(TReason::ReadOnly);
        QTest::newRow("full") << ENOSPC << FileErrorText::Text(TReason::NoSpace);
        QTest::newRow("other file system") << EXDEV << FileErrorText::Text(TReason::OtherFileSystem);
        // Named by its code, never by the system's text, which may not be Japanese.
        QTest::newRow("no reason of its own") << ECHILD << QStringLiteral("システムエラーです (ECHILD)");
        // An errno without a symbolic name is shown by its number.
        QTest::newRow("not even a name") << 9999 << QStringLiteral("システムエラーです (errno 9999)");
    }

    void FileErrorReasons()
    {
        QFETCH(int, Error);
        QFETCH(QString, Reason);
        QCOMPARE(FileErrorText::ForErrno(Error), Reason);
        // No reason ends with the Japanese full stop.
        QVERIFY(!Reason.endsWith(u'。'));
    }
};

QTEST_GUILESS_MAIN(TestErrors)
#include "test_errors.moc"
