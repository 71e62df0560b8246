#pragma once

#include <QByteArray>
#include <QList>

// How the path given for one item is read. A name on Linux may hold "*", "?" and "[", so
// a path is the item's exact name unless its caller asks for the pattern explicitly.
enum class TNameMatch
{
    Exact,
    Wildcard, // a name with "*", "?" or "[" stands for every entry of its folder it matches
};

// Several items for one context menu: a folder and the items' names relative to it.
// Paths are exact native paths, so the names always shorten as they should.
struct TMenuTargets
{
    QByteArray BaseFolder; // no trailing "/", except "/" itself
    QList<QByteArray> Names;

    // The items' common folder when they share one, else `currentFolder`; an item outside
    // that folder keeps its whole path as its name.
    static TMenuTargets For(const QList<QByteArray> &paths, const QByteArray &currentFolder);

    // The items a menu for one path acts on: the path itself while it exists, or, for
    // Wildcard, the entries of its folder its name matches, in listing order. An item
    // exists as lstat sees it: a dangling link is an item too.
    static QList<QByteArray> ItemsFor(const QByteArray &path, TNameMatch match = TNameMatch::Exact);

    // The items named relative to `folder` (a name may hold sub-folder parts, or be a
    // whole path) that still exist, in the given order. Names are never patterns.
    static QList<QByteArray> ItemsIn(const QByteArray &folder, const QList<QByteArray> &names);
};
