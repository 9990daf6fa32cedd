#pragma once
// The simple settings the numbering dialogs and the numbering panel offer in place of a
// written format: a number of so many digits with optional commas, zero fill and texts
// before and after it, or a preset date format shifted by offsets. Formats are built from
// them and read back into them.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <vector>

struct TNumberFormatParts {
    int Digits = 1;
    bool Comma = false;
    bool ZeroFill = false;
    AnsiString Prefix;
    AnsiString Suffix;
};

// "#" or "0" for every digit, "," before every third one from the right with commas on, the
// prefix and suffix as quoted literals with their double quotes doubled (an empty one left
// out, the two joined into one literal when no digit stands between them): 7 digits with
// commas give #,###,###.
AnsiString BuildNumberFormat(const TNumberFormatParts& parts);

// Years, months, days, hours, minutes and seconds.
using TDateOffsetValues = std::array<int32_t, 6>;
// The preset's format, then a blank and an offset directive ("+D:7") for every offset that
// is not 0, in the order years to seconds.
AnsiString BuildDateStampFormat(int presetIndex, const TDateOffsetValues& offsets);

// Each preset date format as its category, a blank and what it shows at the moment: the
// preset lists of the numbering dialog and the numbering panel.
std::vector<AnsiString> NumberingPresetCaptions(TDateTime moment);

enum class TNumberingFormatKind { Number, Date };

struct TDecodedNumberingFormat {
    TNumberingFormatKind Kind = TNumberingFormatKind::Number;
    int PresetIndex = -1; // for a date: the preset the format equals
    TNumberFormatParts Number;
};

// A format equal to a preset date format is that date; any other is read as a number:
// placeholders count digits (the last of "#" and "0" decides zero fill), a comma turns commas
// on, a literal before the first placeholder is the prefix and one after it the suffix
// (Digits is 0 when the format has no placeholder).
TDecodedNumberingFormat DecodeNumberingFormat(const AnsiString& format);
