/*
 * Cuts Ftext into Fitems in one pass over whole characters and keeps the quotes in place.
 * StripQuotes then trims one quote character from each end of every item, and UndoubleQuotes turns
 * each doubled quote into one. TCsvDataSet calls them in the order Split, StripQuotes,
 * UndoubleQuotes.
 */
#include "text/TCsv.h"

#include "text/CsvChar.h"

void TCsv::Split()
{
    Fitems.clear();
    const QStringView Text(Ftext);
    const qsizetype Length = Text.size();
    qsizetype Start = 0;
    bool Inside = false;
    qsizetype Pos = 0;
    while (Pos < Length) {
        const QStringView Char = CsvCharAt(Text, Pos);
        Pos += Char.size();
        // A quote character is never tested as a separator; with Fstrflg off it stays plain text.
        if (CsvIsOneOf(Char, Fstokns)) {
            if (Fstrflg)
                Inside = !Inside;
            continue;
        }
        if (!CsvIsOneOf(Char, Ftokns) || (Fstrflg && Inside))
            continue;
        // The item ends before the separator just passed, so "a,b" gives "a" here and "b" after
        // the loop.
        Fitems.append(Text.sliced(Start, Pos - Char.size() - Start).toString());
        // With Fblockflg, a run of separators is consumed whole, so "a,,b" gives two items instead
        // of three.
        if (Fblockflg) {
            while (Pos < Length) {
                const QStringView Next = CsvCharAt(Text, Pos);
                if (!CsvIsOneOf(Next, Ftokns))
                    break;
                Pos += Next.size();
            }
        }
        Start = Pos;
        // A separator that ends the line still opens one last, empty item.
        if (Pos >= Length)
            Fitems.append(QString());
    }
    // This is the text after the last separator, or the whole line when there was none; an empty
    // line yields no items.
    if (Start < Length)
        Fitems.append(Text.sliced(Start).toString());
}

void TCsv::StripQuotes()
{
    for (QString &Item : Fitems) {
        if (!Item.isEmpty()) {
            const QStringView First = CsvCharAt(Item, 0);
            if (CsvIsOneOf(First, Fstokns))
                Item.remove(0, First.size());
        }
        if (!Item.isEmpty()) {
            const QStringView Last = CsvLastChar(Item);
            if (CsvIsOneOf(Last, Fstokns))
                Item.chop(Last.size());
        }
    }
}

void TCsv::UndoubleQuotes()
{
    // Only a single quote character can be written twice; a longer set means no doubling.
    if (Fstokns.isEmpty() || CsvCharAt(Fstokns, 0).size() != Fstokns.size())
        return;
    for (QString &Item : Fitems) {
        if (!Item.contains(Fstokns))
            continue;
        QString Undoubled;
        Undoubled.reserve(Item.size());
        bool AfterQuote = false;
        for (qsizetype Pos = 0; Pos < Item.size();) {
            const QStringView Char = CsvCharAt(Item, Pos);
            Pos += Char.size();
            if (Char == Fstokns) {
                // Pairs never overlap: the second of a pair is dropped and counting restarts.
                if (AfterQuote) {
                    AfterQuote = false;
                    continue;
                }
                AfterQuote = true;
            } else {
                AfterQuote = false;
            }
            Undoubled.append(Char);
        }
        Item = Undoubled;
    }
}
