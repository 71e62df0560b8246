#pragma once

#include <QByteArray>
#include <QList>

// Several items for one context menu: a folder and the items' names relative to it.
// Paths are exact native paths, so the names always shorten as they should.
struct TMenuTargets
{
    QByteArray BaseFolder; // no trailing "/", except "/" itself
    QList<QByteArray> Names;

    // The items' common folder when they share one, else `currentFolder`; an item outside
    // that folder keeps its whole path as its name.
    static TMenuTargets For(const QList<QByteArray> &paths, const QByteArray &currentFolder);
};
