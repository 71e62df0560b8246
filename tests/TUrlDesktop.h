#pragma once

#include "desktop/IDesktop.h"

#include <QList>
#include <QUrl>

// Records the web pages asked for instead of starting a browser; opens and trashes nothing.
class TUrlDesktop : public IDesktop
{
public:
    void OpenWithDefault(const QByteArray &, TDesktopOpener::TDone done) override { done(QString()); }
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &) override { return {}; }
    bool OpenWith(const QString &, const QList<QByteArray> &, QString *) override { return true; }
    TTrashOutcome MoveToTrash(const QByteArray &path) override { return {path, false, QString(), QByteArray()}; }
    bool DeletePermanently(const QByteArray &, QString *) override { return false; }
    bool OpenUrl(const QUrl &url) override
    {
        Urls << url;
        return true;
    }

    QList<QUrl> Urls;
};
