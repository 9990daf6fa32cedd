#pragma once
// Numbers laid out by a picture: up to three sections "positive;negative;zero" of "0" (digit
// always shown), "#" (digit when significant), "," (thousands grouping), "." (decimal point)
// and quoted literals. A given negative section prints without a minus sign. Decimals round
// with halves away from zero; the result never depends on the process locale.

#include "platform/AnsiString.h"

AnsiString FormatFloat(const AnsiString& format, double value);
