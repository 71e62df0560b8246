// Keywords that ignore width and kana: the folding both sides go through, the pattern an
// index engine is asked with, and the walk that uses them.

#include "filelist/NameFold.h"
#include "filelist/TdmFileList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Checks that keywords and names are folded so that differences of width, of hiragana against
// katakana, and of case stop mattering, and that three consumers agree on it. match folds the
// keyword once with foldUtf8, passes the raw name to contains with the same options, and for every
// expected hit also builds a pattern with regexFor and requires it to find the name. fold pins the
// exact folded text and checks that the pattern takes the keyword's characters literally.
// walkFolds builds a small tree and runs a full TdmFileList walk with a keyword fold, comparing
// the names listed.
class TestNameFold : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void match_data();
    void match();
    void fold_data();
    void fold();
    void walkFolds_data();
    void walkFolds();
};

namespace {

// Shorthands for the data rows; they are stored in int columns and cast back with
// NameFold::Options(options) in each test.
constexpr NameFold::Options Width = NameFold::IgnoreWidth;
constexpr NameFold::Options Kana = NameFold::IgnoreKana;
constexpr NameFold::Options Both = NameFold::IgnoreWidth | NameFold::IgnoreKana;

} // namespace

void TestNameFold::match_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("matches");

    // Each option is paired with a case it must fold and one it must not: half-width ﾃｽﾄ finds テスト
    // under Width but not under Kana alone, and hiragana needs Kana.
    QTest::newRow("half-width kana, width") << "ﾃｽﾄ" << "テスト.txt" << int(Width) << true;
    QTest::newRow("full-width kana, width") << "テスト" << "ﾃｽﾄ.txt" << int(Width) << true;
    QTest::newRow("half-width kana, kana alone") << "ﾃｽﾄ" << "テスト.txt" << int(Kana) << false;
    QTest::newRow("hiragana, kana") << "てすと" << "テスト.txt" << int(Kana) << true;
    QTest::newRow("katakana finds hiragana, kana") << "テスト" << "てすと.txt" << int(Kana) << true;
    QTest::newRow("hiragana, width alone") << "てすと" << "テスト.txt" << int(Width) << false;
    QTest::newRow("hiragana and half-width, both") << "てすと" << "ﾃｽﾄ.txt" << int(Both) << true;
    QTest::newRow("hiragana and half-width, kana alone") << "てすと" << "ﾃｽﾄ.txt" << int(Kana) << false;
    QTest::newRow("full-width letters and digits") << "ＡＢＣ１" << "abc1.txt" << int(Width) << true;
    QTest::newRow("ASCII finds full-width") << "abc1" << "ＡＢＣ１.txt" << int(Width) << true;
    QTest::newRow("full-width symbol") << "＿ｖ２" << "plan_v2.doc" << int(Width) << true;
    QTest::newRow("voiced mark") << "ｶﾞｲﾄﾞ" << "ガイド.pdf" << int(Width) << true;
    QTest::newRow("semi-voiced mark") << "ﾊﾟﾝ" << "パン.txt" << int(Width) << true;
    QTest::newRow("voiced hiragana to half-width") << "がいど" << "ｶﾞｲﾄﾞ.pdf" << int(Both) << true;
    // Under Width, ｶﾞ merges into one letter ガ, so the folded keyword カ must not be found in it.
    QTest::newRow("a letter with its mark is another letter") << "ｶ" << "ｶﾞ.txt" << int(Width) << false;
    QTest::newRow("wave dash, width normaliser's mapping") << "〜" << "a~b" << int(Width) << true;
    QTest::newRow("minus sign") << "−" << "a-b" << int(Width) << true;
    QTest::newRow("case, ASCII name") << "REPORT" << "Q1_report.txt" << int(Both) << true;
    QTest::newRow("case, full-width name") << "report" << "ＲＥＰＯＲＴ.txt" << int(Width) << true;
    QTest::newRow("case beyond ASCII") << "ÄRGER" << "ärger.txt" << int(Both) << true;
    QTest::newRow("ASCII name without it") << "xyz" << "abc.txt" << int(Both) << false;
    QTest::newRow("Japanese name without it") << "提案" << "報告書.doc" << int(Both) << false;
}

void TestNameFold::match()
{
    QFETCH(QString, keyword);
    QFETCH(QString, name);
    QFETCH(int, options);
    QFETCH(bool, matches);

    const auto fold = NameFold::Options(options);
    // Only the keyword is folded here; the name goes to contains unfolded, so contains has to fold
    // the name side itself for rows such as テスト against ﾃｽﾄ.txt to pass.
    const QByteArray folded = NameFold::foldUtf8(keyword.toUtf8(), fold);
    QCOMPARE(NameFold::contains(name.toUtf8(), folded, fold), matches);
    // An index engine asked with the pattern must return every name that matches.
    if (matches) {
        // Only hits are checked: the pattern may find more than contains does, but it must not
        // miss a name that contains accepts.
        const QRegularExpression pattern(NameFold::regexFor(QString::fromUtf8(folded), fold),
                                         QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(pattern.isValid(), qPrintable(pattern.pattern()));
        QVERIFY2(pattern.match(name).hasMatch(), qPrintable(pattern.pattern()));
    }
}

void TestNameFold::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("folded");

    // Folded forms are full-width katakana and lower-case ASCII.
    QTest::newRow("half-width katakana") << "ﾃｽﾄ" << int(Width) << "テスト";
    QTest::newRow("hiragana") << "てすと" << int(Kana) << "テスト";
    QTest::newRow("both") << "てすとﾃｽﾄ" << int(Both) << "テストテスト";
    // Each sound mark joins the letter before it, so six half-width characters fold to three: ガ,
    // パ, ヴ.
    QTest::newRow("sound marks") << "ｶﾞﾊﾟｳﾞ" << int(Width) << "ガパヴ";
    QTest::newRow("full-width ASCII") << "ＡＢＣ１！" << int(Width) << "abc1!";
    // The ideographic space U+3000 folds to an ASCII space.
    QTest::newRow("ideographic space") << "a\u3000b" << int(Width) << "a b";
    // Kana folding also covers small hiragana and the hiragana iteration mark, mapping them to
    // their katakana counterparts.
    QTest::newRow("small hiragana and iteration mark") << "ぁゝ" << int(Kana) << "ァヽ";
    QTest::newRow("kanji kept") << "報告書" << int(Both) << "報告書";
    QTest::newRow("case only") << "ABC" << int(Both) << "abc";
    // The dot survives folding unchanged; the second check in fold() proves the pattern does not
    // treat it as a wildcard.
    QTest::newRow("special symbols escaped in the pattern") << "a.b" << int(Both) << "a.b";
}

void TestNameFold::fold()
{
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, folded);
    QCOMPARE(NameFold::fold(text, NameFold::Options(options)), folded);
    // The pattern takes the keyword's own characters literally.
    const QRegularExpression pattern(NameFold::regexFor(folded, NameFold::Options(options)),
                                     QRegularExpression::CaseInsensitiveOption);
    // The unfolded text is wrapped in other characters, so the pattern must match the original
    // spelling anywhere inside a longer string, not only the folded form.
    QVERIFY(pattern.match(QStringLiteral("<") + text + QStringLiteral(">")).hasMatch());
    // If the dot were a regex wildcard, the same text with each dot replaced by x would still
    // match; it must not.
    if (folded.contains(QLatin1Char('.')))
        QVERIFY(!pattern.match(QString(folded).replace(QLatin1Char('.'), QLatin1Char('x'))).hasMatch());
}

void TestNameFold::walkFolds_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("names");

    // With options 0, only the exact spelling テスト matches, so neither the half-width folder nor
    // the hiragana file is listed.
    QTest::newRow("off: the plain rule") << "テスト" << 0 << QStringList{"テスト計画.txt"};
    // Width adds the half-width folder ﾃｽﾄ itself and ﾃｽﾄ_2.txt two levels below it; sub and other
    // are entered but not listed, since their names do not match.
    QTest::newRow("width") << "テスト" << int(Width) << QStringList{"テスト計画.txt", "ﾃｽﾄ", "ﾃｽﾄ_2.txt"};
    QTest::newRow("kana") << "テスト" << int(Kana) << QStringList{"てすと.doc", "テスト計画.txt"};
    QTest::newRow("both") << "てすと" << int(Both)
                          << QStringList{"てすと.doc", "テスト計画.txt", "ﾃｽﾄ", "ﾃｽﾄ_2.txt"};
}

// The walk compares folded names with the keyword folded once; folders are matched too.
void TestNameFold::walkFolds()
{
    QFETCH(QString, keyword);
    QFETCH(int, options);
    QFETCH(QStringList, names);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The tree: テスト計画.txt at the root, てすと.doc under other, ﾃｽﾄ_2.txt under ﾃｽﾄ/sub, and
    // plain.txt, which no row expects.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ﾃｽﾄ/sub")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("other")));
    for (const char *name : {"テスト計画.txt", "other/てすと.doc", "ﾃｽﾄ/sub/ﾃｽﾄ_2.txt", "plain.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    TdmFileList list;
    list.Context()->SetRootFolder(dir.path());
    // A depth of 1000 reaches every level of this three-level tree.
    list.Context()->SetDepth(1000);
    list.Context()->SetKeyword(keyword);
    list.Context()->SetKeywordFold(NameFold::Options(options));
    list.StartScan();
    list.ScanToEnd();
    QStringList found;
    // Only file names are compared, both lists sorted, so neither the walk order nor the folder a
    // match sits in affects the result.
    for (int row = 0; row < list.cdsFiles().rowCount(); ++row)
        found << QFileInfo(QString::fromUtf8(list.cdsFiles().exactPath(row))).fileName();
    found.sort();
    names.sort();
    QCOMPARE(found, names);
}

QTEST_GUILESS_MAIN(TestNameFold)
#include "test_namefold.moc"
