#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Opens items with the desktop's programs, through GIO: the default program for an
// item's type, or one the user picks from the programs registered for it.
class TDesktopOpener
{
public:
    // A program registered for a type.
    struct TApplication
    {
        QString Id; // the desktop entry's id, e.g. "org.gnome.TextEditor.desktop"
        QString Name;
        QString IconName;
        bool IsDefault = false;
    };

    // Called when the launch has been tried; `error` is empty on success.
    using TDone = std::function<void(const QString &error)>;

    // Starts the default program for the item. Returns at once; `done` follows.
    static void OpenWithDefault(const QByteArray &path, TDone done);

    // The programs registered for the item's type, the default first.
    static QList<TApplication> ApplicationsFor(const QByteArray &path);

    // Starts the program `applicationId` with the items; false with `error` set on failure.
    static bool OpenWith(const QString &applicationId, const QList<QByteArray> &paths, QString *error);
};
