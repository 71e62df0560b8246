#include "ToolBarImages.h"

#include <QStringList>

namespace ToolBarImages {

namespace {

// The theme names, in picture order; the shipped files carry the number and the name.
const char *const Names[Count] = {
    "go-previous", "go-next", "go-home", "go-up", "folder-open",
    "edit-find", "view-list-icons", "list-add", "zoom-fit-best", "list-remove",
    "x-office-spreadsheet", "document-open", "edit-copy", "edit-cut", "view-dual",
    "document-properties", "edit-rename", "edit-delete", "view-refresh", "process-stop",
};

} // namespace

QIcon Picture(int Index)
{
    if (Index < 0 || Index >= Count)
        return QIcon();
    const QString name = QString::fromLatin1(Names[Index]);
    const QIcon shipped(QStringLiteral(":/toolbar/pictures/%1-%2.svg")
                            .arg(Index, 2, 10, QLatin1Char('0'))
                            .arg(name));
    return QIcon::fromTheme(name, shipped);
}

} // namespace ToolBarImages
