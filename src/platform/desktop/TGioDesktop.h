/*
 * Declares the IDesktop the program uses by default. It overrides every pure request and keeps the
 * base OpenUrl, which goes through QDesktopServices.
 */
#pragma once

#include "desktop/IDesktop.h"

// The desktop through GIO.
class TGioDesktop : public IDesktop
{
public:
    void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) override;
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &path) override;
    bool OpenWith(const QString &applicationId, const QList<QByteArray> &paths, QString *error) override;
    TTrashOutcome MoveToTrash(const QByteArray &path) override;
    bool DeletePermanently(const QByteArray &path, QString *reason) override;
};
