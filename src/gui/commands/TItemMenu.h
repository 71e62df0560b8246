#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMenu>

// The context menu of files and folders: open, open with a program, cut, copy, paste into
// a folder, move to the trash, rename (left to the caller), copy the paths, properties.
class TItemMenu : public QMenu
{
    Q_OBJECT
public:
    TItemMenu(const QList<QByteArray> &paths, QWidget *owner);

    // Shows the menu at `globalPos` and carries out what the user picks. `rename` tells
    // that the user picked rename, which the caller carries out. False when the picked
    // command failed.
    bool Run(const QPoint &globalPos, bool &rename);
    // The items a paste into the folder made.
    const QList<QByteArray> &Pasted() const { return m_pasted; }

private:
    QAction *addCommand(const QString &text, const char *name, const QString &iconName = QString());
    void addOpenWith();
    bool carryOut(QAction *chosen, bool &rename);

    QList<QByteArray> m_paths;
    QWidget *m_owner;
    QHash<QAction *, QString> m_applications;
    QList<QByteArray> m_pasted;
};
