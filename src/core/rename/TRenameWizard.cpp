/*
 * Drives the rename wizard. A file list becomes the field table, with each base name cut into five
 * fields. The checked slots, their field order and the delimiters then compose a new name for each
 * row into the rename table, which marks collisions and unusable names and decides whether Execute
 * may run. New split options re-cut the names and leave the rename table empty, while slot,
 * delimiter and column-order changes rebuild it. RenamePlan and Execute walk the rows in the same
 * order, so the journal's row numbers match the renames attempted.
 */
#include "rename/TRenameWizard.h"

#include "journal/TJournalWriter.h"
#include "paths/FileNameParts.h"
#include "rename/SplitFileName.h"
#include "rename/TFileRenamer.h"
#include "rename/TFolderEntries.h"
#include "text/TPastedTable.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <numeric>

#include <sys/stat.h>

TRenameWizard::TRenameWizard(QObject *Parent)
    : QObject(Parent), FFields(this), FRename(this), FStatusText(ExecutableText())
{
}

TRenameWizard::~TRenameWizard() = default;

QString TRenameWizard::ExecutableText()
{
    return QStringLiteral("実行できます");
}

QString TRenameWizard::DuplicateText()
{
    return QStringLiteral("ファイル名が重複するので実行できません(×印で確認できます)");
}

QString TRenameWizard::InvalidNameText()
{
    return QStringLiteral("使用できないファイル名があるので実行できません(×印で確認できます)");
}

QString TRenameWizard::HiddenNameText()
{
    return QStringLiteral("「.」で始まる名前のファイルは、一覧に表示されなくなります");
}

QString TRenameWizard::DelimiterCaption()
{
    return QStringLiteral("_");
}

QString TRenameWizard::SlotCaption(int Slot) const
{
    return TPastedTable::FieldCaption(SlotField(Slot));
}

void TRenameWizard::SetSplitOptions(const TSplitOptions &Options)
{
    FSplitOptions = Options;
    // AnalyzeFileNames clears the rename table without rebuilding it, so the table stays empty
    // until the next call that rebuilds it.
    FToUpperVisible = Options.KanaNormalize;
    AnalyzeFileNames();
    Q_EMIT Changed();
}

void TRenameWizard::SetExactFileList(const QList<QByteArray> &ExactPaths)
{
    // FExactPaths and FFileList stay aligned by index: row i of the field table takes its text
    // path and its disk bytes from index i.
    FExactPaths = ExactPaths;
    FFileList.clear();
    FFileList.reserve(ExactPaths.size());
    for (const QByteArray &Path : ExactPaths)
        FFileList.append(QFile::decodeName(Path));
    AnalyzeFileNames();
    BuildRenameList();
}

void TRenameWizard::SetFileList(const QStringList &Paths)
{
    QList<QByteArray> ExactPaths;
    ExactPaths.reserve(Paths.size());
    for (const QString &Path : Paths)
        ExactPaths.append(QFile::encodeName(Path));
    SetExactFileList(ExactPaths);
}

void TRenameWizard::AnalyzeFileNames()
{
    FRename.Clear();
    QList<TFieldsRow> Rows;
    Rows.reserve(FFileList.size());
    QStringList Parts;
    for (int Index = 0; Index < FFileList.size(); ++Index) {
        TFieldsRow Row;
        Row.LineNo = Index;
        Row.PathName = FFileList[Index];
        Row.ExactPath = FExactPaths[Index];
        Row.FileName = FileNameParts::FileName(Row.PathName).toString();
        SplitFileName(FileNameParts::BaseName(Row.PathName).toString(), Parts, FSplitOptions);
        const int Last = TFieldsRow::FieldCount - 1;
        // With five fields, the parts a b c d e f g give Field5 "e_f_g".
        for (int Part = 0; Part < Parts.size(); ++Part) {
            // Parts beyond the last field join it, whatever cut them.
            if (Part <= Last)
                Row.Fields[Part] = Parts[Part];
            else
                Row.Fields[Last] += u'_' + Parts[Part];
        }
        Rows.append(std::move(Row));
    }
    FFields.SetRows(std::move(Rows));
}

QString TRenameWizard::PasteText(const QString &Text)
{
    if (Text.isEmpty())
        return TPastedTable::EmptyTextMessage();
    const TPastedTable Table(Text);
    const QString Missing = Table.CheckPastedColumns();
    if (!Missing.isEmpty())
        return Missing;
    // Pasting rewrites only fields; the rename list is not rebuilt here.
    ApplyPastedRows(Table);
    return {};
}

void TRenameWizard::ApplyPastedRows(const TPastedTable &Table)
{
    for (qsizetype Record = 0; Record < Table.RecordCount(); ++Record) {
        // A record whose LineNo is missing or out of range is skipped without a message; when a
        // LineNo repeats, the later record's fields stay.
        const std::optional<int> Key = Table.LineNo(Record);
        // Row r has LineNo r.
        if (!Key || *Key < 0 || *Key >= FFields.RecordCount())
            continue;
        std::array<QString, TFieldsRow::FieldCount> Fields;
        for (int Index = 1; Index <= TFieldsRow::FieldCount; ++Index)
            Fields[Index - 1] = Table.Field(Record, Index);
        FFields.SetFields(*Key, Fields);
    }
}

void TRenameWizard::SetSlotChecked(int Slot, bool Checked)
{
    FSlotChecked.at(Slot - 1) = Checked;
    BuildRenameList();
}

void TRenameWizard::SetDelimiterChecked(int Delimiter, bool Checked)
{
    FDelimiterChecked.at(Delimiter - 1) = Checked;
    BuildRenameList();
}

void TRenameWizard::UpdateFieldSlots()
{
    // The count only ever climbs one field at a time: a row with Field3 but no Field2
    // does not raise it past 1.
    int Count = 1;
    // Rows are scanned in order, so the result depends on that order: a row (x, -, y) followed by
    // (a, b) gives 2, while (a, b) followed by (x, -, y) gives 3.
    for (int Row = 0; Row < FFields.RecordCount(); ++Row) {
        for (int Field = 2; Field <= TFieldsRow::FieldCount; ++Field) {
            if (Count == Field - 1 && !FFields.Field(Row, Field).isEmpty())
                Count = Field;
        }
    }
    FFieldCount = Count;
    BuildRenameList();
}

void TRenameWizard::FieldColumnsMoved(const QList<int> &VisibleFieldOrder)
{
    // Positions past SlotCount and entries outside 1 to 5 are ignored, so those slots keep their
    // earlier field.
    for (int Position = 0; Position < VisibleFieldOrder.size() && Position < SlotCount; ++Position) {
        const int Field = VisibleFieldOrder[Position];
        if (Field >= 1 && Field <= TFieldsRow::FieldCount)
            FSlotField[Position] = Field;
    }
    BuildRenameList();
}

QString TRenameWizard::ComposeNewName(int Row) const
{
    QString Name;
    for (int Slot = 1; Slot <= SlotCount; ++Slot) {
        if (SlotChecked(Slot))
            Name += FFields.Field(Row, SlotField(Slot));
        if (Slot < SlotCount && DelimiterChecked(Slot))
            Name += DelimiterCaption();
    }
    // Trailing underscores go, whether they come from delimiters after empty or unchecked slots or
    // from the fields themselves: "a_" followed by an empty field and "_" becomes "a". Leading
    // underscores stay.
    while (Name.endsWith(u'_'))
        Name.chop(1);
    return Name;
}

namespace {

// A name whose bytes are not text was shown with U+FFFD in place of the bytes; a new name
// made from it would name a look-alike, never the bytes that were there.
bool KeepsUnreadableBytes(const TFieldsRow &Fields, QStringView NewFileName)
{
    // The old name's disk bytes decide whether a U+FFFD in the new name stands for bytes that were
    // unreadable.
    return NewFileName.contains(QChar::ReplacementCharacter)
           && !FileNameParts::FileName(Fields.ExactPath).isValidUtf8();
}

} // namespace

void TRenameWizard::BuildRenameList()
{
    // Each rebuild makes a fresh set of entries, so each folder is read once per rebuild and a
    // change on disk shows at the next rebuild.
    TFolderEntries Entries;
    QSet<QString> Seen;
    Seen.reserve(FFields.RecordCount());
    bool Duplicate = false;
    bool Invalid = false;
    bool Hidden = false;

    QList<TRenameRow> Rows;
    Rows.reserve(FFields.RecordCount());
    for (int Index = 0; Index < FFields.RecordCount(); ++Index) {
        const TFieldsRow &Fields = FFields.Row(Index);
        TRenameRow Row;
        Row.LineNo = Fields.LineNo;
        Row.PathName = Fields.PathName;
        Row.ExactPath = Fields.ExactPath;
        Row.FileName = Fields.FileName;
        // The extension comes from the old path and is appended as it is; the fields come from the
        // base name only.
        Row.NewFileName = ComposeNewName(Index) + FileNameParts::Extension(Fields.PathName).toString();

        // Names compare without regard to the case of A–Z, so a change of case alone is
        // no collision.
        const QString Folded = TFolderEntries::FoldCase(Row.NewFileName);
        // Without this branch, a name equal to the old one up to case would find the file itself
        // in its folder and be marked.
        if (TFolderEntries::SameFolded(Folded, Row.FileName)) {
            Row.OkNg = false;
        } else if (!TFileRenamer::IsUsableName(Row.NewFileName) || KeepsUnreadableBytes(Fields, Row.NewFileName)) {
            // An unusable name is not looked up in the folder, but it still enters Seen, so a
            // later row with the same name is marked.
            Row.OkNg = Invalid = true;
        } else {
            QByteArray Folder = FileNameParts::Folder(Fields.ExactPath);
            if (Folder.isEmpty())
                Folder = ".";
            // The folder is read as it is now, so a name that another row is about to give up
            // still counts as taken. Of two rows that get "a.txt", only the second is marked.
            Row.OkNg = Entries.HasFile(Folder, Folded) || Seen.contains(Folded);
            Duplicate = Duplicate || Row.OkNg;
            Hidden = Hidden || Row.HidesFile();
        }
        Seen.insert(Folded);
        Rows.append(std::move(Row));
    }
    FRename.SetRows(std::move(Rows));

    FExecuteEnabled = !Duplicate && !Invalid;
    // Duplicates win over unusable names in the status text; either one disables execution.
    FStatusText = Duplicate ? DuplicateText() : Invalid ? InvalidNameText() : ExecutableText();
    // A warning only: the user may mean to hide the files.
    if (FExecuteEnabled && Hidden)
        FStatusText += QStringLiteral("（%1）").arg(HiddenNameText());
    Q_EMIT Changed();
}

void TRenameWizard::SetNewFileName(int Row, const QString &Name)
{
    FRename.SetNewFileName(Row, Name);
}

QList<int> TRenameWizard::ExecutionOrder() const
{
    // Deeper paths first: an item inside a listed folder is renamed while its path still
    // holds, before the folder's own rename.
    const int Count = FRename.RecordCount();
    QList<int> Order(Count);
    std::iota(Order.begin(), Order.end(), 0);
    QList<qsizetype> Depth(Count);
    for (int Index = 0; Index < Count; ++Index)
        Depth[Index] = FRename.Row(Index).ExactPath.count('/');
    std::stable_sort(Order.begin(), Order.end(),
                     [&](int Left, int Right) { return Depth[Left] > Depth[Right]; });
    return Order;
}

bool TRenameWizard::ChangesName(int Row) const
{
    // The comparison is exact, so a change of case alone counts as a change.
    return FileNameParts::FileName(FRename.Row(Row).PathName) != FRename.Row(Row).NewFileName;
}

TJournalBatch TRenameWizard::RenamePlan() const
{
    TJournalBatch Plan;
    Plan.Kind = TJournalBatch::TKind::Rename;
    for (const int Index : ExecutionOrder()) {
        if (!ChangesName(Index))
            continue;
        const TRenameRow &Row = FRename.Row(Index);
        TJournalBatch::TRow Planned;
        // Rows that keep their name are left out, so plan row k is the k-th changing row in
        // execution order.
        Planned.Folder = FileNameParts::Folder(Row.ExactPath);
        Planned.OldName = FileNameParts::FileName(Row.ExactPath);
        Planned.NewName = QFile::encodeName(Row.NewFileName);
        Plan.Rows << Planned;
    }
    return Plan;
}

TRenameResults TRenameWizard::Execute(TJournalWriter *Journal)
{
    if (!FExecuteEnabled)
        return {};
    // Results are indexed by row rather than by execution order, and every row gets an entry,
    // including Unchanged ones.
    TRenameResults Results(FRename.RecordCount());
    int Planned = 0;
    for (const int Index : ExecutionOrder()) {
        const TRenameRow &Row = FRename.Row(Index);
        TRenameResult &Result = Results[Index];
        Result.LineNo = Row.LineNo;
        Result.PathName = Row.PathName;
        Result.ExactPath = Row.ExactPath;
        Result.NewFileName = Row.NewFileName;
        if (!ChangesName(Index)) {
            Result.Outcome = TRenameResult::TOutcome::Unchanged;
            continue;
        }
        Result.Reason = TFileRenamer::Rename(Row.ExactPath, Row.NewFileName);
        Result.Outcome = Result.Reason.isEmpty() ? TRenameResult::TOutcome::Renamed
                                                 : TRenameResult::TOutcome::Failed;
        if (Journal) {
            struct stat Info{};
            // lstat reads the renamed item itself rather than a link's target, so the journal
            // records the item's own device and inode.
            const QByteArray NewPath =
                TJournalBatch::Join(FileNameParts::Folder(Row.ExactPath), QFile::encodeName(Row.NewFileName));
            if (!Result.Reason.isEmpty())
                Journal->Failed(Planned, Result.Reason);
            else if (::lstat(NewPath.constData(), &Info) == 0)
                Journal->Done(Planned, Info.st_dev, Info.st_ino);
            else
                Journal->Done(Planned, 0, 0); // the plan's device and inode stand
        }
        // Planned advances only for rows that were attempted, which keeps it in step with
        // RenamePlan's rows.
        ++Planned;
    }
    if (Journal)
        Journal->Finish();
    return Results;
}
