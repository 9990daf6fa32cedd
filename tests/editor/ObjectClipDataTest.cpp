// The bytes of the program's own clipboard formats, pinned byte for byte, the refusal of bad
// object data from other programs, the text exchanged with them, and the picture of a copy.

#include "document/DrawGroup.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ObjectClipData.h"
#include "editor/ObjectPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

Bytes BytesOf(const QByteArray& a)
{
    return Bytes(a.begin(), a.end());
}

QByteArray ArrayOf(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

TEST(ClipDescriptor, IsSixteenLittleEndianBytes)
{
    // The fields take 2, 2, 4 and 8 bytes, each with its lowest byte first: 400 is 0x0190 and is
    // written as 90 01. The last eight bytes are the double 45000.5.
    const TClipDescriptor d{400, 0, 0x12345678u, 45000.5};
    EXPECT_EQ(ToHex(BytesOf(EncodeClipDescriptor(d))), "90 01 00 00 78 56 34 12 00 00 00 00 10 F9 E5 40");
    EXPECT_EQ(DecodeClipDescriptor(EncodeClipDescriptor(d)), d);
}

TEST(ClipDescriptor, BytesAfterTheSixteenthAreIgnoredAndFewerAreRefused)
{
    const TClipDescriptor d{400, 0, 7, 1.25};
    // Twenty bytes decode like sixteen, so a clipboard block that is longer than its content does
    // no harm.
    EXPECT_EQ(DecodeClipDescriptor(EncodeClipDescriptor(d) + "tail"), d);
    EXPECT_EQ(Utf8MessageOf([] { DecodeClipDescriptor(QByteArray(10, '\0')); }), "データが異常です");
    EXPECT_EQ(Utf8MessageOf([] { DecodeClipDescriptor({}); }), "データが異常です");
}

struct ForeignCase {
    uint16_t version;
    uint16_t reserved;
    // The text "(nothing raised)" is what the helper gives back when the call does not throw.
    const char* message;
};

TEST(ClipDescriptor, DataOfAnotherProcessNeedAKnownVersion)
{
    // Versions 400 and the older 399 pass, 401 does not, and a reserved field other than 0 is
    // refused even with a known version.
    const ForeignCase cases[] = {
        {400, 0, "(nothing raised)"},
        {399, 0, "(nothing raised)"},
        {401, 0, "データのバージョンが違います"},
        {400, 1, "データのバージョンが違います"},
        {0xFFFF, 0xFFFF, "データのバージョンが違います"},
    };
    for (const ForeignCase& c : cases)
        EXPECT_EQ(Utf8MessageOf([&] { CheckForeignDescriptor({c.version, c.reserved, 1, 0}); }), c.message)
            << c.version << "/" << c.reserved;
}

// The golden bytes below contain these ends: 100, 200, 300 and 400 appear there as 64, C8, 2C 01
// and 90 01. Changing them here breaks that test.
std::unique_ptr<TDrawLine> SmallLine()
{
    auto line = std::make_unique<TDrawLine>();
    line->Ends().Start = TCoordPoint(100, 200);
    line->Ends().End = TCoordPoint(300, 400);
    return line;
}

TEST(ClipObjects, ACountThenTheDesignFileRecords)
{
    auto line = SmallLine();
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(0, 0, 1000, 500);
    TDrawObjList list;
    // The list only borrows its objects; the unique_ptrs above still own them.
    list.Add(line.get());
    list.Add(rectangle.get());
    const Bytes block = BytesOf(WriteClipObjects(list));
    // Both records are saved with one shared list, in the order of the object list, to match how
    // the block is written.
    TRecordSharedList shared;
    const Bytes records = Written([&](TStream& s) {
        line->SaveToStream(s, shared);
        rectangle->SaveToStream(s, shared);
    });
    // The two extra bytes are the 16-bit count. The check stops the test here on a mismatch,
    // because the slices below depend on the size.
    ASSERT_EQ(block.size(), records.size() + 2);
    EXPECT_EQ(ToHex(Bytes(block.begin(), block.begin() + 2)), "02 00");
    EXPECT_EQ(Bytes(block.begin() + 2, block.end()), records);
}

// Count 1, then the line's record: class id 1, version, flag, line ends, pen and arrows.
constexpr const char* GoldenLineBlock =
    "01 00 01 00 00 00 00 00 00 00 00 00 00 00 64 00 00 00 00 00 C8 00 00 00 00 00 00 00 2C 01 00 00 00 00 90 01 "
    "00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 64 00 00 00 1E 00 00 00";

TEST(ClipObjects, OneLineMatchesItsGoldenBytes)
{
    auto line = SmallLine();
    TDrawObjList list;
    list.Add(line.get());
    // The record test compares the writer with SaveToStream and would not notice both changing
    // together; these fixed bytes do.
    EXPECT_EQ(ToHex(BytesOf(WriteClipObjects(list))), GoldenLineBlock);
}

TEST(ClipObjects, ReadBackWithGroupsAndTrailingBytes)
{
    TDrawGroup group;
    group.AddChild(SmallLine());
    group.AddChild(SmallLine());
    auto line = SmallLine();
    TDrawObjList list;
    list.Add(&group);
    list.Add(line.get());
    // The count says how many records to read, so the three bytes after the last one must be left
    // alone. The length is given because the array is raw bytes, not text.
    const QByteArray block = WriteClipObjects(list) + QByteArray("\x01\x02\x03", 3);
    const auto read = ReadClipObjects(block);
    ASSERT_EQ(read.size(), 2u);
    auto* readGroup = dynamic_cast<TDrawGroup*>(read[0].get());
    // Stops the test before the pointer is used if the group came back as some other class.
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(readGroup->GetCoordBox(), group.GetCoordBox());
    EXPECT_EQ(read[1]->GetCoordBox(), (TRect{100, 200, 300, 400}));
}

struct BadBlockCase {
    const char* why;
    // Receives the good block and returns a damaged one, so that each row differs from valid data
    // in one respect.
    std::function<Bytes(const Bytes& good)> make;
};

TEST(ClipObjects, BadBlocksAreRefusedWhole)
{
    TDrawGroup group;
    group.AddChild(SmallLine());
    auto line = SmallLine();
    TDrawObjList list;
    list.Add(&group);
    list.Add(line.get());
    const Bytes good = BytesOf(WriteClipObjects(list));
    // Byte 0 is the low byte of the count, so 3 promises one object more than the two written.
    // Byte 2 is the low byte of the first record's class id. Cutting to 12 bytes leaves the count
    // and ten bytes of the group's record.
    const BadBlockCase cases[] = {
        {"empty", [](const Bytes&) { return Bytes{}; }},
        {"only one byte of the count", [](const Bytes&) { return Bytes{1}; }},
        {"a count and no records", [](const Bytes&) { return Bytes{1, 0}; }},
        {"more objects counted than written", [](Bytes b) { b[0] = 3; return b; }},
        {"cut inside the last record", [](Bytes b) { b.resize(b.size() - 3); return b; }},
        {"cut inside the group", [](Bytes b) { b.resize(12); return b; }},
        {"an unknown class id", [](Bytes b) { b[2] = 99; return b; }},
        {"a reserved class id", [](Bytes b) { b[2] = 8; return b; }},
    };
    for (const BadBlockCase& c : cases) {
        std::vector<std::unique_ptr<TDrawObject>> read;
        // When the call throws, the assignment never happens and the list stays empty, even where
        // the first record was still readable.
        EXPECT_THROW(read = ReadClipObjects(ArrayOf(c.make(good))), std::exception) << c.why;
        EXPECT_TRUE(read.empty()) << c.why;
    }
}

struct SplitCase {
    const char16_t* text;
    TStrings lines;
};

TEST(ForeignText, SplitsAtEveryKindOfLineBreak)
{
    // A carriage return with a line feed is one break, two carriage returns are two. A break at
    // the end leaves an empty last line, and empty text is still one line. Characters that
    // Shift_JIS lacks become a near letter or a question mark; the emoji takes two UTF-16 units
    // but gives a single mark.
    const SplitCase cases[] = {
        {u"A\r\nB", {"A", "B"}},
        {u"A\nB", {"A", "B"}},
        {u"A\rB", {"A", "B"}},
        {u"A\r\n", {"A", ""}},
        {u"A\n\nB", {"A", "", "B"}},
        {u"A\r\rB", {"A", "", "B"}},
        {u"", {""}},
        {u"ラベル", {Sjis("ラベル")}},
        {u"1\u301C2", {Sjis("1～2")}},
        {u"ABC \uAE40 DEF \u00E9 GHI", {"ABC ? DEF e GHI"}},
        {u"\uAE40\r\nﾃｽﾄ\U0001F389", {"?", Sjis("ﾃｽﾄ?")}},
    };
    for (const SplitCase& c : cases) {
        TTypedTextNote note;
        EXPECT_EQ(SplitForeignText(QString::fromUtf16(c.text), note), c.lines) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ForeignText, GoesOutAsUtf8WithoutAZero)
{
    // Lines are held in Shift_JIS and leave as UTF-8, joined by a line feed. Nothing is added
    // after the last line, so an ending line feed stands for an empty last line.
    EXPECT_EQ(TextForOthers({"A", Sjis("ラベル")}), QByteArray("A\nラベル"));
    EXPECT_EQ(TextForOthers({"A", ""}), QByteArray("A\n"));
    EXPECT_FALSE(TextForOthers({"A", "B"}).contains('\0'));
}

TEST(ObjectPicture, ShowsTheObjectsOnWhiteAtTheirPixelSize)
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(1000, 1000, 2000, 1500);
    rectangle->Fill().Color = clBlack;
    rectangle->Fill().BrushStyle = bsSolid;
    TDrawObjList list;
    list.Add(rectangle.get());
    // Ten 1/100 mm per pixel, the origin anywhere.
    const TCoordSystem system{10, 10, 1, 1, 37, 53};
    // The expected size comes from the bounding box and not from 1000 / 10 x 500 / 10, so it holds
    // for whatever the box adds around the frame.
    const TRect box = rectangle->GetBoundingBox(system);
    const QImage picture = RenderObjectsPicture(list, system);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(box.Right - box.Left, box.Bottom - box.Top));
    // Setting the alpha bits on the picture's side leaves only the colour to compare, whatever
    // alpha the image format returns.
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2) | 0xFF000000u, qRgb(0, 0, 0));
    // An empty list has no box to draw, and the caller gets a null image.
    EXPECT_TRUE(RenderObjectsPicture(TDrawObjList(), system).isNull());
}

TEST(ObjectPicture, AHugeZoomIsBoundedOnTheLongSide)
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(0, 0, 100000, 20000);
    TDrawObjList list;
    list.Add(rectangle.get());
    // One pixel per 1/100 mm would be 100000 pixels wide.
    const QImage picture = RenderObjectsPicture(list, TCoordSystem{1, 1, 1, 1, 0, 0});
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), ObjectPictureMaxSide);
    // The lower bound makes sure the picture is scaled to just under the limit and not far below
    // it.
    EXPECT_GT(picture.width(), ObjectPictureMaxSide - 10);
    // The frame is 100000 x 20000, so the height must shrink with the width and stay a fifth of
    // it; 2 pixels are allowed for rounding and the outline.
    EXPECT_NEAR(picture.height(), picture.width() / 5, 2);
}

} // namespace
