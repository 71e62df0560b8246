/*
 * Small helpers of a batch: counting rows by outcome, the Japanese menu text of a kind, the kind
 * that takes a kind back, and joining a folder with a name.
 */
#include "journal/TJournalBatch.h"

#include <algorithm>

int TJournalBatch::Count(TOutcome Outcome) const
{
    return int(std::count_if(Rows.begin(), Rows.end(), [Outcome](const TRow &Row) { return Row.Outcome == Outcome; }));
}

QString TJournalBatch::KindText(TKind Kind)
{
    switch (Kind) {
    case TKind::Rename: return QStringLiteral("名前の変更");
    case TKind::Trash: return QStringLiteral("ゴミ箱に移動");
    case TKind::Restore: return QStringLiteral("ゴミ箱から戻す");
    }
    return {};
}

TJournalBatch::TKind TJournalBatch::ReverseKind(TKind Kind)
{
    switch (Kind) {
    // A rename is taken back by another rename; trash and restore take each other back.
    case TKind::Rename: return TKind::Rename;
    case TKind::Trash: return TKind::Restore;
    case TKind::Restore: return TKind::Trash;
    }
    return Kind;
}

QByteArray TJournalBatch::Join(const QByteArray &Folder, const QByteArray &Name)
{
    // An empty folder leaves the bare name, and a folder ending in "/" gets no second one:
    // Join("/", "a") is "/a".
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name;
}
