#pragma once

#include <QString>
#include <Qt>

// The columns of the extended view's grid, in their order at start, and what each shows.
namespace TGridColumns {

enum Column {
    FolderName,
    FileName,
    ContentType,
    Folder1, Folder2, Folder3, Folder4, Folder5, Folder6, Folder7, Folder8, Folder9,
    Field1, Field2, Field3, Field4, Field5,
    FileExt,
    SizeKB,
    CreateDT,
    UpdateDT,
    PathName,
    Size,
    IsFolder,
    Count
};

struct Info
{
    int Field;          // the file list's column (TFileTable::Column)
    const char *Caption; // UTF-8; empty for the columns the user is not offered
    int Width;          // at start; 0: the grid's default
    int MinWidth;
    bool Visible;       // at start
    bool Offered;       // whether the user may show it
    bool Split;         // a folder level or name field column, hidden at every listing start
};

const Info &info(int column);
QString caption(int column);
// The grid column bound to a file list column; -1 for none.
int columnOfField(int field);
Qt::Alignment alignment(int column);

// The sort at start: FolderName, FileName, then the folder levels A to I, all ascending.
struct SortKey
{
    int Column;
    bool Ascending = true;
    bool operator==(const SortKey &) const = default;
};

} // namespace TGridColumns
