#pragma once

#include <cstdio>

class TFileTable;

// Writes the file list as tab-separated text: a header line with the column names, then
// one line per row in table order. Booleans are "true" / "false", a missing value is
// empty, and backslash, tab, CR and LF inside a value are written \\, \t, \r, \n.
class TListWriter
{
public:
    static bool Write(const TFileTable &table, std::FILE *out);
};
