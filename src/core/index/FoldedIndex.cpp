/*
 * Builds the folded database's line for each path, and the folded form that names and keywords
 * share in it.
 */
#include "FoldedIndex.h"

namespace FoldedIndex {

QByteArray foldedName(QByteArrayView name)
{
    return NameFold::foldUtf8(name, Fold).replace('/', '\x1f');
}

QByteArray lineFor(QByteArrayView path)
{
    if (path.contains('\n'))
        return {};
    return path.toByteArray() + '/' + foldedName(path.sliced(path.lastIndexOf('/') + 1));
}

} // namespace FoldedIndex
