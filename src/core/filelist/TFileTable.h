#pragma once

#include "TNamePool.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

// The flat file list: one row per file or folder found by a walk.
//
// Rows are compact: each keeps its folder's index, its own name as found (native bytes)
// and three numbers. What derives from the folder (its lower-case path, its path below
// the start folder) is kept once per folder, and every text column is produced when it
// is read, so a table of a million rows stays small.
class TFileTable
{
public:
    enum Column {
        Folder1, Folder2, Folder3, Folder4, Folder5, Folder6, Folder7, Folder8, Folder9,
        FileName,
        FileExt,
        Field1, Field2, Field3, Field4, Field5,
        CreateDT,
        UpdateDT,
        PathName,
        IsFolder,
        FileSize,
        FileSizeKB,
        ContentType,
        FolderName,
        // The item's path exactly as found: file names are case-sensitive here, so the
        // lower-cased PathName does not name the item. Every command acts on this one.
        ExactPath,
        ColumnCount
    };

    // The folder that rows lie in, as seen from the start folder of their walk.
    struct Folder
    {
        QByteArray ExactPath; // native bytes, as found
        QByteArray LowerPath; // UTF-8, lower-cased
        QByteArray Rel;       // UTF-8, lower-cased, below the start folder; no "/" at either end
        int MaxLevelIndex = -1;
    };

    enum RowFlag : quint8 {
        FlagIsFolder = 0x01,
        FlagWalkFolder = 0x02, // a folder row of the walk: lower-cased name, "フォルダ", size -1
        FlagHasSize = 0x04,
        FlagHasCreate = 0x08,
        FlagHasUpdate = 0x10,
    };

    struct Row
    {
        qint64 Size = 0;
        qint64 UpdateTime = 0; // seconds since the epoch, UTC
        qint64 CreateTime = 0;
        TNamePool::Handle Name = 0;
        quint32 NameLength = 0;
        quint32 FolderIndex = 0;
        quint8 Flags = 0;
    };

    static QString columnName(int column);
    // Whether a column's text is the same for every row of one folder.
    static bool derivesFromFolder(int column);
    static qint32 SizeToKB(qint64 size);

    int rowCount() const { return int(m_rows.size()); }
    int folderCount() const { return int(m_folders.size()); }

    void clear();
    int addFolder(Folder folder);
    const Folder &folder(int index) const { return m_folders[index]; }
    // Appends a row for `name` in folder `row.FolderIndex`; fills the name fields of `row`.
    void appendRow(Row row, QByteArrayView name);

    const Row &row(int index) const { return m_rows[index]; }
    QByteArrayView name(int index) const;

    // The cell as a typed value: QString, bool, qint64 or int; a null QVariant when empty.
    QVariant value(int row, int column) const;
    // The cell of a text column appended as UTF-8 (ExactPath: native bytes).
    void appendText(int row, int column, QByteArray &out) const;
    QString text(int row, int column) const;
    QByteArray exactPath(int row) const;
    bool isNull(int row, int column) const;

    // The bytes that the table holds: rows, names and folders.
    qint64 bytes() const;

private:
    void appendDerivedText(const Row &r, int column, QByteArray &out) const;

    std::vector<Row> m_rows;
    std::vector<Folder> m_folders;
    TNamePool m_names;
};
