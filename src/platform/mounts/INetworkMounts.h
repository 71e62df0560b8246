#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Network locations (smb, sftp, WebDAV, …) mounted for the user: connecting one, listing
// those mounted and disconnecting one. One instance serves the program; tests put in their
// own so that the dialogs run without a server.
class INetworkMounts
{
public:
    // A mounted network location.
    struct TMount
    {
        QString Name;      // as the desktop names it, e.g. "share (server)"
        QString Uri;       // the location's root, e.g. "smb://server/share/"
        QString LocalPath; // where it appears in the file system; empty when it does not
    };

    // What the server asks for before it lets the user in.
    struct TCredentialsRequest
    {
        QString Message; // the server's own words
        QString DefaultUser;
        QString DefaultDomain;
        bool NeedUser = false;
        bool NeedDomain = false;
        bool NeedPassword = false;
        bool AnonymousAllowed = false;
    };

    // The user's answer. Used for this one connection; never kept.
    struct TCredentials
    {
        bool Anonymous = false;
        QString User;
        QString Domain;
        QString Password;
    };

    // Questions on the way. Each may show a modal dialog; no answer cancels the connection.
    struct TPrompts
    {
        std::function<std::optional<TCredentials>(const TCredentialsRequest &)> AskCredentials;
        // A question with its choices (e.g. whether to trust an unknown host key); the
        // index of the chosen one, or nothing.
        std::function<std::optional<int>(const QString &message, const QStringList &choices)> AskQuestion;
    };

    struct TMountResult
    {
        QString Error;     // in Japanese; empty on success and when cancelled
        bool Cancelled = false;
        QString Uri;       // the address as mounted
        QString LocalPath; // where its contents appear; empty when they do not
    };
    using TMountDone = std::function<void(const TMountResult &)>;
    // Called once the location is gone; `error` in Japanese, empty on success.
    using TUnmountDone = std::function<void(const QString &error)>;

    virtual ~INetworkMounts() = default;

    // Mounts the location at `address` (checked by TNetworkAddress). Returns at once;
    // `done` follows, also when the location was already mounted.
    virtual void Mount(const QString &address, TPrompts prompts, TMountDone done) = 0;
    // Gives up the connections still under way; their `done` reports them cancelled.
    virtual void CancelMounts() = 0;
    virtual QList<TMount> NetworkMounts() = 0;
    // Unmounts the location whose root is `uri` (as NetworkMounts gave it).
    virtual void Unmount(const QString &uri, TUnmountDone done) = 0;

    // The instance in use: GIO's unless one was set.
    static INetworkMounts &Instance();
    // Replaces the instance; returns the one it replaced.
    static std::unique_ptr<INetworkMounts> SetInstance(std::unique_ptr<INetworkMounts> mounts);
};
