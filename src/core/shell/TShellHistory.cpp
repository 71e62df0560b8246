/*
 * Keeps visited folders in a list with an index into it. Add cuts off the forward part, and Back
 * and Next both go through MoveTo, which checks the range and emits Changed only on a real move.
 */
#include "TShellHistory.h"

TShellHistory::TShellHistory(QObject *parent) : QObject(parent) {}

void TShellHistory::Add(const QString &Folder)
{
    if (Folder.isEmpty() || Folder == Current())
        return;
    // Drops every entry after the current one; after Clear, FIndex -1 makes this erase from the
    // beginning of an empty list.
    FEntries.erase(FEntries.begin() + (FIndex + 1), FEntries.end());
    FEntries.append(Folder);
    FIndex = int(FEntries.size()) - 1;
    Q_EMIT Changed();
}

void TShellHistory::Clear()
{
    FEntries.clear();
    FIndex = -1;
    Q_EMIT Changed();
}

QString TShellHistory::Current() const
{
    return FIndex >= 0 ? FEntries.at(FIndex) : QString();
}

QStringList TShellHistory::EntriesBefore() const
{
    QStringList entries;
    for (int i = FIndex - 1; i >= 0; --i)
        entries.append(FEntries.at(i));
    return entries;
}

QStringList TShellHistory::EntriesAfter() const
{
    QStringList entries;
    for (int i = FIndex + 1; i < Count(); ++i)
        entries.append(FEntries.at(i));
    return entries;
}

QString TShellHistory::Back(int Steps)
{
    return MoveTo(FIndex - Steps);
}

QString TShellHistory::Next(int Steps)
{
    return MoveTo(FIndex + Steps);
}

QString TShellHistory::MoveTo(int Index)
{
    // A zero step, or a step past either end, returns empty and leaves the position alone without
    // a signal; at index 2 of 3 entries, Next(1) gives empty.
    if (Index < 0 || Index >= Count() || Index == FIndex)
        return QString();
    FIndex = Index;
    Q_EMIT Changed();
    return FEntries.at(FIndex);
}
