#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

// Draws a file-name cell: the type's picture, then the name. Selected rows are white on
// gray, darker on the focused row. Returns false, drawing nothing, for an empty name,
// which the grid draws itself.
bool DrawFileNameCell(const QString &Name, bool IsFolder, const QStyleOptionViewItem &Cell,
                      bool Focused, QPainter *Canvas);

// Where a file-name cell's name goes, right of the picture.
QRect FileNameTextRect(const QRect &Cell);
