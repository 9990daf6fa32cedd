#pragma once
// TDateTime is the platform's moment: days since 1899-12-30 00:00 as a double, the time of
// day in the fraction, in local time.

#include <QDateTime>

using TDateTime = double;

TDateTime Now();
TDateTime QDateTimeToDateTime(const QDateTime& moment);
QDateTime DateTimeToQDateTime(TDateTime moment);
// "YYYY/MM/DD HH:NN:SS" and back; an unreadable text answers false.
QString FormatDateTimeFixed(TDateTime moment);
bool ParseDateTimeFixed(const QString& text, TDateTime& moment);

// A moment's calendar parts, to the second (rounded), without any time zone.
struct TDateTimeParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};
TDateTimeParts DecodeDateTime(TDateTime moment);
// False for a date or time that does not exist.
bool EncodeDateTime(const TDateTimeParts& parts, TDateTime& moment);
