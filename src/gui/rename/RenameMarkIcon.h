#pragma once

#include <QIcon>

// The mark of a rename row: a red × when the new name collides, a green flag when not.
QIcon RenameMarkIcon(bool Collides);
