// The row builders: what each column of a row holds for a given path.

#include "filelist/QorUtil.h"
#include "filelist/TFileListModel.h"
#include "filelist/TRowTextWriter.h"
#include "filelist/TdmFileList.h"
#include "filelist/Utf8Text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <ctime>

namespace {

// Text of one cell as the table renders it, addressed by row and TFileTable column.
QString cell(const TdmFileList &list, int row, int column)
{
    return list.cdsFiles().text(row, column);
}

// Texts of an inclusive column range with trailing empty cells dropped, so expected lists name
// only the filled parts while empty cells between filled ones stay.
QStringList columns(const TdmFileList &list, int row, int first, int last)
{
    QStringList texts;
    for (int column = first; column <= last; ++column)
        texts << cell(list, row, column);
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// Runs a test body in a given time zone, restoring the previous one.
class TimeZoneScope
{
public:
    // Sets TZ and calls tzset so the C library's local time functions use the new zone at once.
    explicit TimeZoneScope(const char *zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        // A TZ that was absent is removed again rather than set empty, as an empty TZ is not the
        // same as none to the C library.
        if (m_old.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

class TestFileList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExample();
    void fileRowSplits_data();
    void fileRowSplits();
    void folderRow();
    void startFolderIsNoRow();
    void folderTestUsesTheExactPath();
    void sizeToKB_data();
    void sizeToKB();
    void longNamesAreCutButPathsAreNot();
    void localTimeFollowsTheStampsDate();
    void localTimeCacheAgreesWithTheSystem_data();
    void localTimeCacheAgreesWithTheSystem();
    void lowerCaseAgreesWithQString();
    void rowTextIsTheCellsText_data();
    void namesAndNumbersOfAnySizeReadBack();
    void foldersReadBack_data();
    void foldersReadBack();
    void rowTextIsTheCellsText();
    void modelCatchesUpOnceAfterASuspendedStep();
};

// One file traced through every column: under the start folder /work,
// /Work/2024_Sales/Tokyo/Report_Q1_final.xlsx gets a lower-cased PathName and FolderName, the
// folder levels are cut at / and _ into 2024, sales and tokyo, the base name is cut at _ into
// Report, Q1 and final with their case kept, and 1536 bytes give 1 KB. The start folder is matched
// lower-case, since it is passed as /work while the path reads /Work.
void TestFileList::workedExample()
{
    TdmFileList list;
    int maxFolder = -1;
    int maxField = -1;
    // Times are local and shown to the minute as yyyy/MM/dd hh:mm.
    const QDateTime created(QDate(2024, 1, 31), QTime(9, 5));
    const QDateTime updated(QDate(2024, 2, 1), QTime(18, 40));
    list.AddFileRow(QStringLiteral("/Work/2024_Sales/Tokyo/Report_Q1_final.xlsx"), created, updated,
                    1536, QStringLiteral("/work"), QString(), maxFolder, maxField);

    QCOMPARE(list.cdsFiles().rowCount(), 1);
    QCOMPARE(cell(list, 0, TFileTable::PathName), QStringLiteral("/work/2024_sales/tokyo/report_q1_final.xlsx"));
    QCOMPARE(cell(list, 0, TFileTable::ExactPath), QStringLiteral("/Work/2024_Sales/Tokyo/Report_Q1_final.xlsx"));
    QCOMPARE(cell(list, 0, TFileTable::FileName), QStringLiteral("Report_Q1_final.xlsx"));
    QCOMPARE(cell(list, 0, TFileTable::FileExt), QStringLiteral("xlsx"));
    QCOMPARE(cell(list, 0, TFileTable::FolderName), QStringLiteral("2024_sales/tokyo"));
    QCOMPARE(columns(list, 0, TFileTable::Folder1, TFileTable::Folder9),
             QStringList({"2024", "sales", "tokyo"}));
    QCOMPARE(columns(list, 0, TFileTable::Field1, TFileTable::Field5),
             QStringList({"Report", "Q1", "final"}));
    QCOMPARE(cell(list, 0, TFileTable::CreateDT), QStringLiteral("2024/01/31 09:05"));
    QCOMPARE(cell(list, 0, TFileTable::UpdateDT), QStringLiteral("2024/02/01 18:40"));
    QCOMPARE(list.cdsFiles().value(0, TFileTable::FileSize), QVariant(qint64(1536)));
    QCOMPARE(list.cdsFiles().value(0, TFileTable::FileSizeKB), QVariant(1));
    QCOMPARE(list.cdsFiles().value(0, TFileTable::IsFolder), QVariant(false));
    QVERIFY(list.cdsFiles().value(0, TFileTable::ContentType).isNull());
    // The maxima start at -1 and rise to the highest 0-based cell index filled: three folder parts
    // give 2, three fields give 2.
    QCOMPARE(maxFolder, 2);
    QCOMPARE(maxField, 2);
}

void TestFileList::fileRowSplits_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("maxFolder");
    QTest::addColumn<int>("maxField");

    const QStringList none;
    // The base name is cut at ASCII underscores into at most five fields, the fifth keeping the
    // rest unchanged, double underscores included; maxField is the last field's 0-based index, or
    // -1 when none is filled.
    QTest::newRow("more than five parts") << "/r/a_b_c_d_e_f_g.txt" << none
                                          << QStringList({"a", "b", "c", "d", "e_f_g"}) << "txt" << -1 << 4;
    QTest::newRow("overflow keeps an empty part") << "/r/a_b_c_d_e_f__g.txt" << none
                                                  << QStringList({"a", "b", "c", "d", "e_f__g"}) << "txt" << -1 << 4;
    // Empty parts between or before separators keep their place, so later fields keep their
    // position.
    QTest::newRow("empty part in the middle") << "/r/a__b.txt" << none << QStringList({"a", "", "b"})
                                              << "txt" << -1 << 2;
    QTest::newRow("leading separator") << "/r/_x.txt" << none << QStringList({"", "x"}) << "txt" << -1 << 1;
    // A single trailing underscore opens no field; at the end of the fifth field it is dropped, so
    // e__ becomes e_.
    QTest::newRow("trailing separator opens no part") << "/r/x_.txt" << none << QStringList({"x"})
                                                      << "txt" << -1 << 0;
    QTest::newRow("two trailing separators") << "/r/a_b_c_d_e__.txt" << none
                                             << QStringList({"a", "b", "c", "d", "e_"}) << "txt" << -1 << 4;
    // The extension is the text after the last dot, so a name whose only dot is its first
    // character has no base and no fields.
    QTest::newRow("dot file has no base") << "/r/.profile" << none << none << "profile" << -1 << -1;
    QTest::newRow("no extension") << "/r/README" << none << QStringList({"README"}) << "" << -1 << 0;
    QTest::newRow("last dot only") << "/r/archive.tar.gz" << none << QStringList({"archive.tar"})
                                   << "gz" << -1 << 0;
    QTest::newRow("extension lower-cased, fields keep case") << "/r/My_File.TXT" << none
                                                             << QStringList({"My", "File"}) << "txt" << -1 << 1;
    // Folder levels below the start folder are cut at / and _ and lower-cased into at most nine
    // cells; from the ninth on, the remaining parts are joined with _ into the last cell, so 9, 10
    // and 11 become 9_10_11.
    QTest::newRow("eleven levels") << "/r/1/2/3/4/5/6/7/8/9/10/11/f.txt"
                                   << QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9_10_11"})
                                   << QStringList({"f"}) << "txt" << 8 << 0;
    QTest::newRow("underscore cuts levels too") << "/r/2024_Sales/Tokyo/f.txt"
                                                << QStringList({"2024", "sales", "tokyo"})
                                                << QStringList({"f"}) << "txt" << 2 << 0;
    QTest::newRow("empty level part keeps positions") << "/r/_a/b__c/f.txt"
                                                      << QStringList({"", "a", "b", "", "c"})
                                                      << QStringList({"f"}) << "txt" << 4 << 0;
    // Only the ASCII underscore cuts: the full-width low line in the file name and other
    // double-byte characters stay inside one field.
    QTest::newRow("double-byte characters never cut")
        << QStringLiteral("/r/営業部_東京/報告＿第１四半期・最終.xlsx") << QStringList({"営業部", "東京"})
        << QStringList({"報告＿第１四半期・最終"}) << "xlsx" << 1 << 0;
    // A name of separators only gives no field at all, not empty ones, and leaves maxField at -1.
    QTest::newRow("only separators") << "/r/___.txt" << none << none << "txt" << -1 << -1;
}

void TestFileList::fileRowSplits()
{
    QFETCH(QString, path);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, fields);
    QFETCH(QString, ext);
    QFETCH(int, maxFolder);
    QFETCH(int, maxField);

    TdmFileList list;
    int gotMaxFolder = -1;
    int gotMaxField = -1;
    // Null times and a fixed size, as only the cuts are compared.
    list.AddFileRow(path, QDateTime(), QDateTime(), 10, QStringLiteral("/r"), QString(),
                    gotMaxFolder, gotMaxField);
    QCOMPARE(list.cdsFiles().rowCount(), 1);
    QCOMPARE(columns(list, 0, TFileTable::Folder1, TFileTable::Folder9), folders);
    QCOMPARE(columns(list, 0, TFileTable::Field1, TFileTable::Field5), fields);
    QCOMPARE(cell(list, 0, TFileTable::FileExt), ext);
    QCOMPARE(gotMaxFolder, maxFolder);
    QCOMPARE(gotMaxField, maxField);
}

// AddFolderRow lower-cases the folder's name and fields, puts a fixed text in place of the
// extension, sets FileSize to -1 with a null KB value and no dates, and leaves FolderName empty
// for a folder directly in the start folder.
void TestFileList::folderRow()
{
    TdmFileList list;
    int maxFolder = -1;
    int maxField = -1;
    list.AddFolderRow(QStringLiteral("/Work/Old_Data"), QStringLiteral("/work"), maxFolder, maxField);
    list.AddFolderRow(QStringLiteral("/Work/Sub/Plan2.1_Final"), QStringLiteral("/work"), maxFolder, maxField);
    QCOMPARE(list.cdsFiles().rowCount(), 2);

    QCOMPARE(cell(list, 0, TFileTable::FileName), QStringLiteral("old_data"));
    QCOMPARE(columns(list, 0, TFileTable::Field1, TFileTable::Field5), QStringList({"old", "data"}));
    QCOMPARE(cell(list, 0, TFileTable::FileExt), QStringLiteral("フォルダ"));
    QCOMPARE(list.cdsFiles().value(0, TFileTable::FileSize), QVariant(qint64(-1)));
    QVERIFY(list.cdsFiles().value(0, TFileTable::FileSizeKB).isNull());
    QCOMPARE(list.cdsFiles().value(0, TFileTable::IsFolder), QVariant(true));
    QVERIFY(cell(list, 0, TFileTable::FolderName).isEmpty());
    QVERIFY(cell(list, 0, TFileTable::CreateDT).isEmpty());
    QCOMPARE(cell(list, 0, TFileTable::ExactPath), QStringLiteral("/Work/Old_Data"));

    // A folder has no extension: the whole name is cut.
    QCOMPARE(columns(list, 1, TFileTable::Field1, TFileTable::Field5), QStringList({"plan2.1", "final"}));
    QCOMPARE(cell(list, 1, TFileTable::FolderName), QStringLiteral("sub"));
    QCOMPARE(columns(list, 1, TFileTable::Folder1, TFileTable::Folder9), QStringList({"sub"}));
    // sub, the second row's one level, raises maxFolder to 0; two fields in each row raise
    // maxField to 1.
    QCOMPARE(maxFolder, 0);
    QCOMPARE(maxField, 1);
}

// The start folder, given as a file row, with a trailing slash, or as / under /, gives no row and
// leaves both maxima at -1.
void TestFileList::startFolderIsNoRow()
{
    TdmFileList list;
    int maxFolder = -1;
    int maxField = -1;
    list.AddFileRow(QStringLiteral("/Work"), QDateTime(), QDateTime(), 0, QStringLiteral("/work"),
                    QString(), maxFolder, maxField);
    list.AddFolderRow(QStringLiteral("/Work/"), QStringLiteral("/work"), maxFolder, maxField);
    list.AddFolderRow(QStringLiteral("/"), QStringLiteral("/"), maxFolder, maxField);
    QCOMPARE(list.cdsFiles().rowCount(), 0);
    QCOMPARE(maxFolder, -1);
    QCOMPARE(maxField, -1);

    // Directly in "/": no folder part below the start folder.
    list.AddFileRow(QStringLiteral("/vmlinuz"), QDateTime(), QDateTime(), 0, QStringLiteral("/"),
                    QString(), maxFolder, maxField);
    // Under the start folder /, FolderName is empty and PathName is the path itself.
    QCOMPARE(cell(list, 0, TFileTable::FolderName), QString());
    QCOMPARE(cell(list, 0, TFileTable::PathName), QStringLiteral("/vmlinuz"));
    QCOMPARE(maxFolder, -1);
}

// The start folder is passed lower-cased; IsFolder comes out true only if the row builder checks
// the path with its own case on disk. A folder found this way gets null size and KB and an empty
// extension, unlike AddFolderRow's -1 and fixed text.
void TestFileList::folderTestUsesTheExactPath()
{
    // Names differ by case here: only the path as found names the folder.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Mixed")));
    TdmFileList list;
    int maxFolder = -1;
    int maxField = -1;
    list.AddFileRow(dir.path() + QStringLiteral("/Mixed"), QDateTime(), QDateTime(), 4096,
                    dir.path().toLower(), QString(), maxFolder, maxField);
    QCOMPARE(list.cdsFiles().value(0, TFileTable::IsFolder), QVariant(true));
    QVERIFY(list.cdsFiles().value(0, TFileTable::FileSize).isNull());
    QVERIFY(list.cdsFiles().value(0, TFileTable::FileSizeKB).isNull());
    QCOMPARE(list.cdsFiles().text(0, TFileTable::FileExt), QString());
}

// Sizes of zero or less give 0 KB; 1 to 2047 bytes give 1; above that the result rounds down, so
// 1048575 gives 1023; a result beyond the largest qint32 is clamped to it, as with 2^42 bytes,
// which would be 2^32 KB.
void TestFileList::sizeToKB_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("kb");
    QTest::newRow("-1") << qint64(-1) << 0;
    QTest::newRow("0") << qint64(0) << 0;
    QTest::newRow("1") << qint64(1) << 1;
    QTest::newRow("1023") << qint64(1023) << 1;
    QTest::newRow("1024") << qint64(1024) << 1;
    QTest::newRow("2047") << qint64(2047) << 1;
    QTest::newRow("2048") << qint64(2048) << 2;
    QTest::newRow("1048575") << qint64(1048575) << 1023;
    QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << 5 * 1024 * 1024;
    QTest::newRow("beyond 32 bits of KB") << (qint64(1) << 42) << int(std::numeric_limits<qint32>::max());
}

void TestFileList::sizeToKB()
{
    QFETCH(qint64, size);
    QFETCH(int, kb);
    QCOMPARE(TdmFileList::SizeToKB(size), kb);
}

void TestFileList::longNamesAreCutButPathsAreNot()
{
    // 300 characters plus .txt: FileName and Field1 keep only the first 250 characters, here all
    // あ, while both paths keep the full 307.
    const QString longName = QString(300, QChar(u'あ')) + QStringLiteral(".txt");
    const QString path = QStringLiteral("/r/") + longName;
    TdmFileList list;
    int maxFolder = -1;
    int maxField = -1;
    list.AddFileRow(path, QDateTime(), QDateTime(), 1, QStringLiteral("/r"), QString(), maxFolder, maxField);
    QCOMPARE(cell(list, 0, TFileTable::FileName), longName.left(250));
    QCOMPARE(cell(list, 0, TFileTable::Field1), longName.left(250));
    QCOMPARE(cell(list, 0, TFileTable::PathName), path);
    QCOMPARE(cell(list, 0, TFileTable::ExactPath), path);
}

void TestFileList::localTimeFollowsTheStampsDate()
{
    TimeZoneScope zone("Europe/Berlin");
    // 2024-07-01 10:00 UTC is 12:00 summer time; 2024-01-15 10:00 UTC is 11:00 winter time,
    // whatever the date of the run.
    QByteArray summer;
    AppendDateTimeText(QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC).toSecsSinceEpoch(), summer);
    QByteArray winter;
    AppendDateTimeText(QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::UTC).toSecsSinceEpoch(), winter);
    QCOMPARE(summer, QByteArray("2024/07/01 12:00"));
    QCOMPARE(winter, QByteArray("2024/01/15 11:00"));

    // 22:30:15 UTC on 1 July is 00:30:15 on 2 July in Berlin summer time, so the conversion must
    // carry into the next day.
    const TLocalDateTime dt = FileTimeToLocalDateTime(
        QDateTime(QDate(2024, 7, 1), QTime(22, 30, 15), Qt::UTC).toSecsSinceEpoch());
    QCOMPARE(dt.Day, 2);
    QCOMPARE(dt.Hour, 0);
    QCOMPARE(dt.Minute, 30);
    QCOMPARE(dt.Second, 15);
}

void TestFileList::localTimeCacheAgreesWithTheSystem_data()
{
    // right/Europe/London is a zone counting leap seconds, and the last row puts a POSIX rule into
    // TZ instead of a zone name.
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("summer time") << QByteArray("Europe/Berlin");
    QTest::newRow("southern summer time") << QByteArray("America/Sao_Paulo");
    QTest::newRow("half-hour summer time") << QByteArray("Australia/Lord_Howe");
    QTest::newRow("quarter-hour offset") << QByteArray("Asia/Kathmandu");
    QTest::newRow("a day skipped") << QByteArray("Pacific/Apia");
    QTest::newRow("leap seconds") << QByteArray("right/Europe/London");
    QTest::newRow("rule in the variable") << QByteArray("XST-5:30XDT,M3.2.0/2,M11.1.0/2");
    QTest::newRow("UTC") << QByteArray("UTC");
}

void TestFileList::localTimeCacheAgreesWithTheSystem()
{
    QFETCH(QByteArray, zone);
    TimeZoneScope scope(zone.constData());
    // The cache must give the same fields and the same text as the uncached conversion for every
    // stamp.
    TLocalTimeCache cache;
    // The first stamp where the two disagree, worded; empty when they agree.
    auto disagreement = [&](qint64 t) {
        const TLocalDateTime a = cache.convert(t);
        const TLocalDateTime b = FileTimeToLocalDateTime(t);
        char text[16];
        // writeText fills the 16-byte buffer and returns the end of what it wrote, so the pointer
        // difference is the text's length.
        const QByteArray cachedText(text, cache.writeText(t, text) - text);
        QByteArray systemText;
        AppendDateTimeText(t, systemText);
        if (a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour
            && a.Minute == b.Minute && a.Second == b.Second && cachedText == systemText)
            return QString();
        // Each single-value arg fills the lowest marker left, so fourteen calls fill %1 to %14 and
        // the final two-value call fills %15 and %16.
        return QStringLiteral("%1 at %2 (%15, the system says %16): %3-%4-%5 %6:%7:%8, the system says %9-%10-%11 %12:%13:%14")
            .arg(QString::fromLatin1(zone)).arg(t)
            .arg(a.Year).arg(a.Month).arg(a.Day).arg(a.Hour).arg(a.Minute).arg(a.Second)
            .arg(b.Year).arg(b.Month).arg(b.Day).arg(b.Hour).arg(b.Minute).arg(b.Second)
            .arg(QString::fromLatin1(cachedText), QString::fromLatin1(systemText));
    };
    // Stamps of local mean time, before 1970 and far ahead, then every seventeen minutes and
    // a few seconds over two years with changes of summer time and a skipped day.
    std::vector<qint64> stamps = {qint64(-2500000000), qint64(-1), qint64(0), qint64(78796799),
                                  qint64(253402300799), qint64(4102444800) + 12345, qint64(300000000000),
                                  qint64(-70000000000)};
    const qint64 from = QDateTime(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // Steps of 17 minutes 13 seconds, 1033 seconds, over 63,244,800 seconds give about 61,200
    // starting stamps, each also checked 20 and 50 seconds later.
    for (qint64 t = from; t < from + 2 * 366 * 86400; t += 17 * 60 + 13) {
        for (const qint64 later : {0, 20, 50}) // within a minute and over its end
            stamps.push_back(t + later);
    }
    for (const qint64 t : stamps) {
        const QString difference = disagreement(t);
        // The loop stops at the first stamp that disagrees, and its message names the zone, the
        // stamp and both results.
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

// QString's lower-casing is the reference; Utf8Text::lower must match its UTF-8 output byte for
// byte, for valid and malformed input alike.
void TestFileList::lowerCaseAgreesWithQString()
{
    auto viaQString = [](const QByteArray &text) { return QString::fromUtf8(text).toLower().toUtf8(); };
    // Every character, alone and between others.
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // Surrogate code points are not characters on their own and cannot be encoded alone in
        // UTF-8, so they are skipped.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        // Letters before and after the character check that lower-casing it leaves its neighbours'
        // bytes in place, even when the lower-case form has another length.
        const QByteArray text = "A" + QString::fromUcs4(&cp, 1).toUtf8() + "b";
        const QByteArray got = Utf8Text::lower(text);
        if (got != viaQString(text))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(cp), 4, 16, QLatin1Char('0'))));
    }
    // Bytes that are not UTF-8.
    for (const QByteArray &text : {QByteArray("odd\xff\xfe.TXT"), QByteArray("\xc3"), QByteArray("A\xc3("),
                                   QByteArray("\xe3\x81"), QByteArray("\xc0\xafX"), QByteArray("\xed\xa0\x80Y"),
                                   QByteArray("\xf4\x90\x80\x80Z"), QByteArray("\x80\x80"),
                                   QByteArray("\xc4\xb0\xff")})
        QCOMPARE(Utf8Text::lower(text), viaQString(text));
}

// flags tell which of size, creation time and update time a row carries; a folder of the walk has
// FlagWalkFolder and size -1, while a folder found by a row builder has only FlagIsFolder.
void TestFileList::rowTextIsTheCellsText_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("rel");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("flags");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("time");

    const int file = TFileTable::FlagHasSize | TFileTable::FlagHasCreate | TFileTable::FlagHasUpdate;
    const int walkFolder = TFileTable::FlagIsFolder | TFileTable::FlagWalkFolder | TFileTable::FlagHasSize;
    const qint64 summer = 1719835200; // 2024-07-01 12:00 UTC
    // Eleven levels below /r, so the ninth folder cell must take the overflow; rel is the
    // lower-cased path below the start folder.
    const QByteArray deep = "/r/2024_Sales/Tokyo/a/b/c/d/e/f/g/h";
    const QByteArray deepRel = "2024_sales/tokyo/a/b/c/d/e/f/g/h";
    QTest::newRow("fields and levels") << deep << deepRel << QByteArray("2005_0405_Acme_report_Ver3.doc") << file << qint64(1536) << summer;
    QTest::newRow("directly in the start folder") << QByteArray("/r") << QByteArray() << QByteArray("README") << file << qint64(0) << summer;
    QTest::newRow("start folder is the root") << QByteArray("/") << QByteArray() << QByteArray("vmlinuz") << file << qint64(7) << summer;
    QTest::newRow("case in a name that is not ASCII") << QByteArray("/r/Ärger") << QByteArray("ärger") << QByteArray("ÜBER_Straße.PDF") << file << qint64(1) << summer;
    QTest::newRow("double-byte characters") << QByteArray("/r/営業部") << QByteArray("営業部") << QByteArray("2013_提案書_報告書.XLSX") << file << qint64(2048) << summer;
    QTest::newRow("lower case of two characters") << QByteArray("/r") << QByteArray() << QByteArray("İstanbul_İ.TXT") << file << qint64(1) << summer;
    QTest::newRow("not UTF-8") << QByteArray("/r/x\xff") << QByteArray("x\xef\xbf\xbd") << QByteArray("odd\xff\xfe_X.T\xfeT") << file << qint64(1) << summer;
    QTest::newRow("trailing dot") << QByteArray("/r") << QByteArray() << QByteArray("name.") << file << qint64(1) << summer;
    QTest::newRow("dot file") << QByteArray("/r") << QByteArray() << QByteArray(".Profile") << file << qint64(1) << summer;
    QTest::newRow("separators everywhere") << QByteArray("/r/_a/b__c") << QByteArray("_a/b__c") << QByteArray("_a__b_c_d_e_f__.txt") << file << qint64(1) << summer;
    QTest::newRow("only separators") << QByteArray("/r") << QByteArray() << QByteArray("___") << file << qint64(1) << summer;
    QTest::newRow("long name and extension are cut")
        << QByteArray("/r") << QByteArray() << QString(300, QChar(u'あ')).toUtf8() + "." + QByteArray(60, 'E') << file << qint64(1) << summer;
    QTest::newRow("long folder is cut")
        << "/r/" + QString(600, QChar(u'フ')).toUtf8() << QString(600, QChar(u'ふ')).toUtf8() << QByteArray("a.txt") << file << qint64(1) << summer;
    QTest::newRow("folder of the walk") << deep << deepRel << QByteArray("Old_DATA_Ä.1") << walkFolder << qint64(-1) << qint64(0);
    QTest::newRow("folder found by a row builder") << deep << deepRel << QByteArray("Mixed.Dir") << int(TFileTable::FlagIsFolder) << qint64(0) << qint64(0);
    QTest::newRow("no size, no times") << QByteArray("/r") << QByteArray() << QByteArray("a.txt") << 0 << qint64(0) << qint64(0);
    QTest::newRow("sizes beyond 32 bits") << QByteArray("/r") << QByteArray() << QByteArray("big.bin") << file << (qint64(1) << 44) << summer;
    QTest::newRow("before 1970") << QByteArray("/r") << QByteArray() << QByteArray("old.txt") << file << qint64(5) << qint64(-2500000000);
    QTest::newRow("beyond year 9999") << QByteArray("/r") << QByteArray() << QByteArray("far.txt") << file << qint64(5) << qint64(300000000000);
}

// TRowTextWriter must write for a row exactly what TFileTable::appendText gives cell by cell,
// joined by tabs and ended by a newline.
void TestFileList::rowTextIsTheCellsText()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, rel);
    QFETCH(QByteArray, name);
    QFETCH(int, flags);
    QFETCH(qint64, size);
    QFETCH(qint64, time);

    TimeZoneScope zone("Europe/Berlin");
    TFileTable table;
    TFileTable::Folder f;
    f.ExactPath = folder;
    f.LowerPath = Utf8Text::lower(folder);
    f.Rel = rel;
    TFileTable::Row row;
    // addFolder returns the new folder's index, which the row refers to instead of holding its
    // path.
    row.FolderIndex = quint32(table.addFolder(f));
    row.Flags = quint8(flags);
    row.Size = size;
    row.UpdateTime = time;
    row.CreateTime = time - 86400 * 200; // the other side of summer time
    // A row before it in another folder: the writer moves from folder to folder.
    TFileTable::Row other;
    // Table row 0 lies in /elsewhere and row 1 is the row under test, so the writer must change
    // folder between them.
    other.FolderIndex = quint32(table.addFolder({"/elsewhere", "/elsewhere", "elsewhere", -1}));
    table.appendRow(other, "x");
    table.appendRow(row, name);

    QByteArray expected;
    for (int column = 0; column < TFileTable::ColumnCount; ++column) {
        if (column > 0)
            expected.append('\t');
        table.appendText(1, column, expected);
    }
    expected.append('\n');
    TRowTextWriter writer(table);
    // got starts non-empty and is cleared after row 0, so only row 1's output is compared, written
    // just after a row of another folder.
    QByteArray got = "before";
    writer.appendRow(0, got);
    got.clear();
    writer.appendRow(1, got);
    QCOMPARE(got, expected);
}

void TestFileList::namesAndNumbersOfAnySizeReadBack()
{
    // Names on both sides of a length byte's reach and of a chunk of the pool, and numbers
    // beyond 32 bits either way, among rows whose values fit.
    const QList<QByteArray> names = {"a", QByteArray(127, 'b'), QByteArray(128, 'c'), QByteArray(70000, 'd'),
                                     QByteArray((1 << 20) - 3, 'e'), QByteArray(3 << 20, 'f'), "g", QByteArray()};
    // Eight names and eight numbers: each row takes Size, UpdateTime and CreateTime from different
    // positions, so every number lands in every field across the rows.
    const QList<qint64> numbers = {0, -1, 4294967294LL, 4294967295LL, -5, qint64(1) << 40, 1700000000,
                                   std::numeric_limits<qint64>::min()};
    TFileTable table;
    const quint32 folder = quint32(table.addFolder({"/r", "/r", "", -1}));
    for (qsizetype i = 0; i < names.size(); ++i) {
        TFileTable::Row row;
        row.FolderIndex = folder;
        // Flags i % 32 gives values 0 to 7 here, all within a byte.
        row.Flags = quint8(i % 32);
        row.Size = numbers[i];
        row.UpdateTime = numbers[names.size() - 1 - i];
        row.CreateTime = numbers[(i + 3) % numbers.size()];
        table.appendRow(row, names[i]);
    }
    // Rows are read back only after all are written, so later and larger names must not disturb
    // earlier ones.
    for (int i = 0; i < table.rowCount(); ++i) {
        QCOMPARE(table.name(i), QByteArrayView(names[i]));
        const TFileTable::Row row = table.row(i);
        QCOMPARE(row.Flags, quint8(i % 32));
        QCOMPARE(row.FolderIndex, folder);
        QCOMPARE(row.Size, numbers[i]);
        QCOMPARE(row.UpdateTime, numbers[names.size() - 1 - i]);
        QCOMPARE(row.CreateTime, numbers[(i + 3) % numbers.size()]);
    }
}

// The table keeps the three strings as given without deriving one from another: the last row's rel
// /ab could not come from the path, yet it reads back unchanged.
void TestFileList::foldersReadBack_data()
{
    QTest::addColumn<QByteArray>("exact");
    QTest::addColumn<QByteArray>("lower");
    QTest::addColumn<QByteArray>("rel");
    QTest::newRow("lower case already") << QByteArray("/r/a/b") << QByteArray("/r/a/b") << QByteArray("a/b");
    QTest::newRow("capitals") << QByteArray("/R/Sales/Tokyo") << QByteArray("/r/sales/tokyo") << QByteArray("sales/tokyo");
    QTest::newRow("the start folder itself") << QByteArray("/r") << QByteArray("/r") << QByteArray();
    QTest::newRow("below the root") << QByteArray("/") << QByteArray("/") << QByteArray();
    QTest::newRow("start folder met inside the path")
        << QByteArray("/A/r/B") << QByteArray("/a/r/b") << QByteArray("/ab");
}

void TestFileList::foldersReadBack()
{
    QFETCH(QByteArray, exact);
    QFETCH(QByteArray, lower);
    QFETCH(QByteArray, rel);
    TFileTable table;
    // A first folder puts the one under test at index 1; it is read again at the end to show the
    // second addFolder left it intact.
    table.addFolder({"/other/Folder", "/other/folder", "folder", -1});
    const int index = table.addFolder({exact, lower, rel, -1});
    const TFileTable::Folder folder = table.folder(index);
    QCOMPARE(folder.ExactPath, exact);
    QCOMPARE(folder.LowerPath, lower);
    QCOMPARE(folder.Rel, rel);
    QCOMPARE(table.rel(index), QByteArrayView(rel));
    QCOMPARE(table.folder(0).ExactPath, QByteArray("/other/Folder"));
}

// While controls are disabled the model keeps its old row count; on enabling, the rows added
// meanwhile are announced in one rowsInserted, and a clear in between becomes one modelReset.
void TestFileList::modelCatchesUpOnceAfterASuspendedStep()
{
    TdmFileList list;
    TFileListModel *model = list.dSrc();
    // The tester checks that every signal and count the model reports stays consistent, failing
    // the QtTest run if not.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    int maxFolder = -1;
    int maxField = -1;

    list.AddFileRow(QStringLiteral("/r/a.txt"), QDateTime(), QDateTime(), 1, QStringLiteral("/r"), QString(),
                    maxFolder, maxField);
    // With controls enabled, an added row is announced at once.
    QCOMPARE(inserted.count(), 1);

    model->DisableControls();
    for (const char *name : {"/r/b.txt", "/r/c.txt", "/r/d.txt"})
        list.AddFileRow(QString::fromLatin1(name), QDateTime(), QDateTime(), 1, QStringLiteral("/r"),
                        QString(), maxFolder, maxField);
    QCOMPARE(model->rowCount(), 1);
    model->EnableControls();
    // Three rows added while disabled arrive as a single insertion.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->data(model->index(3, TFileTable::FileName)).toString(), QStringLiteral("d.txt"));

    // Emptied and refilled within one suspended step: the views start over once.
    model->DisableControls();
    list.ClearList();
    list.AddFileRow(QStringLiteral("/r/e.txt"), QDateTime(), QDateTime(), 1, QStringLiteral("/r"), QString(),
                    maxFolder, maxField);
    model->EnableControls();
    // One reset and no further insertion: the refilled row is part of the reset.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->data(model->index(0, TFileTable::FileName)).toString(), QStringLiteral("e.txt"));
}

QTEST_GUILESS_MAIN(TestFileList)
#include "test_filelist.moc"
