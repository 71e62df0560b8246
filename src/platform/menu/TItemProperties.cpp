/*
 * Gathers what the properties dialog shows of one item from two statx calls. The first call does
 * not follow a link and only decides IsLink. The second follows the link and supplies type, mode,
 * owner, size and times. The helpers turn the mode bits into the "rwx" text and the uid into a
 * user name.
 */
#include "menu/TItemProperties.h"

#include "MimeTypeOf.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// Reads the nine permission bits from owner read (bit 8) down to other execute (bit 0); letters[(8
// - shift) % 3] cycles r, w, x. For example, 0644 gives "rw-r--r--". Set-id and sticky bits are
// not shown.
QString permissionText(unsigned mode)
{
    QString text;
    const char letters[] = "rwx";
    for (int shift = 8; shift >= 0; --shift)
        text += (mode & (1u << shift)) ? QLatin1Char(letters[(8 - shift) % 3]) : QLatin1Char('-');
    return text;
}

// Falls back to the number itself when the passwd database has no entry for the uid.
QString ownerName(unsigned uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

} // namespace

bool TItemProperties::Read(const QByteArray &path, TItemProperties &properties)
{
    struct statx link;
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &link) != 0)
        return false;
    struct statx st;
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    // Follows the link. If this fails, the link points at nothing, and the no-follow result from
    // the first call stands in for the whole item.
    if (::statx(AT_FDCWD, path.constData(), 0, mask, &st) != 0)
        st = link; // a link to nothing: show the link itself

    const QString name = QFile::decodeName(path);
    const QFileInfo info(name);
    properties.Name = info.fileName();
    properties.Location = info.path();
    properties.IsLink = S_ISLNK(link.stx_mode);
    properties.IsFolder = S_ISDIR(st.stx_mode);
    properties.Size = properties.IsFolder ? -1 : qint64(st.stx_size);
    properties.Kind = properties.IsFolder ? QStringLiteral("フォルダ")
                                          : MimeTypeOf(path).comment();
    properties.Modified = QDateTime::fromSecsSinceEpoch(st.stx_mtime.tv_sec);
    // Not every file system reports a birth time, so stx_mask is checked before the field is
    // trusted.
    properties.Created = (st.stx_mask & STATX_BTIME) ? QDateTime::fromSecsSinceEpoch(st.stx_btime.tv_sec)
                                                     : QDateTime();
    properties.Permissions = permissionText(st.stx_mode);
    properties.Owner = ownerName(st.stx_uid);
    return true;
}
