// The merge-field binding of one object: its record, its copy and the value it gives.

#include "MergeFieldsTestSupport.h"
#include "mergefields/PutinProperty.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Record(const TPutinProperty& property)
{
    TMemoryStream stream;
    TRecordSharedList shared;
    property.SaveToStream(stream, shared);
    return stream.Bytes();
}

// Little-endian pieces of a record written by hand.
struct TBytes {
    std::vector<uint8_t> Data;
    // The value is made unsigned before the shift, so negative numbers give their two's complement
    // bytes too; 7 becomes 07 00 00 00.
    TBytes& Long(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            Data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length counts Shift-JIS bytes, not characters: 氏名 is written as 04 00 00 00 and then
    // four bytes.
    TBytes& Text(const AnsiString& s)
    {
        Long(static_cast<int32_t>(s.size()));
        Data.insert(Data.end(), s.begin(), s.end());
        return *this;
    }
    // The line count takes two bytes, low byte first, unlike the four-byte length before each
    // text. Two lines start with 02 00.
    TBytes& List(const TStrings& lines)
    {
        Data.push_back(static_cast<uint8_t>(lines.size()));
        Data.push_back(static_cast<uint8_t>(lines.size() >> 8));
        for (const AnsiString& line : lines)
            Text(line);
        return *this;
    }
};

// The property comes by value, so a caller can pass one already filled and see which members the
// record leaves alone. Remaining must be 0, which catches a reader that stops short of the
// record's end.
TPutinProperty Read(const std::vector<uint8_t>& bytes, TPutinProperty property = {})
{
    TMemoryStream stream(bytes);
    TRecordSharedList shared;
    property.LoadFromStream(stream, shared);
    EXPECT_EQ(stream.Remaining(), 0);
    return property;
}

// All three lists are filled, so the record carries the bits 1, 2 and 4, which make the flags 7.
TPutinProperty MacroBinding()
{
    TPutinProperty property;
    property.Macro = true;
    property.MacroLines = {Sjis("FLD(\"氏名\")"), "+\"x\""};
    property.WizardParams = {"CONCAT_NAME", Sjis("1:氏名")};
    property.FormatItems = {Sjis("type=field;fieldType=none;fieldName=氏名")};
    return property;
}

TEST(PutinProperty, APlainBindingWritesFlagsZeroAndTheFieldName)
{
    TPutinProperty property;
    property.FieldName = Sjis("氏名");
    // Macro stays false, so these lines must not reach the record, which holds only the flags and
    // the name.
    property.MacroLines = {"ignored"};
    EXPECT_EQ(Record(property), TBytes().Long(0).Text(Sjis("氏名")).Data);
    EXPECT_FALSE(property.IsEditable());
}

TEST(PutinProperty, AMacroWritesFlagsSevenAndTheThreeListsInOrder)
{
    const TPutinProperty property = MacroBinding();
    const auto expected =
        TBytes().Long(7).List(property.MacroLines).List(property.WizardParams).List(property.FormatItems).Data;
    EXPECT_EQ(Record(property), expected);
}

TEST(PutinProperty, ReadingTakesWhatTheFlagsName)
{
    const TStrings macro{"FLD(\"A\")"};
    const TStrings wizard{"FORMAT_ZIP7", "1:A"};
    const TStrings items{"type=field;fieldName=A"};
    // The old values let a row tell a member that was left untouched from one that was read or
    // cleared.
    TPutinProperty before;
    before.FieldName = "kept";
    before.WizardParams = {"old wizard"};
    before.FormatItems = {"old item"};
    struct Row {
        const char* why;
        std::vector<uint8_t> bytes;
        bool macro;
        AnsiString fieldName;
        TStrings macroLines, wizardParams, formatItems;
    };
    // Bit 1 decides between the two layouts: with it the macro lines follow, without it a field
    // name. Bits 2 and 4 add their lists only to a macro, so 6 is read like 0 and its bytes hold
    // just the name C.
    const Row rows[] = {
        {"0: a plain binding; the lists stay as they were", TBytes().Long(0).Text("B").Data, false, "B", {},
         before.WizardParams, before.FormatItems},
        {"1: the macro lines only", TBytes().Long(1).List(macro).Data, true, "kept", macro, before.WizardParams,
         before.FormatItems},
        {"3: the macro lines and the wizard's parameters", TBytes().Long(3).List(macro).List(wizard).Data, true,
         "kept", macro, wizard, before.FormatItems},
        {"7: all three lists", TBytes().Long(7).List(macro).List(wizard).List(items).Data, true, "kept", macro,
         wizard, items},
        {"6 without the macro bit: a plain binding", TBytes().Long(6).Text("C").Data, false, "C", {},
         before.WizardParams, before.FormatItems},
    };
    for (const Row& row : rows) {
        const TPutinProperty read = Read(row.bytes, before);
        EXPECT_EQ(read.Macro, row.macro) << row.why;
        EXPECT_EQ(read.FieldName, row.fieldName) << row.why;
        EXPECT_EQ(read.MacroLines, row.macroLines) << row.why;
        EXPECT_EQ(read.WizardParams, row.wizardParams) << row.why;
        EXPECT_EQ(read.FormatItems, row.formatItems) << row.why;
    }
}

TEST(PutinProperty, RoundTripAssignAndClone)
{
    TPutinProperty macro = MacroBinding();
    macro.AcceptedCategories = TPutinProperty::TextCategories;
    const auto bytes = Record(macro);
    // Comparing the written bytes covers the flags and the lists in one step, with no
    // member-by-member equality needed.
    EXPECT_EQ(Record(Read(bytes)), bytes);

    TPutinProperty copy;
    copy.AcceptedCategories = TPutinProperty::ImageCategories;
    copy.Assign(macro);
    // The two bindings accept different categories and still write the same bytes, so the
    // categories are no part of the record.
    EXPECT_EQ(Record(copy), bytes);
    EXPECT_EQ(copy.AcceptedCategories, TPutinProperty::ImageCategories) << "the categories are not copied";
    const auto clone = macro.Clone();
    EXPECT_EQ(Record(static_cast<const TPutinProperty&>(*clone)), bytes);
    // The clone starts with no categories, not with the 126 of its source; whoever clones a
    // binding has to set them again.
    EXPECT_EQ(static_cast<const TPutinProperty&>(*clone).AcceptedCategories, 0);

    TFlagProperty other;
    // Assign takes the base type, so a property of another class compiles here and is refused only
    // at run time.
    EXPECT_THROW(copy.Assign(other), EInvalidCast);
}

TEST(PutinProperty, ACutRecordRaises)
{
    const auto bytes = Record(MacroBinding());
    // The cuts fall in three different reads: 2 leaves half of the four-byte flags, 5 leaves one
    // byte of the first list's two-byte count, and the last one takes a byte from the final text.
    for (size_t cut : {size_t(2), size_t(5), bytes.size() - 1}) {
        TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        TRecordSharedList shared;
        TPutinProperty read;
        EXPECT_THROW(read.LoadFromStream(stream, shared), Exception) << cut;
    }
}

TEST(PutinProperty, AcceptedCategoriesAsABitSet)
{
    TPutinProperty text;
    text.AcceptedCategories = TPutinProperty::TextCategories;
    // 126 is 2+4+8+16+32+64, the bits 1 to 6, while the 128 of the images is bit 7 alone, so the
    // two sets share no category.
    EXPECT_EQ(text.AcceptedCategories, 126);
    EXPECT_FALSE(text.Accepts(TFieldCategory::Other));
    EXPECT_TRUE(text.Accepts(TFieldCategory::Text));
    EXPECT_TRUE(text.Accepts(TFieldCategory::Memo));
    EXPECT_FALSE(text.Accepts(TFieldCategory::Blob));
    TPutinProperty image;
    image.AcceptedCategories = TPutinProperty::ImageCategories;
    EXPECT_EQ(image.AcceptedCategories, 128);
    EXPECT_TRUE(image.Accepts(TFieldCategory::Blob));
    EXPECT_FALSE(image.Accepts(TFieldCategory::Text));
}

TEST(PutinProperty, APlainBindingGivesTheFieldOfTheCurrentLabel)
{
    TRecordsBinding binding(std::vector<TRecordsBinding::TRecord>{{{"A", "one"}}, {{"A", "two"}}});
    TPutinProperty property;
    property.FieldName = "A";
    // GetText has to replace what the caller's list holds; appending would leave these two lines
    // in front.
    TStrings lines{"stale", "lines"};
    // The index counts from 0, so 1 selects the second record with the value two.
    binding.SetDataIndex(1);
    EXPECT_TRUE(property.GetText(&binding, lines));
    EXPECT_EQ(lines, TStrings{"two"});

    property.FieldName = "missing";
    EXPECT_FALSE(property.GetText(&binding, lines));
    // A failure still leaves one empty line, neither an empty list nor the former value, so a
    // caller that ignores the result prints a blank.
    EXPECT_EQ(lines, TStrings{""});
    EXPECT_FALSE(property.GetText(nullptr, lines)) << "no binding";
    EXPECT_EQ(lines, TStrings{""});
}

TEST(PutinProperty, APlainBindingHasNoPictureWithoutAField)
{
    TRecordsBinding binding(std::vector<TRecordsBinding::TRecord>{{{"A", "one"}}});
    TPutinProperty property;
    property.FieldName = "A";
    EXPECT_EQ(property.GetPicture(nullptr), nullptr);
    // FieldName still names an existing field, so from here on the macro flag alone stands for the
    // other kind of binding.
    property.Macro = true;
    EXPECT_EQ(property.GetPicture(&binding), nullptr) << "a macro gives no picture";
}

TEST(PutinProperty, AMacroBindingGivesTheEvaluatedLinesAndAFailureOneEmptyLine)
{
    struct TEvaluatorScope {
        explicit TEvaluatorScope(TPutinMacroEvaluator evaluator) : Saved(SetPutinMacroEvaluator(evaluator)) {}
        ~TEvaluatorScope() { SetPutinMacroEvaluator(Saved); }
        TPutinMacroEvaluator Saved;
    };
    TRecordsBinding binding(std::vector<TRecordsBinding::TRecord>{{{"A", "one"}}});
    TPutinProperty property = MacroBinding();
    TStrings lines{"stale"};
    {
        TEvaluatorScope scope([](TPutinInfo* b, const TStrings& macro, TStrings& result) {
            result = macro;
            result.push_back(b ? "bound" : "nil");
        });
        EXPECT_TRUE(property.GetText(&binding, lines));
        EXPECT_EQ(lines, (TStrings{property.MacroLines[0], property.MacroLines[1], "bound"}));
    }
    {
        TEvaluatorScope scope([](TPutinInfo*, const TStrings&, TStrings& result) {
            // The result is partly filled before the throw, which shows that GetText discards
            // unfinished output and does not let the exception out.
            result = {"half"};
            throw Exception("1行目: error");
        });
        EXPECT_FALSE(property.GetText(&binding, lines));
        EXPECT_EQ(lines, TStrings{""});
    }
    {
        // Each block restores the evaluator at its end, so this nil replaces the one from before
        // the test and not the throwing one above.
        TEvaluatorScope none(nullptr);
        EXPECT_FALSE(property.GetText(&binding, lines)) << "no evaluator installed";
        EXPECT_EQ(lines, TStrings{""});
    }
}

} // namespace
