// The barcode settings record byte for byte, the older record and the refused version words,
// and the numbering text of each label.

#include "barcode/BarcodeProperty.h"
#include "barcode/BarcodeTables.h"
#include "foundation/BinaryRecords.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A property with its fields set to recognisable values, so that a field lost or swapped in the
// stream shows up. kRecordHead spells out the same values in bytes; a change here needs the
// matching change there.
TBarcodeProperty SampleProperty()
{
    TBarcodeProperty p;
    TBarcodeRecord& r = p.BarcodeRecord;
    r.BarType = 3;
    r.Rotate = 1;
    r.DrawOCR = true;
    r.CheckDigit = 2;
    r.BarColor = 0x000080;
    r.BackColor = 0x1FFFFFFF;
    r.StChar = 'A';
    r.EdChar = '\0';
    r.BarLength.Value = 1000;
    r.NarrowSize.Value = 33;
    r.NarrowRatio = 1;
    r.WideRatio = 250;
    r.CharGap.Value = 50;
    r.FontName = "Arial";
    r.FontSize = 10;
    r.FontWidth.Value = 176;
    r.FontHeight.Value = 353;
    r.VPoint = 1;
    r.CharShift = TCharShift::csInterval;
    r.FontSpace.Value = 20;
    r.FontColor = 0x0000FF;
    r.DrawStEdChar = true;
    r.CheckDigitPrint = true;
    p.Text = "123";
    return p;
}

// Numbers are little-endian. The first byte after the version packs two fields: 13 is type 3 in
// the low half and one quarter turn in the high half. Lengths are two zero bytes and a 32-bit
// value, so 1000 = 0x3E8 reads 00 00 E8 03 00 00. Texts are a 32-bit count followed by their
// bytes.
const char* const kRecordHead =
    "00 00 04 00"                   // version
    " 13 01 00 00"                  // NW-7, a quarter turn, text shown
    " 02 00"                        // check method
    " 80 00 00 00 FF FF FF 1F"      // bar and back colour
    " 01 00 00 00 41"               // start character A
    " 01 00 00 00 00"               // no stop character: a NUL
    " 00 00 E8 03 00 00"            // bar length
    " 00 00 21 00 00 00"            // narrow size
    " 01 00 00 00 FA 00 00 00"      // narrow and wide ratio
    " 00 00 32 00 00 00"            // gap
    " 05 00 00 00 41 72 69 61 6C"   // font name
    " 0A 00"                        // font size
    " 00 00 B0 00 00 00"            // font width
    " 00 00 61 01 00 00"            // font height
    " 01 00 03 00"                  // text position, alignment
    " 00 00 14 00 00 00"            // spacing
    " FF 00 00 00"                  // text colour
    " 03 00 00 00"                  // start/stop text and check digit in the text
    " 00 00 00 00 00 00";           // bearer width

// Tail is what follows kRecordHead: the numbering flag, the counted text and, with numbering on,
// start and step.
struct TRecordCase {
    const char* Why;
    bool Numbering;
    const char* Text;
    const char* Tail;
};

const TRecordCase kRecordCases[] = {
    {"fixed data: no start and step", false, "123", " 00 00 00 00 03 00 00 00 31 32 33"},
    {"numbering: the format, start and step", true, "#####",
     " 01 00 00 00 05 00 00 00 23 23 23 23 23 05 00 00 00 0A 00 00 00"},
    {"empty data text", false, "", " 00 00 00 00 00 00 00 00"},
};

TEST(BarcodePropertyRecord, WritesAndReadsEveryFieldByteForByte)
{
    for (const TRecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.Why);
        TBarcodeProperty p = SampleProperty();
        p.Numbering = c.Numbering;
        p.Text = c.Text;
        p.NumberingStart = 5;
        p.NumberingStep = 10;
        TRecordSharedList shared;
        // Start and step are set in every case, so the fixed-data rows prove that they are left
        // out of the stream when numbering is off.
        const Bytes bytes = Written([&](TStream& s) { p.SaveToStream(s, shared); });
        EXPECT_EQ(ToHex(bytes), ToHex(HexBytes(std::string(kRecordHead) + c.Tail)));

        TBarcodeProperty back;
        TMemoryStream in(bytes);
        back.LoadFromStream(in, shared);
        // A byte left over would shift whatever follows this record in a larger stream.
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(back.BarcodeRecord, p.BarcodeRecord);
        EXPECT_EQ(back.Text, p.Text);
        EXPECT_EQ(back.Numbering, p.Numbering);
        // Without numbering the two values are not stored, so there is nothing to compare.
        if (c.Numbering) {
            EXPECT_EQ(back.NumberingStart, 5);
            EXPECT_EQ(back.NumberingStep, 10);
        }
        // Saving what was read must give the same bytes, which also covers fields the comparisons
        // above do not name.
        EXPECT_EQ(ToHex(Written([&](TStream& s) { back.SaveToStream(s, shared); })), ToHex(bytes));
    }
}

TEST(BarcodePropertyRecord, EmptyCharacterTextsReadAsNone)
{
    TBarcodeProperty p = SampleProperty();
    TRecordSharedList shared;
    Bytes bytes = Written([&](TStream& s) { p.SaveToStream(s, shared); });
    // Start character "A" (count 1) becomes an empty text (count 0).
    Bytes edited(bytes.begin(), bytes.begin() + 18);
    const Bytes zero = HexBytes("00 00 00 00");
    edited.insert(edited.end(), zero.begin(), zero.end());
    edited.insert(edited.end(), bytes.begin() + 23, bytes.end());
    TBarcodeProperty back;
    TMemoryStream in(edited);
    back.LoadFromStream(in, shared);
    EXPECT_EQ(back.BarcodeRecord.StChar, '\0');
    // The stop character still has count 1 and a NUL byte; both forms read as no character.
    EXPECT_EQ(back.BarcodeRecord.EdChar, '\0');
    EXPECT_EQ(back.Text, "123");
}

struct TOlderCase {
    const char* Why;
    const char* Bytes;
    int Type;
    int Rotate;
    bool DrawOCR;
};

// In the packed word the low half of the first byte is the type, the high half the quarter turns,
// and the second byte the text flag: 21 01 is type 1, two turns, with text.
const TOlderCase kOlderCases[] = {
    {"JAN-8 upright without text", "00 00 00 00", 0, 0, false},
    {"JAN-13 turned twice with text", "21 01 00 00", 1, 2, true},
    {"Code 39", "04 01 00 00", 4, 0, true},
    {"UPC-E turned thrice", "37 00 00 00", 7, 3, false},
};

// The older record: the packed word, a back colour, two texts of no use.
Bytes OlderRecord(const char* packed)
{
    // After the packed word come the colour 0x0000FF00 and the counted texts "AB" and "C".
    return HexBytes(std::string(packed) + " 00 FF 00 00 02 00 00 00 41 42 01 00 00 00 43");
}

TEST(BarcodePropertyRecord, OlderRecordKeepsTypesAndEveryOtherField)
{
    for (const TOlderCase& c : kOlderCases) {
        SCOPED_TRACE(c.Why);
        TBarcodeProperty p = SampleProperty();
        const TBarcodeProperty before = p;
        TRecordSharedList shared;
        TMemoryStream in(OlderRecord(c.Bytes));
        p.LoadFromStream(in, shared);
        // The two texts are not kept, but they must be read past to reach the record's end.
        EXPECT_EQ(in.Remaining(), 0);
        // Only the four fields the older record carries may change; the rest keep what the
        // property held before loading.
        TBarcodeRecord expected = before.BarcodeRecord;
        expected.BarType = static_cast<uint8_t>(c.Type);
        expected.Rotate = c.Rotate;
        expected.DrawOCR = c.DrawOCR;
        expected.BackColor = 0xFF00;
        EXPECT_EQ(p.BarcodeRecord, expected);
        EXPECT_EQ(p.Text, before.Text);
    }
}

TEST(BarcodePropertyRecord, OlderCustomerBarcodeTakesItsNewCodeAndSize)
{
    TBarcodeProperty p = SampleProperty();
    TRecordSharedList shared;
    // 18 is type 8 with one quarter turn.
    TMemoryStream in(OlderRecord("18 00 00 00"));
    p.LoadFromStream(in, shared);
    EXPECT_EQ(p.BarcodeRecord.BarType, static_cast<uint8_t>(TBarcodeType::CustomerBarcode));
    EXPECT_EQ(p.BarcodeRecord.Rotate, 1);
    // The sample's 1000 and 33 give way to 3.6 mm and 0.6 mm, while the ratio, which the older
    // record does not carry, stays.
    EXPECT_EQ(p.BarcodeRecord.BarLength.Value, 360);
    EXPECT_EQ(p.BarcodeRecord.NarrowSize.Value, 60);
    EXPECT_EQ(p.BarcodeRecord.WideRatio, 250);
}

TEST(BarcodePropertyRecord, UnknownVersionWordIsInvalidData)
{
    // The first word decides the layout: 00 00 04 00 is the current version, and the older words
    // use no bit above the text flag. These fit neither: a version above, one below, a single bit
    // too high, and all bits set.
    const char* const words[] = {"00 00 05 00", "00 00 03 00", "00 02 00 00", "FF FF FF FF"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        TBarcodeProperty p = SampleProperty();
        const TBarcodeProperty before = p;
        TRecordSharedList shared;
        TMemoryStream in(OlderRecord(word));
        EXPECT_EQ(MessageOf([&] { p.LoadFromStream(in, shared); }), Sjis("データファイルが不正です"));
        // The word has to be refused before any field is stored.
        EXPECT_EQ(p.BarcodeRecord, before.BarcodeRecord);
    }
}

TEST(BarcodePropertyRecord, RecordEndingEarlyLeavesThePropertyAsItWas)
{
    TBarcodeProperty p = SampleProperty();
    p.Numbering = true;
    TRecordSharedList shared;
    Bytes bytes = Written([&](TStream& s) { p.SaveToStream(s, shared); });
    // With numbering on, the last four bytes are the step, so the stream breaks off in the middle
    // of the final field, after all the others could be read. Loading therefore may not change the
    // property until the whole record is in.
    bytes.resize(bytes.size() - 2);
    TBarcodeProperty target;
    const TBarcodeProperty before = target;
    TMemoryStream in(bytes);
    EXPECT_ANY_THROW(target.LoadFromStream(in, shared));
    EXPECT_EQ(target.BarcodeRecord, before.BarcodeRecord);
    EXPECT_FALSE(target.Numbering);
}

TEST(BarcodeProperty, BarColourSetsBarsAndTextAndUndoes)
{
    TBarcodeProperty p = SampleProperty();
    // One call changes two fields. The sample's bar and text colours differ, so the undo has to
    // remember both; restoring a single colour to the two of them would fail.
    auto undo = p.SetBarColor(0x00FF00);
    EXPECT_EQ(p.BarcodeRecord.BarColor, 0x00FF00);
    EXPECT_EQ(p.BarcodeRecord.FontColor, 0x00FF00);
    p.RestoreBarColor(*undo);
    EXPECT_EQ(p.BarcodeRecord.BarColor, 0x000080);
    EXPECT_EQ(p.BarcodeRecord.FontColor, 0x0000FF);
}

struct TNumberingCase {
    int32_t Start;
    int32_t Step;
    const char* Format;
    int32_t Offset;
    const char* Labels[3];
};

// The number is Start + (label + Offset) * Step. With start 5, step 10 and offset 2 the first
// label gets 5 + 2 * 10 = 25. Zeros in the format pad to their count, # does not, and other
// characters are copied. A negative step counts down.
const TNumberingCase kNumberingCases[] = {
    {1, 1, "#", 0, {"1", "2", "3"}},
    {5, 10, "0000", 0, {"0005", "0015", "0025"}},
    {5, 10, "#", 2, {"25", "35", "45"}},
    {100, -1, "A#", 0, {"A100", "A99", "A98"}},
};

TEST(BarcodeProperty, NumberingTextOfEachLabel)
{
    for (const TNumberingCase& c : kNumberingCases) {
        SCOPED_TRACE(c.Format);
        TBarcodeProperty p;
        p.Numbering = true;
        p.Text = c.Format;
        p.NumberingStart = c.Start;
        p.NumberingStep = c.Step;
        for (int label = 0; label < 3; ++label)
            EXPECT_EQ(p.LabelText(label, c.Offset, 45000.0), c.Labels[label]) << label;
    }
    // Numbering is off by default, so neither the label's index nor the offset affects the text.
    TBarcodeProperty fixed;
    fixed.Text = "4901234567894";
    EXPECT_EQ(fixed.LabelText(7, 3, 45000.0), "4901234567894");
}

} // namespace
