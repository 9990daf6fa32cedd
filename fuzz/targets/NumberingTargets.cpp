// Numbering records from design files: the settings are read and their format is parsed and
// applied to the first labels of a run, as printing does.

#include "../FuzzSupport.h"
#include "document/numbering/Numbering.h" // the presets
#include "document/numbering/NumberingProperty.h"

namespace {

// A fixed moment: 2024/03/05 15:07:09.
constexpr TDateTime kMoment = 45356.629965277778;

void RunNumberingRecord(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TRecordSharedList shared;
        TNumberingProperty property;
        property.LoadFromStream(s, shared);
        for (int64_t item = 0; item < 3; ++item)
            property.LabelText(item, 0, kMoment);
    });
}

TFuzzInput Written(const AnsiString& format, int32_t initial, int32_t step, bool fullWidth)
{
    return WrittenBy([&](TStream& s) {
        TRecordSharedList shared;
        TNumberingProperty property;
        property.Format = format;
        property.InitialValue = initial;
        property.Step = step;
        property.FullWidth = fullWidth;
        property.SaveToStream(s, shared);
    });
}

std::vector<TFuzzInput> NumberingRecordSeeds()
{
    std::vector<TFuzzInput> seeds{
        Written("", 1, 1, false),
        Written("\"No.\"0000", 1, 1, false),
        Written("#,##0\"\"\"x\"", -5, 1000000000, true),
        Written("+D:7 +M:-1 yyyy/mm/dd hh:nn AM/PM ww w q y ttttt c", 0, -1, false),
        Written(Sjis("\"第\"000\"号\""), 10, 5, true),
    };
    for (const auto& preset : NumberingDateFormats())
        seeds.push_back(Written(preset.Format, 1, 1, false));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(numbering_record, RunNumberingRecord, NumberingRecordSeeds);
