#pragma once

#include "QorExplorerContext.h"
#include "QorSearchResult.h"
#include "TFileTable.h"
#include "TFolderReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TFileListModel;
class TFolderListing;
class TIndexSearch;

// The file list and the folder walk that fills it.
//
// The walk lists one folder per step on the thread of the event loop, breadth-first:
// the start folder, then its sub-folders in listing order, then theirs. Steps run on
// every turn of the event loop while folders wait, and on a one-shot timer as a
// fallback; a stop empties the queue. After the start folder, a reader on a thread of
// its own reads the next folders ahead of the steps, in the same order, so that a step
// mostly turns what was read into rows.
class TdmFileList : public QObject
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TdmFileList *Sender)>;

    explicit TdmFileList(QObject *parent = nullptr);
    ~TdmFileList() override;

    TFileTable &cdsFiles() { return FFiles; }
    const TFileTable &cdsFiles() const { return FFiles; }
    TFileListModel *dSrc() const { return FSource; }
    QorExplorerContext *Context() const { return FContext.get(); }
    QorSearchResult *SearchResult() const { return FSearchResult.get(); }
    QTimer *ScanTimer() const { return FScanTimer; }

    // Row builders.
    void ClearList();
    void AddFileRow(const QString &Path, const QDateTime &CreateTime, const QDateTime &UpdateTime,
                    qint64 Size, const QString &Root, const QString &MapFrom,
                    int &MaxFolderIndex, int &MaxFieldIndex);
    void AddFolderRow(const QString &Path, const QString &Root, int &MaxFolderIndex,
                      int &MaxFieldIndex);
    static qint32 SizeToKB(qint64 Size) { return TFileTable::SizeToKB(Size); }

    // The walk.
    void SetOnScanProgress(TNotifyEvent Handler) { FOnScanProgress = std::move(Handler); }
    void SetOnScanFinished(TNotifyEvent Handler) { FOnScanFinished = std::move(Handler); }
    void SetOnScanStarted(TNotifyEvent Handler) { FOnScanStarted = std::move(Handler); }
    void StartScan();
    void StopScan();
    void ScanOnIdle();
    void ScanTimerTimer();
    // Runs the walk started by StartScan() to its end now, step after step as the event
    // loop would, without waiting for it: for a program with no window to keep alive.
    void ScanToEnd();
    const QString &CurrentScanFolder() const { return FCurrentScanFolder; }
    // Whether folders wait to be listed.
    bool IsScanning() const { return QueueIndex < FolderQueue.size(); }

    // Lists what an index holds below the server folder for the context's keyword, in
    // place of a walk: the rows, counters and notifications are a walk's, except that no
    // folder is counted as scanned. Each row's path is mapped from ServerFolder to
    // RootFolder and read from the disk; an item no longer there is left out. A keyword
    // that folds asks FoldedDatabase when there is one.
    void StartIndexScan(const QString &Database, const QString &FoldedDatabase, const QString &ServerFolder);
    bool IsIndexScanning() const;
    // Why the last index listing failed; empty when it did not.
    const QString &IndexScanError() const { return FIndexScanError; }

    static int CountPathDelimiters(QByteArrayView Path);

private:
    void ScanStep();
    void ResetQueue();
    void QueueFolder(const QByteArray &Path);
    QByteArray NextQueuedFolder();
    TWalkFilter WalkFilter();
    int RootLevel() const;
    void StartReader();
    void ListFolder(const QByteArray &Folder, const QString &Root, int &MaxFolderIndex,
                    int &MaxFieldIndex, int &FoundCount);

    // The index of the table's folder record for `exactFolder` seen from `rootLower`.
    int FolderIndexFor(const QByteArray &exactFolder, const QByteArray &lowerFolder,
                       const QString &rootLower);
    void AppendRow(int folderIndex, TFileTable::Row row, QByteArrayView name,
                   int &MaxFolderIndex, int &MaxFieldIndex);
    // AddFileRow's row, for a path already mapped and read from the disk.
    void AppendFileRow(const QByteArray &exactPath, const QString &lowerPath, QByteArrayView name, bool isFolder,
                       const QDateTime &CreateTime, const QDateTime &UpdateTime, qint64 Size,
                       const QString &Root, int &MaxFolderIndex, int &MaxFieldIndex);

    TFileTable FFiles;
    TFileListModel *FSource = nullptr;
    std::unique_ptr<QorExplorerContext> FContext;
    std::unique_ptr<QorSearchResult> FSearchResult;
    QList<QByteArray> FolderQueue; // native paths, as found
    qsizetype QueueIndex = 0;
    QString FCurrentScanFolder;

    void IndexRowsFound();
    void IndexScanFinished(bool Ok, const QString &Error);

    std::unique_ptr<TIndexSearch> FIndexSearch;
    QString FIndexScanError;

    std::unique_ptr<TFolderListing> FListing; // one buffer for every folder of a walk
    TFolderReader FReader;
    bool FReaderStarted = false; // once per walk
    TFolderContent FContent;     // the folder of the step
    QTimer *FScanTimer = nullptr;
    QTimer *FIdleTurn = nullptr; // fires once per turn of the event loop while folders wait

    TNotifyEvent FOnScanProgress;
    TNotifyEvent FOnScanFinished;
    TNotifyEvent FOnScanStarted;

    // The keyword as the walk compares it, and what it was made from.
    QByteArray FMatchKeyword;
    QString FMatchedKeyword;
    NameFold::Options FMatchedFold = 0;

    // The folder record that the row builders used last, reused while rows stay in it.
    QByteArray FLastFolder;
    QString FLastRoot;
    int FLastFolderIndex = -1;
};
