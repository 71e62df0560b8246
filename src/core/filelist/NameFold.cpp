/*
 * Folds names so that search ignores letter case and, by option, full- and half-width forms and
 * hiragana against katakana. Each option set gets one table, built on first use, mapping every
 * basic-plane code unit to its folded form; writeFolded walks UTF-8 through it, joining a
 * half-width kana with a following sound mark, and contains looks for an already folded keyword in
 * a folded name. regexFor goes the other way, listing every character that folds into each keyword
 * character.
 */
#include "NameFold.h"

#include "Utf8Text.h"
#include "rename/JUnicase.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace NameFold {

namespace {

constexpr char16_t HalfKanaFirst = 0xFF61;
constexpr char16_t HalfKanaLast = 0xFF9D;
constexpr char16_t VoicedMark = 0xFF9E;
constexpr char16_t SemiVoicedMark = 0xFF9F;
// A set of options is used directly as an index below this count into the tables.
constexpr int OptionSets = 4;

bool inWidthRange(char32_t c)
{
    // Only these ranges go through foldText; every other character is just lower-cased.
    return (c >= 0x2000 && c < 0x3100) || (c >= 0xFF00 && c <= 0xFFEF);
}

char16_t kanaFolded(char16_t c)
{
    // ぁ … ゖ and the iteration marks ゝ ゞ sit 0x60 below their katakana.
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
        return char16_t(c + 0x60);
    return c;
}

// The folded form of a single character, or of a half-width letter with its mark.
char16_t foldText(QStringView text, Options options)
{
    QString s = text.toString();
    if (options & IgnoreWidth) {
        for (QChar &c : s) {
            // Subtracting 0xFEE0 maps, for example, Ａ U+FF21 to A U+0041.
            if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) // every full-width ASCII form
                c = QChar(char16_t(c.unicode() - 0xFEE0));
        }
        s = NormalizeWidth(s, false);
    }
    // Only the first code unit of the normalized text is kept; an empty result folds to 0.
    char16_t c = s.isEmpty() ? 0 : s.front().unicode();
    if (options & IgnoreKana)
        c = kanaFolded(c);
    // Lower-casing comes last, so full-width Ａ ends as a.
    return char16_t(QChar::toLower(char32_t(c)));
}

// Every character of the basic plane folded, built once per set of options.
using Table = std::array<char16_t, 0x10000>;

struct Tables
{
    std::array<std::unique_ptr<Table>, OptionSets> ByOptions;
    std::array<std::once_flag, OptionSets> Built;
};

Tables &tables()
{
    static Tables all;
    return all;
}

const Table &tableFor(Options options)
{
    Tables &all = tables();
    // call_once builds each table once even when several threads search at the same time; later
    // calls only read it.
    std::call_once(all.Built[options], [&] {
        auto table = std::make_unique<Table>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            // Surrogate halves are not characters on their own, so they map to themselves.
            if (c >= 0xD800 && c <= 0xDFFF) {
                (*table)[c] = char16_t(c);
                continue;
            }
            const char16_t ch = char16_t(c);
            (*table)[c] = inWidthRange(c) ? foldText(QStringView(&ch, 1), options)
                                          : char16_t(QChar::toLower(c));
        }
        all.ByOptions[options] = std::move(table);
    });
    return *all.ByOptions[options];
}

// Writes the folded text at `out`, which has room for twice the text; returns the end.
char *writeFolded(QByteArrayView text, Options options, char *out)
{
    const Table &table = tableFor(options);
    const auto *p = reinterpret_cast<const quint8 *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        // ASCII is lower-cased inline, A to Z only, without the table.
        if (*p < 0x80) {
            const char c = char(*p++);
            *out++ = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
            continue;
        }
        int length = 0;
        const char32_t cp = Utf8Text::decode(p, end, length);
        // Copying the byte and moving on by one lets a name of any bytes still fold.
        if (length == 0) { // not UTF-8: kept as it is
            *out++ = char(*p++);
            continue;
        }
        p += length;
        // Characters outside the basic plane are only lower-cased.
        if (cp >= 0x10000) {
            out = Utf8Text::encode(QChar::toLower(cp), out);
            continue;
        }
        char16_t folded = table[cp];
        // A half-width letter takes its sound mark into the full-width letter.
        if ((options & IgnoreWidth) && cp >= HalfKanaFirst && cp <= HalfKanaLast && end - p >= 3) {
            int markLength = 0;
            const char32_t mark = Utf8Text::decode(p, end, markLength);
            if (markLength == 3 && (mark == VoicedMark || mark == SemiVoicedMark)) {
                const char16_t pair[] = {char16_t(cp), char16_t(mark)};
                folded = foldText(QStringView(pair, 2), options);
                p += markLength;
            }
        }
        out = Utf8Text::encode(folded, out);
    }
    return out;
}

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

} // namespace

QByteArray foldUtf8(QByteArrayView text, Options options)
{
    // Twice the input is the room writeFolded needs; the buffer is then cut to what was written.
    QByteArray out(2 * text.size(), Qt::Uninitialized);
    out.truncate(writeFolded(text, options, out.data()) - out.constData());
    return out;
}

QString fold(QStringView text, Options options)
{
    return QString::fromUtf8(foldUtf8(text.toUtf8(), options));
}

bool contains(QByteArrayView name, QByteArrayView foldedKeyword, Options options)
{
    // An empty keyword is found in every name.
    if (foldedKeyword.isEmpty())
        return true;
    // An ASCII name needs only case folding, so no table is built for it.
    if (isAscii(name))
        return Utf8Text::lowerContains(name, foldedKeyword);
    // Names up to 255 bytes fold into a stack buffer of twice that size, avoiding an allocation;
    // longer ones go through foldUtf8.
    if (name.size() <= 255) {
        char buffer[2 * 255];
        return QByteArrayView(buffer, writeFolded(name, options, buffer) - buffer).contains(foldedKeyword);
    }
    return foldUtf8(name, options).contains(foldedKeyword);
}

QString regexFor(QStringView foldedKeyword, Options options)
{
    // Every form of each character the keyword holds: the basic plane, and the
    // half-width letters with their marks.
    QHash<char16_t, QStringList> forms;
    const QString keyword = foldedKeyword.toString();
    for (QChar c : keyword)
        forms.insert(c.unicode(), {});
    const Table &table = tableFor(options);
    // Every call walks all 65536 entries of the table, whatever the keyword's length.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto found = forms.find(table[c]);
        if (found != forms.end() && !(c >= 0xD800 && c <= 0xDFFF))
            found->append(QString(QChar(char16_t(c))));
    }
    if (options & IgnoreWidth) {
        for (char16_t letter = HalfKanaFirst; letter <= HalfKanaLast; ++letter) {
            for (char16_t mark : {VoicedMark, SemiVoicedMark}) {
                const char16_t pair[] = {letter, mark};
                // A half-width letter with its mark folds only as a pair, which the
                // single-character table cannot hold, so such pairs are added as two-character
                // forms.
                const auto found = forms.find(foldText(QStringView(pair, 2), options));
                if (found != forms.end())
                    found->append(QString(reinterpret_cast<const QChar *>(pair), 2));
            }
        }
    }

    static const QString Special = QStringLiteral("\\.[]()*+?{}|^$");
    QString regex;
    for (QChar c : keyword) {
        QStringList choice;
        for (const QString &form : forms.value(c.unicode())) {
            QString escaped;
            for (QChar f : form) {
                if (Special.contains(f))
                    escaped.append(QLatin1Char('\\'));
                escaped.append(f);
            }
            choice.append(escaped);
        }
        if (choice.isEmpty()) // a character outside the basic plane stands for itself
            choice.append(QString(c));
        // One form stands alone; several become a group, so a keyword "a" gives a group holding at
        // least A and a.
        regex += choice.size() == 1 ? choice.front() : QLatin1Char('(') + choice.join(QLatin1Char('|')) + QLatin1Char(')');
    }
    return regex;
}

} // namespace NameFold
