/*
 * Copies, moves or links items into a folder on a worker thread while this thread runs a local
 * event loop, so the window keeps handling events. The worker and the loop share the latest
 * progress under a mutex; a timer reads it every 100 ms and updates a progress dialog that appears
 * only after 500 ms. Conflict questions go from the worker to the main thread and hold the worker
 * until they are answered. Failures are listed when the worker ends, and the paths made are
 * returned; paste and drop both end in TransferItems.
 */
#include "commands/TransferItems.h"

#include "commands/TConflictDialog.h"
#include "dialogs/TFailureListDialog.h"
#include "menu/TItemMimeData.h"
#include "paths/FileNameParts.h"
#include "transfer/TFileTransfer.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <limits>

namespace {

constexpr int ProgressDelay = 500;    // ms before the progress shows
constexpr int ProgressInterval = 100; // ms between its updates
// The bar runs from 0 to 1000, so it moves in tenths of a percent.
constexpr int ProgressSteps = 1000;

QString title(TTransferKind kind)
{
    switch (kind) {
    case TTransferKind::Copy: return QStringLiteral("コピー");
    case TTransferKind::Move: return QStringLiteral("移動");
    case TTransferKind::Link: return QStringLiteral("リンクの作成");
    }
    return QString();
}

QString doing(TTransferKind kind, const QString &name)
{
    switch (kind) {
    case TTransferKind::Copy: return QStringLiteral("「%1」をコピーしています…").arg(name);
    case TTransferKind::Move: return QStringLiteral("「%1」を移動しています…").arg(name);
    case TTransferKind::Link: return QStringLiteral("「%1」へのリンクを作成しています…").arg(name);
    }
    return QString();
}

} // namespace

QList<QByteArray> TransferItems(TTransferKind Kind, const QList<QByteArray> &Paths, const QByteArray &Folder,
                                QWidget *Owner)
{
    // The window stays live while the work runs: a paste or a drop meanwhile is not taken.
    static bool running = false;
    // An empty list, an empty folder or a call while another transfer runs returns nothing at once
    // and shows nothing.
    if (Paths.isEmpty() || Folder.isEmpty() || running)
        return {};
    running = true;
    // The guard clears the flag on every return from here on, including the last one after the
    // failure list.
    const auto done = qScopeGuard([] { running = false; });
    TFileTransfer transfer(Kind, Paths, Folder);
    // latest is written by the progress callback, which may fire from the worker thread, and read
    // by the ticker on this thread, hence the lock.
    QMutex mutex;
    TFileTransfer::TProgress latest;
    transfer.SetProgress([&](const TFileTransfer::TProgress &progress) {
        const QMutexLocker lock(&mutex);
        latest = progress;
    });
    const QPointer<QWidget> owner(Owner);

    QProgressDialog progress(Owner);
    progress.setObjectName(QStringLiteral("transferProgress"));
    progress.setWindowTitle(title(Kind));
    progress.setCancelButtonText(QStringLiteral("キャンセル"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, ProgressSteps);
    // Shown here, not by the dialog's own clock, so that it never comes up over a question.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    progress.setMinimumWidth(420);
    // Cancel only signals the transfer; the dialog stays until the worker ends and the loop quits.
    QObject::connect(&progress, &QProgressDialog::canceled, [&transfer] { transfer.Cancel(); });

    bool asking = false;
    // The question is the window's, asked while the worker waits for the answer.
    transfer.SetAsk([&](const QByteArray &target, bool overwriteAllowed, bool &forAll) {
        TConflictAnswer answer = TConflictAnswer::Cancel;
        // BlockingQueuedConnection runs the lambda on qApp's thread and holds the worker until it
        // returns, so answer and forAll are filled in before the worker reads them.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                asking = true;
                // The question sits over the progress dialog when that is visible, otherwise over
                // the owner, which the QPointer nulls if the owner was destroyed.
                answer = TConflictDialog::Ask(target, overwriteAllowed, forAll,
                                              progress.isVisible() ? &progress : owner.data());
                asking = false;
            },
            Qt::BlockingQueuedConnection);
        return answer;
    });

    QElapsedTimer clock;
    clock.start();
    QTimer ticker;
    ticker.setInterval(ProgressInterval);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        TFileTransfer::TProgress now;
        {
            const QMutexLocker lock(&mutex);
            now = latest;
        }
        // Nothing is drawn until a progress report names an item, and nothing after a cancel, so a
        // cancelled transfer's label stays as it was.
        if (now.Item.isEmpty() || transfer.Cancelled())
            return;
        const QLocale locale;
        QString text = doing(Kind, QFile::decodeName(FileNameParts::FileName(now.Item)));
        if (now.Total > 0) {
            text += QStringLiteral("\n%1 / %2").arg(locale.formattedDataSize(now.Done), locale.formattedDataSize(now.Total));
            // Done is capped at Total. For example, Done 3 of Total 12 gives 1000 × 3 / 12 = 250,
            // a quarter of the bar. With Total 0 only the label changes.
            progress.setValue(int(ProgressSteps * std::min(now.Done, now.Total) / now.Total));
        }
        progress.setLabelText(text);
        // Only this tick shows the dialog: at the first tick past 500 ms when no conflict question
        // is open.
        if (!asking && !progress.isVisible() && clock.elapsed() >= ProgressDelay)
            progress.show();
    });

    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create([&transfer] { transfer.Run(); }));
    // The loop ends when the worker thread finishes, and wait then makes sure the thread has
    // stopped before unique_ptr deletes it.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    ticker.start();
    loop.exec();
    worker->wait();
    ticker.stop();
    // Auto-close and auto-reset are off, so the dialog closes only through these calls.
    progress.reset();
    progress.hide();

    if (!transfer.Failures().isEmpty()) {
        QList<QStringList> rows;
        for (const TFileTransfer::TFailure &failure : transfer.Failures())
            rows << QStringList{QFile::decodeName(failure.Path), failure.Reason};
        TFailureListDialog::Show(owner, title(Kind),
                                 QStringLiteral("次の %1 個の項目は%2できませんでした。")
                                     .arg(rows.size())
                                     .arg(Kind == TTransferKind::Link ? QStringLiteral("リンクを作成") : title(Kind)),
                                 {QStringLiteral("ファイル"), QStringLiteral("理由")}, rows);
    }
    // The paths made are returned whether some items failed or the user cancelled.
    return transfer.Made();
}

void CopyItemsToClipboard(const QList<QByteArray> &Paths, bool Cut)
{
    if (!Paths.isEmpty())
        QGuiApplication::clipboard()->setMimeData(TItemMimeData::Create(Paths, Cut));
}

bool ClipboardHasItems()
{
    return !TItemMimeData::Paths(QGuiApplication::clipboard()->mimeData()).isEmpty();
}

QList<QByteArray> PasteItems(const QByteArray &Folder, QWidget *Owner)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QList<QByteArray> paths = TItemMimeData::Paths(data);
    if (paths.isEmpty())
        return {};
    const bool cut = TItemMimeData::IsCut(data);
    const QList<QByteArray> made = TransferItems(cut ? TTransferKind::Move : TTransferKind::Copy, paths, Folder, Owner);
    // Cut items are pasted once: their old places are gone.
    if (cut && !made.isEmpty())
        QGuiApplication::clipboard()->clear();
    return made;
}

std::optional<TTransferKind> DropKind(Qt::KeyboardModifiers Modifiers, const QPoint &GlobalPos, QWidget *Owner)
{
    // Control with Shift links, Control alone copies and Shift alone moves. With neither key, a
    // menu asks; キャンセル or a dismissed menu gives nullopt.
    const bool control = Modifiers & Qt::ControlModifier;
    const bool shift = Modifiers & Qt::ShiftModifier;
    if (control && shift)
        return TTransferKind::Link;
    if (control)
        return TTransferKind::Copy;
    if (shift)
        return TTransferKind::Move;
    QMenu menu(Owner);
    menu.setObjectName(QStringLiteral("dropMenu"));
    QAction *copy = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("コピー"));
    copy->setObjectName(QStringLiteral("dropCopy"));
    QAction *move = menu.addAction(QIcon::fromTheme(QStringLiteral("go-jump")), QStringLiteral("移動"));
    move->setObjectName(QStringLiteral("dropMove"));
    QAction *link = menu.addAction(QIcon::fromTheme(QStringLiteral("insert-link")), QStringLiteral("リンク"));
    link->setObjectName(QStringLiteral("dropLink"));
    menu.addSeparator();
    menu.addAction(QIcon::fromTheme(QStringLiteral("process-stop")), QStringLiteral("キャンセル"))
        ->setObjectName(QStringLiteral("dropCancel"));
    const QAction *chosen = menu.exec(GlobalPos);
    if (chosen == copy)
        return TTransferKind::Copy;
    if (chosen == move)
        return TTransferKind::Move;
    if (chosen == link)
        return TTransferKind::Link;
    return std::nullopt;
}

// Returns nothing when any path is Folder itself, or when every path already lies directly in
// Folder; otherwise it returns all the paths. For example, /a/x and /a/y dropped onto /a give
// nothing, while /a/x and /b/y give both.
QList<QByteArray> DroppableItems(const QMimeData *Data, const QByteArray &Folder)
{
    const QList<QByteArray> paths = TItemMimeData::Paths(Data);
    bool allBeside = true;
    for (const QByteArray &path : paths) {
        if (TTransferPlan::IsSameFolder(path, Folder))
            return {}; // a folder dropped onto itself
        if (!TTransferPlan::IsSameFolder(FileNameParts::Folder(path), Folder))
            allBeside = false;
    }
    return allBeside ? QList<QByteArray>() : paths;
}

QList<QByteArray> DropItems(const QList<QByteArray> &Paths, Qt::KeyboardModifiers Modifiers, const QPoint &GlobalPos,
                            const QByteArray &Folder, QWidget *Owner)
{
    // An empty list returns at once, so no drop menu appears.
    if (Paths.isEmpty())
        return {};
    const std::optional<TTransferKind> kind = DropKind(Modifiers, GlobalPos, Owner);
    return kind ? TransferItems(*kind, Paths, Folder, Owner) : QList<QByteArray>();
}
