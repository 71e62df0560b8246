// libFuzzer harness for the width normalisation, the cutting of names into fields and the
// duplicate marks of the rename list.
//   fuzz_normalize [-max_total_time=N] [CORPUS]
// The first input byte picks the options, the rest is the text (UTF-8, or raw UTF-16 so
// that lone surrogates and half-width katakana reach the code in any arrangement).

#include "FuzzInput.h"
#include "rename/JUnicase.h"
#include "rename/SplitFileName.h"
#include "rename/TFileRenamer.h"
#include "rename/TFolderEntries.h"
#include "rename/TRenameWizard.h"

#include <QLoggingCategory>
#include <QString>

namespace {

TSplitOptions OptionsOf(uint8_t Byte)
{
    TSplitOptions Options;
    Options.UnderScore = Byte & 1;
    Options.Hyphen = Byte & 2;
    Options.Ten = Byte & 4;
    Options.ZenHanBorder = Byte & 8;
    Options.KanaNormalize = Byte & 16;
    Options.ToUpper = Byte & 32;
    return Options;
}

void CheckNormalize(const QString &Text, bool Upper)
{
    const QString Result = NormalizeWidth(Text, Upper);
    FUZZ_CHECK(Result.size() <= Text.size());
    // Nothing is left to unify.
    FUZZ_CHECK(NormalizeWidth(Result, Upper) == Result);
    for (const QChar Char : Result) {
        FUZZ_CHECK(!(Char >= u'\uFF61' && Char <= u'\uFF9D'));
        FUZZ_CHECK(!(Char >= u'０' && Char <= u'９'));
        FUZZ_CHECK(!(Char >= u'Ａ' && Char <= u'Ｚ') && !(Char >= u'ａ' && Char <= u'ｚ'));
        if (Upper)
            FUZZ_CHECK(!(Char >= u'a' && Char <= u'z'));
    }
    // Line breaks between parts pass through.
    FUZZ_CHECK(Result.count(u'\n') == Text.count(u'\n'));
}

void CheckSplit(const QString &Base, const TSplitOptions &Options)
{
    QStringList Parts;
    SplitFileName(Base, Parts, Options);
    if (Base.isEmpty())
        FUZZ_CHECK(Parts.isEmpty());
    qsizetype Total = 0;
    for (const QString &Part : Parts) {
        Total += Part.size();
        if (!Options.KanaNormalize) {
            FUZZ_CHECK(!(Options.UnderScore && Part.contains(u'_')));
            FUZZ_CHECK(!(Options.Hyphen && Part.contains(u'-')));
            FUZZ_CHECK(!(Options.Ten && Part.contains(u'・')));
        }
    }
    FUZZ_CHECK(Total <= Base.size());

    // Without cut points the whole name is one part.
    TSplitOptions NoCuts = Options;
    NoCuts.UnderScore = NoCuts.Hyphen = NoCuts.Ten = NoCuts.ZenHanBorder = false;
    SplitFileName(Base, Parts, NoCuts);
    FUZZ_CHECK(Base.isEmpty() ? Parts.isEmpty() : Parts.size() == 1);
}

// The marks against the plain reading: a list of earlier names searched one by one.
void CheckMarks(const QString &Text, const TSplitOptions &Options)
{
    QStringList Paths;
    for (const QString &Line : Text.split(u'\n'))
        Paths.append(QStringLiteral("/nonexistent-fuzz-folder/") + Line);
    TRenameWizard Wizard;
    Wizard.SetSplitOptions(Options);
    Wizard.SetFileList(Paths);
    Wizard.SetSlotChecked(2, false);

    const TRenameTable &Rename = Wizard.cdsRename();
    QStringList Seen;
    bool AnyMarked = false;
    for (int Row = 0; Row < Rename.RecordCount(); ++Row) {
        const TRenameRow &Each = Rename.Row(Row);
        const QString Folded = TFolderEntries::FoldCase(Each.NewFileName);
        bool Expected = false;
        if (Folded != TFolderEntries::FoldCase(Each.FileName))
            Expected = !TFileRenamer::IsUsableName(Each.NewFileName) || Seen.contains(Folded);
        FUZZ_CHECK(Each.OkNg == Expected);
        AnyMarked = AnyMarked || Expected;
        Seen.append(Folded);
    }
    FUZZ_CHECK(Wizard.ExecuteEnabled() == !AnyMarked);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("dorn=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const TSplitOptions Options = OptionsOf(Data[0]);
    const QString Text = FuzzText(Data + 1, Size - 1, (Data[0] & 64) != 0);
    CheckNormalize(Text, Options.ToUpper);
    CheckSplit(Text, Options);
    if (Text.size() < 4096)
        CheckMarks(Text, Options);
    return 0;
}
