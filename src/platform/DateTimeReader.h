#pragma once
// Dates and times read from text, as the platform's conversions read them.
//
// The strict reader takes the settings' short forms: a date of two or three numbers in the
// order the short date format gives "y", "m" and "d", separated by the date separator; a time
// of hours with optional minutes and seconds separated by the time separator, with the
// morning or afternoon marker (the settings' texts or "AM"/"PM") before or after it. A date of
// two numbers lies in the current year; a year of one or two digits lies within fifty years
// before or after it.
//
// The lenient reader is the general conversion of a text to a moment: a date, a time or both
// in either order, the date's numbers separated by "/", "-" or ".", the time's by ":" (a
// trailing separator is allowed), a marker anywhere before or after the time.
//
// Success, not the value, tells whether a text was read: midnight and 1899/12/30 are values.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"
#include "platform/DateTimeFormat.h"

enum class TDateTimeReadMode { DateAndTime, Date, Time };

bool TryStrToDateTime(const AnsiString& text, TDateTimeReadMode mode, const TDateTimeFormatSettings& settings,
                      int currentYear, TDateTime& moment);
bool TryReadDateTimeLenient(const AnsiString& text, const TDateTimeFormatSettings& settings, int currentYear,
                            TDateTime& moment);

// The clock's year, for the readers' currentYear.
int CurrentYear();
