#pragma once

#include <QString>
#include <QStringList>

// An address the user typed for a network location, checked before anything connects:
// smb://server/share, sftp://host/path, dav://host/path and the like. A Windows-style
// \\server\share is taken as smb://server/share.
class TNetworkAddress
{
public:
    struct TParsed
    {
        QString Uri;   // encoded, ready for GIO; empty when the address is refused
        QString Error; // why it is refused, in Japanese
    };

    static TParsed Parse(const QString &text);

    // The URI schemes that name network locations.
    static const QStringList &Schemes();
    static bool IsNetworkScheme(const QString &scheme);
};
