#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The lines of Text. CR LF, CR and LF each end a line, except inside quotes, where they
// stay in the line; a line end at the very end adds no empty line. QuoteChar 0 means no
// quoting.
QStringList SplitCsvLines(QStringView Text, QChar QuoteChar);
