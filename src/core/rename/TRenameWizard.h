#pragma once

#include "journal/TJournalBatch.h"
#include "rename/TFieldsTable.h"
#include "rename/TRenameResult.h"
#include "rename/TRenameTable.h"
#include "rename/TSplitOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class TJournalWriter;
class TPastedTable;

// The rename wizard without its dialog: the file list, the two tables, the options of the
// first two steps and the operations on them. The dialog shows this state, forwards every
// user change to it and redraws on Changed().
//
// Slots and delimiters are numbered from 1 as the dialog shows them: slot j (1 … 5) takes
// field SlotField(j), delimiter j (1 … 4) stands between slot j and slot j + 1.
class TRenameWizard : public QObject
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;
    static constexpr int DelimiterCount = 4;

    explicit TRenameWizard(QObject *Parent = nullptr);
    ~TRenameWizard() override;

    // --- Data ---------------------------------------------------------------------------

    const QStringList &FileList() const { return FFileList; }
    const QList<QByteArray> &ExactPaths() const { return FExactPaths; }
    TFieldsTable &cdsFields() { return FFields; }
    const TFieldsTable &cdsFields() const { return FFields; }
    TRenameTable &cdsRename() { return FRename; }
    const TRenameTable &cdsRename() const { return FRename; }

    // --- Step 1 -------------------------------------------------------------------------

    const TSplitOptions &SplitOptions() const { return FSplitOptions; }
    // A click on an option's check box: sets the options, makes the upper-case choice
    // visible exactly when normalisation is on, and analyses the names again.
    void SetSplitOptions(const TSplitOptions &Options);
    // The upper-case check box is hidden until the first option click.
    bool ToUpperVisible() const { return FToUpperVisible; }

    // Copies the paths (their order is the rows' order), analyses them and rebuilds the
    // rename list. The paths are the items' exact bytes on disk, which the rename acts on;
    // the tables show them as text.
    void SetExactFileList(const QList<QByteArray> &ExactPaths);
    // The same for paths given as text (in the file system's encoding).
    void SetFileList(const QStringList &Paths);
    // Refills the field table from the file names; empties the rename table.
    void AnalyzeFileNames();

    // The paste of tab-separated text: returns the message the dialog shows (the empty
    // text message, or the missing columns' lines) when nothing was changed, else the
    // empty text after the fields were written. A text that is no table raises
    // ERk3UserException through RaiseError; nothing is changed then.
    QString PasteText(const QString &Text);
    // Writes the pasted fields into the field table, matched on "#" = LineNo; a record
    // whose "#" is empty, no whole number or no row's LineNo is skipped.
    void ApplyPastedRows(const TPastedTable &Table);

    // --- Step 2 -------------------------------------------------------------------------

    bool SlotChecked(int Slot) const { return FSlotChecked.at(Slot - 1); }
    void SetSlotChecked(int Slot, bool Checked);
    // The field (1 … 5) slot Slot takes; its caption is "【n】".
    int SlotField(int Slot) const { return FSlotField.at(Slot - 1); }
    QString SlotCaption(int Slot) const;
    bool DelimiterChecked(int Delimiter) const { return FDelimiterChecked.at(Delimiter - 1); }
    void SetDelimiterChecked(int Delimiter, bool Checked);
    // The delimiter's caption, "_".
    static QString DelimiterCaption();

    // The number of fields in use, counted on entering Step 2 (1 … 5).
    int FieldCount() const { return FFieldCount; }
    // Slot 1 always shows; slot j when FieldCount() ≥ j; delimiter j with slot j + 1. The
    // field column n of the order grid shows with slot n. Hidden slots and delimiters
    // still take part in the composition.
    bool SlotVisible(int Slot) const { return Slot == 1 || FFieldCount >= Slot; }
    bool DelimiterVisible(int Delimiter) const { return SlotVisible(Delimiter + 1); }
    bool FieldColumnVisible(int Field) const { return SlotVisible(Field); }

    // Entering Step 2: counts the fields in use, then rebuilds the rename list.
    void UpdateFieldSlots();
    // After the user moved a field column: VisibleFieldOrder holds the field numbers of
    // the visible field columns from left to right. Slot p takes the field of the column
    // at position p; slots with no visible column at their position keep their field.
    // Then rebuilds the rename list.
    void FieldColumnsMoved(const QList<int> &VisibleFieldOrder);

    // The new name of field-table row Row, without extension.
    QString ComposeNewName(int Row) const;
    // Rebuilds the rename table, the marks, the status text and ExecuteEnabled().
    void BuildRenameList();
    // A new name typed into the preview: used as typed by the execution, not checked, and
    // the marks, status and ExecuteEnabled() stay as they are.
    void SetNewFileName(int Row, const QString &Name);

    // --- Step 3 -------------------------------------------------------------------------

    QString StatusText() const { return FStatusText; }
    bool ExecuteEnabled() const { return FExecuteEnabled; }

    // The renames Execute would do, in its order, for the journal.
    TJournalBatch RenamePlan() const;
    // Renames the files of the rename table (only while ExecuteEnabled()); returns one
    // result per row, in row order. Never replaces an existing file and never moves a file
    // out of its folder; items inside a listed folder are renamed before that folder.
    // Each outcome goes to Journal, whose plan is RenamePlan(), as it happens.
    TRenameResults Execute(TJournalWriter *Journal = nullptr);

    // --- Texts --------------------------------------------------------------------------

    static QString ExecutableText();     // "実行できます"
    static QString DuplicateText();      // names collide
    static QString InvalidNameText();    // a new name no file can have
    static QString HiddenNameText();     // a new name that begins with "."

Q_SIGNALS:
    // Any state outside the two tables changed: options, slots, field count, status,
    // ExecuteEnabled(). The tables signal their own changes.
    void Changed();

private:
    // The rows in the order of execution, and whether each changes its name.
    QList<int> ExecutionOrder() const;
    bool ChangesName(int Row) const;

    QStringList FFileList;
    QList<QByteArray> FExactPaths;
    TFieldsTable FFields;
    TRenameTable FRename;
    TSplitOptions FSplitOptions;
    bool FToUpperVisible = false;
    std::array<bool, SlotCount> FSlotChecked{true, true, true, true, true};
    std::array<int, SlotCount> FSlotField{1, 2, 3, 4, 5};
    std::array<bool, DelimiterCount> FDelimiterChecked{true, true, true, true};
    int FFieldCount = 1;
    QString FStatusText;
    bool FExecuteEnabled = true;
};
