#pragma once
// Lengths shown as text for the user to read and type back: millimetres with two decimals
// and a point, whatever the locale says. The parser of typed lengths (TCoordValue's
// SetTextValue) takes only a point, so a decimal comma from the locale would make the shown
// text impossible to enter again.

#include "platform/AnsiString.h"

#include <cstdint>

// 1/100 mm as "12.50", "-0.05": exact, from the integer.
AnsiString MillimetreText(int32_t hundredths);
