/*
 * Implements each IDesktop request by forwarding it unchanged to TDesktopOpener for opening items
 * and listing programs, or to TTrash for trashing and deleting. Results and error text come back
 * exactly as those helpers give them.
 */
#include "desktop/TGioDesktop.h"

void TGioDesktop::OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done)
{
    TDesktopOpener::OpenWithDefault(path, std::move(done));
}

QList<TDesktopOpener::TApplication> TGioDesktop::ApplicationsFor(const QByteArray &path)
{
    return TDesktopOpener::ApplicationsFor(path);
}

bool TGioDesktop::OpenWith(const QString &applicationId, const QList<QByteArray> &paths, QString *error)
{
    return TDesktopOpener::OpenWith(applicationId, paths, error);
}

TTrashOutcome TGioDesktop::MoveToTrash(const QByteArray &path)
{
    return TTrash::MoveToTrash(path);
}

bool TGioDesktop::DeletePermanently(const QByteArray &path, QString *reason)
{
    return TTrash::DeletePermanently(path, reason);
}
