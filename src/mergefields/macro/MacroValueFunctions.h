#pragma once
// The date and number functions of macros. Each reads the first line of its input; when
// that or one of its arguments cannot be read, the input passes through unchanged.

#include "platform/AnsiString.h"

// DTFMT and TMFMT: the date (or time) in the format, single quotes standing for double ones.
TStrings FormatMacroDate(const TStrings& input, const AnsiString& format);
TStrings FormatMacroTime(const TStrings& input, const AnsiString& format);
// DTCALC: the date moved by years, months and days, as "YYYY/MM/DD".
TStrings MoveMacroDate(const TStrings& input, const AnsiString& years, const AnsiString& months,
                       const AnsiString& days);
// NUMFMT: arguments comma, decimals, negative form, zero text ("ORG": the number), before, after.
TStrings FormatMacroNumber(const TStrings& input, const TStrings& arguments);
// NUMCALC: the number plus value, with up to eight decimals.
TStrings AddMacroNumber(const TStrings& input, const AnsiString& value);
