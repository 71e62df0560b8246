#pragma once

#include "commands/TMenuTargets.h"

#include <QByteArray>
#include <QList>
#include <QPoint>

class QWidget;

// The context menu of items in the grid.
//
// Both entries show the menu at `Pos` (screen coordinates) and carry out what the user
// picks, except rename, which they report through `Rename` for the caller to carry out.
// They return false when no menu could be built (no item exists) or the picked command
// failed, true otherwise; `Rename` is false unless picked in this call.
namespace ItemProp {

// One path: the item of exactly that name, unless the caller asks for Wildcard, where a
// name with "*", "?" or "[" stands for every match in its folder. `Pasted`, when given,
// receives the items a paste into the folder made.
bool ShowItemContextMenu(const QByteArray &Path, QWidget *Owner, const QPoint &Pos, bool &Rename,
                         TNameMatch Match = TNameMatch::Exact, QList<QByteArray> *Pasted = nullptr);

// Several exact names relative to `Folder` (they may hold sub-folder parts); names that
// no longer exist are left out.
bool ShowFolderItemsContextMenu(const QByteArray &Folder, const QList<QByteArray> &Names, QWidget *Owner,
                                const QPoint &Pos, bool &Rename);

} // namespace ItemProp
