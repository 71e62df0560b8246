#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

// The names of the items in folders, each folder read once, compared without regard to
// the case of the letters A–Z. Kept for one rebuild of the rename list, so that a rebuild
// reads each folder once however many of its files are listed.
class TFolderEntries
{
public:
    // Whether Folder holds an item that is not a folder (a link to a folder counts as a
    // folder) named Name, ignoring the case of A–Z. A folder that cannot be read holds
    // nothing.
    bool HasFile(const QByteArray &Folder, QStringView Name);
    void Clear() { FFiles.clear(); }

    // Name with A–Z lowered, and nothing else.
    static QString FoldCase(QStringView Name);
    // Whether the two names are equal once A–Z are lowered.
    static bool SameFolded(QStringView Left, QStringView Right);

private:
    const QSet<QString> &FilesOf(const QByteArray &Folder);

    QHash<QByteArray, QSet<QString>> FFiles;
};
