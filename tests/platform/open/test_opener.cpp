// Opening items with the desktop's programs, against programs installed in a fixture.

#include "open/TDesktopOpener.h"
#include "TestWaits.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &contents, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// A program that writes the files it was given, one per line, to `record`.
void installProgram(const QString &home, const QString &id, const QString &name, const QString &record)
{
    const QString script = home + "/bin/" + id + ".sh";
    writeFile(script, "#!/bin/sh\nfor f in \"$@\"; do echo \"$f\" >> '" + record.toUtf8() + "'; done\n", true);
    writeFile(home + "/data/applications/" + id + ".desktop",
              "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + script.toUtf8()
                  + " %F\nMimeType=text/plain;\nIcon=accessories-text-editor\n");
}

QStringList recorded(const QString &record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestOpener : public QObject
{
    Q_OBJECT
public:
    explicit TestOpener(const QString &home) : m_home(home) {}

private Q_SLOTS:
    void initTestCase();
    void programsForTheTypeDefaultFirst();
    void openWithAChosenProgram();
    void openWithTheDefaultProgram();
    void noProgramForTheType();

private:
    QString m_home;
    QString m_file;
};

void TestOpener::initTestCase()
{
    installProgram(m_home, "dorn-test-viewer", "Test Viewer", m_home + "/viewer.out");
    installProgram(m_home, "dorn-test-other", "Other Editor", m_home + "/other.out");
    writeFile(m_home + "/config/mimeapps.list",
              "[Default Applications]\ntext/plain=dorn-test-viewer.desktop\n");
    // The index of types to programs, as installing a program leaves it.
    QCOMPARE(QProcess::execute("update-desktop-database", {m_home + "/data/applications"}), 0);
    m_file = m_home + "/files/メモ 1.txt";
    writeFile(m_file, "hello\n");
}

void TestOpener::programsForTheTypeDefaultFirst()
{
    const QList<TDesktopOpener::TApplication> programs = TDesktopOpener::ApplicationsFor(QFile::encodeName(m_file));
    QVERIFY(programs.size() >= 2); // the machine's own programs may follow
    QCOMPARE(programs[0].Id, QStringLiteral("dorn-test-viewer.desktop"));
    QCOMPARE(programs[0].Name, QStringLiteral("Test Viewer"));
    QVERIFY(programs[0].IsDefault);
    QCOMPARE(programs[0].IconName, QStringLiteral("accessories-text-editor"));
    const auto other = std::find_if(programs.begin(), programs.end(), [](const auto &program) {
        return program.Id == QStringLiteral("dorn-test-other.desktop");
    });
    QVERIFY(other != programs.end());
    QVERIFY(!other->IsDefault);
}

void TestOpener::openWithAChosenProgram()
{
    QString error;
    QVERIFY2(TDesktopOpener::OpenWith("dorn-test-other.desktop", {QFile::encodeName(m_file)}, &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(recorded(m_home + "/other.out"), QStringList({m_file}), kSlowMachineWait);

    QVERIFY(!TDesktopOpener::OpenWith("no-such-program.desktop", {QFile::encodeName(m_file)}, &error));
    QCOMPARE(error, QStringLiteral("このファイルを開くプログラムが見つかりません。"));
}

void TestOpener::openWithTheDefaultProgram()
{
    bool done = false;
    QString error = "not called";
    TDesktopOpener::OpenWithDefault(QFile::encodeName(m_file), [&](const QString &e) {
        done = true;
        error = e;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, kSlowMachineWait);
    QCOMPARE(error, QString());
    QTRY_COMPARE_WITH_TIMEOUT(recorded(m_home + "/viewer.out"), QStringList({m_file}), kSlowMachineWait);
}

void TestOpener::noProgramForTheType()
{
    const QString blob = m_home + "/files/data.dornblob";
    writeFile(blob, QByteArray("\x00\x01\x02\x03", 4));
    bool done = false;
    QString error;
    TDesktopOpener::OpenWithDefault(QFile::encodeName(blob), [&](const QString &e) {
        done = true;
        error = e;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, kSlowMachineWait);
    QCOMPARE(error, QStringLiteral("このファイルを開くプログラムが見つかりません。"));
}

int main(int argc, char *argv[])
{
    // GIO reads where programs and defaults are once per process: a fixture first.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path() + "/system:/usr/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.path() + "/system-config"));
    qputenv("GIO_USE_VFS", "local");
    QCoreApplication app(argc, argv);
    TestOpener test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "test_opener.moc"
