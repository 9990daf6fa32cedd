#pragma once
// A number format's text (a currency value): its 0x5C, which CP932 reads as the backslash,
// is the yen sign of Shift-JIS and is shown and printed as U+00A5. Only number texts are read
// so; any other 0x5C (a path) stays a backslash. The bytes themselves never change.

#include "platform/AnsiString.h"

constexpr char32_t NumberTextChar(char32_t code)
{
    return code == U'\\' ? U'\u00A5' : code;
}

// As SjisToDisplayText, the yen sign read as above.
QString NumberTextToDisplayText(std::string_view sjis);
