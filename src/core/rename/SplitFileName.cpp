#include "rename/SplitFileName.h"

#include "rename/Cp932Width.h"
#include "rename/JUnicase.h"

#include <QList>

namespace {

// The working text: the characters of the name with cut points between them. A cut
// point is kept apart from the characters, since a name here may hold any character.
struct TPiece
{
    qsizetype Start = 0; // of the character in the name; unused for a cut
    qsizetype Length = 0; // 0 for a cut
    bool IsCut() const { return Length == 0; }
};

bool IsSeparator(QStringView Char, const TSplitOptions &Options)
{
    if (Char.size() != 1)
        return false;
    const char16_t Unit = Char[0].unicode();
    return (Options.UnderScore && Unit == u'_') || (Options.Hyphen && Unit == u'-')
           || (Options.Ten && Unit == u'・');
}

} // namespace

void SplitFileName(const QString &Base, QStringList &Parts, const TSplitOptions &Options)
{
    Parts.clear();
    QList<TPiece> Pieces;
    Pieces.reserve(Base.size() + 8);
    bool PreviousSingle = false;
    for (qsizetype Pos = 0; Pos < Base.size();) {
        const bool Pair = Base[Pos].isHighSurrogate() && Pos + 1 < Base.size()
                          && Base[Pos + 1].isLowSurrogate();
        const qsizetype Length = Pair ? 2 : 1;
        const char32_t Code = Pair ? QChar::surrogateToUcs4(Base[Pos], Base[Pos + 1])
                                   : char32_t(Base[Pos].unicode());
        // The width table is built on first use; plain cuts never need it.
        const bool Single = Options.ZenHanBorder && Cp932IsSingleByte(Code);
        if (Options.ZenHanBorder && Pos > 0 && Single != PreviousSingle)
            Pieces.append(TPiece{});
        PreviousSingle = Single;
        // A separator becomes a cut; its width still counted for the border above.
        if (IsSeparator(QStringView(Base).sliced(Pos, Length), Options))
            Pieces.append(TPiece{});
        else
            Pieces.append(TPiece{Pos, Length});
        Pos += Length;
    }

    // One pass that merges each pair of adjacent cuts: a border beside a separator is one
    // cut, and n adjacent cuts leave ⌈n/2⌉.
    QList<TPiece> Merged;
    Merged.reserve(Pieces.size());
    for (qsizetype Index = 0; Index < Pieces.size(); ++Index) {
        Merged.append(Pieces[Index]);
        if (Pieces[Index].IsCut() && Index + 1 < Pieces.size() && Pieces[Index + 1].IsCut())
            ++Index;
    }

    QString Part;
    bool Open = false;
    for (const TPiece &Piece : Merged) {
        if (Piece.IsCut()) {
            Parts.append(Part);
            Part.clear();
            Open = false;
        } else {
            Part.append(QStringView(Base).sliced(Piece.Start, Piece.Length));
            Open = true;
        }
    }
    // A cut at the end opens no empty last part.
    if (Open)
        Parts.append(Part);

    if (Options.KanaNormalize) {
        for (QString &Each : Parts)
            Each = NormalizeWidth(Each, Options.ToUpper);
    }
}
