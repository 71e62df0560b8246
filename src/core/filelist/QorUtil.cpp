/*
 * Turns file time stamps into local calendar fields and "yyyy/MM/dd hh:mm" text. The single-stamp
 * path asks localtime_r every time. TLocalTimeCache asks it only for the first and last second of
 * each UTC day it has not seen, and when both give the same offset it adds that offset and does
 * the calendar arithmetic itself. It also keeps the text of the last minute written, so stamps
 * within that minute only copy bytes.
 */
#include "QorUtil.h"

#include <algorithm>
#include <cstring>
#include <ctime>

TLocalDateTime FileTimeToLocalDateTime(qint64 SecondsSinceEpoch)
{
    const time_t t = static_cast<time_t>(SecondsSinceEpoch);
    struct tm local {};
    // On failure every field stays zero; offsetAt takes Month 0 as the sign of it.
    if (!localtime_r(&t, &local))
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

char *putPadded(char *at, int value, int digits)
{
    // Fills from the right with leading zeros: 7 in two digits is "07".
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
    return at + digits;
}

char *writeDateTime(const TLocalDateTime &dt, char *at)
{
    // Nothing is written, so the caller's text is empty; within range the text is always 16 bytes.
    if (dt.Year < 0 || dt.Year > 9999) // outside what the four-digit format can show
        return at;
    at = putPadded(at, dt.Year, 4);
    *at++ = '/';
    at = putPadded(at, dt.Month, 2);
    *at++ = '/';
    at = putPadded(at, dt.Day, 2);
    *at++ = ' ';
    at = putPadded(at, dt.Hour, 2);
    *at++ = ':';
    return putPadded(at, dt.Minute, 2);
}

constexpr qint64 SecondsPerDay = 86400;

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward minus infinity: floorDiv(-1, 86400) is -1, so a stamp one second before the
    // epoch falls on day -1 at second 86399.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // The year is counted from March so that the leap day comes last; 1970-01-01 gives y 1969, doy
    // 306, doe 135080 and so 0 days.
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

TLocalDateTime civilFromSeconds(qint64 local)
{
    const qint64 days = floorDiv(local, SecondsPerDay);
    // floorDiv keeps this in 0 to 86399 for stamps before the epoch too.
    const int second = int(local - days * SecondsPerDay);
    const qint64 z = days + 719468;
    const qint64 era = floorDiv(z, 146097);
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const qint64 y = qint64(yoe) + era * 400 + (m <= 2);
    return {int(y), int(m), int(d), second / 3600, second / 60 % 60, second % 60};
}

// How far the local wall clock stands from UTC at a stamp, as the fields say; false when
// there is no conversion or the clock shows a leap second.
bool offsetAt(qint64 t, qint64 &offset)
{
    const TLocalDateTime dt = FileTimeToLocalDateTime(t);
    if (dt.Month == 0 || dt.Second > 59)
        return false;
    // The local fields are read back as if they were UTC, so in a zone nine hours ahead the offset
    // is 32400.
    const qint64 local = daysFromCivil(dt.Year, unsigned(dt.Month), unsigned(dt.Day)) * SecondsPerDay
                         + dt.Hour * 3600 + dt.Minute * 60 + dt.Second;
    offset = local - t;
    return true;
}

} // namespace

void AppendDateTimeText(qint64 SecondsSinceEpoch, QByteArray &Out)
{
    char text[16];
    Out.append(text, writeDateTime(FileTimeToLocalDateTime(SecondsSinceEpoch), text) - text);
}

TLocalDateTime TLocalTimeCache::convert(qint64 SecondsSinceEpoch)
{
    // Beyond a million years either way the arithmetic is not worth the care.
    constexpr qint64 Far = qint64(1000000) * 366 * SecondsPerDay;
    if (SecondsSinceEpoch < -Far || SecondsSinceEpoch > Far)
        return FileTimeToLocalDateTime(SecondsSinceEpoch);
    const qint64 number = floorDiv(SecondsSinceEpoch, SecondsPerDay);
    // Days 1024 apart share a slot; the number check tells when the slot holds another day.
    Day &day = m_days[size_t(number) % m_days.size()];
    if (day.Number != number) {
        day.Number = number;
        qint64 last = 0;
        const qint64 first = number * SecondsPerDay;
        // The offset is used for the day only if its first and last seconds agree.
        day.Uniform = offsetAt(first, day.Offset) && offsetAt(first + SecondsPerDay - 1, last)
                      && last == day.Offset;
    }
    if (!day.Uniform)
        return FileTimeToLocalDateTime(SecondsSinceEpoch);
    return civilFromSeconds(SecondsSinceEpoch + day.Offset);
}

char *TLocalTimeCache::writeText(qint64 SecondsSinceEpoch, char *out)
{
    const qint64 t = SecondsSinceEpoch;
    // Both bounds start at 0, so the first call always converts.
    if (t < m_minuteFrom || t >= m_minuteTo) {
        const TLocalDateTime dt = convert(t);
        m_minuteLength = int(writeDateTime(dt, m_minuteText) - m_minuteText);
        const Day &day = m_days[size_t(floorDiv(t, SecondsPerDay)) % m_days.size()];
        if (day.Uniform && day.Number == floorDiv(t, SecondsPerDay)) {
            // The minute, within the day whose offset is known to hold.
            const qint64 dayStart = day.Number * SecondsPerDay;
            // The minute starts where the local second is 0, and the range is clamped to the UTC
            // day so that a stamp past the day's end looks up its own day's offset.
            m_minuteFrom = std::max(t - dt.Second, dayStart);
            m_minuteTo = std::min(t - dt.Second + 60, dayStart + SecondsPerDay);
        } else {
            // An empty range makes the next call convert again.
            m_minuteFrom = m_minuteTo = 0;
        }
    }
    if (m_minuteLength == sizeof m_minuteText) { // always but outside years 0-9999
        std::memcpy(out, m_minuteText, sizeof m_minuteText);
        return out + sizeof m_minuteText;
    }
    std::memcpy(out, m_minuteText, size_t(m_minuteLength));
    return out + m_minuteLength;
}
