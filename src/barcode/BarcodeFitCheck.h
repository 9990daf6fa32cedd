#pragma once
// Before a print job: barcodes whose frame cuts their symbol print unreadable bars, so the
// user is told once which faces hold them and chooses whether the job goes ahead.

#include "platform/AnsiString.h"

#include <vector>

class TSheetObject;

// The faces, by the names the message gives them ("1面目", "ウラ2面目"), with a barcode whose
// frame does not hold its whole symbol.
std::vector<AnsiString> FacesWithCutBarcodes(const TSheetObject& sheet);

// True when every barcode fits or the user prints anyway.
bool ConfirmCutBarcodes(TSheetObject& sheet);
