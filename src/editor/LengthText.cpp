/*
 * Splits a length into whole millimetres and two decimal digits in integer arithmetic.
 */
#include "editor/LengthText.h"

#include <cstdlib>
#include <string>

AnsiString MillimetreText(int32_t hundredths)
{
    const int64_t magnitude = std::llabs(static_cast<int64_t>(hundredths));
    AnsiString text;
    // The sign is written separately: -5 divides to 0, which carries none.
    if (hundredths < 0)
        text.push_back('-');
    text.append(std::to_string(magnitude / 100));
    text.push_back('.');
    text.push_back(static_cast<char>('0' + magnitude % 100 / 10));
    text.push_back(static_cast<char>('0' + magnitude % 10));
    return text;
}
