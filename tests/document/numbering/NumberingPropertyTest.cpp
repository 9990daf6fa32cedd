/*
 * Checks the numbering property as a stored record, as the source of a label's value and text, and
 * as a set of published fields. Record turns a property into bytes, so comparing two records
 * compares all the stored fields at once. The label tests go from the value for a position to the
 * formatted text at a given moment.
 */
#include "document/numbering/NumberingProperty.h"

#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A new shared list for each call keeps the bytes independent of what was saved before.
std::vector<uint8_t> Record(const TNumberingProperty& property)
{
    TMemoryStream stream;
    TRecordSharedList shared;
    property.SaveToStream(stream, shared);
    return stream.Bytes();
}

TEST(NumberingProperty, TheDefaultsRecord)
{
    const TNumberingProperty defaults;
    // Flags word 0, a text of length 0, initial value 1, step 1; no version word.
    const std::vector<uint8_t> expected{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(Record(defaults), expected);
    EXPECT_FALSE(defaults.IsEditable());
}

TEST(NumberingProperty, RoundTripAndAssign)
{
    TNumberingProperty written;
    written.Format = Sjis("\"第\"\"\"0000 +D:-3 yyyy");
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no plain literal.
    written.InitialValue = -2147483647 - 1;
    written.Step = -1000000000;
    written.FullWidth = true;
    const std::vector<uint8_t> bytes = Record(written);
    EXPECT_EQ(bytes[0], 1) << "bit 0 of the flags is full-width";

    TMemoryStream stream(bytes);
    TRecordSharedList shared;
    TNumberingProperty read;
    read.LoadFromStream(stream, shared);
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_EQ(read.Format, written.Format);
    EXPECT_EQ(read.InitialValue, written.InitialValue);
    EXPECT_EQ(read.Step, written.Step);
    EXPECT_TRUE(read.FullWidth);

    TNumberingProperty copy;
    copy.Assign(read);
    EXPECT_EQ(Record(copy), bytes);
    const auto clone = read.Clone();
    EXPECT_EQ(Record(static_cast<const TNumberingProperty&>(*clone)), bytes);
}

TEST(NumberingProperty, ACutRecordRaises)
{
    TNumberingProperty written;
    written.Format = "0000";
    std::vector<uint8_t> bytes = Record(written);
    // The step is the last four bytes of the record, so two bytes less cuts it in half.
    bytes.resize(bytes.size() - 2);
    TMemoryStream stream(bytes);
    TRecordSharedList shared;
    TNumberingProperty read;
    EXPECT_THROW(read.LoadFromStream(stream, shared), Exception);
}

TEST(NumberingProperty, TheValueOfALabel)
{
    TNumberingProperty property;
    property.InitialValue = 10;
    property.Step = 5;
    // The two arguments add up to the item's index: 10 + (3 + 2) * 5 = 35.
    EXPECT_EQ(property.ValueAt(3, 2), 35);
    EXPECT_EQ(property.ValueAt(0, 0), 10);
    property.Step = 2000000000;
    // 10 + 2 * 2000000000 = 4000000010, which wraps to -294967286.
    EXPECT_EQ(property.ValueAt(1, 1), static_cast<int32_t>(4000000010LL - 4294967296LL)) << "wraps to 32 bits";
}

TEST(NumberingProperty, TheTextOfALabel)
{
    TNumberingProperty property;
    property.Format = "\"No.\"0000 yyyy";
    property.InitialValue = 10;
    property.Step = 5;
    const TDateTime moment = MomentOf({2024, 3, 5, 15, 7, 9});
    EXPECT_EQ(property.LabelText(3, 2, moment), "No.0035 2024");
    property.FullWidth = true;
    EXPECT_EQ(SjisToUtf8(property.LabelText(0, 0, moment)), "Ｎｏ．００１０　２０２４");
    // 2024 + 8000 = 10024, a year past 9999, so the text cannot be made.
    property.Format = "+Y:8000 yyyy";
    EXPECT_THROW(property.LabelText(0, 0, moment), EConvertError);
}

TEST(NumberingProperty, PublishesItsFields)
{
    TNumberingProperty property;
    EXPECT_EQ(property.GetFieldNumber("Format"), 0);
    EXPECT_EQ(property.GetFieldNumber("FullWidth"), 3);
    TNumberingProperty source;
    source.Step = 7;
    CopyPublishedField(property, source, property.GetFieldNumber("Step"));
    EXPECT_EQ(property.Step, 7);
}

} // namespace
