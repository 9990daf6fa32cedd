#pragma once
// Before a print job: a record whose merge barcode value cannot be encoded prints the cross in
// place of the symbol, so the user is told once, with the job's other notices, how many records
// that concerns and why.

#include "foundation/StepProgress.h"
#include "mergedata/ReasonTally.h"

#include <cstdint>
#include <vector>

class TSheetObject;

struct TCrossedBarcodeRecords {
    int32_t Records = 0;
    TReasonTally Reasons;
};

// The records of the print run whose value of some merge barcode of the design prints the cross.
TCrossedBarcodeRecords FindCrossedBarcodeRecords(TSheetObject& sheet, const TStepProgress& progress = {});

// The notice before a job for those records; none when every value encodes.
std::vector<AnsiString> CrossedBarcodeNotices(TSheetObject& sheet, const TStepProgress& progress = {});
