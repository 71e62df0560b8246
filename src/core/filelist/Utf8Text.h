#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Small operations on UTF-8 text held as bytes, with a fast path for ASCII, which most
// file names are.
namespace Utf8Text {

// Appends the text lower-cased, as QString::toLower() would, bytes that are not UTF-8
// included (they become U+FFFD).
void appendLower(QByteArrayView text, QByteArray &out);
QByteArray lower(QByteArrayView text);
// The same written at `out`, which has room for three times the text; returns the end.
char *writeLower(QByteArrayView text, char *out);

// Whether the lower-cased text contains `lowerNeedle` (already lower-cased UTF-8).
bool lowerContains(QByteArrayView text, QByteArrayView lowerNeedle);

// Cuts `text` after `width` characters counted from `from`; shorter texts stay as they are.
void cutToWidth(QByteArray &text, qsizetype from, int width);
// The length of the first `width` characters of the text, or its whole length.
qsizetype widthLength(const char *text, qsizetype length, int width);

// The code point at `p`, with its length; 0 as the length for anything that is not
// well-formed UTF-8 (overlong forms, surrogates, beyond U+10FFFF, cut short).
char32_t decode(const quint8 *p, const quint8 *end, int &length);
// Writes the code point as UTF-8 at `out`; returns the end.
char *encode(char32_t cp, char *out);

} // namespace Utf8Text
