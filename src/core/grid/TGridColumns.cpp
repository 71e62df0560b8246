/*
 * Describes every grid column in one table indexed by the Column enum, with lookups for a column's
 * settings, caption, bound file-list field and alignment.
 */
#include "TGridColumns.h"

#include "filelist/TFileTable.h"

namespace TGridColumns {

namespace {

using T = TFileTable;

// One entry per Column in enum order, because info() indexes by column number; the fields are
// Field, Caption, Width, MinWidth, Visible, Offered and Split.
const Info Infos[Count] = {
    {T::FolderName, "フォルダ", 200, 0, true, true, true},
    {T::FileName, "ファイル名", 104, 0, true, true, false},
    {T::ContentType, "種類", 139, 0, false, true, false},
    {T::Folder1, "A", 50, 0, false, true, true},
    {T::Folder2, "B", 50, 0, false, true, true},
    {T::Folder3, "C", 50, 0, false, true, true},
    {T::Folder4, "D", 50, 0, false, true, true},
    {T::Folder5, "E", 50, 0, false, true, true},
    {T::Folder6, "F", 50, 0, false, true, true},
    {T::Folder7, "G", 50, 0, false, true, true},
    {T::Folder8, "H", 50, 0, false, true, true},
    {T::Folder9, "I", 54, 0, false, true, true},
    {T::Field1, "【1】", 50, 0, false, true, true},
    {T::Field2, "【2】", 50, 0, false, true, true},
    {T::Field3, "【3】", 50, 0, false, true, true},
    {T::Field4, "【4】", 50, 0, false, true, true},
    {T::Field5, "【5】", 50, 0, false, true, true},
    {T::FileExt, "拡張子", 59, 0, true, true, false},
    {T::FileSizeKB, "サイズ", 0, 0, true, true, false},
    {T::CreateDT, "作成日時", 120, 120, true, true, false},
    {T::UpdateDT, "更新日時", 120, 120, true, true, false},
    {T::PathName, "フルパス名", 91, 0, false, true, false},
    {T::FileSize, "", 0, 0, false, false, false},
    {T::IsFolder, "", 20, 0, false, false, false},
};

} // namespace

const Info &info(int column)
{
    // There is no range check, so column must lie in 0 to Count - 1.
    return Infos[column];
}

QString caption(int column)
{
    // Captions are stored as UTF-8 bytes, and the two columns that are not offered give an empty
    // string.
    return QString::fromUtf8(Infos[column].Caption);
}

int columnOfField(int field)
{
    for (int column = 0; column < Count; ++column) {
        // A linear scan that returns the first column bound to the field.
        if (Infos[column].Field == field)
            return column;
    }
    return -1;
}

Qt::Alignment alignment(int column)
{
    // Only the two size columns align right.
    const bool number = column == SizeKB || column == Size;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace TGridColumns
