/*
 * Adds up per-character advances. The 128 ASCII widths are measured once in the constructor and
 * stored in an array, and every other code point is measured on first use and kept in a hash. A
 * surrogate pair counts as one code point and is measured as its two units together.
 */
#include "TTextWidths.h"

TTextWidths::TTextWidths(const QFont &font) : m_metrics(font)
{
    for (int c = 0; c < 128; ++c)
        m_ascii[size_t(c)] = m_metrics.horizontalAdvance(QChar(c));
}

int TTextWidths::width(const QString &text)
{
    int total = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 128) {
            total += m_ascii[unit];
            continue;
        }
        char32_t code = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            length = 2;
        }
        auto at = m_others.find(code);
        if (at == m_others.end())
            at = m_others.insert(code, m_metrics.horizontalAdvance(text.mid(i, length)));
        total += *at;
        // Steps past the low surrogate that was already counted.
        i += length - 1;
    }
    return total;
}
