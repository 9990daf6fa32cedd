// The object records of rectangles, ellipses, lines and texts, byte for byte, and the
// property records' decoding rules and refusals.

#include "ObjectKindsTestSupport.h"

#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "support/TestSupport.h"

#include <functional>

namespace {

// One shared list serves both writing and reading within a test, so a record is read back against
// the list it was written with.
class ObjectRecordTest : public ObjectKindsTest {
protected:
    TRecordSharedList shared;

    Bytes Save(const TDrawObject& object)
    {
        return Written([&](TStream& s) { object.SaveToStream(s, shared); });
    }
    // Builds the object from the class id at the start of the record. The check for leftover bytes
    // catches a reader that stops early. It is an expectation, not an assertion, so the object is
    // still returned to the test.
    std::unique_ptr<TDrawObject> Load(const Bytes& bytes)
    {
        TMemoryStream s(bytes);
        auto object = ReadDrawObject(s, shared);
        EXPECT_EQ(s.Remaining(), 0) << "the record was not read to its end";
        return object;
    }
};

// Sets values that differ from one another, so two fields swapped in the record would show in the
// bytes.
std::unique_ptr<TDrawObject> Rectangle()
{
    auto r = std::make_unique<TDrawRectangle>();
    r->Frame() = TCoordRect(100, 200, 3000, 2000);
    r->Line().Width.Value = 25;
    r->Line().PenStyle = psDash;
    r->Line().Color = clRed;
    r->Fill().FillMode = TFillMode::Gradient;
    r->Fill().BrushStyle = bsSolid;
    r->Fill().Color = clLime;
    r->Fill().Color2 = clBlue;
    r->Fill().GradientType = TGradientKind::ConcentricEllipses;
    r->Round().SameXY = true;
    // X and Y differ although SameXY is set: the record keeps both values as they are, 2C 01 for
    // 300 and C8 00 for 200.
    r->Round().Radius = TCoordPoint(300, 200);
    return r;
}

// Leaves the line and the second fill colour alone, so its record also pins down the defaults: a
// solid black line of 0.01 mm.
std::unique_ptr<TDrawObject> Ellipse()
{
    auto e = std::make_unique<TDrawEllipse>();
    e->Flags().NoPrint = true;
    e->Frame() = TCoordRect(0, 0, 1500, 900);
    e->Fill().BrushStyle = bsCross;
    return e;
}

std::unique_ptr<TDrawObject> Line()
{
    auto l = std::make_unique<TDrawLine>();
    l->Flags().Locked = true;
    // The negative coordinate checks the sign: -500 is stored as 0C FE FF FF. Start stays at its
    // default (0, 0).
    l->Ends().End = TCoordPoint(1000, -500);
    l->Line().Width.Value = 10;
    l->Line().Color = clNavy;
    l->Arrow().ArrowSize.Value = 150;
    l->Arrow().ArrowAngle = 45;
    l->Arrow().ArrowKind = TArrowKind::Both;
    return l;
}

// Line, fill and corners are not touched, so the record shows a text's own defaults, among them
// pen style 5 where a rectangle's or ellipse's line has a visible style.
std::unique_ptr<TDrawObject> Text()
{
    auto t = std::make_unique<TDrawCharacter>();
    t->Frame() = TCoordRect(0, 0, 4000, 1500);
    t->Margin().GetMargin(TMarginProperty::Left).Value = 100;
    t->Margin().GetMargin(TMarginProperty::Top).Value = 50;
    TCharProperty& c = t->Char();
    c.CharShift = csCenter;
    c.Rotation = 2;
    c.Vertical = true;
    c.Bold = true;
    c.CharVShift = csBottom;
    c.FontColor = clRed;
    c.FontName = Sjis("ＭＳ ゴシック");
    c.FontSize = 12;
    c.CharInterval.Value = 100;
    c.AutoReduction = true;
    // Together with AutoReduction this sets bits 0 and 2 of the extra flags at the end of the
    // character settings, stored as 05 00 00 00.
    c.FixedFrameAutoSize = true;
    // The record holds a version word and a count word, then each line as a four-byte length and
    // its Shift-JIS bytes. "ラベル" is three characters but 6 bytes.
    t->Text().Lines = {"AB", Sjis("ラベル")};
    return t;
}

// Holds a function instead of an object, so each test that walks the table builds a fresh one.
struct RecordCase {
    std::function<std::unique_ptr<TDrawObject>()> make;
    const char* hex;
    const char* why;
};

// Numbers are stored low byte first, so B8 0B 00 00 is 0x0BB8 or 3000. Each length is a version
// word followed by four bytes: 00 00 19 00 00 00 is version 0 and 25, or 0.25 mm. Colours have red
// in the low byte, so clRed is FF 00 00 00. A change to any expected byte here means that files
// already stored would no longer read the same.
const RecordCase kRecords[] = {
    {Rectangle,
     "03 00 00 00  00 00"                                                       // id 3, version, flags
     "  00 00 00 00  00 00 00 00 64 00 00 00 00 00 C8 00 00 00"                  // frame (100, 200)
     "  00 00 00 00 B8 0B 00 00 00 00 D0 07 00 00"                               // (3000, 2000)
     "  00 00  00 00 19 00 00 00  01 00  FF 00 00 00"                            // line: 0.25 mm, dash, red
     "  00 00  01 00  00 00  00 FF 00 00  00 00 FF 00  05 00"                    // fill: gradient 5, lime to blue
     "  01 00  00 00 00 00 2C 01 00 00 00 00 C8 00 00 00",                       // corners: same, (300, 200)
     "rounded rectangle with a gradient: Flag, Rect, Line, Fill, Round"},
    {Ellipse,
     "04 00 00 00  02 00"                                                       // id 4, version, flags: no print
     "  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"                  // frame (0, 0)
     "  00 00 00 00 DC 05 00 00 00 00 84 03 00 00"                               // (1500, 900)
     "  00 00  00 00 01 00 00 00  00 00  00 00 00 00"                            // line: default
     "  00 00  00 00  06 00  FF FF FF 00  00 00 00 00  00 00",                   // fill: cross hatch
     "hatched ellipse: Flag, Rect, Line, Fill"},
    {Line,
     "01 00 00 00  01 00"                                                       // id 1, version, flags: locked
     "  00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"                        // start (0, 0)
     "  00 00 00 00 E8 03 00 00 00 00 0C FE FF FF"                               // end (1000, -500)
     "  00 00  00 00 0A 00 00 00  00 00  00 00 80 00"                            // line: 0.1 mm, solid, navy
     "  00 00  00 00 96 00 00 00  2D 00  03 00",                                 // arrows 1.5 mm, 45 degrees, both
     "line with two heads: Flag, StEd, Line, Arrow"},
    {Text,
     "02 00 00 00  00 00"                                                       // id 2, version, flags
     "  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"                  // frame (0, 0)
     "  00 00 00 00 A0 0F 00 00 00 00 DC 05 00 00"                               // (4000, 1500)
     "  00 00  00 00 01 00 00 00  05 00  00 00 00 00"                            // line: none (a text's default)
     "  00 00  00 00  01 00  FF FF FF 00  00 00 00 00  00 00"                    // fill: none
     "  00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"                        // corners
     "  00 00  00 00 64 00 00 00  00 00 32 00 00 00  00 00 00 00 00 00  00 00 00 00 00 00" // margins
     "  69 28 00 00  FF 00 00 00"                                               // char flags, red
     "  0D 00 00 00 82 6C 82 72 20 83 53 83 56 83 62 83 4E  0C 00"               // "ＭＳ ゴシック", 12 pt
     "  00 00 00 00 00 00  00 00 00 00 00 00  00 00 64 00 00 00  00 00 00 00 00 00" // width .. line interval
     "  05 00 00 00"                                                            // auto reduction, auto size
     "  00 00 02 00  02 00 00 00 41 42  06 00 00 00 83 89 83 78 83 8B",          // "AB", "ラベル"
     "text: margins before the character settings, then the lines"},
};

TEST_F(ObjectRecordTest, RecordsByteForByte)
{
    for (const auto& c : kRecords) {
        SCOPED_TRACE(c.why);
        const std::unique_ptr<TDrawObject> object = c.make();
        const Bytes expected = HexBytes(c.hex);
        EXPECT_EQ(ToHex(Save(*object)), ToHex(expected));
        // Reads the expected bytes, not the ones just written, so a mistake made alike in writing
        // and reading cannot cancel itself out.
        const std::unique_ptr<TDrawObject> back = Load(expected);
        // Compares the addresses of the class objects, which is how the id at the start is shown
        // to have led to the same kind.
        EXPECT_EQ(&back->ClassType(), &object->ClassType());
        EXPECT_EQ(ToHex(Save(*back)), ToHex(expected)) << "read and written again unchanged";
        EXPECT_EQ(back->GetCoordBox(), object->GetCoordBox());
    }
}

TEST_F(ObjectRecordTest, ClonesCarryEveryProperty)
{
    for (const auto& c : kRecords) {
        SCOPED_TRACE(c.why);
        const std::unique_ptr<TDrawObject> object = c.make();
        // Comparing records covers each stored property without naming it, including ones added to
        // the record later. The clone is a temporary that lives until the comparison's operands
        // have been worked out.
        EXPECT_EQ(Save(*CloneDrawObject(*object)), Save(*object));
    }
}

TEST_F(ObjectRecordTest, CharacterRecordWithoutExtraFlags)
{
    // Older data: bit 11 clear, so the record ends after the four lengths.
    const Bytes older = HexBytes("40 00 00 00  00 00 00 00  00 00 00 00  0A 00"
                                 "  00 00 00 00 00 00  00 00 00 00 00 00  00 00 00 00 00 00  00 00 00 00 00 00");
    // The flags are 0x40, which is bold and nothing else. Flags, colour, an empty font name, the
    // size word and four lengths of 6 bytes come to 38 bytes, and the reader must not ask for
    // more.
    TCharProperty fresh;
    TMemoryStream in(older);
    fresh.LoadFromStream(in, shared);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(fresh.Bold);
    EXPECT_EQ(fresh.FontSize, 10);
    EXPECT_FALSE(fresh.AutoReduction);
    EXPECT_FALSE(fresh.VertInHorz);
    EXPECT_FALSE(fresh.FixedFrameAutoSize);

    TCharProperty kept;
    // Starts from true because a fresh property has these at false, which would look the same
    // whether the reader left them alone or cleared them.
    kept.AutoReduction = kept.VertInHorz = kept.FixedFrameAutoSize = true;
    // A new stream, since the first one has been read to its end.
    TMemoryStream again(older);
    kept.LoadFromStream(again, shared);
    EXPECT_TRUE(kept.AutoReduction && kept.VertInHorz && kept.FixedFrameAutoSize) << "left as they were";
}

// The factory returns the common base so that one table can hold several property classes. The
// check casts back without testing, so it must name the class that make creates.
struct DecodeCase {
    std::function<std::unique_ptr<TObjProperty>()> make;
    const char* hex;
    std::function<bool(const TObjProperty&)> check;
    const char* why;
};

// In the corner cases 03 is binary 11 and 02 is binary 10, and SameXY follows the lowest bit in
// both. The other set bit is neither refused nor taken as a version. In the font size case the
// flags 00 08 are 0x0800, bit 11, so four bytes of extra flags follow the lengths. Its size FF FF
// would be -1 if read as signed.
const DecodeCase kDecodes[] = {
    {[] { return std::make_unique<TRoundProperty>(); },
     "03 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00",
     [](const TObjProperty& p) { return static_cast<const TRoundProperty&>(p).SameXY; },
     "corners: the first word's bit 0 alone"},
    {[] { return std::make_unique<TRoundProperty>(); },
     "02 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00",
     [](const TObjProperty& p) { return !static_cast<const TRoundProperty&>(p).SameXY; },
     "corners: bit 0 clear"},
    {[] { return std::make_unique<TCharProperty>(); },
     "00 08 00 00  00 00 00 00  00 00 00 00  FF FF"
     "  00 00 00 00 00 00  00 00 00 00 00 00  00 00 00 00 00 00  00 00 00 00 00 00  00 00 00 00",
     [](const TObjProperty& p) { return static_cast<const TCharProperty&>(p).FontSize == 65535; },
     "a font size word is unsigned"},
    {[] { return std::make_unique<TArrowProperty>(); },
     "00 00  00 00 64 00 00 00  1E 00  02 00",
     [](const TObjProperty& p) { return static_cast<const TArrowProperty&>(p).ArrowKind == TArrowKind::AtEnd; },
     "a head at the end"},
};

// The stream must be used up before the value counts: a right value from a record read to the
// wrong length would put everything after it out of step.
TEST_F(ObjectRecordTest, PropertyRecordDecoding)
{
    for (const auto& c : kDecodes) {
        SCOPED_TRACE(c.why);
        auto property = c.make();
        TMemoryStream in(HexBytes(c.hex));
        property->LoadFromStream(in, shared);
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_TRUE(c.check(*property));
    }
}

struct RefusalCase {
    std::function<std::unique_ptr<TObjProperty>()> make;
    const char* hex;
    const char* why;
};

// Several values are the first one past the valid range: the records above hold pen style 5,
// gradient type 5 and arrow kind 3, while 6, 6 and 4 are refused here. The margin case stops right
// after its version word, so the version has to be refused before anything more is read. Otherwise
// the stream would run out and the message would be a different one.
const RefusalCase kRefusals[] = {
    {[] { return std::make_unique<TLineProperty>(); }, "00 00  00 00 01 00 00 00  06 00  00 00 00 00",
     "pen style 6"},
    {[] { return std::make_unique<TLineProperty>(); }, "01 00  00 00 01 00 00 00  00 00  00 00 00 00",
     "line version 1"},
    {[] { return std::make_unique<TFillProperty>(); }, "00 00  02 00  00 00  00 00 00 00  00 00 00 00  00 00",
     "fill mode 2"},
    {[] { return std::make_unique<TFillProperty>(); }, "00 00  00 00  08 00  00 00 00 00  00 00 00 00  00 00",
     "brush style 8"},
    {[] { return std::make_unique<TFillProperty>(); }, "00 00  01 00  00 00  00 00 00 00  00 00 00 00  06 00",
     "gradient type 6"},
    {[] { return std::make_unique<TArrowProperty>(); }, "00 00  00 00 64 00 00 00  1E 00  04 00", "arrow kind 4"},
    {[] { return std::make_unique<TStEdProperty>(); },
     "00 00  00 00 00 00 00 00 00 00 00 00 00 00  00 00 01 00 00 00 00 00 00 00 00 00 00 00", "end point's x version 1"},
    {[] { return std::make_unique<TMarginProperty>(); }, "05 00", "margin version 5"},
    {[] { return std::make_unique<TStrListProperty>(); }, "01 00 00 00", "text version 1"},
};

TEST_F(ObjectRecordTest, OutOfRangeValuesAreInvalidData)
{
    for (const auto& c : kRefusals) {
        SCOPED_TRACE(c.why);
        auto property = c.make();
        // Uses the property's own record as a snapshot, so the comparison needs no list of fields.
        const Bytes before = Written([&](TStream& s) { property->SaveToStream(s, shared); });
        TMemoryStream in(HexBytes(c.hex));
        // The message arrives in Shift-JIS and is converted before it is compared with the UTF-8
        // literal.
        EXPECT_EQ(SjisToUtf8(MessageOf([&] { property->LoadFromStream(in, shared); })), "データファイルが不正です");
        // A reader must check everything before it changes the property. The gradient type is the
        // last word of its record, after a fill mode that differs from the default, so storing
        // fields while reading would show here.
        EXPECT_EQ(Written([&](TStream& s) { property->SaveToStream(s, shared); }), before)
            << "a refused record leaves the property as it was";
    }
}

TEST_F(ObjectRecordTest, EveryTruncationOfATextRecordFails)
{
    // The text record has the most parts of the four: fixed fields, margins, a font name with its
    // length, extra flags and a list of lines.
    const Bytes full = Save(*Text());
    // Runs from an empty stream to one byte short of the full record, and the trace gives the
    // length at which a failure occurred.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        TMemoryStream in(Bytes(full.begin(), full.begin() + static_cast<long>(n)));
        const AnsiString message = MessageOf([&] { ReadDrawObject(in, shared); });
        // Either message will do, because the test does not fix which one belongs to which cut. A
        // record accepted in spite of its missing end fails.
        EXPECT_TRUE(message == "Stream read error" || message == BrokenFileStructureMessage()) << message;
    }
}

} // namespace
