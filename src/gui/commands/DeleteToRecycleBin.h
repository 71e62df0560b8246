#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

// What a delete did, item by item.
struct TDeleteReport
{
    bool Confirmed = false;
    QList<QByteArray> Trashed;
    QList<QByteArray> NotTrashed;      // could not go to the trash, and were left alone
    QList<QByteArray> DeletedForGood;  // the user chose this for exactly these items
    QList<QByteArray> NotDeleted;      // not even that worked
};

// Moves the items to the desktop's trash after the user confirms. Items that cannot go to
// the trash are named to the user, with their reasons, and deleted for good only when the
// user asks for that in answer to exactly that list.
TDeleteReport DeleteToRecycleBin(const QList<QByteArray> &Paths, bool ShowProgress, QWidget *Owner);
