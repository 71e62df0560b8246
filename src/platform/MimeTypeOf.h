#pragma once

#include <QByteArray>
#include <QMimeType>

// The type of the item at the exact path, by its name and, where the name says too little,
// by its content, read through those very bytes (never through a look-alike name).
QMimeType MimeTypeOf(const QByteArray &path);
