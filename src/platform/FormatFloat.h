#pragma once
// Numbers laid out by a picture: up to three sections "positive;negative;zero" of "0" (digit
// always shown), "#" (digit when significant), "," (thousands grouping), "." (decimal point)
// and quoted literals (before and after the digits; one between digit placeholders is left
// out). A given negative section prints without a minus sign. Decimals round the value's 15
// significant digits with halves away from zero, so 1.005 gives "1.01"; the result never
// depends on the process locale.

#include "platform/AnsiString.h"

AnsiString FormatFloat(const AnsiString& format, double value);
