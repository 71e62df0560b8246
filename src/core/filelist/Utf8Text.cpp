#include "Utf8Text.h"

#include <QString>

#include <algorithm>
#include <array>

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

} // namespace

void appendLower(QByteArrayView text, QByteArray &out)
{
    if (isAscii(text)) {
        const qsizetype at = out.size();
        out.resize(at + text.size());
        std::transform(text.begin(), text.end(), out.begin() + at, asciiLower);
        return;
    }
    out.append(QString::fromUtf8(text).toLower().toUtf8());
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
    if (text.size() <= 255 && isAscii(text)) {
        std::array<char, 255> buffer;
        std::transform(text.begin(), text.end(), buffer.begin(), asciiLower);
        return QByteArrayView(buffer.data(), text.size()).contains(lowerNeedle);
    }
    return lower(text).contains(lowerNeedle);
}

void cutToWidth(QByteArray &text, qsizetype from, int width)
{
    if (text.size() - from <= width) // a character takes at least one byte
        return;
    int characters = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const bool continuation = (text[i] & 0xC0) == 0x80;
        if (!continuation && characters++ == width) {
            text.truncate(i);
            return;
        }
    }
}

} // namespace Utf8Text
