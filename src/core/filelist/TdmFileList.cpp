#include "TdmFileList.h"

#include "NameSplit.h"
#include "TFileListModel.h"
#include "TFolderListing.h"
#include "Utf8Text.h"
#include "index/TIndexSearch.h"
#include "paths/FileNameParts.h"

#include <QFile>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Short enough that input never waits noticeably, even in the turn where the grid's view
// lays out a million rows again (30-40 ms of its own).
constexpr qint64 IdleTurnNs = 4'000'000;

// A path without its trailing "/", but "/" itself stays.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QByteArray withTrailingSlash(QByteArray path)
{
    if (!path.endsWith('/'))
        path.append('/');
    return path;
}

// The level of a folder: its number of "/" with a trailing one not counted, so that
// "/" and "/home" both count their direct sub-folders as level 1 below them.
int levelOf(QByteArrayView folder)
{
    return TdmFileList::CountPathDelimiters(folder) - (folder.endsWith('/') ? 1 : 0);
}

bool isFolderOnDisk(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QByteArrayView baseOf(QByteArrayView name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.first(dot);
}

// Re-enables the views' following of the list when a step ends, also by an error.
class TControlsGuard
{
public:
    explicit TControlsGuard(TFileListModel *model) : m_model(model) { m_model->DisableControls(); }
    ~TControlsGuard() { m_model->EnableControls(); }
    TControlsGuard(const TControlsGuard &) = delete;
    TControlsGuard &operator=(const TControlsGuard &) = delete;

private:
    TFileListModel *m_model;
};

} // namespace

TdmFileList::TdmFileList(QObject *parent)
    : QObject(parent),
      FSource(new TFileListModel(FFiles, this)),
      FContext(std::make_unique<QorExplorerContext>()),
      FSearchResult(std::make_unique<QorSearchResult>()),
      FListing(std::make_unique<TFolderListing>()),
      FScanTimer(new QTimer(this)),
      FIdleTurn(new QTimer(this))
{
    FScanTimer->setSingleShot(true);
    FScanTimer->setInterval(1000);
    connect(FScanTimer, &QTimer::timeout, this, &TdmFileList::ScanTimerTimer);

    // A zero timer times out once all waiting events have been handled: the idle turn.
    FIdleTurn->setInterval(0);
    connect(FIdleTurn, &QTimer::timeout, this, &TdmFileList::ScanOnIdle);
}

TdmFileList::~TdmFileList() = default;

// ---------------------------------------------------------------------------------------
// Row builders

void TdmFileList::ClearList()
{
    FFiles.clear();
    FLastFolderIndex = -1;
    FSource->TableCleared();
}

int TdmFileList::FolderIndexFor(const QByteArray &exactFolder, const QByteArray &lowerFolder,
                                const QString &rootLower)
{
    if (FLastFolderIndex >= 0 && exactFolder == FLastFolder && rootLower == FLastRoot)
        return FLastFolderIndex;

    // The folder below the start folder: the first occurrence of the start folder is
    // taken out of the folder's path.
    QByteArray rel = withTrailingSlash(lowerFolder);
    const QByteArray root = withTrailingSlash(rootLower.toUtf8());
    const qsizetype at = rel.indexOf(root);
    if (at >= 0)
        rel.remove(at, root.size());
    if (rel.endsWith('/'))
        rel.chop(1);

    TFileTable::Folder folder;
    folder.ExactPath = exactFolder;
    folder.LowerPath = lowerFolder;
    folder.Rel = rel;
    FLastFolderIndex = FFiles.addFolder(folder);
    FLastFolder = exactFolder;
    FLastRoot = rootLower;
    return FLastFolderIndex;
}

void TdmFileList::AppendRow(int folderIndex, TFileTable::Row row, QByteArrayView name,
                            int &MaxFolderIndex, int &MaxFieldIndex)
{
    row.FolderIndex = quint32(folderIndex);
    const QByteArrayView fieldText = (row.Flags & TFileTable::FlagWalkFolder) ? name : baseOf(name);
    MaxFolderIndex = std::max(MaxFolderIndex, FFiles.maxLevelIndex(folderIndex));
    if (MaxFieldIndex < NameSplit::NameLimit - 1) // past that no name can raise it
        MaxFieldIndex = std::max(MaxFieldIndex, NameSplit::maxPartIndex(fieldText, NameSplit::Kind::Name));
    FFiles.appendRow(row, name);
    FSource->TableAppended();
}

void TdmFileList::AddFileRow(const QString &Path, const QDateTime &CreateTime,
                             const QDateTime &UpdateTime, qint64 Size, const QString &Root,
                             const QString &MapFrom, int &MaxFolderIndex, int &MaxFieldIndex)
{
    QString lowerPath = Path.toLower();
    if (!MapFrom.isEmpty()) {
        const qsizetype at = lowerPath.indexOf(MapFrom);
        if (at >= 0)
            lowerPath.replace(at, MapFrom.size(), Root);
    }
    if (withoutTrailingSlash(lowerPath) == withoutTrailingSlash(Root))
        return; // the start folder itself is never a row

    // A mapped path comes from elsewhere in lower case: that is the only form there is.
    const QByteArray exactPath = QFile::encodeName(MapFrom.isEmpty() ? Path : lowerPath);
    AppendFileRow(exactPath, lowerPath, QFile::encodeName(FileNameParts::FileName(Path).toString()),
                  isFolderOnDisk(exactPath), CreateTime, UpdateTime, Size, Root, MaxFolderIndex, MaxFieldIndex);
}

void TdmFileList::AppendFileRow(const QByteArray &exactPath, const QString &lowerPath, QByteArrayView name,
                                bool isFolder, const QDateTime &CreateTime, const QDateTime &UpdateTime,
                                qint64 Size, const QString &Root, int &MaxFolderIndex, int &MaxFieldIndex)
{
    TFileTable::Row row;
    if (isFolder) {
        row.Flags = TFileTable::FlagIsFolder;
    } else {
        row.Flags = TFileTable::FlagHasSize;
        row.Size = Size;
        if (CreateTime.isValid()) {
            row.Flags |= TFileTable::FlagHasCreate;
            row.CreateTime = CreateTime.toSecsSinceEpoch();
        }
        if (UpdateTime.isValid()) {
            row.Flags |= TFileTable::FlagHasUpdate;
            row.UpdateTime = UpdateTime.toSecsSinceEpoch();
        }
    }
    const int folderIndex = FolderIndexFor(FileNameParts::Folder(exactPath),
                                           FileNameParts::Folder(lowerPath).toUtf8(), Root);
    AppendRow(folderIndex, row, name, MaxFolderIndex, MaxFieldIndex);
}

void TdmFileList::AddFolderRow(const QString &Path, const QString &Root, int &MaxFolderIndex,
                               int &MaxFieldIndex)
{
    const QString path = withoutTrailingSlash(Path);
    const QString lowerPath = path.toLower();
    if (lowerPath == withoutTrailingSlash(Root))
        return;
    const QByteArray exactPath = QFile::encodeName(path);
    const int folderIndex = FolderIndexFor(FileNameParts::Folder(exactPath),
                                           FileNameParts::Folder(lowerPath).toUtf8(), Root);
    TFileTable::Row row;
    row.Flags = TFileTable::FlagIsFolder | TFileTable::FlagWalkFolder | TFileTable::FlagHasSize;
    row.Size = -1;
    AppendRow(folderIndex, row, FileNameParts::FileName(exactPath), MaxFolderIndex, MaxFieldIndex);
}

// ---------------------------------------------------------------------------------------
// The walk

int TdmFileList::CountPathDelimiters(QByteArrayView Path)
{
    return int(std::count(Path.begin(), Path.end(), '/'));
}

void TdmFileList::ResetQueue()
{
    FolderQueue.clear();
    QueueIndex = 0;
}

void TdmFileList::QueueFolder(const QByteArray &Path)
{
    FolderQueue.append(Path);
}

QByteArray TdmFileList::NextQueuedFolder()
{
    // Taken out of the queue: the walk needs a folder's path no more once it is listed.
    return QueueIndex < FolderQueue.size() ? std::exchange(FolderQueue[QueueIndex++], QByteArray()) : QByteArray();
}

TWalkFilter TdmFileList::WalkFilter()
{
    // The keyword is folded once, not for every folder.
    const NameFold::Options fold = FContext->KeywordFold();
    if (FContext->Keyword() != FMatchedKeyword || fold != FMatchedFold) {
        FMatchedKeyword = FContext->Keyword();
        FMatchedFold = fold;
        FMatchKeyword = fold ? NameFold::foldUtf8(FMatchedKeyword.toUtf8(), fold) : FMatchedKeyword.toUtf8();
    }
    return {FMatchKeyword, FContext->IncludeFiles(), FContext->IncludeFolders(),
            FContext->IncludeHidden(), fold};
}

int TdmFileList::RootLevel() const
{
    return levelOf(QFile::encodeName(FContext->RootFolder()));
}

void TdmFileList::StartReader()
{
    FReaderStarted = true;
    // Not for a walk whose next folders all lie below its depth.
    if (!IsScanning() || levelOf(FolderQueue.at(QueueIndex)) - RootLevel() >= FContext->Depth())
        return;
    FReader.start(std::vector<QByteArray>(FolderQueue.cbegin() + QueueIndex, FolderQueue.cend()),
                  RootLevel(), FContext->Depth(), WalkFilter());
}

void TdmFileList::StartScan()
{
    if (FIndexSearch)
        FIndexSearch->Stop();
    FSearchResult->SetScannedFolderCount(0);
    FSearchResult->SetFoundCount(0);
    FSearchResult->SetMaxFolderIndex(-1);
    FSearchResult->SetMaxFieldIndex(-1);
    if (FOnScanStarted)
        FOnScanStarted(this);
    FReader.stop();
    FReaderStarted = false;
    ClearList();
    ResetQueue();
    QueueFolder(QFile::encodeName(FContext->RootFolder()));
    FIdleTurn->start();
    ScanStep();
}

void TdmFileList::StopScan()
{
    // The index stays: the timer armed by the last step runs one more step, which finds
    // nothing and reports the walk finished.
    FolderQueue.clear();
    FReader.stop();
    if (IsIndexScanning()) {
        FIndexSearch->Stop();
        IndexScanFinished(true, QString());
    }
}

void TdmFileList::ScanOnIdle()
{
    if (FolderQueue.isEmpty()) {
        FIdleTurn->stop();
        return;
    }
    // The turn after the last folder still runs a step, which reports the walk finished
    // once the views hold every row; after that the idle turn rests until the next walk.
    if (!IsScanning()) {
        ScanTimerTimer();
        FIdleTurn->stop();
        return;
    }
    // A turn lists folders for a few milliseconds, one step each as always, and the views
    // take in their rows once: a folder per turn spent more on the turn than on the folder.
    QElapsedTimer turn;
    turn.start();
    const TControlsGuard controls(FSource);
    do
        ScanTimerTimer();
    while (IsScanning() && turn.nsecsElapsed() < IdleTurnNs);
}

void TdmFileList::ScanTimerTimer()
{
    FScanTimer->stop();
    ScanStep();
}

void TdmFileList::ScanToEnd()
{
    FIdleTurn->stop();
    while (IsScanning())
        ScanStep();
    FScanTimer->stop();
    ScanStep(); // finds no folder and reports the walk finished
}

void TdmFileList::ScanStep()
{
    const QByteArray folder = NextQueuedFolder();
    FCurrentScanFolder = QFile::decodeName(folder);
    if (folder.isEmpty()) {
        if (FOnScanFinished)
            FOnScanFinished(this);
        return;
    }

    const QString root = FContext->RootFolder().toLower();
    int maxFolderIndex = FSearchResult->MaxFolderIndex();
    int maxFieldIndex = FSearchResult->MaxFieldIndex();
    int scannedFolderCount = FSearchResult->ScannedFolderCount() + 1;
    int foundCount = FSearchResult->FoundCount();

    const int level = levelOf(folder) - levelOf(QFile::encodeName(FContext->RootFolder()));
    if (level < FContext->Depth()) {
        TControlsGuard controls(FSource);
        ListFolder(folder, root, maxFolderIndex, maxFieldIndex, foundCount);
        FSearchResult->SetMaxFolderIndex(maxFolderIndex);
        FSearchResult->SetMaxFieldIndex(maxFieldIndex);
        FSearchResult->SetScannedFolderCount(scannedFolderCount);
        FSearchResult->SetFoundCount(foundCount);
        if (!FReaderStarted)
            StartReader();
        if (FOnScanProgress)
            FOnScanProgress(this);
    }
    FScanTimer->start();
}

void TdmFileList::ListFolder(const QByteArray &Folder, const QString &Root, int &MaxFolderIndex,
                             int &MaxFieldIndex, int &FoundCount)
{
    const TWalkFilter filter = WalkFilter();
    bool read = false;
    if (FReader.isRunning()) {
        if (FReader.readsFor(RootLevel(), FContext->Depth(), filter))
            read = FReader.take(Folder, FContent);
        else
            FReader.stop(); // the walk's settings changed on the way
    }
    if (!read)
        ReadFolderContent(*FListing, Folder, filter, FContent);

    int folderIndex = -1; // made with the folder's first row
    auto rowFolder = [&] {
        if (folderIndex < 0)
            folderIndex = FolderIndexFor(Folder, Utf8Text::lower(Folder), Root);
        return folderIndex;
    };

    // File rows in listing order, then folders in theirs.
    for (const TFolderContent::File &file : FContent.Files) {
        TFileTable::Row row;
        row.Flags = TFileTable::FlagHasSize | TFileTable::FlagHasUpdate;
        row.Size = file.Size;
        row.UpdateTime = file.UpdateTime;
        if (file.HasCreateTime) {
            row.Flags |= TFileTable::FlagHasCreate;
            row.CreateTime = file.CreateTime;
        }
        AppendRow(rowFolder(), row, FContent.name(file.Name, file.NameLength), MaxFolderIndex, MaxFieldIndex);
        ++FoundCount;
    }

    const QByteArray prefix = withTrailingSlash(Folder);
    for (const TFolderContent::SubFolder &sub : FContent.SubFolders) {
        const QByteArrayView name = FContent.name(sub.Name, sub.NameLength);
        if (sub.GivesRow) {
            TFileTable::Row row;
            row.Flags = TFileTable::FlagIsFolder | TFileTable::FlagWalkFolder
                        | TFileTable::FlagHasSize;
            row.Size = -1;
            AppendRow(rowFolder(), row, name, MaxFolderIndex, MaxFieldIndex);
            ++FoundCount;
        }
        if (!sub.IsLink) { // a walk never loops and never leaves its tree through a link
            QByteArray path = prefix;
            QueueFolder(path.append(name));
        }
    }
}

// ---------------------------------------------------------------------------------------
// The index in place of the walk

bool TdmFileList::IsIndexScanning() const
{
    return FIndexSearch && FIndexSearch->IsRunning();
}

void TdmFileList::StartIndexScan(const QString &Database, const QString &FoldedDatabase,
                                 const QString &ServerFolder)
{
    StopScan();
    ResetQueue();
    // A walk stopped before reports its end no more: this listing's end replaces it.
    FScanTimer->stop();
    FIdleTurn->stop();
    FSearchResult->SetScannedFolderCount(0);
    FSearchResult->SetFoundCount(0);
    FSearchResult->SetMaxFolderIndex(-1);
    FSearchResult->SetMaxFieldIndex(-1);
    FIndexScanError.clear();
    if (FOnScanStarted)
        FOnScanStarted(this);
    ClearList();
    if (!FIndexSearch) {
        FIndexSearch = std::make_unique<TIndexSearch>();
        connect(FIndexSearch.get(), &TIndexSearch::found, this, &TdmFileList::IndexRowsFound);
        connect(FIndexSearch.get(), &TIndexSearch::finished, this, &TdmFileList::IndexScanFinished);
    }
    FIndexSearch->Start(
        {Database, FoldedDatabase, ServerFolder, FContext->Keyword(), FContext->KeywordFold(),
         FContext->IncludeHidden()});
}

void TdmFileList::IndexRowsFound()
{
    const std::vector<QByteArray> found = FIndexSearch->TakeFound();
    const QByteArray &prefix = FIndexSearch->ServerPrefix();
    const QString rootLower = FContext->RootFolder().toLower();
    const QByteArray root = withTrailingSlash(QFile::encodeName(FContext->RootFolder()));
    int maxFolderIndex = FSearchResult->MaxFolderIndex();
    int maxFieldIndex = FSearchResult->MaxFieldIndex();
    int foundCount = FSearchResult->FoundCount();
    {
        const TControlsGuard controls(FSource);
        for (const QByteArray &serverPath : found) {
            const QByteArray local = root + serverPath.sliced(prefix.size());
            constexpr unsigned Mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
            struct statx st;
            // A link to nothing keeps its own data, as in a walk; what is gone is left out.
            if (::statx(AT_FDCWD, local.constData(), 0, Mask, &st) != 0
                && ::statx(AT_FDCWD, local.constData(), AT_SYMLINK_NOFOLLOW, Mask, &st) != 0)
                continue;
            const QString path = QFile::decodeName(local);
            if (S_ISDIR(st.stx_mode)) {
                if (!FContext->IncludeFolders())
                    continue;
                AddFolderRow(path, rootLower, maxFolderIndex, maxFieldIndex);
            } else if (S_ISREG(st.stx_mode) || S_ISLNK(st.stx_mode)) {
                if (!FContext->IncludeFiles())
                    continue;
                // In UTC: the table keeps seconds, and local time would read the zone file each time.
                const QDateTime created = (st.stx_mask & STATX_BTIME)
                                              ? QDateTime::fromSecsSinceEpoch(st.stx_btime.tv_sec, Qt::UTC)
                                              : QDateTime();
                // The import's row builder, given what was just read.
                AppendFileRow(local, path.toLower(), FileNameParts::FileName(local), false, created,
                              QDateTime::fromSecsSinceEpoch(st.stx_mtime.tv_sec, Qt::UTC),
                              qint64(st.stx_size), rootLower, maxFolderIndex, maxFieldIndex);
            } else {
                continue; // sockets, FIFOs, devices: never listed
            }
            ++foundCount;
        }
        FSearchResult->SetMaxFolderIndex(maxFolderIndex);
        FSearchResult->SetMaxFieldIndex(maxFieldIndex);
        FSearchResult->SetFoundCount(foundCount);
        FCurrentScanFolder = FContext->RootFolder();
        if (FOnScanProgress)
            FOnScanProgress(this);
    }
}

void TdmFileList::IndexScanFinished(bool Ok, const QString &Error)
{
    if (!Ok)
        FIndexScanError = Error.isEmpty() ? QStringLiteral("plocate") : Error;
    // The counters are shown once more, also when nothing was found.
    FCurrentScanFolder = FContext->RootFolder();
    if (FOnScanProgress)
        FOnScanProgress(this);
    FCurrentScanFolder.clear();
    if (FOnScanFinished)
        FOnScanFinished(this);
}
