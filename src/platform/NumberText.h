#pragma once
// Numbers to text and back in the program's fixed forms ("." decimal point, no grouping).
// Text that is not such a number raises EConvertError with a Japanese message naming it.

#include "platform/AnsiString.h"

#include <cstdint>

// Decimal digits with an optional sign; blanks around them are allowed.
int64_t StrToInt64(const AnsiString& text);
// A decimal number with optional fraction and exponent; blanks around it are allowed.
double StrToFloat(const AnsiString& text);
// Up to 15 significant digits, without trailing zeros ("0.1", "12", "1.5E20").
AnsiString FloatToStr(double value);
