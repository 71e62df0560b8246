#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One batch of the journal: what was planned, row by row, and what became of each row.
// A rename row names an item by its folder and its old and new names; a trash row by its
// original path and the entry it became in the trash. Every row also keeps the item's
// device and inode, so that an undo acts only on the very item the batch moved.
struct TJournalBatch
{
    enum class TKind { Rename, Trash, Restore };
    // Pending: the plan holds the row but no outcome followed (the batch is running, or
    // the program ended half-way).
    enum class TOutcome { Pending, Done, Failed };

    struct TRow
    {
        QByteArray Folder;  // rename: the item's folder
        QByteArray OldName; // rename: its name before, as bytes on disk
        QByteArray NewName; // rename: its name after
        QByteArray Path;    // trash, restore: where the item is outside the trash
        QByteArray Entry;   // trash, restore: the item in the trash's files folder
        quint64 Device = 0; // 0 when the item could not be seen
        quint64 Inode = 0;
        TOutcome Outcome = TOutcome::Pending;
        QString Reason; // why it failed, in Japanese

        bool HasIdentity() const { return Device != 0 || Inode != 0; }
        QByteArray OldPath() const { return Join(Folder, OldName); }
        QByteArray NewPath() const { return Join(Folder, NewName); }
    };

    QByteArray Id;
    QDateTime Time; // UTC
    TKind Kind = TKind::Rename;
    QByteArray Undoes;    // the batch this one takes back, if any
    bool Reverse = false; // an undo; the undo of an undo is a redo and not Reverse
    bool Finished = false;
    QList<TRow> Rows;

    int Count(TOutcome Outcome) const;

    // "名前の変更", "ゴミ箱に移動", "ゴミ箱から戻す".
    static QString KindText(TKind Kind);
    // The kind of the batch that takes a batch of Kind back.
    static TKind ReverseKind(TKind Kind);
    static QByteArray Join(const QByteArray &Folder, const QByteArray &Name);
};
