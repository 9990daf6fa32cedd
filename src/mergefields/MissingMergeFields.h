#pragma once
// Before a print job: a merge object naming a field the bound data lacks (by its field or by
// a literal FLD of its macro) prints on no label, so the user is told once, with the job's
// other notices, which objects those are and which fields they miss.

#include "foundation/StepProgress.h"
#include "platform/AnsiString.h"

#include <vector>

class TSheetObject;

struct TObjectMissingFields {
    // As the notice names it: "1面目の差込文字【住所2】".
    AnsiString Object;
    // The fields it names that the data lacks, each once, in the order met.
    TStrings Fields;
};

// The merge objects of every kind on the design's faces that name fields the bound data
// lacks, face by face; none without open data.
std::vector<TObjectMissingFields> MergeObjectsMissingFields(TSheetObject& sheet);

// The notice before a job that names those objects and fields; none when the data has them all.
std::vector<AnsiString> MissingMergeFieldNotices(TSheetObject& sheet, const TStepProgress& progress = {});
