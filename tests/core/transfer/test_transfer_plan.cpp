// What a paste or a drop decides before it touches a file: free names, folders into
// themselves, and the answers that stand for all.

#include "transfer/TConflictPolicy.h"
#include "transfer/TTransferPlan.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "NativeNames.h"

// Registers TConflictAnswer with Qt's meta-type system so QTest data columns and QFETCH can carry
// it.
Q_DECLARE_METATYPE(TConflictAnswer)

class TestTransferPlan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freeNames_data();
    void freeNames();
    void within_data();
    void within();
    void answersForAll_data();
    void answersForAll();
};

void TestTransferPlan::freeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QList<QByteArray>>("taken"); // besides the name itself
    QTest::addColumn<QByteArray>("free");
    // FreeName puts the number before the extension, so a taken "report.txt" gives "report
    // (2).txt".
    QTest::newRow("extension") << QByteArray("report.txt") << QList<QByteArray>() << QByteArray("report (2).txt");
    // Only the text after the last dot counts as the extension, so the number lands between
    // "a.tar" and ".gz".
    QTest::newRow("last extension") << QByteArray("a.tar.gz") << QList<QByteArray>() << QByteArray("a.tar (2).gz");
    QTest::newRow("no extension") << QByteArray("folder") << QList<QByteArray>() << QByteArray("folder (2)");
    // A leading dot does not start an extension, so the whole ".profile" keeps its form and the
    // number goes at the end.
    QTest::newRow("hidden name") << QByteArray(".profile") << QList<QByteArray>() << QByteArray(".profile (2)");
    // The count goes on past every number already used: with "a (2).txt" and "a (3).txt" on disk,
    // the first free one is 4.
    QTest::newRow("numbers taken") << QByteArray("a.txt") << QList<QByteArray>{"a (2).txt", "a (3).txt"}
                                   << QByteArray("a (4).txt");
    // Names are handled as raw bytes, so a byte that is not valid UTF-8 must come back unchanged
    // around the number.
    QTest::newRow("not UTF-8") << QByteArray("\xff.txt") << QList<QByteArray>() << QByteArray("\xff (2).txt");
}

void TestTransferPlan::freeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, taken);
    QFETCH(QByteArray, free);
    QTemporaryDir dir;
    // Paths stay as encoded bytes from here on, so names that are not UTF-8 can be created and
    // compared.
    const QByteArray folder = QFile::encodeName(dir.path());
    // The name itself is always created, so FreeName is never allowed to hand back the name it was
    // given.
    makeNativeFile(folder + '/' + name);
    for (const QByteArray &other : taken)
        makeNativeFile(folder + '/' + other);
    QCOMPARE(TTransferPlan::FreeName(folder, name), free);
}

void TestTransferPlan::within_data()
{
    QTest::addColumn<QString>("folder"); // below the fixture
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("within");
    QTest::newRow("itself") << "/a" << "/a" << true;
    QTest::newRow("its sub-folder") << "/a/b" << "/a" << true;
    // Trailing slashes on either path must not change the answer.
    QTest::newRow("with a trailing slash") << "/a/b/" << "/a/" << true;
    // Containment goes by whole path components: "/ab" starts with the characters "/a" but is not
    // inside it.
    QTest::newRow("a name that begins alike") << "/ab" << "/a" << false;
    // An empty folder means the fixture root itself, which is the parent of the source, so a drop
    // there is allowed.
    QTest::newRow("its parent") << "" << "/a" << false;
    // The link is resolved, so "link/b" counts as "a/b" and lies inside "/a".
    QTest::newRow("through a link into it") << "/link/b" << "/a" << true;
}

void TestTransferPlan::within()
{
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(bool, within);
    QTemporaryDir dir;
    // The fixture is "a/b", a sibling "ab" and "link" pointing at "a", which every row's paths
    // rely on.
    QVERIFY(QDir().mkpath(dir.path() + "/a/b"));
    QVERIFY(QDir().mkpath(dir.path() + "/ab"));
    QVERIFY(QFile::link(dir.path() + "/a", dir.path() + "/link"));
    QCOMPARE(TTransferPlan::IsWithin(QFile::encodeName(dir.path() + folder), QFile::encodeName(dir.path() + source)),
             within);
}

void TestTransferPlan::answersForAll_data()
{
    QTest::addColumn<TConflictAnswer>("answer");
    QTest::addColumn<bool>("forAll");
    QTest::addColumn<bool>("overwriteAllowed");
    QTest::addColumn<TConflictAnswer>("taken");
    QTest::addColumn<int>("asked"); // of three conflicts
    // Without "for all", the question is asked at each of the three conflicts.
    QTest::newRow("each asked") << TConflictAnswer::Skip << false << true << TConflictAnswer::Skip << 3;
    QTest::newRow("skip for all") << TConflictAnswer::Skip << true << true << TConflictAnswer::Skip << 1;
    QTest::newRow("rename for all") << TConflictAnswer::Rename << true << true << TConflictAnswer::Rename << 1;
    QTest::newRow("overwrite for all") << TConflictAnswer::Overwrite << true << true << TConflictAnswer::Overwrite
                                       << 1;
    // Where nothing may be replaced (links), an overwrite is taken as a skip.
    QTest::newRow("overwrite not allowed") << TConflictAnswer::Overwrite << false << false << TConflictAnswer::Skip
                                           << 3;
}

void TestTransferPlan::answersForAll()
{
    QFETCH(TConflictAnswer, answer);
    QFETCH(bool, forAll);
    QFETCH(bool, overwriteAllowed);
    QFETCH(TConflictAnswer, taken);
    QFETCH(int, asked);
    // One policy serves all three conflicts, so an answer given "for all" at the first question is
    // kept for the next two.
    TConflictPolicy policy;
    int questions = 0;
    for (int conflict = 0; conflict < 3; ++conflict) {
        QCOMPARE(policy.Decide(overwriteAllowed,
                               [&](bool &all) {
                                   ++questions;
                                   all = forAll;
                                   return answer;
                               }),
                 taken);
    }
    // With "for all" the policy asks once and then answers the next two conflicts by itself.
    QCOMPARE(questions, asked);
}

QTEST_GUILESS_MAIN(TestTransferPlan)
#include "test_transfer_plan.moc"
