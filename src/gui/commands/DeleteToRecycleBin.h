#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

// What a delete did, item by item.
struct TDeleteReport
{
    bool Confirmed = false;
    QList<QByteArray> Trashed;         // rows inside a folder trashed before them count: they went with it
    QList<QByteArray> NotTrashed;      // could not go to the trash, and were left alone
    QList<QByteArray> NotFound;        // gone before their turn, and not with a folder of the selection
    QList<QByteArray> DeletedForGood;  // the user chose this for exactly these items
    QList<QByteArray> NotDeleted;      // not even that worked
};

// Moves the items to the desktop's trash after the user confirms. Items that cannot go to
// the trash are named to the user, with their reasons, and deleted for good only when the
// user asks for that in answer to exactly that list. Items that no longer exist are never
// offered: they are reported as not found, unless a folder of the selection took them.
TDeleteReport DeleteToRecycleBin(const QList<QByteArray> &Paths, bool ShowProgress, QWidget *Owner);

// Deletes the items for good after the user confirms in a question of its own (its default
// answer keeps them). What could not be deleted is listed with its reasons.
TDeleteReport DeleteForGood(const QList<QByteArray> &Paths, QWidget *Owner);
