#pragma once

#include <QByteArray>
#include <QtGlobal>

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
