/*
 * Drives three name-analysis functions through Qt's data-driven tests: each _data slot fills a
 * table of rows, and the matching slot fetches one row at a time and compares the function's
 * result. Cp932IsSingleByte is checked one code point at a time, and NormalizeWidth on whole
 * strings with an upper-case flag. SplitFileName is checked on a base name, with options given as
 * a short letter string that OptionsOf turns into a TSplitOptions. The split cases also pin down
 * how runs of cuts, the width border and normalisation interact.
 */
#include "rename/Cp932Width.h"
#include "rename/JUnicase.h"
#include "rename/SplitFileName.h"

#include <QtTest>

namespace {

// Options built from letters: u underscore, h hyphen, t middle dot, b border,
// n normalise, U upper case.
TSplitOptions OptionsOf(const QString &Letters)
{
    // Every flag listed here is assigned, so the defaults of TSplitOptions do not leak in; the
    // wizard tests show those defaults turn underscore and normalise on. An empty string turns all
    // six flags off, as the "no option" row relies on.
    TSplitOptions Options;
    Options.UnderScore = Letters.contains(u'u');
    Options.Hyphen = Letters.contains(u'h');
    Options.Ten = Letters.contains(u't');
    Options.ZenHanBorder = Letters.contains(u'b');
    Options.KanaNormalize = Letters.contains(u'n');
    Options.ToUpper = Letters.contains(u'U');
    return Options;
}

} // namespace

class TestNameAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void WidthClasses_data()
    {
        // The table's char32_t values are widened to uint when the rows are added below.
        QTest::addColumn<uint>("Char");
        QTest::addColumn<bool>("Single");

        const struct
        {
            char32_t Char;
            bool Single;
            // Tag passed to QTest::newRow, which names the row in the test output.
            const char *Name;
        } Cases[] = {
            {u'A', true, "ASCII letter"},
            {u'_', true, "low line"},
            {u'\\', true, "backslash"},
            {u'~', true, "tilde"},
            {0x7F, true, "delete"},
            {0xFF61, true, "half-width ideographic full stop"},
            {0xFF71, true, "half-width katakana A"},
            {0xFF9E, true, "half-width voiced mark"},
            {0xFF9F, true, "half-width semi-voiced mark"},
            {0xA5, true, "yen sign (best fit to the backslash byte)"},
            {0x203E, true, "overline (best fit to the tilde byte)"},
            {u'あ', false, "hiragana"},
            {u'ア', false, "katakana"},
            {u'漢', false, "kanji"},
            {0x3000, false, "ideographic space"},
            {u'・', false, "katakana middle dot"},
            {u'Ａ', false, "full-width A"},
            {u'＿', false, "full-width low line"},
            {u'＼', false, "full-width reverse solidus"},
            {u'～', false, "full-width tilde"},
            {u'〜', false, "wave dash"},
            {u'－', false, "full-width hyphen-minus"},
            {u'−', false, "minus sign"},
            {u'￥', false, "full-width yen sign"},
            {u'①', false, "circled digit one (NEC row 13)"},
            {u'é', false, "e acute: no code"},
            {0x00A0, false, "no-break space: no code"},
            {0x1F600, false, "emoji: beyond the basic plane"},
            {0xD800, false, "lone surrogate"},
        };
        // ASCII up to 0x7F, the half-width katakana block and two symbols expected to map onto
        // single bytes report true. Every other row is a character that needs two bytes or has no
        // code at all, and it is expected to report false.
        for (const auto &Case : Cases)
            QTest::newRow(Case.Name) << uint(Case.Char) << Case.Single;
    }

    void WidthClasses()
    {
        QFETCH(uint, Char);
        QFETCH(bool, Single);
        // Char is passed on as it was fetched, so code points beyond the basic plane and lone
        // surrogates reach Cp932IsSingleByte unchanged.
        QCOMPARE(Cp932IsSingleByte(Char), Single);
    }

    void NormalizeWidth_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("Upper");
        QTest::addColumn<QString>("Expected");

        // Upper stays false except in the capital-letter rows, so the other rows check width
        // folding alone.
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("full-width digits") << "１２３" << false << "123";
        QTest::newRow("half-width katakana") << "ﾃｽﾄ" << false << "テスト";
        // A following half-width voiced or semi-voiced mark joins the letter before it: ｶ plus ﾞ
        // gives the single character ガ, not two characters.
        QTest::newRow("voiced marks merge") << "ｶﾞｲﾄﾞ" << false << "ガイド";
        QTest::newRow("semi-voiced mark merges") << "ﾊﾟｰﾄ" << false << "パート";
        QTest::newRow("brackets and digits") << "（２００５）" << false << "(2005)";
        QTest::newRow("ｳ with voiced mark") << "ｳﾞｨ" << false << "ヴィ";
        QTest::newRow("all voiced rows") << "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ" << false
                                          << "ガギグゲゴザジズゼゾダヂヅデドバビブベボ";
        QTest::newRow("all semi-voiced") << "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ" << false << "パピプペポ";
        // A mark after a letter that has no voiced form is absorbed and lost: ｱﾞ gives ア and ｶﾟ
        // gives カ, so ten characters come out as five.
        QTest::newRow("mark taken by a letter that cannot carry it") << "ｱﾞｦﾞﾜﾞｯﾞｶﾟ" << false
                                                                      << "アヲワッカ";
        QTest::newRow("plain kana table")
            << "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ" << false
            << "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
        // A kana at the very end, with or without a mark after it, still converts, which covers
        // the look-ahead for a mark at the end of the string.
        QTest::newRow("ﾊﾟ at the end") << "ﾊﾟ" << false << "パ";
        QTest::newRow("ﾊ at the end") << "ﾊ" << false << "ハ";
        // A mark with no half-width kana before it is left half-width, whether it opens the string
        // or follows a full-width letter.
        QTest::newRow("mark at the start stays") << "ﾞｱ" << false << "ﾞア";
        QTest::newRow("mark after a full-width letter stays") << "アﾞ" << false << "アﾞ";
        // The two backslash-like characters differ: the full-width reverse solidus is kept, while
        // the full-width yen sign folds to a backslash.
        QTest::newRow("full-width reverse solidus stays") << "＼" << false << "＼";
        QTest::newRow("full-width yen becomes backslash") << "￥" << false << "\\";
        // Each character maps to the one in the same position below: both single quotes and ′
        // become ', and both double quotes and ″ become ".
        QTest::newRow("symbol table")
            << "　，．：；？！＾／～｜‘’“”（）［］｛｝＋－＝＜＞′″￥＄％＃＆＊＠〓" << false
            << " ,.:;?!^/~|''\"\"()[]{}+-=<>'\"\\$%#&*@=";
        QTest::newRow("other mappings of the wave dash and minus") << "〜−" << false << "~-";
        // Full-width punctuation with no ASCII twin, CJK brackets, maths signs, hiragana and kanji
        // are all kept as they are.
        QTest::newRow("kept full-width") << "、。・ー＿｀〔〕〈〉《》「」『』【】±×÷≠≦≧あ漢"
                                         << false << "、。・ー＿｀〔〕〈〉《》「」『』【】±×÷≠≦≧あ漢";
        QTest::newRow("full-width letters keep their case") << "ＡｂＣ" << false << "AbC";
        // With Upper set, full-width small letters come out as ASCII capitals: ｂ gives B.
        QTest::newRow("full-width letters to capitals") << "ＡｂＣｚ" << true << "ABCZ";
        QTest::newRow("half-width small letters to capitals") << "abc-xyz" << true << "ABC-XYZ";
        QTest::newRow("ASCII unchanged without the flag") << "abc_XYZ 1.2" << false << "abc_XYZ 1.2";
        QTest::newRow("line breaks pass") << "ｱ\r\nｲ" << false << "ア\r\nイ";
        // A surrogate pair passes through whole, and the kana after it still converts.
        QTest::newRow("beyond the basic plane") << "a😀ｱ" << false << "a😀ア";
    }

    void NormalizeWidth()
    {
        QFETCH(QString, Text);
        QFETCH(bool, Upper);
        QFETCH(QString, Expected);
        QCOMPARE(::NormalizeWidth(Text, Upper), Expected);
    }

    void SplitFileName_data()
    {
        QTest::addColumn<QString>("Base");
        QTest::addColumn<QString>("Options");
        QTest::addColumn<QStringList>("Parts");

        using L = QStringList;
        // Letter codes are as in OptionsOf; "un" means underscore cuts plus normalisation.
        QTest::newRow("worked example") << "2005_0405_Halvo_提案書_Ver3" << "un"
                                        << L{"2005", "0405", "Halvo", "提案書", "Ver3"};
        QTest::newRow("normalised parts") << "ﾃｽﾄ_１２３" << "un" << L{"テスト", "123"};
        QTest::newRow("no option") << "a_b-c" << "" << L{"a_b-c"};
        QTest::newRow("no option, normalised") << "ﾃｽﾄ_１" << "n" << L{"テスト_1"};
        QTest::newRow("empty") << "" << "un" << L{};
        // A leading cut yields an empty first part, but a trailing cut adds no empty last part.
        QTest::newRow("cut at the start") << "_abc" << "u" << L{"", "abc"};
        QTest::newRow("cut at the end") << "abc_" << "u" << L{"abc"};
        // A run of n cuts between two parts leaves (n - 1) / 2 empty parts, rounded down: 2 cuts
        // give 0, 3 and 4 give 1, and 5 give 2.
        QTest::newRow("two cuts merge") << "a__b" << "u" << L{"a", "b"};
        QTest::newRow("three cuts leave two") << "a___b" << "u" << L{"a", "", "b"};
        QTest::newRow("four cuts leave two") << "a____b" << "u" << L{"a", "", "b"};
        QTest::newRow("five cuts leave three") << "a_____b" << "u" << L{"a", "", "", "b"};
        // An underscore next to a hyphen, with both enabled, is a run of two cuts and merges into
        // one.
        QTest::newRow("underscore beside hyphen") << "a_-b" << "uh" << L{"a", "b"};
        QTest::newRow("hyphen only") << "a-b_c" << "h" << L{"a", "b_c"};
        QTest::newRow("middle dot") << "あ・い" << "t" << L{"あ", "い"};
        // Only the full-width middle dot cuts; its half-width form does not.
        QTest::newRow("half-width middle dot is no cut") << "ｱ･ｲ" << "t" << L{"ｱ･ｲ"};
        // The border option cuts wherever the text changes between single-byte and double-byte
        // characters, in either direction.
        QTest::newRow("border") << "ABC漢字123" << "b" << L{"ABC", "漢字", "123"};
        QTest::newRow("border, full-width first") << "提案書ABC" << "b" << L{"提案書", "ABC"};
        QTest::newRow("border, one width") << "あい" << "b" << L{"あい"};
        // A border cut next to an underscore merges with it. Borders on both sides of an
        // underscore make a run of three cuts and leave one empty part.
        QTest::newRow("border beside underscore, full first") << "漢字_ABC" << "ub" << L{"漢字", "ABC"};
        QTest::newRow("border beside underscore, half first") << "ABC_漢字" << "ub" << L{"ABC", "漢字"};
        QTest::newRow("border on both sides of underscore") << "漢字_漢字" << "ub"
                                                            << L{"漢字", "", "漢字"};
        QTest::newRow("border around middle dot") << "ABC・DEF" << "tb" << L{"ABC", "", "DEF"};
        // Half-width katakana counts as single-byte here, in line with Cp932IsSingleByte.
        QTest::newRow("half-width kana is half-width") << "ｶﾅ漢" << "b" << L{"ｶﾅ", "漢"};
        // Borders are found on the text as given, before normalising: ｶﾅ and カナ still split,
        // although both come out as カナ.
        QTest::newRow("border before normalising") << "ｶﾅカナ" << "bn" << L{"カナ", "カナ"};
        QTest::newRow("ダ is one character") << "ダンス" << "u" << L{"ダンス"};
        QTest::newRow("ダ beside the separator") << "ダ_ダ" << "u" << L{"ダ", "ダ"};
        // Cuts are also judged before normalising: the full-width hyphen is not a cut, even though
        // it becomes - in the part.
        QTest::newRow("full-width hyphen no cut, normalised") << "a－b" << "hn" << L{"a-b"};
        QTest::newRow("full-width low line no cut") << "a＿b" << "u" << L{"a＿b"};
        // U capitalises the normalised parts, turning ｃｄ into CD.
        QTest::newRow("upper case") << "ab_ｃｄ" << "unU" << L{"AB", "CD"};
        // The emoji counts as not single-byte, so border cuts fall on both sides of it without
        // splitting its surrogate pair.
        QTest::newRow("surrogate pair stays whole") << "a😀b" << "b" << L{"a", "😀", "b"};
        QTest::newRow("line break is an ordinary character") << "a\nb_c" << "u" << L{"a\nb", "c"};
    }

    void SplitFileName()
    {
        QFETCH(QString, Base);
        QFETCH(QString, Options);
        QFETCH(QStringList, Parts);

        // Pre-filled, so that the comparison also proves SplitFileName replaces the list's
        // contents instead of appending to them.
        QStringList Result{"left over"};
        ::SplitFileName(Base, Result, OptionsOf(Options));
        QCOMPARE(Result, Parts);
    }
};

// Runs the slots under a QCoreApplication with no GUI. The moc include supplies the meta-object
// code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNameAnalysis)
#include "test_name_analysis.moc"
