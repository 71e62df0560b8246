#pragma once

#include "TNamePool.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

// The flat file list: one row per file or folder found by a walk.
//
// Rows are compact: each keeps its folder's index, its own name as found (native bytes)
// and three numbers. What derives from the folder (its lower-case path, its path below
// the start folder) is kept once per folder, and every text column is produced when it
// is read, so a table of a million rows stays small. A row takes twenty bytes and its
// name: numbers in 32 bits (sizes below 4 GiB, times from 1970 to 2106), the rare
// others kept aside; rows in blocks, so that a growing table never copies them.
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
        quint32 FolderIndex = 0;
        quint8 Flags = 0;
    };

    static QString columnName(int column);
    // Whether a column's text is the same for every row of one folder.
    static bool derivesFromFolder(int column);
    static qint32 SizeToKB(qint64 size);

    int rowCount() const { return m_rowCount; }
    int folderCount() const { return int(m_folders.size()); }

    void clear();
    int addFolder(const Folder &folder);
    // The folder's texts are views of the table's own bytes (QByteArray::fromRawData):
    // valid until clear(); a copy kept longer must be made with QByteArray(data, size).
    Folder folder(int index) const;
    int maxLevelIndex(int folder) const { return m_folders[size_t(folder)].MaxLevelIndex; }
    QByteArrayView rel(int folder) const;
    // Appends a row for `name` in folder `row.FolderIndex`.
    void appendRow(const Row &row, QByteArrayView name);

    Row row(int index) const
    {
        const Stored &s = stored(index);
        Row r;
        r.FolderIndex = s.FolderAndFlags >> FlagBits;
        r.Flags = quint8(s.FolderAndFlags & FlagMask);
        r.Size = s.Size < SizeMinusOne ? qint64(s.Size) : s.Size == SizeMinusOne ? -1 : aside(Aside::Size, index);
        r.UpdateTime = s.UpdateTime != Aside32 ? qint64(s.UpdateTime) : aside(Aside::Update, index);
        r.CreateTime = s.CreateTime != Aside32 ? qint64(s.CreateTime) : aside(Aside::Create, index);
        return r;
    }
    quint32 folderIndex(int index) const { return stored(index).FolderAndFlags >> FlagBits; }
    quint8 flags(int index) const { return quint8(stored(index).FolderAndFlags & FlagMask); }
    QByteArrayView name(int index) const { return m_names.view(stored(index).Name); }
    // The name by the handle that the table keeps it under: with it, a name is found
    // without its row.
    TNamePool::Handle nameHandle(int index) const { return stored(index).Name; }
    QByteArrayView nameAt(TNamePool::Handle handle) const { return m_names.view(handle); }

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
    struct Stored
    {
        quint32 Size;
        quint32 UpdateTime;
        quint32 CreateTime;
        TNamePool::Handle Name;
        quint32 FolderAndFlags;
    };
    static constexpr int FlagBits = 5;
    static constexpr quint32 FlagMask = (1u << FlagBits) - 1;
    static constexpr quint32 Aside32 = 0xFFFFFFFF;      // the value is kept aside
    static constexpr quint32 SizeMinusOne = 0xFFFFFFFE; // the size of a folder of the walk
    static constexpr int BlockBits = 16;
    enum class Aside { Size, Update, Create };

    const Stored &stored(int index) const
    {
        return m_blocks[size_t(index) >> BlockBits][size_t(index) & ((size_t(1) << BlockBits) - 1)];
    }
    quint32 store(Aside field, qint64 value, bool fits);
    __attribute__((pure)) qint64 aside(Aside field, int index) const;
    void appendDerivedText(const Row &r, QByteArrayView name, int column, QByteArray &out) const;

    std::vector<std::unique_ptr<Stored[]>> m_blocks;
    int m_rowCount = 0;
    // Values that 32 bits do not hold, by row, in row order.
    std::vector<std::pair<int, qint64>> m_aside[3];
    // A folder's texts one after the other in m_folderTexts: the exact path, the lower-case
    // one unless it is the same, and Rel unless it is the end of the lower-case one.
    struct StoredFolder
    {
        TNamePool::Handle Texts;
        quint32 ExactLength;
        quint32 LowerAt;
        quint32 LowerLength;
        quint32 RelAt;
        quint32 RelLength;
        qint32 MaxLevelIndex;
    };
    std::vector<StoredFolder> m_folders;
    TNamePool m_folderTexts;
    TNamePool m_names;
};
