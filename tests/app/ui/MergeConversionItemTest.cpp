// The merge conversion menu's items read back into the kind and the field they convert to.

#include "app/ui/MergeConversionItem.h"
#include "platform/AnsiString.h"

#include <gtest/gtest.h>

namespace {

// Pairs a menu item's number and caption with what MergeConversionOf must return for them. Where
// Valid is false the result must be empty, so Kind, Field and Processing of that row are never
// compared.
struct TItemCase {
    const char* Why;
    int Data;
    const char* Caption;
    bool Valid;
    TMergeConversionKind Kind;
    const char* Field; // UTF-8
    bool Processing;
};

// The expected field follows the caption, not the number: 8002 with "A&&B" gives Text and "A&B".
// For 9999 the caption is not a field, so Field is empty and Processing is true.
const TItemCase ItemCases[] = {
    {"merge text, first field", 8000, "氏名", true, TMergeConversionKind::Text, "氏名", false},
    {"merge barcode", 9003, "JAN", true, TMergeConversionKind::Barcode, "JAN", false},
    {"merge image", 13001, "写真", true, TMergeConversionKind::Image, "写真", false},
    {"a doubled & is one", 8002, "A&&B", true, TMergeConversionKind::Text, "A&B", false},
    {"a high field index is still a field", 8998, "F998", true, TMergeConversionKind::Text, "F998", false},
    {"field processing: no field", 9999, "項目の加工...", true, TMergeConversionKind::Barcode, "", true},
    {"no merge tool", 7001, "X", false, TMergeConversionKind::Text, "", false},
    {"negative", -8000, "X", false, TMergeConversionKind::Text, "", false},
};

} // namespace

TEST(MergeConversionItemTest, ItemsGiveKindAndField)
{
    for (const TItemCase& c : ItemCases) {
        SCOPED_TRACE(c.Why);
        const auto request = MergeConversionOf(c.Data, QString::fromUtf8(c.Caption));
        // A mismatch ends the whole test here, so later rows are not tried.
        ASSERT_EQ(request.has_value(), c.Valid);
        // Only rows with Valid false get here empty; reading Kind from an empty optional would be
        // undefined.
        if (!request)
            continue;
        EXPECT_EQ(request->Kind, c.Kind);
        EXPECT_EQ(request->Field, Sjis(c.Field));
        EXPECT_EQ(request->FieldProcessing, c.Processing);
    }
}
