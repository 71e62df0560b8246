/*
 * Lower-cases UTF-8 file names held as bytes and measures them in characters. Pure ASCII is
 * lowered byte by byte. Other text goes through writeLowerDirect, which decodes each code point,
 * lowers it with QChar::toLower and encodes it again. When that path gives up, writeLower redoes
 * the whole text through QString. Because of this fallback, any buffer given to writeLower must
 * have room for three times the input.
 */
#include "Utf8Text.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

namespace Utf8Text {

namespace {

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Lower-cases code point by code point, as QString does for every character whose lower
// case is one character. Null for text that only the round trip through QString words
// right: bytes that are not UTF-8, and U+0130, whose lower case is two characters.
char *writeLowerDirect(QByteArrayView text, char *out)
{
    const auto *p = reinterpret_cast<const quint8 *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            *out++ = asciiLower(char(*p++));
            continue;
        }
        // U+3000 to U+9FFF (kana, CJK ideographs) hold no letter with a lower case.
        if (*p >= 0xE3 && *p <= 0xE9 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            std::memcpy(out, p, 3);
            out += 3;
            p += 3;
            continue;
        }
        int length = 0;
        const char32_t cp = decode(p, end, length);
        // Length 0 marks malformed bytes. U+0130 lowers to two characters in QString, which one
        // code point cannot hold. Returning null makes writeLower start over from the beginning of
        // the text.
        if (length == 0 || cp == 0x130)
            return nullptr;
        const char32_t lower = QChar::toLower(cp);
        if (lower == cp) {
            std::memcpy(out, p, size_t(length));
            out += length;
        } else {
            // The lowered form can be shorter than the original: U+212A (three bytes) lowers to
            // 'k' (one byte).
            out = encode(lower, out);
        }
        p += length;
    }
    return out;
}

} // namespace

char32_t decode(const quint8 *p, const quint8 *end, int &length)
{
    const quint8 b = p[0];
    char32_t cp;
    char32_t least;
    // 0xC0 and 0xC1 could only start two-byte forms of values below 0x80, so they are rejected
    // with continuation bytes.
    if (b < 0xC2) { // continuation bytes and overlong two-byte forms
        length = 0;
        return 0;
    } else if (b < 0xE0) {
        length = 2, cp = b & 0x1F, least = 0x80;
    } else if (b < 0xF0) {
        length = 3, cp = b & 0x0F, least = 0x800;
    } else if (b < 0xF5) {
        // 0xF4 is the highest lead byte that can stay within U+10FFFF; 0xF5 and above always
        // exceed it.
        length = 4, cp = b & 0x07, least = 0x10000;
    } else {
        length = 0;
        return 0;
    }
    // A sequence cut short by the end of the text.
    if (end - p < length) {
        length = 0;
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // `least` catches overlong forms: E0 80 80 decodes to 0, below 0x800. The code point is still
    // returned, but length 0 marks it invalid.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        length = 0;
    return cp;
}

char *encode(char32_t cp, char *out)
{
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}


char *writeLower(QByteArrayView text, char *out)
{
    if (char *end = writeLowerDirect(text, out))
        return end;
    const QByteArray lowered = QString::fromUtf8(text).toLower().toUtf8();
    // QString turns each invalid byte into U+FFFD, three bytes. So no input byte yields more than
    // three output bytes, which is the bound callers size for.
    Q_ASSERT(lowered.size() <= 3 * text.size());
    std::memcpy(out, lowered.constData(), size_t(lowered.size()));
    return out + lowered.size();
}

void appendLower(QByteArrayView text, QByteArray &out)
{
    if (isAscii(text)) {
        const qsizetype at = out.size();
        out.resize(at + text.size());
        std::transform(text.begin(), text.end(), out.begin() + at, asciiLower);
        return;
    }
    // Through a scratch buffer, so that `out` keeps no spare room for what lower case
    // might have taken.
    if (text.size() <= 1024) {
        // 1024 bytes of text never need more than 3072 after lowering.
        char scratch[3 * 1024];
        out.append(scratch, writeLower(text, scratch) - scratch);
        return;
    }
    QByteArray scratch(3 * text.size(), Qt::Uninitialized);
    out.append(scratch.constData(), writeLower(text, scratch.data()) - scratch.constData());
}

QByteArray lower(QByteArrayView text)
{
    QByteArray out;
    appendLower(text, out);
    return out;
}

bool lowerContains(QByteArrayView text, QByteArrayView lowerNeedle)
{
    if (lowerNeedle.isEmpty())
        return true;
    // Short ASCII text is lowered on the stack, so no QByteArray is allocated.
    if (text.size() <= 255 && isAscii(text)) {
        std::array<char, 255> buffer;
        std::transform(text.begin(), text.end(), buffer.begin(), asciiLower);
        return QByteArrayView(buffer.data(), text.size()).contains(lowerNeedle);
    }
    return lower(text).contains(lowerNeedle);
}

qsizetype widthLength(const char *text, qsizetype length, int width)
{
    if (length <= width) // a character takes at least one byte
        return length;
    int characters = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const bool continuation = (text[i] & 0xC0) == 0x80;
        // Returns the index of the lead byte of character number width+1. Example: width 2 on
        // bytes a, C3, A9, b gives 3, the end of "aé".
        if (!continuation && characters++ == width)
            return i;
    }
    return length;
}

void cutToWidth(QByteArray &text, qsizetype from, int width)
{
    // `from` is a byte offset. The bytes before it are kept whole, and only the characters after
    // it are counted.
    text.truncate(from + widthLength(text.constData() + from, text.size() - from, width));
}

} // namespace Utf8Text
