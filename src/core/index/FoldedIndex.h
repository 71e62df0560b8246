#pragma once

#include "filelist/NameFold.h"

#include <QByteArray>
#include <QByteArrayView>

// The second database an index may hold, for keywords that ignore width or kana: one
// line per path of the first, the path followed by "/" and its name folded. The engine's
// basename match then sees the folded name alone and answers from its own index, where
// a pattern of every form of each character would make it read every name.
namespace FoldedIndex {

// Both folds at once: a keyword with one of them finds more than it should here, and
// the exact comparison afterwards leaves out the rest.
constexpr NameFold::Options Fold = NameFold::IgnoreWidth | NameFold::IgnoreKana;

// A name or a keyword as the database holds it. A folded "/" (from a full-width one)
// would end the basename, so it becomes another byte in both.
QByteArray foldedName(QByteArrayView name);

// The database's line for a path; empty when a line cannot hold it (a newline in it).
QByteArray lineFor(QByteArrayView path);

// The path a line stands for.
inline QByteArrayView pathOf(QByteArrayView line)
{
    return line.first(qMax(line.lastIndexOf('/'), qsizetype(0)));
}

} // namespace FoldedIndex
