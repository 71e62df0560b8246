#pragma once

#include <QByteArray>

// Paths as Qt's text shows them and as they are on disk. A name whose bytes are not UTF-8
// reads with U+FFFD in place of those bytes, and encoding that text again names another
// file (its look-alike) or none.
namespace ExactPath {

// Whether the bytes read as text that encodes back to the same bytes.
bool IsText(const QByteArray &Path);

} // namespace ExactPath
