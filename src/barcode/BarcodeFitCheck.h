#pragma once
// Before a print job: barcodes whose frame cuts their symbol print unreadable bars, so the
// user is told once, with the job's other notices, which faces hold them.

#include "foundation/StepProgress.h"
#include "platform/AnsiString.h"

#include <vector>

class TSheetObject;

// The faces, by the names the message gives them ("1面目", "ウラ2面目"), with a barcode whose
// frame does not hold its whole symbol.
std::vector<AnsiString> FacesWithCutBarcodes(const TSheetObject& sheet);

// The notice before a job that names those faces; none when every barcode fits.
std::vector<AnsiString> CutBarcodeNotices(TSheetObject& sheet, const TStepProgress& progress = {});
