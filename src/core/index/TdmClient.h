#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The lookup that tells whether an index covers a folder, and where.
//
// The settings lie at the root of the file system that holds the folder (its mount
// point): ".dorn-index/index.ini", an INI file whose section is the share's name in upper
// case for a network share, "ROOT" otherwise, with the keys "url", "localpath" and
// "globalpath" (section and key names in any case). "url" is "plocate:" followed by the
// path of a plocate database, relative to the settings file's folder; "localpath" is the
// folder as the machine that built the index saw it, "globalpath" the same folder as
// this machine sees it (both default to the root). Anything else, or anything missing or
// unreadable, means not indexed, and the caller walks the folder itself. An optional
// "foldedurl" names the database of folded names (see FoldedIndex) in the same way.
class TdmClient : public QObject
{
    Q_OBJECT
public:
    explicit TdmClient(QObject *parent = nullptr);

    // True when Folder is indexed; ServerFolderPath then names it as the index knows it,
    // and Database() is the index to ask. The caller clears ServerFolderPath before the
    // call; it is set as soon as the settings give it, also when the answer is false.
    bool IsIndexedFolder(const QString &Folder, QString &ServerFolderPath);

    // The database of the last lookup that answered true.
    const QString &Database() const { return FDatabase; }
    // Its database of folded names; empty when it has none.
    const QString &FoldedDatabase() const { return FFoldedDatabase; }
    QDateTime DatabaseTime() const { return FDatabaseTime; }

    // Lets a folder stand for the root of the file system of every path below it, in
    // place of its mount point: for tests and benchmarks, which cannot write at a mount
    // point. The programs take it from the environment variable DORN_INDEX_ROOT.
    void SetRootOverride(const QString &Folder) { FRootOverride = Folder; }

    // The mount point that holds `Path` in a mount table (the text of
    // /proc/self/mountinfo), and the share's name when the mount is a network share.
    struct TMountRoot
    {
        QString Root;
        QString ShareName;
    };
    static TMountRoot MountRootOf(const QString &Path, const QByteArray &MountInfo);

private:
    TMountRoot RootOf(const QString &Path) const;

    QString FRootOverride;
    QString FDatabase;
    QString FFoldedDatabase;
    QDateTime FDatabaseTime;
};
