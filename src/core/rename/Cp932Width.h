#pragma once

// Width classes of characters as the Japanese code page 932 (Shift-JIS) encodes them:
// single-byte (half-width) or double-byte (full-width). ASCII and the half-width katakana
// U+FF61–U+FF9F are single-byte; a character the code page cannot encode counts as
// double-byte.
bool Cp932IsSingleByte(char32_t Char);
