/*
 * Turns the panel's choice into a format string, built from number settings or looked up by a
 * range-checked preset index.
 */
#include "app/NumberingPattern.h"

#include "document/numbering/Numbering.h"

AnsiString NumberingPanelPattern(const TDecodedNumberingFormat& choice)
{
    if (choice.Kind == TNumberingFormatKind::Number)
        return BuildNumberFormat(choice.Number);
    if (choice.PresetIndex < 0 || choice.PresetIndex >= NumberingDateFormatCount)
        return {};
    return NumberingDateFormats()[static_cast<size_t>(choice.PresetIndex)].Format;
}
