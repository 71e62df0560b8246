#pragma once

#include <QString>
#include <QStringView>

// Unifies the widths in a Japanese name: full-width digits, Latin letters and a fixed set
// of full-width symbols become half-width; half-width katakana become full-width
// katakana, taking a following voiced or semi-voiced sound mark into the letter. Letters
// keep their case, and become capitals when Upper is set (half-width small letters too).
// Every other character is copied unchanged.
QString NormalizeWidth(QStringView Text, bool Upper);
