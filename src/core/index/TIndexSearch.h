#pragma once

#include "filelist/TFolderReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <utility>
#include <vector>

class QProcess;
class QTimer;

// Asks a plocate database for the names that hold a keyword, as a keyword walk would keep
// them: below one folder, hidden entries left out unless asked for, the name compared by the walk's own
// rule. The engine runs as a process of its own; what it finds arrives as it prints it.
class TIndexSearch : public QObject
{
    Q_OBJECT
public:
    struct TQuery
    {
        QString Database;
        QString FoldedDatabase; // empty when the index has none
        QString ServerFolder; // the folder as the database knows it
        QString Keyword;      // as typed
        NameFold::Options KeywordFold = 0;
        bool IncludeHidden = false;
    };

    explicit TIndexSearch(QObject *parent = nullptr);
    ~TIndexSearch() override;

    void Start(const TQuery &Query);
    // Ends the search; nothing more arrives, and finished() is not sent.
    void Stop();
    bool IsRunning() const;

    // The paths found since the last call, in the database's form, in its order.
    std::vector<QByteArray> TakeFound() { return std::exchange(FFound, {}); }
    // The part of every found path that stands for the server folder.
    const QByteArray &ServerPrefix() const { return FPrefix; }

Q_SIGNALS:
    void found();
    // Ok false when the engine could not be run or failed; Error then says why.
    void finished(bool Ok, const QString &Error);

private:
    void ReadOutput();
    void Keep(QByteArrayView path);
    void HandOver();

    // What arrives is handed over at once the first time, then at most every
    // HandOverInterval: the views take in rows once per batch, not per chunk of output.
    static constexpr int HandOverInterval = 10; // ms

    QProcess *FProcess = nullptr; // a child of this object
    QByteArray FPrefix; // the server folder with its closing "/"
    TWalkFilter FFilter;
    bool FFoldedLines = false; // the engine reads the folded database
    QByteArray FPending; // a path not yet ended by its NUL
    std::vector<QByteArray> FFound;
    QTimer *FHandOver = nullptr;
    QElapsedTimer FSinceHandOver;
};
