#pragma once
// What an item of the merge conversion menu asks for: its data is the merge tool's tag x 1000 +
// the field's index (999: "項目の加工...", no field, then the field processing), its caption
// the field name with "&" doubled.

#include "app/ui/MainPanels.h"

#include <QString>
#include <optional>
#include <string>

struct TMergeConversionRequest {
    TMergeConversionKind Kind = TMergeConversionKind::Text;
    std::string Field; // Shift-JIS; empty for field processing
    bool FieldProcessing = false;
};

// None for data of no merge tool (8 text, 9 barcode, 13 image).
std::optional<TMergeConversionRequest> MergeConversionOf(int data, const QString& caption);
