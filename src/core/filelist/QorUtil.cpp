#include "QorUtil.h"

#include <ctime>

TLocalDateTime FileTimeToLocalDateTime(qint64 SecondsSinceEpoch)
{
    const time_t t = static_cast<time_t>(SecondsSinceEpoch);
    struct tm local {};
    if (!localtime_r(&t, &local))
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

void appendPadded(int value, int digits, QByteArray &out)
{
    char buffer[12];
    int n = 0;
    do {
        buffer[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 11);
    while (n < digits)
        buffer[n++] = '0';
    while (n > 0)
        out.append(buffer[--n]);
}

} // namespace

void AppendDateTimeText(qint64 SecondsSinceEpoch, QByteArray &Out)
{
    const TLocalDateTime dt = FileTimeToLocalDateTime(SecondsSinceEpoch);
    if (dt.Year < 0) // before year 0: no meaningful text in this format
        return;
    appendPadded(dt.Year, 4, Out);
    Out.append('/');
    appendPadded(dt.Month, 2, Out);
    Out.append('/');
    appendPadded(dt.Day, 2, Out);
    Out.append(' ');
    appendPadded(dt.Hour, 2, Out);
    Out.append(':');
    appendPadded(dt.Minute, 2, Out);
}
