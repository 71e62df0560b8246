/*
 * Exercises TRenameWizard from list to disk. SetFileList, or SetExactFileList for raw byte paths,
 * splits each name into five fields in cdsFields. It also composes a new name per row into
 * cdsRename, where OkNg marks collisions and unusable names. Slot and delimiter check boxes,
 * column moves, pasted tab-separated text and typed edits change what is composed, and
 * UpdateFieldSlots or BuildRenameList rebuild the rename table. Execute then renames on disk and
 * reports one outcome per row. TFixture supplies a temporary folder of real items, and NewNames,
 * Marks and Fields read the tables back for comparison.
 */
#include "errors/ERk3UserException.h"
#include "rename/TRenameWizard.h"

#include <QtTest>

#include "NativeNames.h"

namespace {

using L = QStringList;

// A folder with the given items; a name ending in "/" is a folder.
class TFixture
{
public:
    // Items are made in list order, and only folders are made together with their parents. A file
    // inside a folder therefore needs that folder listed before it, as "sub_1/" comes before
    // "sub_1/f_1.txt".
    explicit TFixture(const QStringList &Items = {})
    {
        for (const QString &Item : Items)
            Make(Item);
    }

    QString Path(const QString &Name) const { return FDir.filePath(Name); }
    QStringList Paths(const QStringList &Names) const
    {
        QStringList Result;
        for (const QString &Name : Names)
            Result.append(Path(Name));
        return Result;
    }

    // A failing QVERIFY here records the failure and returns from this helper only; the caller
    // goes on. The content defaults to one byte, so every file made is non-empty.
    void Make(const QString &Item, const QByteArray &Content = "x") const
    {
        if (Item.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(Path(Item)));
            return;
        }
        QFile File(Path(Item));
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(Content);
    }

    // Hidden and system entries are included so that dot files show. The case-sensitive sort puts
    // capitals first, giving "SUB" before "keep.txt".
    QStringList Entries(const QString &Folder = {}) const
    {
        QStringList Names = QDir(Path(Folder)).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
        Names.sort(Qt::CaseSensitive);
        return Names;
    }

private:
    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir FDir;
};

// One entry per rename row, in table order, so comparisons also check the order of the rows.
QStringList NewNames(const TRenameWizard &Wizard)
{
    QStringList Names;
    for (int Row = 0; Row < Wizard.cdsRename().RecordCount(); ++Row)
        Names.append(Wizard.cdsRename().Row(Row).NewFileName);
    return Names;
}

// "x" for a marked row, "-" for a good one.
QString Marks(const TRenameWizard &Wizard)
{
    QString Result;
    for (int Row = 0; Row < Wizard.cdsRename().RecordCount(); ++Row)
        Result += Wizard.cdsRename().Row(Row).OkNg ? u'x' : u'-';
    return Result;
}

// Field numbers run from 1 to 5, matching the slot numbers.
QStringList Fields(const TRenameWizard &Wizard, int Row)
{
    QStringList Result;
    for (int Index = 1; Index <= 5; ++Index)
        Result.append(Wizard.cdsFields().Field(Row, Index));
    return Result;
}

// Header row of a pasted sheet: the row number column, the file name, the arrow column and the
// five slot captions, ending in CRLF. The tests append data rows after it.
const QString PasteHeader("#\tファイル名\t⇒\t【1】\t【2】\t【3】\t【4】\t【5】\r\n");

} // namespace

class TestRenameWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void InitialState()
    {
        TRenameWizard Wizard;
        // The wizard starts from a default TSplitOptions, whose defaults turn underscore cuts and
        // normalisation on and upper case off.
        QCOMPARE(Wizard.SplitOptions(), TSplitOptions{});
        QVERIFY(Wizard.SplitOptions().UnderScore && Wizard.SplitOptions().KanaNormalize);
        QVERIFY(!Wizard.SplitOptions().ToUpper);
        // The upper-case option starts hidden, although normalisation is on.
        QVERIFY(!Wizard.ToUpperVisible());
        for (int Slot = 1; Slot <= 5; ++Slot) {
            QVERIFY(Wizard.SlotChecked(Slot));
            QCOMPARE(Wizard.SlotCaption(Slot), QStringLiteral("【%1】").arg(Slot));
        }
        for (int Delimiter = 1; Delimiter <= 4; ++Delimiter)
            QVERIFY(Wizard.DelimiterChecked(Delimiter));
        // Static, so the delimiter caption is the same for every wizard.
        QCOMPARE(TRenameWizard::DelimiterCaption(), "_");
        QCOMPARE(Wizard.StatusText(), "実行できます");
        QVERIFY(Wizard.ExecuteEnabled());
    }

    void SetFileListFillsBothTables()
    {
        TRenameWizard Wizard;
        // The paths need not exist, because splitting works on the strings alone.
        Wizard.SetFileList({"/no/such/2005_0405_Halvo_提案書_Ver3.doc", "/no/such/.htaccess",
                            "/no/such/a-b-c-d-e-f-g.txt"});
        const TFieldsTable &Fields = Wizard.cdsFields();
        QCOMPARE(Fields.RecordCount(), 3);
        // LineNo is the zero-based position in the list passed in.
        QCOMPARE(Fields.Row(0).LineNo, 0);
        QCOMPARE(Fields.Row(2).LineNo, 2);
        QCOMPARE(Fields.Row(0).PathName, "/no/such/2005_0405_Halvo_提案書_Ver3.doc");
        QCOMPARE(Fields.Row(0).FileName, "2005_0405_Halvo_提案書_Ver3.doc");
        QCOMPARE(::Fields(Wizard, 0), (L{"2005", "0405", "Halvo", "提案書", "Ver3"}));
        // A name that starts with a dot and has no other dot yields five empty fields, yet its new
        // name is still the whole name.
        QCOMPARE(::Fields(Wizard, 1), (L{"", "", "", "", ""}));
        QCOMPARE(Wizard.cdsRename().RecordCount(), 3);
        QCOMPARE(Wizard.cdsRename().Row(1).NewFileName, ".htaccess");
        QCOMPARE(Marks(Wizard), "---");

        // Parts beyond the fifth join it with "_", whatever cut them.
        TSplitOptions HyphenOnly;
        HyphenOnly.UnderScore = false;
        HyphenOnly.Hyphen = true;
        // Changing the options re-splits at once. The seven hyphen-cut parts of a-b-c-d-e-f-g fill
        // slots 1 to 4, and the rest join into e_f_g.
        Wizard.SetSplitOptions(HyphenOnly);
        QCOMPARE(::Fields(Wizard, 2), (L{"a", "b", "c", "d", "e_f_g"}));
    }

    void TableModels()
    {
        TRenameWizard Wizard;
        Wizard.SetFileList({"/no/such/a_b.txt"});
        const TFieldsTable &Fields = Wizard.cdsFields();
        QCOMPARE(Fields.columnCount(), 8);
        // Column 3 is the first field, so the five fields occupy columns 3 to 7 after three
        // leading columns.
        QCOMPARE(Fields.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Field1");
        QCOMPARE(Fields.data(Fields.index(0, TFieldsTable::LineNo)).toInt(), 0);
        QCOMPARE(Fields.data(Fields.index(0, TFieldsTable::Field2)).toString(), "b");
        QVERIFY(!(Fields.flags(Fields.index(0, TFieldsTable::Field1)) & Qt::ItemIsEditable));

        TRenameTable &Rename = Wizard.cdsRename();
        QCOMPARE(Rename.columnCount(), 6);
        QCOMPARE(Rename.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "OkNg");
        // In the rename model, NewFileName is editable; setData on FileName returns false and
        // leaves the row as it was.
        QVERIFY(Rename.flags(Rename.index(0, TRenameTable::NewFileName)) & Qt::ItemIsEditable);
        QVERIFY(!(Rename.flags(Rename.index(0, TRenameTable::FileName)) & Qt::ItemIsEditable));
        QVERIFY(!Rename.setData(Rename.index(0, TRenameTable::FileName), "x"));
        QVERIFY(Rename.setData(Rename.index(0, TRenameTable::NewFileName), "typed.txt"));
        QCOMPARE(Rename.Row(0).NewFileName, "typed.txt");
        // OkNg false means the row is not marked.
        QCOMPARE(Rename.data(Rename.index(0, TRenameTable::OkNg)).toBool(), false);
    }

    void ToUpperVisibility()
    {
        TRenameWizard Wizard;
        TSplitOptions Options;
        // Default options keep normalisation on, so the upper-case option shows once options are
        // set; the hyphen flag plays no part in this.
        Options.Hyphen = true;
        Wizard.SetSplitOptions(Options);
        QVERIFY(Wizard.ToUpperVisible());
        // Upper case is offered only with normalisation on.
        Options.KanaNormalize = false;
        Wizard.SetSplitOptions(Options);
        QVERIFY(!Wizard.ToUpperVisible());
    }

    // Fields from the names, slots and delimiters as given; new names and marks.
    void Compose_data()
    {
        // SlotsOff and DelimitersOff are strings of digits naming the slots and delimiters to
        // uncheck; an empty ColumnOrder leaves the columns in place.
        QTest::addColumn<QStringList>("Names");
        QTest::addColumn<QString>("SlotsOff");
        QTest::addColumn<QString>("DelimitersOff");
        QTest::addColumn<QList<int>>("ColumnOrder");
        QTest::addColumn<QStringList>("NewNames");
        QTest::addColumn<QString>("Marks");

        const QList<int> Same;
        QTest::newRow("unchanged") << L{"2005_0405_Halvo_提案書_Ver3.doc"} << "" << "" << Same
                                   << L{"2005_0405_Halvo_提案書_Ver3.doc"} << "-";
        // Three underscores split into a, an empty field and c. Composed back, the empty field
        // keeps one delimiter on each side, giving two underscores.
        QTest::newRow("empty middle field kept") << L{"a___c.txt"} << "" << "" << Same
                                                 << L{"a__c.txt"} << "-";
        // An unchecked slot contributes nothing, but the delimiter after it still appears.
        QTest::newRow("first slot off") << L{"a_b_c.txt"} << "1" << "" << Same << L{"_b_c.txt"} << "-";
        // Delimiters after the last non-empty slot are dropped, so the empty slots 3 to 5 add no
        // underscores.
        QTest::newRow("trailing delimiters vanish") << L{"a_b.txt"} << "" << "" << Same
                                                    << L{"a_b.txt"} << "-";
        QTest::newRow("delimiter off") << L{"a_b_c.txt"} << "" << "1" << Same << L{"ab_c.txt"} << "-";
        // Only the last dot starts the extension, so ver1.2 stays one field. Dropping slot 3 also
        // drops the delimiter before it.
        QTest::newRow("dot in a field") << L{"x_ver1.2_a.doc"} << "3" << "" << Same
                                        << L{"x_ver1.2.doc"} << "-";
        QTest::newRow("column moved left") << L{"a_b_c.txt"} << "" << "" << QList<int>{3, 1, 2}
                                           << L{"c_a_b.txt"} << "-";
        // Checks apply to slots, not fields: after the move slot 1 holds field 3, so turning slot
        // 1 off drops c.
        QTest::newRow("moved slot off") << L{"a_b_c.txt"} << "1" << "" << QList<int>{3, 1, 2}
                                        << L{"_a_b.txt"} << "-";
        // Of two identical new names, the first is kept and the later one is marked.
        QTest::newRow("same new name, second marked") << L{"a_1.txt", "a_2.txt"} << "2" << "" << Same
                                                      << L{"a.txt", "a.txt"} << "-x";
        QTest::newRow("collision ignores case") << L{"a_1.txt", "A_2.TXT"} << "2" << "" << Same
                                                << L{"a.txt", "A.TXT"} << "-x";
        QTest::newRow("all slots off") << L{"a_1.txt", "b_2.txt", "c.txt"} << "12345" << "" << Same
                                       << L{".txt", ".txt", ".txt"} << "-xx";
        // A name with no extension and all slots off becomes empty, which is marked, while .txt
        // alone is not.
        QTest::newRow("empty name") << L{"abc", "def.txt"} << "12345" << "" << Same
                                    << L{"", ".txt"} << "x-";
        // A row whose name does not change still claims that name, so the later row that would
        // also become a.txt is marked.
        QTest::newRow("unchanged row still seen") << L{"a.txt", "a_1.txt"} << "2" << "" << Same
                                                  << L{"a.txt", "a.txt"} << "-x";
        // The full-width solidus normalises to /, which makes the composed name unusable, so the
        // row is marked.
        QTest::newRow("normalised slash") << L{"a／b_c.txt"} << "" << "" << Same << L{"a/b_c.txt"}
                                          << "x";
    }

    void Compose()
    {
        QFETCH(QStringList, Names);
        QFETCH(QString, SlotsOff);
        QFETCH(QString, DelimitersOff);
        QFETCH(QList<int>, ColumnOrder);
        QFETCH(QStringList, NewNames);
        QFETCH(QString, Marks);

        // Names with "-" keep them as part of one field: the hyphen option is off.
        const TFixture Folder;
        TRenameWizard Wizard;
        Wizard.SetFileList(Folder.Paths(Names));
        // Rebuilds the rename table from the new fields before the changes below, each of which
        // recomposes the new names at once.
        Wizard.UpdateFieldSlots();
        for (const QChar Slot : SlotsOff)
            Wizard.SetSlotChecked(Slot.digitValue(), false);
        for (const QChar Delimiter : DelimitersOff)
            Wizard.SetDelimiterChecked(Delimiter.digitValue(), false);
        if (!ColumnOrder.isEmpty())
            Wizard.FieldColumnsMoved(ColumnOrder);

        QCOMPARE(::NewNames(Wizard), NewNames);
        QCOMPARE(::Marks(Wizard), Marks);
        // Execution is allowed exactly when no row is marked; the status text is compared only in
        // that case.
        const bool Clean = !Marks.contains(u'x');
        QCOMPARE(Wizard.ExecuteEnabled(), Clean);
        if (Clean)
            QCOMPARE(Wizard.StatusText(), "実行できます");
    }

    void StatusTexts()
    {
        const TFixture Folder;
        TRenameWizard Wizard;
        Wizard.SetFileList(Folder.Paths({"a_1.txt", "a_2.txt"}));
        Wizard.SetSlotChecked(2, false);
        // A duplicate name gives the collision message and disables Execute; checking the slot
        // again restores both.
        QCOMPARE(Wizard.StatusText(), "ファイル名が重複するので実行できません(×印で確認できます)");
        QVERIFY(!Wizard.ExecuteEnabled());
        Wizard.SetSlotChecked(2, true);
        QCOMPARE(Wizard.StatusText(), "実行できます");
        QVERIFY(Wizard.ExecuteEnabled());

        Wizard.SetFileList(Folder.Paths({"a／b_1.txt"}));
        QCOMPARE(Wizard.StatusText(), "使用できないファイル名があるので実行できません(×印で確認できます)");
        QVERIFY(!Wizard.ExecuteEnabled());
        // A collision says so, even beside an unusable name.
        Wizard.SetFileList(Folder.Paths({"a／b_1.txt", "c_1.txt", "c_2.txt"}));
        Wizard.SetSlotChecked(2, false);
        QCOMPARE(Wizard.StatusText(), "ファイル名が重複するので実行できません(×印で確認できます)");

        // Pasted fields may give names no file can have.
        Wizard.SetFileList(Folder.Paths({"abc", "def"}));
        Wizard.SetSlotChecked(2, true);
        // PasteText returns an empty string on success. Field 1 of row 0 becomes .. and field 1 of
        // row 1 becomes a name holding a NUL character.
        QCOMPARE(Wizard.PasteText(PasteHeader + "0\t\t\t..\r\n1\t\t\tx" + QChar(0) + "y"), QString());
        // The paste changes only the fields, so the rename table is rebuilt here before it is
        // read.
        Wizard.UpdateFieldSlots();
        QCOMPARE(NewNames(Wizard), (L{"..", QString("x") + QChar(0) + "y"}));
        // Both pasted names are marked, although neither contains a slash.
        QCOMPARE(Marks(Wizard), "xx");
        QVERIFY(!Wizard.ExecuteEnabled());
    }

    // Items present in the folder; the one file listed; whether its new name is marked.
    void ExistingItems_data()
    {
        QTest::addColumn<QStringList>("Present");
        QTest::addColumn<QString>("Listed");
        QTest::addColumn<QString>("Marks");

        // A file already present under the new name marks the row, even when its case differs; a
        // folder of that name does not.
        QTest::newRow("file of that name") << L{"b.txt", "b_x.txt"} << "b_x.txt" << "x";
        QTest::newRow("file of that name in other case") << L{"B.TXT", "b_x.txt"} << "b_x.txt" << "x";
        QTest::newRow("folder of that name") << L{"b.txt/", "b_x.txt"} << "b_x.txt" << "-";
        // b.txt is made below as a link to target. A link to a file marks the row, and a link to a
        // folder does not.
        QTest::newRow("link to a file") << L{"target", "b_x.txt"} << "b_x.txt" << "x";
        QTest::newRow("name free") << L{"c.txt", "b_x.txt"} << "b_x.txt" << "-";
        QTest::newRow("link to a folder") << L{"target/", "b_x.txt"} << "b_x.txt" << "-";
    }

    void ExistingItems()
    {
        QFETCH(QStringList, Present);
        QFETCH(QString, Listed);
        QFETCH(QString, Marks);

        const TFixture Folder(Present);
        // QFile::link creates b.txt pointing at target.
        if (Present.contains("target") || Present.contains("target/"))
            QVERIFY(QFile::link(Folder.Path("target"), Folder.Path("b.txt")));
        TRenameWizard Wizard;
        // Lower case from the normalisation's flag turned off, and slot 2 off.
        Wizard.SetFileList({Folder.Path(Listed)});
        Wizard.SetSlotChecked(2, false);
        QCOMPARE(::Marks(Wizard), Marks);
    }

    void SameNameInTwoFolders()
    {
        const TFixture Folder({"one/", "two/", "one/a_1.txt", "two/a_2.txt"});
        TRenameWizard Wizard;
        Wizard.SetFileList(Folder.Paths({"one/a_1.txt", "two/a_2.txt"}));
        Wizard.SetSlotChecked(2, false);
        // Collisions are judged on the new name alone: a.txt in two different folders still marks
        // the second row.
        QCOMPARE(Marks(Wizard), "-x");
    }

    void UpdateFieldSlots_data()
    {
        QTest::addColumn<QStringList>("Names");
        QTest::addColumn<int>("FieldCount");

        // FieldCount is how many slots the names use, and it is at least 1.
        QTest::newRow("one field") << L{"abc.txt"} << 1;
        QTest::newRow("two fields") << L{"a_b.txt"} << 2;
        QTest::newRow("five fields") << L{"a_b_c_d_e_f.txt"} << 5;
        QTest::newRow("most in a later row") << L{"a.txt", "a_b_c.txt"} << 3;
        // The count stops at the first empty field, so fields after an empty one are not counted.
        QTest::newRow("empty second field stops the count") << L{"a___c_d.txt"} << 1;
        // The count reached so far carries into the next row: a_b.txt reaches 2, then a___c_d.txt
        // has fields 3 and 4 filled, giving 4.
        QTest::newRow("count carries over") << L{"a_b.txt", "a___c_d.txt"} << 4;
        QTest::newRow("no rows") << L{} << 1;
    }

    void UpdateFieldSlots()
    {
        QFETCH(QStringList, Names);
        QFETCH(int, FieldCount);

        TRenameWizard Wizard;
        QStringList Paths;
        for (const QString &Name : Names)
            Paths.append("/no/such/" + Name);
        Wizard.SetFileList(Paths);
        Wizard.UpdateFieldSlots();
        QCOMPARE(Wizard.FieldCount(), FieldCount);
        // Slot 1 is always shown. Delimiter n is shown together with slot n + 1, since that
        // delimiter sits between slots n and n + 1.
        QVERIFY(Wizard.SlotVisible(1));
        QVERIFY(Wizard.FieldColumnVisible(1));
        for (int Slot = 2; Slot <= 5; ++Slot) {
            QCOMPARE(Wizard.SlotVisible(Slot), Slot <= FieldCount);
            QCOMPARE(Wizard.DelimiterVisible(Slot - 1), Slot <= FieldCount);
            QCOMPARE(Wizard.FieldColumnVisible(Slot), Slot <= FieldCount);
        }
    }

    void HiddenSlotsStillCompose()
    {
        TRenameWizard Wizard;
        Wizard.SetFileList({"/no/such/a.txt"});
        // Unchecked before counting; the slot being hidden afterwards does not reset its check.
        Wizard.SetSlotChecked(3, false);
        Wizard.UpdateFieldSlots();
        QCOMPARE(Wizard.FieldCount(), 1);
        QVERIFY(!Wizard.SlotChecked(3));
        QVERIFY(!Wizard.SlotVisible(3));
    }

    void ColumnMoves()
    {
        TRenameWizard Wizard;
        Wizard.SetFileList({"/no/such/a_b_c_d_e.txt"});
        Wizard.UpdateFieldSlots();
        // The list gives, for each visible column from the left, the field it now shows; the
        // captions follow that order.
        Wizard.FieldColumnsMoved({3, 1, 2, 4, 5});
        QStringList Captions;
        for (int Slot = 1; Slot <= 5; ++Slot)
            Captions.append(Wizard.SlotCaption(Slot));
        QCOMPARE(Captions, (L{"【3】", "【1】", "【2】", "【4】", "【5】"}));
        QCOMPARE(NewNames(Wizard), L{"c_a_b_d_e.txt"});

        // Only three columns visible: slots 4 and 5 keep their captions.
        Wizard.SetFileList({"/no/such/a_b_c.txt"});
        Wizard.UpdateFieldSlots();
        QCOMPARE(Wizard.FieldCount(), 3);
        // With three visible columns only three entries are given, and slots 4 and 5 keep fields 4
        // and 5.
        Wizard.FieldColumnsMoved({2, 3, 1});
        QCOMPARE(Wizard.SlotField(1), 2);
        QCOMPARE(Wizard.SlotField(2), 3);
        QCOMPARE(Wizard.SlotField(3), 1);
        QCOMPARE(Wizard.SlotField(4), 4);
        QCOMPARE(Wizard.SlotField(5), 5);
        QCOMPARE(NewNames(Wizard), L{"b_c_a.txt"});
        // Counting the slots again leaves the captions.
        Wizard.UpdateFieldSlots();
        QCOMPARE(Wizard.SlotField(1), 2);
    }

    void RecomputedWhen()
    {
        TRenameWizard Wizard;
        // QSignalSpy records each Changed emission.
        QSignalSpy Changed(&Wizard, &TRenameWizard::Changed);
        Wizard.SetFileList({"/no/such/a_b.txt"});
        QVERIFY(!Changed.isEmpty());

        // An edit is used as typed and leaves marks and status alone.
        Wizard.SetNewFileName(0, "a_b.txt");
        Wizard.SetNewFileName(0, "typed.txt");
        QCOMPARE(NewNames(Wizard), L{"typed.txt"});
        QCOMPARE(Marks(Wizard), "-");
        // Entering Step 2 again discards it.
        Wizard.UpdateFieldSlots();
        QCOMPARE(NewNames(Wizard), L{"a_b.txt"});

        // A Step 1 change empties the rename table until Step 2 is entered.
        TSplitOptions Options;
        // Default options with underscore cuts off re-split the fields at once, leaving a_b whole
        // in field 1. The rename table stays empty until UpdateFieldSlots is called.
        Options.UnderScore = false;
        Wizard.SetSplitOptions(Options);
        QCOMPARE(Wizard.cdsRename().RecordCount(), 0);
        QCOMPARE(Fields(Wizard, 0), (L{"a_b", "", "", "", ""}));
        Wizard.UpdateFieldSlots();
        QCOMPARE(NewNames(Wizard), L{"a_b.txt"});
    }

    void Paste_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QStringList>("Row0");
        QTest::addColumn<QStringList>("Row1");

        const L Old0{"a", "b", "", "", ""};
        const L Old1{"c", "d", "", "", ""};
        // Rows are matched by the # column. Unchanged cells rewrite the same values, so only NEW
        // differs.
        QTest::newRow("one cell changed") << PasteHeader + "0\ta_b.txt\t⇒\ta\tb\t\t\t\r\n"
                                                           "1\tc_d.txt\t⇒\tc\tNEW\t\t\t"
                                          << Old0 << L{"c", "NEW", "", "", ""};
        // Columns are found by their captions in any order, and the arrow column may be absent.
        // The file name cell x is not compared with the listed file.
        QTest::newRow("other column order, no arrow")
            << "【5】\t【4】\t【3】\t【2】\t【1】\tファイル名\t#\r\n5\t4\t3\t2\t1\tx\t0" << L{"1", "2", "3", "4", "5"}
            << Old1;
        QTest::newRow("rows in other order") << PasteHeader + "1\t\t\tB1\t\t\t\t\r\n0\t\t\tA0\t\t\t\t"
                                             << L{"A0", "", "", "", ""} << L{"B1", "", "", "", ""};
        QTest::newRow("later record wins") << PasteHeader + "0\t\t\tfirst\r\n0\t\t\tsecond"
                                           << L{"second", "", "", "", ""} << Old1;
        // Row numbers out of range (7, -1), empty, or not plain integers (abc, 1.0) are ignored
        // and change nothing.
        QTest::newRow("unknown, empty and odd numbers skipped")
            << PasteHeader + "7\t\t\tx\r\n-1\t\t\tx\r\n\t\t\tx\r\nabc\t\t\tx\r\n1.0\t\t\tx" << Old0 << Old1;
        // A quoted cell can hold CRLF. The quotes are removed, and the next tab still starts field
        // 2.
        QTest::newRow("line break inside quotes") << PasteHeader + "0\t\t\t\"p\r\nq\"\tr" << L{"p\r\nq", "r", "", "", ""}
                                                  << Old1;
        // Pasted cells are stored as typed, without the splitter's normalisation.
        QTest::newRow("pasted values not normalised") << PasteHeader + "1\t\t\tｱ_１" << Old0
                                                      << L{"ｱ_１", "", "", "", ""};
    }

    void Paste()
    {
        QFETCH(QString, Text);
        QFETCH(QStringList, Row0);
        QFETCH(QStringList, Row1);

        TRenameWizard Wizard;
        Wizard.SetFileList({"/no/such/a_b.txt", "/no/such/c_d.txt"});
        // Kept to show that the paste does not rebuild the rename table.
        const int RenameRows = Wizard.cdsRename().RecordCount();
        QCOMPARE(Wizard.PasteText(Text), QString());
        QCOMPARE(Fields(Wizard, 0), Row0);
        QCOMPARE(Fields(Wizard, 1), Row1);
        // The rename table waits for the next rebuild.
        QCOMPARE(Wizard.cdsRename().RecordCount(), RenameRows);
        QCOMPARE(Wizard.cdsRename().Row(0).NewFileName, "a_b.txt");
    }

    void PasteRefused()
    {
        TRenameWizard Wizard;
        Wizard.SetFileList({"/no/such/a_b.txt"});
        const QStringList Before = Fields(Wizard, 0);

        // Refusals come back as a message string and leave the fields as they were.
        QCOMPARE(Wizard.PasteText(""), "クリップボードが空です!");
        // Each missing required column adds its own line, each beginning with a line feed; here
        // only # and 【1】 are present.
        QCOMPARE(Wizard.PasteText("#\t【1】\r\n0\tx"),
                 "\n「ファイル名」列を、クリップボード範囲に含めて下さい"
                 "\n【2】の列を、クリップボード範囲に含めて下さい"
                 "\n【3】の列を、クリップボード範囲に含めて下さい"
                 "\n【4】の列を、クリップボード範囲に含めて下さい"
                 "\n【5】の列を、クリップボード範囲に含めて下さい");
        QCOMPARE(Fields(Wizard, 0), Before);

        // ignoreMessage expects both info messages, and the test fails if either is not logged.
        QTest::ignoreMessage(QtInfoMsg, "RaiseError ClassName = 'ERk3UserException'");
        QTest::ignoreMessage(QtInfoMsg, "Error タブ区切り形式のテキストを取り込んで下さい");
        QVERIFY_THROWS_EXCEPTION(ERk3UserException,
                                 Wizard.PasteText(PasteHeader.left(PasteHeader.size() - 2) + "\t【1】\r\n0"));
        QCOMPARE(Fields(Wizard, 0), Before);
    }

    void ExecuteRenames()
    {
        const TFixture Folder({"a_1.txt", "b_1.txt", "keep.txt", "abc.txt", "sub_1/", "sub_1/f_1.txt"});
        TRenameWizard Wizard;
        TSplitOptions Options;
        // Upper case on top of the defaults: names are capitalised, but extensions are not.
        Options.ToUpper = true;
        Wizard.SetSplitOptions(Options);
        // The folder is listed before its child: the child must still be found.
        Wizard.SetFileList(Folder.Paths({"a_1.txt", "sub_1", "b_1.txt", "keep.txt", "sub_1/f_1.txt", "abc.txt"}));
        // With slot 2 off, each _1 suffix goes; sub_1 has no extension and becomes SUB.
        Wizard.SetSlotChecked(2, false);
        QCOMPARE(NewNames(Wizard), (L{"A.txt", "SUB", "B.txt", "KEEP.txt", "F.txt", "ABC.txt"}));
        QVERIFY(Wizard.ExecuteEnabled());
        // Edited back to its present name, so this row comes out Unchanged.
        Wizard.SetNewFileName(3, "keep.txt");

        const TRenameResults Results = Wizard.Execute();
        QCOMPARE(Results.size(), 6);
        using O = TRenameResult::TOutcome;
        const QList<O> Expected{O::Renamed, O::Renamed, O::Renamed, O::Unchanged, O::Renamed, O::Renamed};
        // Results come one per row in table order, with LineNo equal to the row. QVERIFY2 shows
        // the row's Reason if the outcome differs.
        for (int Row = 0; Row < Results.size(); ++Row) {
            QCOMPARE(Results[Row].LineNo, Row);
            QVERIFY2(Results[Row].Outcome == Expected[Row], qPrintable(Results[Row].Reason));
        }
        // sub_1/f_1.txt is reached after its folder became SUB, and it ends as SUB/F.txt.
        QCOMPARE(Folder.Entries(), (L{"A.txt", "ABC.txt", "B.txt", "SUB", "keep.txt"}));
        QCOMPARE(Folder.Entries("SUB"), L{"F.txt"});
    }

    void ExecuteReportsFailures()
    {
        const TFixture Folder({"gone_1.txt", "late_1.txt", "fine_1.txt", "slash_1.txt"});
        TRenameWizard Wizard;
        Wizard.SetFileList(Folder.Paths({"gone_1.txt", "late_1.txt", "fine_1.txt", "slash_1.txt"}));
        Wizard.SetSlotChecked(2, false);
        QVERIFY(Wizard.ExecuteEnabled());
        // Edits are not checked, so a name with a slash leaves Execute enabled and fails only when
        // renaming.
        Wizard.SetNewFileName(3, "x/y.txt");
        // After the check: one file vanished, another name was taken.
        QVERIFY(QFile::remove(Folder.Path("gone_1.txt")));
        Folder.Make("late.txt", "someone else's");

        // Execute checks each row again on disk and goes on after a failure: rows 0, 1 and 3 fail
        // while row 2 is renamed.
        const TRenameResults Results = Wizard.Execute();
        using O = TRenameResult::TOutcome;
        QCOMPARE(Results[0].Outcome, O::Failed);
        QCOMPARE(Results[0].Reason, "ファイルが見つかりません");
        QCOMPARE(Results[1].Outcome, O::Failed);
        QCOMPARE(Results[1].Reason, "同じ名前のファイルまたはフォルダが既にあります");
        QCOMPARE(Results[2].Outcome, O::Renamed);
        QCOMPARE(Results[3].Outcome, O::Failed);
        QCOMPARE(Results[3].Reason, "このファイル名は使用できません");
        // The file that took the name is untouched and late_1.txt stays. slash_1.txt is not moved
        // into any folder.
        QCOMPARE(Folder.Entries(), (L{"fine.txt", "late.txt", "late_1.txt", "slash_1.txt"}));
        QFile Late(Folder.Path("late.txt"));
        QVERIFY(Late.open(QIODevice::ReadOnly));
        QCOMPARE(Late.readAll(), "someone else's");
    }

    void ExecuteOnlyWhenEnabled()
    {
        const TFixture Folder({"a_1.txt", "a_2.txt"});
        TRenameWizard Wizard;
        Wizard.SetFileList(Folder.Paths({"a_1.txt", "a_2.txt"}));
        Wizard.SetSlotChecked(2, false);
        QVERIFY(!Wizard.ExecuteEnabled());
        // When Execute is disabled, it returns no results and the folder stays unchanged.
        QVERIFY(Wizard.Execute().isEmpty());
        QCOMPARE(Folder.Entries(), (L{"a_1.txt", "a_2.txt"}));
    }

    // A name that is not UTF-8 is renamed as exactly those bytes, never reached through
    // its decoded look-alike, which may exist beside it.
    void ExactBytes_data()
    {
        QTest::addColumn<bool>("LookAlike");
        QTest::newRow("alone") << false;
        QTest::newRow("beside its look-alike") << true;
    }

    void ExactBytes()
    {
        QFETCH(bool, LookAlike);
        const QTemporaryDir Dir;
        // Paths are built as bytes, so the name can hold a byte that is not valid UTF-8.
        const QByteArray Folder = QFile::encodeName(Dir.path()) + '/';
        const QByteArray Raw = Folder + "x\xff_1.txt";
        const QByteArray Decoded = Folder + "x\xef\xbf\xbd_1.txt"; // U+FFFD, as the raw name shows
        const TNativeTreeRemover Cleanup{Folder};
        makeNativeFile(Raw, "raw");
        if (LookAlike)
            makeNativeFile(Decoded, "look-alike");

        TRenameWizard Wizard;
        // SetExactFileList takes native byte paths, while FileName shows their decoded form.
        Wizard.SetExactFileList({Raw});
        QCOMPARE(Wizard.cdsFields().Row(0).FileName, QString::fromUtf8(Decoded.mid(Folder.size())));
        // Its fields as analysed keep the unreadable byte: no name can stand for it.
        Wizard.SetSlotChecked(2, false);
        QCOMPARE(Marks(Wizard), "x");
        QCOMPARE(Wizard.StatusText(), TRenameWizard::InvalidNameText());

        Wizard.SetSlotChecked(2, true);
        // SetFields replaces the fields of row 0 without rebuilding; BuildRenameList then composes
        // the new name from them.
        Wizard.cdsFields().SetFields(0, {"y", "1", "", "", ""});
        Wizard.BuildRenameList();
        QCOMPARE(NewNames(Wizard), L{"y_1.txt"});
        QCOMPARE(Marks(Wizard), "-");
        const TRenameResults Results = Wizard.Execute();
        QCOMPARE(Results.size(), 1);
        QVERIFY2(Results[0].Outcome == TRenameResult::TOutcome::Renamed, qPrintable(Results[0].Reason));

        // The raw name is gone and its content sits under y_1.txt. The look-alike, when present,
        // keeps its own content.
        QVERIFY(!nativeExists(Raw));
        QCOMPARE(readNativeFile(Folder + "y_1.txt"), "raw");
        if (LookAlike)
            QCOMPARE(readNativeFile(Decoded), "look-alike");
    }

    // A new name beginning with "." hides the file from the listings: said, not blocked.
    void HiddenNameWarns()
    {
        // .b_1.txt exists on disk but is listed only at the end of this test.
        const TFixture Folder({"a_1.txt", ".b_1.txt"});
        TRenameWizard Wizard;
        Wizard.SetFileList(Folder.Paths({"a_1.txt"}));
        QCOMPARE(Wizard.StatusText(), TRenameWizard::ExecutableText());
        // Field 1 becomes .a and field 2 becomes 1, so the new name starts with a dot.
        QCOMPARE(Wizard.PasteText(PasteHeader + "0\t\t\t.a\t1\r\n"), QString());
        Wizard.UpdateFieldSlots();
        QCOMPARE(NewNames(Wizard), L{".a_1.txt"});
        QVERIFY(Wizard.ExecuteEnabled());
        // The warning is added after the usual text, and Execute stays enabled.
        QVERIFY(Wizard.StatusText().startsWith(TRenameWizard::ExecutableText()));
        QVERIFY(Wizard.StatusText().contains(TRenameWizard::HiddenNameText()));
        const QModelIndex NewName = Wizard.cdsRename().index(0, TRenameTable::NewFileName);
        // The same warning is the tooltip of the new name cell.
        QCOMPARE(NewName.data(Qt::ToolTipRole).toString(), TRenameWizard::HiddenNameText());

        // A name that was hidden already stays so without a word.
        Wizard.SetFileList(Folder.Paths({".b_1.txt"}));
        QCOMPARE(Wizard.StatusText(), TRenameWizard::ExecutableText());
    }
};

// Runs the slots under a QCoreApplication with no GUI. The moc include supplies the meta-object
// code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRenameWizard)
#include "test_rename_wizard.moc"
