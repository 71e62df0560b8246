/*
 * Moves files and folders to the trash, or deletes them for good, after asking the user, and
 * reports in a TDeleteReport what became of each path. DeleteToRecycleBin tries each path through
 * IDesktop::MoveToTrash under a cancellable progress dialog. It then offers to delete for good
 * whatever the trash refused, using deleteEach, and finally lists each failure with its reason.
 * DeleteForGood confirms with a warning whose default is cancel and runs deleteEach alone. A path
 * already gone counts as done when a folder holding it went earlier in the same run; otherwise it
 * is reported as not found.
 */
#include "commands/DeleteToRecycleBin.h"

#include "desktop/IDesktop.h"
#include "dialogs/TFailureListDialog.h"
#include "errors/FileErrorText.h"
#include "paths/FileNameParts.h"

#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>

#include <limits>

#include <sys/stat.h>

namespace {

// Names the confirmation lists before it counts the rest.
constexpr int kNamedInConfirmation = 5;

QString displayName(const QByteArray &path)
{
    return QFile::decodeName(FileNameParts::FileName(path));
}

// An item exists as lstat sees it: a dangling link is an item, and goes to the trash.
bool exists(const QByteArray &path)
{
    // lstat does not follow a final link, so a dangling link still exists.
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Whether one of the folders that hold `path` is in `gone`.
bool insideAny(const QByteArray &path, const QSet<QByteArray> &gone)
{
    // Walks up through FileNameParts::Folder until it yields empty or "/"; the root itself is
    // never checked.
    for (QByteArray folder = FileNameParts::Folder(path); !folder.isEmpty() && folder != "/";
         folder = FileNameParts::Folder(folder)) {
        if (gone.contains(folder))
            return true;
    }
    return false;
}

// The first few names, one a line, and how many more.
QString namedItems(const QList<QByteArray> &paths, const QFont &font)
{
    const QFontMetrics metrics(font);
    QStringList names;
    // Each name is elided in the middle to about 30 average characters; 8 paths give 5 names and a
    // line counting the other 3.
    for (const QByteArray &path : paths.mid(0, kNamedInConfirmation))
        names << metrics.elidedText(displayName(path), Qt::ElideMiddle, 30 * metrics.averageCharWidth());
    if (paths.size() > kNamedInConfirmation)
        names << QStringLiteral("他 %1 個").arg(paths.size() - kNamedInConfirmation);
    return names.join(QLatin1Char('\n'));
}

// One path is named in the question; several give a count plus namedItems. True only when the move
// button is clicked, so closing the box declines.
bool confirmTrash(const QList<QByteArray> &paths, QWidget *owner)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("ゴミ箱に移動"), QString(), QMessageBox::NoButton, owner);
    if (paths.size() == 1) {
        box.setText(QStringLiteral("「%1」をゴミ箱に移動しますか?").arg(displayName(paths.first())));
    } else {
        box.setText(QStringLiteral("%1 個の項目をゴミ箱に移動しますか?").arg(paths.size()));
        box.setInformativeText(namedItems(paths, box.font()));
    }
    QPushButton *move = box.addButton(QStringLiteral("ゴミ箱に移動"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(move);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == move;
}

const QStringList &failureHeaders()
{
    static const QStringList headers{QStringLiteral("ファイル"), QStringLiteral("理由")};
    return headers;
}

// Each item beside its reason, a row each.
QList<QStringList> failureRows(const QList<QByteArray> &paths, const QStringList &reasons)
{
    // paths and reasons are paired by index and must be the same length; the full path is shown,
    // not just the name.
    QList<QStringList> rows;
    for (qsizetype i = 0; i < paths.size(); ++i)
        rows << QStringList{QFile::decodeName(paths[i]), reasons[i]};
    return rows;
}

// Asks whether the items that could not go to the trash are to be deleted for good.
bool confirmPermanentDelete(const QList<QByteArray> &paths, const QStringList &reasons, QWidget *owner)
{
    // Returns whatever TFailureListDialog::Ask returns for the two buttons.
    return TFailureListDialog::Ask(owner, QStringLiteral("ゴミ箱に移動"),
                                   QStringLiteral("次の %1 個の項目はゴミ箱に移動できませんでした。\n"
                                                  "これらを完全に削除しますか? 完全に削除した項目は元に戻せません。")
                                       .arg(paths.size()),
                                   failureHeaders(), failureRows(paths, reasons), QStringLiteral("完全に削除"),
                                   QStringLiteral("削除しない"));
}

// Deletes each item for good. Gone items are failures unless a folder deleted before them
// took them; `progress`, when given, counts the items and may stop the rest.
void deleteEach(const QList<QByteArray> &paths, QProgressDialog *progress, TDeleteReport &report,
                QList<QByteArray> &failed, QStringList &failures)
{
    // failed and failures grow in step, one reason per path; cancelled paths land in no list of
    // the report.
    IDesktop &desktop = IDesktop::Instance();
    QSet<QByteArray> deleted;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (progress) {
            progress->setValue(int(i));
            if (progress->wasCanceled())
                break; // the rest stays where it is
        }
        const QByteArray &path = paths[i];
        if (!exists(path)) {
            // Once /x is deleted, a missing /x/y counts as deleted for good.
            if (insideAny(path, deleted)) {
                report.DeletedForGood << path;
            } else {
                report.NotDeleted << path;
                failed << path;
                failures << FileErrorText::Text(FileErrorText::TReason::NotFound);
            }
            continue;
        }
        QString reason;
        if (desktop.DeletePermanently(path, &reason)) {
            report.DeletedForGood << path;
            // Only deleted paths join `deleted`, so a failed folder never excuses its missing
            // contents.
            deleted << path;
        } else {
            report.NotDeleted << path;
            failed << path;
            failures << reason;
        }
    }
    // Setting the maximum closes the dialog.
    if (progress)
        progress->setValue(int(paths.size()));
}

bool confirmDeleteForGood(const QList<QByteArray> &paths, QWidget *owner)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("完全に削除"), QString(), QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("deleteForGoodBox"));
    const QString lost = QStringLiteral("完全に削除した項目は元に戻せません。");
    if (paths.size() == 1) {
        box.setText(QStringLiteral("「%1」を完全に削除しますか?\n%2").arg(displayName(paths.first()), lost));
    } else {
        box.setText(QStringLiteral("%1 個の項目を完全に削除しますか?\n%2").arg(paths.size()).arg(lost));
        box.setInformativeText(namedItems(paths, box.font()));
    }
    QPushButton *remove = box.addButton(QStringLiteral("完全に削除"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // What cannot be undone is never the default.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace

TDeleteReport DeleteForGood(const QList<QByteArray> &Paths, QWidget *Owner)
{
    TDeleteReport report;
    // Confirmed stays false when Paths is empty or the user declines.
    if (Paths.isEmpty() || !confirmDeleteForGood(Paths, Owner))
        return report;
    report.Confirmed = true;
    QProgressDialog progress(QStringLiteral("削除しています…"), QStringLiteral("中止"), 0, int(Paths.size()), Owner);
    progress.setWindowTitle(QStringLiteral("完全に削除"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QList<QByteArray> failed;
    QStringList failures;
    deleteEach(Paths, &progress, report, failed, failures);
    if (!failed.isEmpty()) {
        TFailureListDialog::Show(Owner, QStringLiteral("完全に削除"),
                                 QStringLiteral("次の %1 個の項目は削除できませんでした。").arg(failed.size()),
                                 failureHeaders(), failureRows(failed, failures));
    }
    return report;
}

TDeleteReport DeleteToRecycleBin(const QList<QByteArray> &Paths, bool ShowProgress, QWidget *Owner)
{
    TDeleteReport report;
    if (Paths.isEmpty() || !confirmTrash(Paths, Owner))
        return report;
    report.Confirmed = true;
    const QString notFound = FileErrorText::Text(FileErrorText::TReason::NotFound);

    IDesktop &desktop = IDesktop::Instance();
    QProgressDialog progress(QStringLiteral("ゴミ箱に移動しています…"), QStringLiteral("中止"), 0,
                             int(Paths.size()), Owner);
    progress.setWindowTitle(QStringLiteral("ゴミ箱に移動"));
    progress.setWindowModality(Qt::WindowModal);
    // Without ShowProgress the dialog never shows, yet cancel is still checked each step.
    progress.setMinimumDuration(ShowProgress ? 500 : std::numeric_limits<int>::max());
    QSet<QByteArray> trashed;
    QStringList reasons;
    for (qsizetype i = 0; i < Paths.size(); ++i) {
        // On a window-modal dialog setValue processes events, so a click on cancel is seen here.
        progress.setValue(int(i));
        if (progress.wasCanceled())
            break; // the rest stays where it is; nothing to report for it
        const QByteArray &path = Paths[i];
        if (!exists(path)) {
            if (insideAny(path, trashed))
                report.Trashed << path;
            else
                report.NotFound << path;
            continue;
        }
        const TTrashOutcome outcome = desktop.MoveToTrash(path);
        if (outcome.Trashed) {
            report.Trashed << path;
            trashed << path;
        } else if (!exists(path)) {
            report.NotFound << path; // gone while it was on its way
        } else {
            report.NotTrashed << path;
            // reasons grows only with NotTrashed, keeping the two paired for
            // confirmPermanentDelete.
            reasons << outcome.Reason;
        }
    }
    progress.setValue(int(Paths.size()));

    // Not-found paths open the failure list, each with the same reason; deleteEach appends what it
    // could not delete.
    QList<QByteArray> failed = report.NotFound;
    QStringList failures(report.NotFound.size(), notFound);
    if (!report.NotTrashed.isEmpty() && confirmPermanentDelete(report.NotTrashed, reasons, Owner))
        deleteEach(report.NotTrashed, nullptr, report, failed, failures);
    if (!failed.isEmpty()) {
        TFailureListDialog::Show(Owner, QStringLiteral("ゴミ箱に移動"),
                                 report.NotDeleted.isEmpty()
                                     ? QStringLiteral("次の %1 個の項目はゴミ箱に移動できませんでした。").arg(failed.size())
                                     : QStringLiteral("次の %1 個の項目は削除できませんでした。").arg(failed.size()),
                                 failureHeaders(), failureRows(failed, failures));
    }
    return report;
}
