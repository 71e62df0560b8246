#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <array>

// Text widths for fitting columns, from the width of each character (kept once per
// character), so that measuring many cells costs no text layout. Close enough for
// column widths: kerning and joined glyphs are left out.
class TTextWidths
{
public:
    explicit TTextWidths(const QFont &font);

    int width(const QString &text);

private:
    QFontMetrics m_metrics;
    std::array<int, 128> m_ascii{};
    QHash<char32_t, int> m_others;
};
