/*
 * Checks drawing objects from their stored bytes up to their behaviour: records written and read
 * back, published properties, assignment and cloning, class registration, geometry, card changes
 * and the drawing context. The fixture tests run against a registry that knows the test kinds, and
 * their saving and loading pass through one shared list. Table-driven tests loop over rows, mostly
 * under a trace text, so that a failure names its row. Offsets, class ids and message texts are
 * compared literally, so a change to the stored format or to an error text shows up here.
 */
#include "DocumentTestClasses.h"

#include "document/DrawingContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The registry member makes the test kinds known before a test body starts. Tests declared with
// plain TEST do without it and see the registry as the library sets it up, or one they install
// themselves.
class DrawObjectTest : public ::testing::Test {
protected:
    TTestClassRegistry classes;
    TRecordSharedList shared;

    // Goes through the object's own SaveToStream, so the result starts with the class id and can
    // be handed straight to Load.
    Bytes Save(const TDrawObject& object)
    {
        return Written([&](TStream& s) { object.SaveToStream(s, shared); });
    }
    // Picks the class from the id at the start of the record. Leftover bytes count as a failure
    // too, because a reader that stops early would misplace whatever follows in a longer stream.
    std::unique_ptr<TDrawObject> Load(const Bytes& bytes)
    {
        TMemoryStream s(bytes);
        auto object = ReadDrawObject(s, shared);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result cannot do.
        EXPECT_EQ(s.Remaining(), 0) << "the record was not read to its end";
        return object;
    }
};

// --- records

const char* const kRectangleRecord =
    "03 00  00 00"          // class id 3, version 0
    "  01 00"               // flags: Locked
    "  00 00"               // rectangle property version
    "  00 00"               // rectangle record version
    "  00 00  00 00 E8 03 00 00  00 00 D0 07 00 00"  // top-left (1000, 2000)
    "  00 00  00 00 B8 0B 00 00  00 00 A0 0F 00 00"  // bottom-right (3000, 4000)
    "  00 00  00 00 01 00 00 00  00 00  00 00 00 00" // line: width 1, solid, black
    "  00 00  00 00  01 00  FF FF FF 00  00 00 00 00  00 00" // fill: brush, clear, white, black, 0
    "  00 00  00 00  00 00 00 00 00 00  00 00 00 00 00 00";  // corners: not same, (0, 0)

// Numbers are little-endian, so 1000 (0x3E8) is stored as E8 03 00 00 after a zero word. Writing
// and reading are each checked against the literal bytes, because a round trip alone would miss
// the same mistake made on both sides.
TEST_F(DrawObjectTest, RectangleRecordMatchesTheLayoutByteForByte)
{
    TDrawRectangle shape;
    shape.Frame() = TCoordRect(1000, 2000, 3000, 4000);
    shape.Flags().Locked = true;
    EXPECT_EQ(ToHex(Save(shape)), ToHex(HexBytes(kRectangleRecord)));

    auto back = Load(HexBytes(kRectangleRecord));
    // The exact class must be settled first, since the static_cast below checks nothing. ASSERT
    // ends the test before a wrong cast can be used.
    ASSERT_EQ(&back->ClassType(), &TDrawRectangle::StaticClass());
    auto& read = static_cast<TDrawRectangle&>(*back);
    EXPECT_EQ(read.Frame(), TCoordRect(1000, 2000, 3000, 4000));
    EXPECT_TRUE(read.Flags().Locked);
    EXPECT_FALSE(read.Flags().NoPrint);
}

// A subclass adds its properties after those of its base, so the style record begins at offset 6 +
// 32 = 38. The rectangle's 32 bytes are two version words and two points of 14 bytes each.
TEST_F(DrawObjectTest, SubclassPropertiesFollowInPublishedOrder)
{
    auto box = NewBox(0, 0, 500, 600);
    box->Flags().NoPrint = true;
    box->Style().Color = 0x123456;
    box->Style().FontName = "Mincho";
    box->Style().Size = 12;
    const Bytes bytes = Save(*box);
    // id 2, version, flags NoPrint, 32 bytes of rectangle, then the style record.
    ASSERT_EQ(bytes.size(), 6u + 32u + 2u + 4u + 4u + 6u + 4u);
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 6)), "02 00 00 00 02 00");
    // The style record is a version word, the colour 56 34 12 00, the text length 6, the six
    // letters, and the size in hundredths: 12 becomes 1200, or 0x4B0, stored as B0 04 00 00.
    EXPECT_EQ(ToHex(Bytes(bytes.begin() + 38, bytes.end())),
              "00 00 56 34 12 00 06 00 00 00 4D 69 6E 63 68 6F B0 04 00 00");

    auto back = Load(bytes);
    auto& read = dynamic_cast<TTestBox&>(*back);
    EXPECT_TRUE(read.Flags().NoPrint);
    EXPECT_EQ(read.Frame(), TCoordRect(0, 0, 500, 600));
    EXPECT_EQ(read.Style().Color, 0x123456);
    EXPECT_EQ(read.Style().FontName, "Mincho");
    EXPECT_EQ(read.Style().Size, 12);
    // Saving what was read must give the same bytes again, which also covers fields not compared
    // one by one above.
    EXPECT_EQ(Save(read), bytes);
}

// The two words are hex text in stream order, low byte first.
struct FlagCase {
    const char* word;
    bool locked;
    bool noPrint;
    const char* writtenBack;
    const char* why;
};

// FD FF is 0xFFFD, with bit 0 set and bit 1 clear, so only Locked is read. 06 80 is 0x8006: bit 1
// gives NoPrint, while bits 2 and 15 are dropped.
const FlagCase kFlagCases[] = {
    {"00 00", false, false, "00 00", "no flag"},
    {"03 00", true, true, "03 00", "both flags"},
    {"FD FF", true, false, "01 00", "every other bit is ignored and written 0"},
    {"06 80", false, true, "02 00", "high bits ignored"},
};

// Unknown bits do not survive a load and save: the word is rebuilt from the two booleans, not
// kept.
TEST_F(DrawObjectTest, FlagWordReadsOnlyItsTwoBits)
{
    for (const auto& c : kFlagCases) {
        SCOPED_TRACE(c.why);
        TFlagProperty flags;
        TMemoryStream s(HexBytes(c.word));
        flags.LoadFromStream(s, shared);
        EXPECT_EQ(flags.Locked, c.locked);
        EXPECT_EQ(flags.NoPrint, c.noPrint);
        EXPECT_EQ(ToHex(Written([&](TStream& w) { flags.SaveToStream(w, shared); })), c.writtenBack);
    }
}

// The hex text is a whole object record starting at its class id, cut or altered at the point
// under test.
struct BadRecordCase {
    const char* hex;
    const char* message; // UTF-8; nullptr: a list index error
    const char* why;
};

// The first four rows break a version or a class id. The last is well formed as far as it goes,
// but ends after two of the four bytes of the first coordinate, so the stream itself reports the
// error.
const BadRecordCase kBadRecords[] = {
    {"03 00 01 00 00 00", "データファイルが不正です", "object version 1"},
    {"03 00 00 00 00 00 05 00", "データファイルが不正です", "rectangle property version 5"},
    {"09 00 00 00 00 00", nullptr, "class id beyond the table"},
    {"05 00 00 00 00 00", nullptr, "a reserved id of a kind not in this build"},
    {"03 00 00 00 00 00 00 00 00 00 00 00 00 00 E8 03", "Stream read error", "rectangle cut short"},
};

TEST_F(DrawObjectTest, BadRecordsFailWithTheirMessages)
{
    for (const auto& c : kBadRecords) {
        SCOPED_TRACE(c.why);
        TMemoryStream s(HexBytes(c.hex));
        if (c.message) {
            // Messages are raised in Shift-JIS and the table is UTF-8, so the text is converted
            // before comparing. Plain ASCII texts pass through unchanged.
            EXPECT_EQ(SjisToUtf8(MessageOf([&] { ReadDrawObject(s, shared); })), c.message);
        } else {
            EXPECT_THROW(ReadDrawObject(s, shared), EListError);
        }
    }
}

// --- reflection

TEST_F(DrawObjectTest, PublishedPropertiesRootClassFirst)
{
    TTestBox box;
    std::vector<std::string> names;
    // This order is also the order in which the properties lie in a record, so rearranging it
    // would make stored objects unreadable.
    for (TObjProperty* p : box.PublishedProperties())
        names.push_back(p->ClassName());
    EXPECT_EQ(names, (std::vector<std::string>{"TFlagProperty", "TRectProperty", "TTestStyleProperty"}));

    TDrawGroup group;
    ASSERT_EQ(group.PublishedProperties().size(), 1u) << "a group publishes only its flags";
}

// A lookup hands out the object's own property, not a copy, which is why addresses are compared. A
// class the object does not publish gives null and raises nothing.
TEST_F(DrawObjectTest, PropertyByClassName)
{
    TTestBox box;
    EXPECT_EQ(GetPropertyByClassName(box, "TRectProperty"), &box.RectProp());
    EXPECT_EQ(GetProperty<TTestStyleProperty>(box), &box.Style());
    EXPECT_EQ(GetPropertyByClassName(box, "TCharProperty"), nullptr);
    TTestLine line;
    EXPECT_EQ(GetProperty<TRectProperty>(line), nullptr);
}

// Fields are addressed by a number counted from 0 that GetFieldNumber finds by name. An unknown
// name raises an error instead of returning a marker value, so callers need no check of the
// result.
TEST_F(DrawObjectTest, FieldNumbersAndFieldCopy)
{
    TFlagProperty flags;
    EXPECT_EQ(flags.GetFieldNumber("Locked"), 0);
    EXPECT_EQ(flags.GetFieldNumber("NoPrint"), 1);
    EXPECT_EQ(MessageOf([&] { flags.GetFieldNumber("Hidden"); }), "TObjProperty.GetFieldNumber");

    TTestStyleProperty from;
    from.Color = 7;
    from.FontName = "Mincho";
    from.Size = 3.25;
    TTestStyleProperty to;
    // The number is looked up on the target and applied to both sides, which works because both
    // properties are of the same class.
    CopyPublishedField(to, from, to.GetFieldNumber("FontName"));
    EXPECT_EQ(to.FontName, "Mincho");
    EXPECT_EQ(to.Color, 0) << "only the named field is copied";
    CopyPublishedField(to, from, to.GetFieldNumber("Size"));
    EXPECT_EQ(to.Size, 3.25);
    // With Color, FontName and Size numbered from 0, 3 is the first number past the end.
    EXPECT_THROW(CopyPublishedField(to, from, 3), EObjPropertyException);

    TRectProperty rect;
    TRectProperty other;
    EXPECT_THROW(CopyPublishedField(rect, other, 0), EObjPropertyException) << "a record field is not an ordinal";
    // Properties of different classes are refused with a cast error, which callers can tell apart
    // from the field errors above by its type.
    EXPECT_THROW(CopyPublishedField(to, rect, 0), EInvalidCast);
}

// Assign works only between properties of one class. IsEditable is what separates the style from
// flags and geometry when an object is assigned with editable-only.
TEST_F(DrawObjectTest, PropertyAssignChecksTheClassAndCloneCopies)
{
    TTestStyleProperty style;
    style.Color = 42;
    TFlagProperty flags;
    EXPECT_THROW(style.Assign(flags), EInvalidCast);
    auto copy = style.Clone();
    EXPECT_EQ(static_cast<TTestStyleProperty&>(*copy).Color, 42);
    EXPECT_TRUE(copy->SameClass(style));
    EXPECT_FALSE(TFlagProperty().IsEditable());
    EXPECT_FALSE(TRectProperty().IsEditable());
    EXPECT_TRUE(style.IsEditable());
}

// The members w and h give only a proportion; the size of the result comes from the rectangle.
struct ObjectFitCase {
    TCoordRect rect;
    int32_t w, h;
    TCoordRect expected;
    const char* why;
};

// For 2:1 in a square of 1000 the height becomes 500 and half of the 500 left over goes above,
// giving 250 to 750. For 1:4 the width becomes 250 and (1000 - 250) / 2 = 375 is the new left
// edge.
const ObjectFitCase kObjectFitCases[] = {
    {{0, 0, 1000, 1000}, 2, 1, {0, 250, 1000, 750}, "wide picture in a square: lowered, centred"},
    {{0, 0, 1000, 1000}, 1, 4, {375, 0, 625, 1000}, "tall picture: narrowed, centred"},
    {{100, 100, 500, 300}, 2, 1, {100, 100, 500, 300}, "already in proportion"},
    {{0, 0, 1000, 500}, 0, 5, {0, 0, 1000, 500}, "a zero width changes nothing"},
    {{0, 0, 1000, 500}, 5, 0, {0, 0, 1000, 500}, "a zero height changes nothing"},
};

// The rectangle only shrinks, along one axis, and is changed in place. A zero in the proportion
// leaves it alone, so there is no division by zero to guard against at the call.
TEST_F(DrawObjectTest, FitAspectKeepsTheCentre)
{
    for (const auto& c : kObjectFitCases) {
        SCOPED_TRACE(c.why);
        TRectProperty p;
        p.Rect = c.rect;
        p.FitAspect(c.w, c.h);
        EXPECT_EQ(p.Rect, c.expected);
    }
}

// --- Assign and defaults

TEST_F(DrawObjectTest, AssignEditableOnlyLeavesFlagsAndGeometry)
{
    // The two boxes differ in flags, frame and style, so the checks show both what is copied and
    // what stays behind.
    auto target = NewBox(0, 0, 100, 100);
    auto source = NewBox(500, 500, 900, 900);
    source->Flags().Locked = true;
    source->Style().Color = 0xFF;
    source->Style().FontName = "Mincho";

    target->Assign(*source, true);
    EXPECT_EQ(target->Style().Color, 0xFF);
    EXPECT_EQ(target->Style().FontName, "Mincho");
    EXPECT_FALSE(target->Flags().Locked);
    EXPECT_EQ(target->Frame(), TCoordRect(0, 0, 100, 100));

    // The same source without the restriction now brings over the flag and the frame as well.
    target->Assign(*source, false);
    EXPECT_TRUE(target->Flags().Locked);
    EXPECT_EQ(target->Frame(), TCoordRect(500, 500, 900, 900));
}

// The rule runs one way: each property of the target must be present in the source, while extra
// ones in the source, such as the box's style, are ignored.
TEST_F(DrawObjectTest, AssignAcrossKindsCopiesSharedProperties)
{
    TTestBox box;
    TTestLine line;
    line.Style().Color = 5;
    // The line lacks the box's rectangle: refused with or without editable-only.
    EXPECT_EQ(MessageOf([&] { box.Assign(line, true); }), "TDrawObject.Assign");
    EXPECT_EQ(MessageOf([&] { box.Assign(line, false); }), "TDrawObject.Assign");

    // A plain rectangle shape has only what the box has too.
    TDrawRectShape shape;
    box.Frame() = TCoordRect(1, 2, 3, 4);
    box.Flags().NoPrint = true;
    shape.Assign(box, false);
    EXPECT_EQ(shape.Frame(), TCoordRect(1, 2, 3, 4));
    EXPECT_TRUE(shape.Flags().NoPrint);
}

// Unlike creation from the defaults, a clone takes flags and frame too.
TEST_F(DrawObjectTest, CloneCopiesEverything)
{
    auto box = NewBox(10, 20, 30, 40);
    box->Flags().Locked = true;
    box->Style().Size = 8;
    auto copy = CloneDrawObject(*box);
    auto& c = dynamic_cast<TTestBox&>(*copy);
    EXPECT_EQ(c.Frame(), box->Frame());
    EXPECT_TRUE(c.Flags().Locked);
    EXPECT_EQ(c.Style().Size, 8);
    // The copy has a style of its own, so editing one object cannot change the other.
    EXPECT_NE(&c.Style(), &box->Style());
}

// The manager keeps two objects per class: a default that may be edited and an initial one that
// stays as built. New objects take only editable properties from the default, so a locked flag or
// a frame left on it does not spread.
TEST_F(DrawObjectTest, DefaultsReachNewObjectsButNotTheirGeometry)
{
    TDrawObjManager& m = DrawObjManager();
    auto* defaults = dynamic_cast<TTestBox*>(m.GetDefaultObject(TTestBox::StaticClass()));
    ASSERT_NE(defaults, nullptr);
    // If both were one object, editing the default would destroy the built-in values.
    ASSERT_NE(m.GetInitialObject(TTestBox::StaticClass()), defaults);
    defaults->Style().FontName = "Mincho";
    defaults->Frame() = TCoordRect(1, 1, 2, 2);
    defaults->Flags().Locked = true;

    auto made = CreateDrawObject(TTestBox::StaticClass());
    auto& box = dynamic_cast<TTestBox&>(*made);
    EXPECT_EQ(box.Style().FontName, "Mincho");
    EXPECT_EQ(box.Frame(), TCoordRect());
    EXPECT_FALSE(box.Flags().Locked);

    const auto* initial = dynamic_cast<const TTestBox*>(m.GetInitialObject(TTestBox::StaticClass()));
    EXPECT_EQ(initial->Style().FontName, "Gothic") << "the built-in defaults never change";
    // Reading a record takes the defaults first and then the stored values.
    EXPECT_EQ(dynamic_cast<TTestBox&>(*made->Create()).Style().FontName, "Mincho");
}

// Creation must work without a default object too: the object then simply keeps what its
// constructor set, here the font Gothic.
TEST(DrawObjManagerTest, BeforeRegistrationThereAreNoDefaults)
{
    // Declared before the scope so that it is destroyed after it. The scope makes this manager the
    // one DrawObjManager() returns.
    TDrawObjManager empty;
    TDrawObjRegistryScope scope(empty);
    EXPECT_EQ(DrawObjManager().GetDefaultObject(TTestBox::StaticClass()), nullptr);
    EXPECT_EQ(DrawObjManager().GetInitialObject(TTestBox::StaticClass()), nullptr);
    auto made = CreateDrawObject(TTestBox::StaticClass());
    EXPECT_EQ(dynamic_cast<TTestBox&>(*made).Style().FontName, "Gothic");
}

// Looks up classes and ids in both directions, then tries registrations that must fail and checks
// that they left the table as it was.
TEST_F(DrawObjectTest, RegistryLookups)
{
    TDrawObjManager& m = DrawObjManager();
    EXPECT_EQ(m.IndexOfClass(TTestBox::StaticClass()), kBoxId);
    EXPECT_EQ(&m.ClassByIndex(kLineId), &TTestLine::StaticClass());
    EXPECT_EQ(SjisToUtf8(m.GetDisplayName(TDrawGroup::StaticClass())), "グループ");
    // Exact match: a class that is not itself registered cannot be stored.
    EXPECT_EQ(SjisToUtf8(MessageOf([&] { m.IndexOfClass(TDrawObject::StaticClass()); })),
              "認識できないオブジェクトです");
    // A record starts with the class id, so saving a class without one fails.
    EXPECT_THROW(Save(TDrawObject()), Exception);
    EXPECT_THROW(m.ClassByIndex(-1), EListError);
    EXPECT_THROW(m.ClassByIndex(6), EListError);

    // A taken id is refused and never overwritten, because stored records depend on what the id
    // means.
    EXPECT_EQ(MessageOf([&] { m.RegisterClass(TDrawObjClassId::Group, TDrawGroup::StaticClass()); }),
              "Double Initialization");
    EXPECT_EQ(MessageOf([&] { m.RegisterClass(TDrawObjClassId::Ellipse, TTestBox::StaticClass()); }),
              "Double Initialization")
        << "a class has one id";
    EXPECT_THROW(m.ClassByIndex(kReservedId), EListError) << "the failed calls changed nothing";
    EXPECT_EQ(m.IndexOfClass(TTestBox::StaticClass()), kBoxId);
    // The table has 16 slots, numbered 0 to 15. Id 16 is the first one outside and is refused; the
    // table does not grow to hold it.
    EXPECT_THROW(m.RegisterClass(static_cast<TDrawObjClassId>(16), TDrawObject::StaticClass()), EListError);
    EXPECT_EQ(m.Count(), 16);
}

// Runs without the fixture, so it sees the ids and names of the library's own registry. Display
// names come from the id alone and exist also for kinds that have no class registered.
TEST(DrawObjManagerTest, StandardIdsAndNames)
{
    const std::pair<TDrawObjClassId, const char*> rows[] = {
        {TDrawObjClassId::Group, "グループ"},
        {TDrawObjClassId::Line, "線"},
        {TDrawObjClassId::Character, "文字"},
        {TDrawObjClassId::Illust, "画像"},
        {TDrawObjClassId::OleObject, "OLE"},
        {TDrawObjClassId::Numbering, "ナンバリング"},
        {TDrawObjClassId::NumberingBarcode, "バーコード"},
        {TDrawObjClassId::FrameLine, "表枠"},
        {TDrawObjClassId::PutinFanShapedChar, "差込扇状文字"},
        {TDrawObjClassId::AutoShape, "登録図形"}};
    for (const auto& [id, name] : rows)
        EXPECT_EQ(SjisToUtf8(DrawObjClassDisplayName(id)), name) << static_cast<int>(id);
    // The ids are written into records, so inserting a kind in the middle of the enumeration would
    // make existing records name another kind.
    EXPECT_EQ(static_cast<int>(TDrawObjClassId::Numbering), 7);
    EXPECT_EQ(static_cast<int>(TDrawObjClassId::AutoShape), DrawObjClassIdCount - 1);

    // The process registry as the document library installs it.
    EXPECT_EQ(DrawObjManager().Count(), 16);
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawGroup::StaticClass()), 0);
    EXPECT_EQ(&DrawObjManager().ClassByIndex(3), &TDrawRectangle::StaticClass());
    // Id 8 lies inside the 16 slots but has no class, and gives the same list error as an index
    // out of range.
    EXPECT_THROW(DrawObjManager().ClassByIndex(8), EListError) << "kinds of higher libraries stay reserved";
    EXPECT_THROW(DrawObjManager().IndexOfClass(TTestBox::StaticClass()), Exception);
}

// --- base operations

TEST_F(DrawObjectTest, BaseOperationsThatKindsMustOverride)
{
    // The base class can be created, so a kind that forgets one of these overrides fails only when
    // called. The message carries the operation's name to show which one is lacking.
    TDrawObject object;
    TCoordSystem system;
    EXPECT_EQ(MessageOf([&] { object.GetBoundingBox(system); }), "TDrawObject.GetBoundingBox");
    EXPECT_EQ(MessageOf([&] { object.GetCoordBox(); }), "TDrawObject.GetCoordBox");
    EXPECT_EQ(MessageOf([&] { object.MoveBy({1, 1}); }), "TDrawObject.MoveBy");
    TDrawingContext context;
    EXPECT_TRUE(object.HasPropertyDialog());
    EXPECT_FALSE(object.CanEditInPlace());
    EXPECT_FALSE(object.IsOpen());
    // Null is the answer of a kind that has no fill to set.
    EXPECT_EQ(object.SetFillColor(clRed, TGradientKind::TopToBottom, TFillTarget::FillColor), nullptr);
    TDataFlavorList flavors;
    object.GetDataFlavors(flavors);
    EXPECT_TRUE(flavors.empty());
}

// At 100 units per pixel the frame gives (10, 10, 30, 20). The offset of 5 and 7 moves it to (15,
// 17, 35, 27), and left and top then go out by one more pixel to 14 and 16.
TEST_F(DrawObjectTest, BoundingBoxMovesLeftAndTopOneFurtherOut)
{
    TDrawRectShape shape;
    shape.Frame() = TCoordRect(1000, 1000, 3000, 2000);
    TCoordSystem system{100, 100, 1, 1, 5, 7}; // 1 mm per pixel
    ASSERT_EQ(shape.Frame().ToDeviceRect(system), (TRect{10, 10, 30, 20}));
    EXPECT_EQ(shape.GetBoundingBox(system), (TRect{14, 16, 35, 27}));
    EXPECT_EQ(shape.GetRedrawBox(system), (TRect{14, 16, 35, 27}));
}

// The points are device pixels, with the offset of the coordinate system already in them.
struct HitCase {
    TPoint point;
    bool contains;
    const char* why;
};

// All rows refer to the box (14, 16, 35, 27). Right and bottom are exclusive, so (34, 26) is the
// last pixel that hits.
const HitCase kHits[] = {
    {{14, 16}, true, "left and top inclusive"},
    {{34, 26}, true, "last pixel inside"},
    {{35, 20}, false, "right exclusive"},
    {{20, 27}, false, "bottom exclusive"},
    {{13, 20}, false, "left of the box"},
};

// Hit tests use the widened bounding box in pixels and not the stored frame, so the extra pixel on
// the left and top counts as a hit.
TEST_F(DrawObjectTest, HitTests)
{
    TDrawRectShape shape;
    shape.Frame() = TCoordRect(1000, 1000, 3000, 2000);
    TCoordSystem system{100, 100, 1, 1, 5, 7};
    for (const auto& c : kHits) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(shape.ContainsPoint(system, c.point), c.contains);
    }
    EXPECT_TRUE(shape.IsInsideRect(system, {14, 16, 35, 27})) << "edges may coincide";
    EXPECT_FALSE(shape.IsInsideRect(system, {15, 16, 35, 27}));
    // Both rectangles contain the single pixel (34, 26), which is enough to intersect.
    EXPECT_TRUE(shape.IntersectsRect(system, {34, 26, 40, 40}));
    EXPECT_FALSE(shape.IntersectsRect(system, {35, 0, 40, 40})) << "touching is not overlapping";
}

// Holds the lock before and after because a move also clears it.
struct AdjustCase {
    TCoordRect frame;
    bool locked;
    TCoordRect expected;
    bool lockedAfter;
    const char* why;
};

// The size is kept and only the position changes. In the third row the bottom is 500 too low, so
// the frame goes up by 500; its width of 12000 cannot fit in 10000, so the left edge wins and the
// right sticks out by 2000.
const AdjustCase kAdjustCases[] = {
    {{9000, 100, 10300, 900}, true, {8700, 100, 10000, 900}, false, "300 too far right: moved left, unlocked"},
    {{-200, -50, 800, 450}, true, {0, 0, 1000, 500}, false, "out on the left and top"},
    {{500, 4000, 12500, 5500}, false, {0, 3500, 12000, 5000}, false, "wider than the label: left edge at 0"},
    {{100, 100, 200, 200}, true, {100, 100, 200, 200}, true, "inside: not moved, stays locked"},
};

// The label of 10000 by 5000 reaches the shape through the card's owner. The owner is declared
// first so that it outlives the card that points to it.
TEST_F(DrawObjectTest, AdjustInCardMovesBackInside)
{
    TFixedCardOwner owner;
    owner.Geometry.Width = 10000;
    owner.Geometry.Height = 5000;
    TCardObject card(&owner);
    for (const auto& c : kAdjustCases) {
        SCOPED_TRACE(c.why);
        TDrawRectShape shape;
        shape.Frame() = c.frame;
        shape.Flags().Locked = c.locked;
        shape.AdjustInCard(&card);
        EXPECT_EQ(shape.Frame(), c.expected);
        EXPECT_EQ(shape.Flags().Locked, c.lockedAfter);
    }
    TDrawRectShape shape;
    EXPECT_EQ(MessageOf([&] { shape.AdjustInCard(nullptr); }), "TDrawLine.AdjustInCard");
}

TEST_F(DrawObjectTest, ScaleByRoundsHalvesToEven)
{
    auto box = NewBox(100, 200, 300, 400);
    box->ScaleBy({0, 0}, 1);
    EXPECT_EQ(box->Frame(), TCoordRect(100, 200, 300, 400));
    EXPECT_EQ(box->ResizeCalls, 1) << "ResizeBy is called even with zero deltas";

    // Each edge is scaled and rounded first and the point is added afterwards: left 2 + 10 = 12,
    // top 8 + 20 = 28, right 12 + 10 = 22, bottom 18 + 20 = 38.
    auto odd = NewBox(1, 3, 5, 7);
    odd->ScaleBy({10, 20}, 2.5L); // 2.5 -> 2, 7.5 -> 8, 12.5 -> 12, 17.5 -> 18
    EXPECT_EQ(odd->Frame(), TCoordRect(12, 28, 22, 38));
    EXPECT_EQ(odd->LastFactor, 2.5L);
}

// A change of card is reported to the old and the new one, so the first listener counts two calls
// after the second SetCard. Style resources are released only when the card becomes null, not on a
// move between cards.
TEST_F(DrawObjectTest, SetCardTellsBothFacesAndReleasesWhenRemoved)
{
    TCardObject first;
    TCardObject second;
    TCountingListener a;
    TCountingListener b;
    first.AddListener(&a);
    second.AddListener(&b);
    TTestBox box;
    box.SetCard(&first);
    box.SetCard(&second);
    EXPECT_EQ(a.Changed.size(), 2u);
    EXPECT_EQ(b.Changed.size(), 1u);
    EXPECT_EQ(box.Style().Releases, 0);
    box.SetCard(nullptr);
    EXPECT_EQ(b.Changed.size(), 2u);
    EXPECT_EQ(box.Style().Releases, 1);
    EXPECT_EQ(box.GetCard(), nullptr);
    // This listener was added to the other card only, and removing one that is not in the list
    // raises an error.
    EXPECT_EQ(MessageOf([&] { first.RemoveListener(&b); }), "TInterfaceList.Remove");
}

// Stores the address of the object it was given, which lets the test see whether it was called and
// with what.
class TRecordingEditor : public I_DrawObjPropertyEditor {
public:
    TDrawObject* Edited = nullptr;
    bool EditObject(TDrawObject& object) override
    {
        Edited = &object;
        return true;
    }
};

TEST_F(DrawObjectTest, EditPropertiesGoesThroughTheInstalledEditor)
{
    TTestBox box;
    EXPECT_FALSE(box.EditProperties()) << "no editor installed";
    // Shared ownership lets the test read the editor after the manager has been given it.
    auto editor = std::make_shared<TRecordingEditor>();
    DrawObjManager().PropertyEditor = editor;
    EXPECT_TRUE(box.EditProperties());
    EXPECT_EQ(editor->Edited, &box);
    TDrawGroup group;
    // Cleared first, so that null after the next call proves the editor was not asked about the
    // group.
    editor->Edited = nullptr;
    EXPECT_FALSE(group.EditProperties()) << "groups have no dialog";
    EXPECT_EQ(editor->Edited, nullptr);
}

// The list gets bare pointers while a and b keep the ownership, so it must not delete its entries.
// An empty list has no box and raises an error instead of giving a zero rectangle.
TEST_F(DrawObjectTest, ObjectListBoxes)
{
    TDrawObjList list;
    EXPECT_EQ(MessageOf([&] { list.GetCoordBox(); }), "TDrawObjList.GetCoordBox");
    auto a = NewBox(0, 0, 100, 100);
    auto b = NewBox(50, -20, 300, 80);
    list.Add(a.get());
    list.Add(b.get());
    // The smallest rectangle around both: left from a, top -20 from b, right 300 from b and bottom
    // 100 from a.
    EXPECT_EQ(list.GetCoordBox(), (TRect{0, -20, 300, 100}));
    EXPECT_TRUE(list.Contains(b.get()));
    EXPECT_THROW(list.GetItem(2), EListError);
    TDrawObjList copy;
    copy.AssignList(list);
    // AssignList copies the pointers, so both lists refer to the same objects.
    EXPECT_EQ(copy[1], b.get());
}

// --- the drawing context

class TCopiedExtension : public TContextExtension {
    RM_OBJECT_EXTENSION(TCopiedExtension)
public:
    int Value = 0;
    std::unique_ptr<TObjectExtension> Clone() const override
    {
        // The value is carried over by hand, so a field added to this class needs a line here as
        // well or clones lose it.
        auto c = std::make_unique<TCopiedExtension>();
        c->Value = Value;
        return c;
    }
};

// Plain fields are copied by the context itself, whereas each extension decides through its own
// Clone whether the copy gets one.
TEST(DrawingContextTest, ExtensionsAndClone)
{
    TDrawingContext context;
    EXPECT_EQ(context.ItemNumber, 0);
    context.ItemNumber = 4;
    context.NumberingStart = 10;
    context.AddExtension(std::make_unique<TObjFrameContext>(true));
    auto copied = std::make_unique<TCopiedExtension>();
    copied->Value = 9;
    context.AddExtension(std::move(copied));
    // Extensions are found by class, so a second one of the same class is refused.
    EXPECT_EQ(MessageOf([&] { context.AddExtension(std::make_unique<TObjFrameContext>()); }),
              "TExtensionList.addExtension");
    ASSERT_NE(context.FindExtension<TObjFrameContext>(), nullptr);
    EXPECT_TRUE(context.FindExtension<TObjFrameContext>()->ShowFrames);

    auto clone = context.Clone();
    EXPECT_EQ(clone->ItemNumber, 4);
    EXPECT_EQ(clone->NumberingStart, 10);
    EXPECT_EQ(clone->FindExtension<TObjFrameContext>(), nullptr) << "gives no copy";
    ASSERT_NE(clone->FindExtension<TCopiedExtension>(), nullptr);
    EXPECT_EQ(clone->FindExtension<TCopiedExtension>()->Value, 9);
}

} // namespace
