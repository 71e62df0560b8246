#pragma once

#include "rename/TSplitOptions.h"

#include <QString>
#include <QStringList>

// Cuts Base (a file name without its extension) into parts, replacing the content of
// Parts: at the separators the options choose and, with ZenHanBorder, where the width
// class changes; adjacent cut points merge pairwise; then each part is normalised when
// KanaNormalize is set. A cut at the start gives an empty first part, one at the end no
// empty last part, an empty Base no parts.
void SplitFileName(const QString &Base, QStringList &Parts, const TSplitOptions &Options);
