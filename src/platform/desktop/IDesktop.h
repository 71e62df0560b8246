#pragma once

#include "open/TDesktopOpener.h"
#include "trash/TTrash.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

// What the commands ask of the desktop: opening items with programs and the trash.
// One instance serves the program; tests put in their own to observe the requests
// instead of starting programs.
class IDesktop
{
public:
    virtual ~IDesktop() = default;

    virtual void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) = 0;
    virtual QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &path) = 0;
    virtual bool OpenWith(const QString &applicationId, const QList<QByteArray> &paths, QString *error) = 0;
    virtual TTrashOutcome MoveToTrash(const QByteArray &path) = 0;
    virtual bool DeletePermanently(const QByteArray &path, QString *reason) = 0;
    // Shows a web page in the default browser; false when none could be started.
    virtual bool OpenUrl(const QUrl &url);

    // The instance in use: the real desktop unless one was set.
    static IDesktop &Instance();
    // Replaces the instance; returns the one it replaced.
    static std::unique_ptr<IDesktop> SetInstance(std::unique_ptr<IDesktop> desktop);
};
