#include "commands/DeleteToRecycleBin.h"

#include "desktop/IDesktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <limits>

namespace {

QString displayName(const QByteArray &path)
{
    return QFileInfo(QFile::decodeName(path)).fileName();
}

bool confirmTrash(const QList<QByteArray> &paths, QWidget *owner)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("ゴミ箱に移動"),
                    paths.size() == 1
                        ? QStringLiteral("「%1」をゴミ箱に移動しますか?").arg(displayName(paths.first()))
                        : QStringLiteral("%1 個の項目をゴミ箱に移動しますか?").arg(paths.size()),
                    QMessageBox::NoButton, owner);
    QPushButton *move = box.addButton(QStringLiteral("ゴミ箱に移動"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(move);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == move;
}

// Asks whether the items that could not go to the trash are to be deleted for good.
bool confirmPermanentDelete(const QList<QByteArray> &paths, const QStringList &reasons, QWidget *owner)
{
    QStringList lines;
    for (qsizetype i = 0; i < paths.size(); ++i)
        lines << QStringLiteral("%1\n    %2").arg(QFile::decodeName(paths[i]), reasons[i]);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ゴミ箱に移動"),
                    QStringLiteral("次の %1 個の項目はゴミ箱に移動できませんでした。\n"
                                   "これらを完全に削除しますか? 完全に削除した項目は元に戻せません。")
                        .arg(paths.size()),
                    QMessageBox::NoButton, owner);
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.setInformativeText(lines.mid(0, 10).join(QLatin1Char('\n'))
                           + (lines.size() > 10 ? QStringLiteral("\n…") : QString()));
    QPushButton *remove = box.addButton(QStringLiteral("完全に削除"), QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(QStringLiteral("削除しない"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == remove;
}

void reportNotDeleted(const QList<QByteArray> &paths, const QStringList &reasons, QWidget *owner)
{
    QStringList lines;
    for (qsizetype i = 0; i < paths.size(); ++i)
        lines << QStringLiteral("%1: %2").arg(QFile::decodeName(paths[i]), reasons[i]);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("削除"),
                    QStringLiteral("次の項目は削除できませんでした。"), QMessageBox::Ok, owner);
    box.setInformativeText(lines.join(QLatin1Char('\n')));
    box.exec();
}

} // namespace

TDeleteReport DeleteToRecycleBin(const QList<QByteArray> &Paths, bool ShowProgress, QWidget *Owner)
{
    TDeleteReport report;
    if (Paths.isEmpty() || !confirmTrash(Paths, Owner))
        return report;
    report.Confirmed = true;

    IDesktop &desktop = IDesktop::Instance();
    QProgressDialog progress(QStringLiteral("ゴミ箱に移動しています…"), QStringLiteral("中止"), 0,
                             int(Paths.size()), Owner);
    progress.setWindowTitle(QStringLiteral("ゴミ箱に移動"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ShowProgress ? 500 : std::numeric_limits<int>::max());
    QStringList reasons;
    for (qsizetype i = 0; i < Paths.size(); ++i) {
        progress.setValue(int(i));
        if (progress.wasCanceled())
            break; // the rest stays where it is; nothing to report for it
        const TTrashOutcome outcome = desktop.MoveToTrash(Paths[i]);
        if (outcome.Trashed) {
            report.Trashed << Paths[i];
        } else {
            report.NotTrashed << Paths[i];
            reasons << outcome.Reason;
        }
    }
    progress.setValue(int(Paths.size()));

    if (report.NotTrashed.isEmpty() || !confirmPermanentDelete(report.NotTrashed, reasons, Owner))
        return report;

    QStringList failures;
    for (const QByteArray &path : report.NotTrashed) {
        QString reason;
        if (desktop.DeletePermanently(path, &reason)) {
            report.DeletedForGood << path;
        } else {
            report.NotDeleted << path;
            failures << reason;
        }
    }
    if (!report.NotDeleted.isEmpty())
        reportNotDeleted(report.NotDeleted, failures, Owner);
    return report;
}
