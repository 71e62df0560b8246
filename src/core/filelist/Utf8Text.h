#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Small operations on UTF-8 text held as bytes, with a fast path for ASCII, which most
// file names are.
namespace Utf8Text {

// Appends the text lower-cased.
void appendLower(QByteArrayView text, QByteArray &out);
QByteArray lower(QByteArrayView text);

// Whether the lower-cased text contains `lowerNeedle` (already lower-cased UTF-8).
bool lowerContains(QByteArrayView text, QByteArrayView lowerNeedle);

// Cuts `text` after `width` characters counted from `from`; shorter texts stay as they are.
void cutToWidth(QByteArray &text, qsizetype from, int width);

} // namespace Utf8Text
