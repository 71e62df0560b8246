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

char *putPadded(char *at, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
    return at + digits;
}

} // namespace

void AppendDateTimeText(qint64 SecondsSinceEpoch, QByteArray &Out)
{
    const TLocalDateTime dt = FileTimeToLocalDateTime(SecondsSinceEpoch);
    if (dt.Year < 0 || dt.Year > 9999) // outside what the four-digit format can show
        return;
    char text[16];
    char *at = putPadded(text, dt.Year, 4);
    *at++ = '/';
    at = putPadded(at, dt.Month, 2);
    *at++ = '/';
    at = putPadded(at, dt.Day, 2);
    *at++ = ' ';
    at = putPadded(at, dt.Hour, 2);
    *at++ = ':';
    at = putPadded(at, dt.Minute, 2);
    Out.append(text, at - text);
}
