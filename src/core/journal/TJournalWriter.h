#pragma once

#include <QByteArray>
#include <QString>

// Appends the outcomes of one running batch to the journal, each as it happens: should
// the program end half-way, the journal still says which rows were done. The outcomes
// are synced to the disk when the batch finishes. A failed append is not reported: an
// undo checks every item on disk anyway, and a row without an outcome is looked for there.
class TJournalWriter
{
public:
    TJournalWriter(QString FilePath, QByteArray Id);
    TJournalWriter(const TJournalWriter &) = delete;
    TJournalWriter &operator=(const TJournalWriter &) = delete;
    // Finishes the batch if that was not done.
    ~TJournalWriter();

    const QByteArray &Id() const { return FId; }
    // Row Row of the plan was done; the item is now Device/Inode (0/0: as planned), in
    // the trash at Entry for a trash row.
    void Done(int Row, quint64 Device, quint64 Inode, const QByteArray &Entry = {});
    void Failed(int Row, const QString &Reason);
    void Finish();

private:
    QString FFilePath;
    QByteArray FId;
    bool FFinished = false;
};
