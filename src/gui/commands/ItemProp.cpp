/*
 * Gathers the paths a context menu acts on while a wait cursor shows, then hands them to
 * TItemMenu, which runs the menu and the picked command. Both entries clear Rename first, so it
 * stays false even when no path is found and no menu shows.
 */
#include "commands/ItemProp.h"

#include "commands/TItemMenu.h"

#include <QGuiApplication>

namespace {

bool showMenu(const QList<QByteArray> &paths, QWidget *owner, const QPoint &pos, bool &rename,
              QList<QByteArray> *pasted = nullptr)
{
    if (paths.isEmpty())
        return false;
    TItemMenu menu(paths, owner);
    const bool done = menu.Run(pos, rename);
    // This is only reached when paths exist, so with an empty list the caller's Pasted list is
    // left as it was.
    if (pasted)
        *pasted = menu.Pasted();
    return done;
}

// Shows the wait cursor while the menu is being built; the user's own cursor is back
// before the menu shows and after every call.
class TWaitCursor
{
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { release(); }
    // restoreOverrideCursor pops one entry of the application's cursor stack. The flag makes the
    // destructor's call after an explicit release do nothing, so no other cursor is popped.
    void release()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

} // namespace

bool ItemProp::ShowItemContextMenu(const QByteArray &Path, QWidget *Owner, const QPoint &Pos, bool &Rename,
                                   TNameMatch Match, QList<QByteArray> *Pasted)
{
    Rename = false;
    TWaitCursor cursor;
    const QList<QByteArray> paths = TMenuTargets::ItemsFor(Path, Match);
    cursor.release();
    return showMenu(paths, Owner, Pos, Rename, Pasted);
}

bool ItemProp::ShowFolderItemsContextMenu(const QByteArray &Folder, const QList<QByteArray> &Names,
                                          QWidget *Owner, const QPoint &Pos, bool &Rename)
{
    Rename = false;
    TWaitCursor cursor;
    const QList<QByteArray> paths = TMenuTargets::ItemsIn(Folder, Names);
    cursor.release();
    return showMenu(paths, Owner, Pos, Rename);
}
