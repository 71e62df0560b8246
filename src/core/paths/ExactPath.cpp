/*
 * Sends bytes through Qt's file-name decoding and back to see whether the text shows them exactly.
 */
#include "paths/ExactPath.h"

#include <QFile>

namespace ExactPath {

bool IsText(const QByteArray &Path)
{
    return QFile::encodeName(QFile::decodeName(Path)) == Path;
}

} // namespace ExactPath
