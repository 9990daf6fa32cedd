#pragma once
// Where the current printer can print on the paper, as the sheet view hatches it. The printing
// subsystem installs its current printer's answer; until it does (and in tests) the built-in
// PDF printer, which stands in where there is no printer, answers: its whole A4 page.

#include "foundation/Coordinate.h"

#include <memory>
#include <optional>

class I_PrintableAreaSource {
public:
    virtual ~I_PrintableAreaSource() = default;
    // Millimetres from the paper's top-left corner; none when there is no printer or it
    // cannot tell. A printer failure may raise; the view swallows it.
    virtual std::optional<TFloatRect> GetPrintableArea() = 0;
};

// The built-in PDF printer's printable area: all of an A4 page.
constexpr TFloatRect BuiltInPrintableArea{0, 0, 210, 297};

I_PrintableAreaSource& PrintableAreaSource();
// Replaces the process-wide source (nullptr: back to the built-in PDF printer's page).
void SetPrintableAreaSource(std::unique_ptr<I_PrintableAreaSource> source);
