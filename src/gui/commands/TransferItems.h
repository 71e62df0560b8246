#pragma once

#include "transfer/TTransferPlan.h"

#include <QByteArray>
#include <QList>
#include <QPoint>

#include <optional>

class QMimeData;
class QWidget;

// Copying, moving and linking items into a folder, for the clipboard's paste and for drops
// on the tree, the standard list and the grid's folder rows: progress with the item and its
// bytes, a question for each name already taken, and the failures listed.

// Carries the work out; returns the paths of the items made (empty when nothing changed).
QList<QByteArray> TransferItems(TTransferKind Kind, const QList<QByteArray> &Paths, const QByteArray &Folder,
                                QWidget *Owner);

// Puts the items on the clipboard for a paste here or in another file manager.
void CopyItemsToClipboard(const QList<QByteArray> &Paths, bool Cut);
// Whether the clipboard holds items to paste.
bool ClipboardHasItems();
// Pastes the clipboard's items into Folder: copied ones are copied, cut ones moved.
QList<QByteArray> PasteItems(const QByteArray &Folder, QWidget *Owner);

// What a drop does: Ctrl copies, Shift moves, both link; with no key held the user picks
// from a small menu at GlobalPos. None when cancelled.
std::optional<TTransferKind> DropKind(Qt::KeyboardModifiers Modifiers, const QPoint &GlobalPos, QWidget *Owner);
// The local items of a drop that may go into Folder: none when they all lie in it already,
// or when Folder is one of them.
QList<QByteArray> DroppableItems(const QMimeData *Data, const QByteArray &Folder);
// Carries out a drop of the items (from DroppableItems) into Folder. Called after the drop
// event has returned, so that the program the items came from is not kept waiting.
QList<QByteArray> DropItems(const QList<QByteArray> &Paths, Qt::KeyboardModifiers Modifiers, const QPoint &GlobalPos,
                            const QByteArray &Folder, QWidget *Owner);
