#pragma once

#include "QorUtil.h"
#include "TFileTable.h"

#include <QByteArray>

// Writes whole rows of a file table as lines of text: every cell as TFileTable::appendText
// gives it, in column order, separated by tabs, the line ended by "\n". Nothing is
// escaped: a row whose folder or name holds a tab, line break or backslash is for the
// caller to write cell by cell.
//
// Made for writing a whole table out: each line goes straight into the caller's buffer,
// the texts that derive from the folder are made once per folder, and local times come
// from a cache of days.
class TRowTextWriter
{
public:
    explicit TRowTextWriter(const TFileTable &table) : m_table(table) {}

    void appendRow(int row, QByteArray &out);

private:
    void useFolder(quint32 folder);
    char *writeRow(const TFileTable::Row &r, QByteArrayView name, char *out);

    const TFileTable &m_table;
    TLocalTimeCache m_times;
    quint32 m_folder = 0;
    bool m_haveFolder = false;
    QByteArray m_levels;     // Folder1 to Folder9, each followed by a tab
    QByteArray m_folderName; // FolderName
    QByteArray m_lowerPath;  // the folder of PathName, with its separator
    QByteArray m_exactPath;  // the folder of ExactPath, with its separator
};
