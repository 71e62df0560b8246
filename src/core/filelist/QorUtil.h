#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <limits>

// A file time as a local calendar date and time.
struct TLocalDateTime
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Converts a file system time stamp (seconds since 1970-01-01 UTC) to local time by the
// rules in force on the stamp's own date, so summer and winter files both show their
// wall-clock time.
TLocalDateTime FileTimeToLocalDateTime(qint64 SecondsSinceEpoch);

// Appends the stamp as "yyyy/MM/dd hh:mm" in local time.
void AppendDateTimeText(qint64 SecondsSinceEpoch, QByteArray &Out);

// The same conversion for many stamps: the system's conversion runs once per day that
// the stamps fall on, the rest is arithmetic. A day whose two ends are off UTC by
// different amounts (a change to or from summer time) is converted stamp by stamp.
// Holds the rules in force when it was made: a later change of the time zone needs a
// new cache.
class TLocalTimeCache
{
public:
    TLocalDateTime convert(qint64 SecondsSinceEpoch);
    // Writes the text of AppendDateTimeText() at `out` (16 bytes at most); returns its end.
    char *writeText(qint64 SecondsSinceEpoch, char *out);

private:
    struct Day
    {
        qint64 Number = std::numeric_limits<qint64>::min(); // UTC days since the epoch
        qint64 Offset = 0;       // local minus UTC, in seconds
        bool Uniform = false;    // whether the offset holds for the whole day
    };
    std::array<Day, 1024> m_days; // by day number, the latest day of each slot
    // The stamps [From, To) that show the same minute, and its text: files of one folder
    // were often written within a minute.
    qint64 m_minuteFrom = 0;
    qint64 m_minuteTo = 0;
    char m_minuteText[16];
    int m_minuteLength = 0;
};
