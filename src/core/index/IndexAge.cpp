/*
 * Turns the time from an index's build to now into the status line's age text, in minutes, hours
 * or days.
 */
#include "IndexAge.h"

#include <algorithm>

QString IndexAgeText(const QDateTime &Built, const QDateTime &Now)
{
    if (!Built.isValid())
        return QStringLiteral("更新日時不明");
    // A build time later than Now counts as zero minutes; hours run up to 47, then whole days.
    const qint64 minutes = std::max<qint64>(0, Built.secsTo(Now)) / 60;
    if (minutes < 1)
        return QStringLiteral("1 分以内に更新");
    if (minutes < 60)
        return QStringLiteral("%1 分前に更新").arg(minutes);
    if (minutes < 48 * 60)
        return QStringLiteral("%1 時間前に更新").arg(minutes / 60);
    return QStringLiteral("%1 日前に更新").arg(minutes / (24 * 60));
}
