/*
 * Turns batches into journal lines and back. Begin gives a plan its id, time and item identities,
 * makes the journal's folder, and appends the plan as one compact JSON line while trimming the
 * file to the newest batches. It then hands out a TJournalWriter, which adds the outcome and end
 * lines under that id. Batches reads the file in order, builds a batch from each plan line and
 * folds each later "of" or "end" line into the batch with that id.
 */
#include "journal/TJournal.h"

#include "errors/FileErrorText.h"
#include "journal/JournalFile.h"
#include "journal/TJournalWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The key stored in a line's "kind"; KindFromKey matches against these same strings, so the two
// stay in step.
const char *KindKey(TJournalBatch::TKind Kind)
{
    switch (Kind) {
    case TJournalBatch::TKind::Rename: return "rename";
    case TJournalBatch::TKind::Trash: return "trash";
    case TJournalBatch::TKind::Restore: return "restore";
    }
    return "";
}

// Tries each kind's key in turn; an unknown or missing key leaves Kind untouched and returns
// false, and Batches then skips the whole plan.
bool KindFromKey(const QString &Key, TJournalBatch::TKind &Kind)
{
    for (const auto Candidate :
         {TJournalBatch::TKind::Rename, TJournalBatch::TKind::Trash, TJournalBatch::TKind::Restore}) {
        if (Key == QLatin1String(KindKey(Candidate))) {
            Kind = Candidate;
            return true;
        }
    }
    return false;
}

// Names are bytes on disk and need not be UTF-8, so they go through base64 to pass through JSON
// text unchanged.
QString Bytes(const QByteArray &Data)
{
    return QString::fromLatin1(Data.toBase64());
}

QByteArray BytesOf(const QJsonValue &Value)
{
    return QByteArray::fromBase64(Value.toString().toLatin1());
}

// 64-bit numbers as text: JSON readers keep 53 bits of a number.
quint64 NumberOf(const QJsonValue &Value)
{
    // A missing or non-text value reads as 0, which HasIdentity treats as an item not seen.
    return Value.toString().toULongLong();
}

// A rename row keeps folder, old and new name; a trash or restore row keeps its path and, only
// when known, its trash entry. Device and inode go as text for NumberOf.
QByteArray BatchLine(const TJournalBatch &Plan)
{
    QJsonArray Rows;
    for (const TJournalBatch::TRow &Row : Plan.Rows) {
        QJsonObject Object;
        if (Plan.Kind == TJournalBatch::TKind::Rename) {
            Object[u"folder"] = Bytes(Row.Folder);
            Object[u"old"] = Bytes(Row.OldName);
            Object[u"new"] = Bytes(Row.NewName);
        } else {
            Object[u"path"] = Bytes(Row.Path);
            if (!Row.Entry.isEmpty())
                Object[u"entry"] = Bytes(Row.Entry);
        }
        Object[u"dev"] = QString::number(Row.Device);
        Object[u"ino"] = QString::number(Row.Inode);
        Rows.append(Object);
    }
    QJsonObject Batch;
    Batch[u"batch"] = QString::fromLatin1(Plan.Id);
    Batch[u"time"] = Plan.Time.toString(Qt::ISODateWithMs);
    Batch[u"kind"] = QLatin1String(KindKey(Plan.Kind));
    if (!Plan.Undoes.isEmpty())
        Batch[u"undoes"] = QString::fromLatin1(Plan.Undoes);
    Batch[u"reverse"] = Plan.Reverse;
    Batch[u"rows"] = Rows;
    return QJsonDocument(Batch).toJson(QJsonDocument::Compact) + '\n';
}

// The batch a journal line belongs to, or empty for a line that does not read.
QByteArray LineId(const QJsonObject &Line)
{
    // Plan lines carry "batch", outcome lines "of" and end lines "end"; the first of these that
    // holds text gives the id.
    for (const char16_t *Key : {u"batch", u"of", u"end"}) {
        const QJsonValue Value = Line.value(QStringView(Key));
        if (Value.isString())
            return Value.toString().toLatin1();
    }
    return {};
}

QJsonObject ReadLine(const QByteArray &Line)
{
    QJsonParseError Error;
    const QJsonDocument Document = QJsonDocument::fromJson(Line, &Error);
    return Document.isObject() ? Document.object() : QJsonObject();
}

// The batch a line belongs to, found without reading the line as JSON: a new batch
// reads the whole journal when it drops the oldest batches.
QByteArray QuickLineId(const QByteArray &Line, bool *Starts)
{
    // Key[1] is the letter after the opening quote, so only the "batch" key marks the start of a
    // batch. The keys match the compact output, which puts no space after the colon.
    for (const char *Key : {"\"batch\":\"", "\"of\":\"", "\"end\":\""}) {
        const qsizetype At = Line.indexOf(Key);
        if (At < 0)
            continue;
        const qsizetype From = At + qsizetype(std::strlen(Key));
        const qsizetype To = Line.indexOf('"', From);
        // An unclosed quote is a torn line, which gets no id.
        if (To < 0)
            return {};
        *Starts = Key[1] == 'b';
        return Line.mid(From, To - From);
    }
    return {};
}

// The journal without its oldest batches, when a new one would make more than Kept.
QByteArray Trimmed(const QByteArray &Contents, int Kept)
{
    // Order holds batch ids in the order their plans start. Lines keeps only lines with an id, so
    // a line without one is left out of the rewrite.
    QList<QByteArray> Order;
    QList<QPair<QByteArray, QByteArray>> Lines;
    for (const QByteArray &Line : Contents.split('\n')) {
        bool Starts = false;
        const QByteArray Id = QuickLineId(Line, &Starts);
        if (Id.isEmpty())
            continue;
        if (Starts)
            Order << Id;
        Lines.append({Id, Line});
    }
    // Empty means nothing to trim: with Kept 100, a file of up to 99 batches stays as it is.
    if (Order.size() < Kept)
        return {};
    // Keeps the newest Kept - 1 batches, leaving room for the one being appended: with 100 plans
    // in the file, the lines of the last 99 stay and those of the oldest go.
    const QSet<QByteArray> Keep(Order.end() - (Kept - 1), Order.end());
    QByteArray Result("");
    for (const auto &[Id, Line] : Lines) {
        if (Keep.contains(Id))
            Result.append(Line).append('\n');
    }
    return Result;
}

} // namespace

TJournal::TJournal(QString FilePath) : FFilePath(std::move(FilePath)) {}

QString TJournal::DefaultFilePath()
{
    // Qt 6.4 has no location for the state folder; relative values are to be ignored.
    QString State = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    // An unset or relative value falls back to ~/.local/state under the home folder.
    if (!QDir::isAbsolutePath(State))
        State = QDir::homePath() + QStringLiteral("/.local/state");
    return State + QStringLiteral("/dorn/journal.jsonl");
}

QString TJournal::Folder() const
{
    return QFileInfo(FFilePath).absolutePath();
}

std::unique_ptr<TJournalWriter> TJournal::Begin(TJournalBatch &Plan, QString *Error)
{
    // UTC time to the millisecond, a "-", then a random 32-bit number in base 36, so batches begun
    // in the same millisecond are unlikely to share an id.
    Plan.Id = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz")).toLatin1() + '-'
              + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    Plan.Time = QDateTime::currentDateTimeUtc();
    for (TJournalBatch::TRow &Row : Plan.Rows) {
        // A row that already has its identity keeps it.
        if (Row.HasIdentity())
            continue;
        struct stat Info;
        const QByteArray Path = Plan.Kind == TJournalBatch::TKind::Rename ? Row.OldPath() : Row.Path;
        // lstat does not follow a symbolic link, so the identity is the link's own; when lstat
        // fails the row stays 0/0.
        if (::lstat(Path.constData(), &Info) == 0) {
            Row.Device = Info.st_dev;
            Row.Inode = Info.st_ino;
        }
    }

    int Failure = 0;
    if (!QFileInfo(Folder()).isDir()) {
        // mkpath also makes missing parents, but only the journal's own folder is then limited to
        // its owner. Should mkpath fail with errno at 0, EACCES is reported instead.
        if (QDir().mkpath(Folder()))
            ::chmod(QFile::encodeName(Folder()).constData(), 0700); // the user's alone
        else
            Failure = errno != 0 ? errno : EACCES;
    }
    if (Failure == 0) {
        // The plan is appended synced, with Trimmed handed the current contents so the oldest
        // batches drop in the same step.
        Failure = JournalFile::Append(FFilePath, BatchLine(Plan), true,
                                      [](const QByteArray &Contents) { return Trimmed(Contents, KeptBatches); });
    }
    if (Failure != 0) {
        if (Error)
            *Error = FileErrorText::ForErrno(Failure);
        return nullptr;
    }
    return std::make_unique<TJournalWriter>(FFilePath, Plan.Id);
}

QList<TJournalBatch> TJournal::Batches() const
{
    QList<TJournalBatch> Result;
    // Maps a batch id to its place in Result; a later plan line with the same id takes the id
    // over.
    QHash<QByteArray, qsizetype> Index;
    const QByteArray Contents = JournalFile::ReadAll(FFilePath);
    for (const QByteArray &Line : Contents.split('\n')) {
        if (Line.isEmpty())
            continue;
        const QJsonObject Object = ReadLine(Line);
        const QByteArray Id = LineId(Object);
        if (Id.isEmpty())
            continue;
        if (Object.contains(u"batch")) {
            TJournalBatch Batch;
            // A plan of an unknown kind is skipped, and with it its outcome lines, since its id
            // never enters Index.
            if (!KindFromKey(Object.value(u"kind").toString(), Batch.Kind))
                continue;
            Batch.Id = Id;
            Batch.Time = QDateTime::fromString(Object.value(u"time").toString(), Qt::ISODateWithMs);
            Batch.Undoes = Object.value(u"undoes").toString().toLatin1();
            Batch.Reverse = Object.value(u"reverse").toBool();
            for (const QJsonValue &Value : Object.value(u"rows").toArray()) {
                const QJsonObject RowObject = Value.toObject();
                TJournalBatch::TRow Row;
                Row.Folder = BytesOf(RowObject.value(u"folder"));
                Row.OldName = BytesOf(RowObject.value(u"old"));
                Row.NewName = BytesOf(RowObject.value(u"new"));
                Row.Path = BytesOf(RowObject.value(u"path"));
                Row.Entry = BytesOf(RowObject.value(u"entry"));
                Row.Device = NumberOf(RowObject.value(u"dev"));
                Row.Inode = NumberOf(RowObject.value(u"ino"));
                Batch.Rows << Row;
            }
            Index.insert(Id, Result.size());
            Result << Batch;
            continue;
        }
        const auto Found = Index.constFind(Id);
        // Outcome and end lines whose plan is not in the file, such as one trimmed away, are
        // dropped.
        if (Found == Index.constEnd())
            continue;
        TJournalBatch &Batch = Result[*Found];
        if (Object.contains(u"end")) {
            Batch.Finished = true;
            continue;
        }
        const int RowIndex = Object.value(u"row").toInt(-1);
        // A missing row number reads as -1 and is ignored, as is one outside the plan.
        if (RowIndex < 0 || RowIndex >= Batch.Rows.size())
            continue;
        TJournalBatch::TRow &Row = Batch.Rows[RowIndex];
        // "failed" wins over "done"; a line with neither leaves the row Pending.
        if (Object.contains(u"failed")) {
            Row.Outcome = TJournalBatch::TOutcome::Failed;
            Row.Reason = Object.value(u"failed").toString();
        } else if (Object.value(u"done").toBool()) {
            Row.Outcome = TJournalBatch::TOutcome::Done;
            // A done line carries an identity or entry only when it has one, so the plan's value
            // is replaced only then.
            if (Object.contains(u"ino")) {
                Row.Device = NumberOf(Object.value(u"dev"));
                Row.Inode = NumberOf(Object.value(u"ino"));
            }
            if (Object.contains(u"entry"))
                Row.Entry = BytesOf(Object.value(u"entry"));
        }
    }
    return Result;
}
