/*
 * Appends the outcome lines of one batch, tagged with its id. Done and Failed each add one
 * unsynced line per row. Finish adds the synced end line once, whether it is called directly or
 * from the destructor.
 */
#include "journal/TJournalWriter.h"

#include "journal/JournalFile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray Line(const QJsonObject &Object)
{
    return QJsonDocument(Object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

TJournalWriter::TJournalWriter(QString FilePath, QByteArray Id) : FFilePath(std::move(FilePath)), FId(std::move(Id)) {}

TJournalWriter::~TJournalWriter()
{
    Finish();
}

void TJournalWriter::Done(int Row, quint64 Device, quint64 Inode, const QByteArray &Entry)
{
    QJsonObject Object{{QStringLiteral("of"), QString::fromLatin1(FId)}, {QStringLiteral("row"), Row}, {QStringLiteral("done"), true}};
    // 0/0 is left out, and Batches then keeps the plan's identity for the row.
    if (Device != 0 || Inode != 0) {
        Object[u"dev"] = QString::number(Device);
        Object[u"ino"] = QString::number(Inode);
    }
    if (!Entry.isEmpty())
        Object[u"entry"] = QString::fromLatin1(Entry.toBase64());
    JournalFile::Append(FFilePath, Line(Object), false);
}

void TJournalWriter::Failed(int Row, const QString &Reason)
{
    JournalFile::Append(FFilePath, Line({{QStringLiteral("of"), QString::fromLatin1(FId)}, {QStringLiteral("row"), Row}, {QStringLiteral("failed"), Reason}}), false);
}

void TJournalWriter::Finish()
{
    // A second Finish, such as the destructor's after an explicit one, writes nothing.
    if (FFinished)
        return;
    FFinished = true;
    JournalFile::Append(FFilePath, Line({{QStringLiteral("end"), QString::fromLatin1(FId)}}), true);
}
