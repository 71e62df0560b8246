#pragma once

#include "filelist/TRowTextWriter.h"

#include <QByteArray>

#include <cstdio>

class TFileTable;

// Writes the file list as tab-separated text: a header line with the column names, then
// one line per row in table order. Booleans are "true" / "false", a missing value is
// empty, and backslash, tab, CR and LF inside a value are written \\, \t, \r, \n.
//
// Rows can go out while a walk still appends them: each call writes those appended since
// the last.
class TListWriter
{
public:
    TListWriter(const TFileTable &table, std::FILE *out);

    bool WriteHeader();
    bool WriteNewRows();
    // Writes what is buffered; false if any write failed.
    bool Finish();

private:
    bool flush();
    void writeEscapedRow(int row);

    const TFileTable &m_table;
    std::FILE *m_out;
    QByteArray m_buffer;
    TRowTextWriter m_rowWriter;
    int m_written = 0;
    bool m_failed = false;
    // The folder of the last row, and its texts escaped, for rows that need escapes.
    qint64 m_folder = -1;
    bool m_folderNeedsEscape = false;
    QByteArray m_folderTexts[TFileTable::ColumnCount];
};
