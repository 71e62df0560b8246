#pragma once

#include "transfer/TConflictPolicy.h"
#include "transfer/TTransferPlan.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Copies, moves or links items into a folder through GIO, as a paste or a drop does.
//
// A copy is made under a hidden temporary name in the target folder and renamed into
// place only when complete, so a cancelled or failed copy never leaves a partial item
// under the final name; an existing item is never replaced without the caller's answer.
// A move within a file system is a rename; across file systems a copy, after which the
// source is deleted only when the copy succeeded. Links are copied as links.
//
// Run() does the work on the calling thread (the window runs it on a worker thread);
// Cancel() may be called from any thread. The callbacks run on the thread of Run().
class TFileTransfer
{
public:
    struct TFailure
    {
        QByteArray Path; // the item that failed (its source, or the target it could not replace)
        QString Reason;
    };
    struct TProgress
    {
        QByteArray Item; // the source being worked on
        qint64 Done = 0;
        qint64 Total = 0; // bytes of the regular files to transfer
    };
    // Asked when `target` exists; sets forAll when the answer is to stand for the rest.
    // overwriteAllowed is false for links.
    using TAsk = std::function<TConflictAnswer(const QByteArray &target, bool overwriteAllowed, bool &forAll)>;
    using TReport = std::function<void(const TProgress &)>;

    TFileTransfer(TTransferKind kind, const QList<QByteArray> &sources, const QByteArray &folder);
    ~TFileTransfer();

    void SetAsk(TAsk ask);
    void SetProgress(TReport report);

    void Run();
    void Cancel();
    bool Cancelled() const;

    const QList<TFailure> &Failures() const;
    // The items made or moved, by their final paths.
    const QList<QByteArray> &Made() const;

private:
    struct TState;
    std::unique_ptr<TState> d;
};
