// The registered shape: its record byte for byte with the shared image list, what it hands
// to a graphics canvas, its colour targets, its place in the registry, and its insert tool.

#include "document/ObjectKindsTestSupport.h"
#include "document/SheetTestSupport.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "document/autoshape/AutoShapeCreator.h"
#include "document/autoshape/AutoShapeElement.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustFixtures.h"
#include "document/shape/ShapeModifiers.h"
#include "support/CollectingCanvas.h"

#include <algorithm>

using namespace fixtures;

namespace {

// Object head: class id 15, version 0, flags word; the frame (0, 0)-(2000, 1000).
const char* const kAutoShapeHead = "0F 00 00 00  00 00"
                          "  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                          "  00 00 00 00 D0 07 00 00 00 00 E8 03 00 00";
// Shared by the expected records below. Both describe a line and a fill nobody has touched, so a
// test that compares against them must leave those two settings at their defaults before saving.
const char* const kDefaultLine = "00 00  00 00 01 00 00 00  00 00  00 00 00 00";
const char* const kSilverFill = "00 00  00 00  00 00  C0 C0 C0 00  00 00 00 00  00 00";
// Frames are kept in hundredths of a millimetre, so this one is 20 mm wide and 10 mm high.
const TCoordRect kFrame(0, 0, 2000, 1000);

// Gives the tests one shared image list and the raw bytes of one metafile, so that expected
// records can be put together from the same bytes the picture was loaded from.
class DrawAutoShapeTest : public ObjectKindsTest {
protected:
    // Save() writes through this list, and it lives as long as the test. The first object saved
    // with a picture writes the picture's block and later ones refer to it, so the order of Save()
    // calls changes the bytes as soon as a picture is involved.
    TRecordSharedList shared;
    const Bytes emf = StarMetafile();

    Bytes Save(const TDrawObject& object) { return Written([&](TStream& s) { object.SaveToStream(s, shared); }); }
    // A null image is allowed and gives a shape without a picture. Line and fill stay at their
    // defaults.
    std::unique_ptr<TDrawAutoShape> Shape(std::shared_ptr<I_Illust> image)
    {
        auto shape = CreateDrawObjectOf<TDrawAutoShape>();
        shape->Frame() = kFrame;
        shape->Illust().SetIllust(std::move(image));
        return shape;
    }
};

TEST_F(DrawAutoShapeTest, ANewShapeIsSolidSilverAndRecordsImageLineFillAfterTheFrame)
{
    const auto shape = Shape(nullptr);
    const Bytes expected = HexBytes(std::string(kAutoShapeHead) + " 09 00 " + kDefaultLine + " " + kSilverFill);
    EXPECT_EQ(ToHex(Save(*shape)), ToHex(expected));

    TMemoryStream in(expected);
    // The same list serves writing and reading here, which does no harm because a shape without a
    // picture puts no image block into the record. The check on the remaining bytes catches a
    // reader that stops early.
    const auto back = ReadDrawObject(in, shared);
    EXPECT_EQ(in.Remaining(), 0);
    ASSERT_NE(dynamic_cast<TDrawAutoShape*>(back.get()), nullptr);
    EXPECT_EQ(ToHex(Save(*back)), ToHex(expected)) << "read and written again unchanged";
    EXPECT_EQ(ToHex(Save(*CloneDrawObject(*shape))), ToHex(expected));
}

TEST_F(DrawAutoShapeTest, AShapeAndAnImageSharingOnePictureWriteOneBlockAndReadBackSharingOneHolder)
{
    // One holder is given to both objects. The list can recognise the second use because both
    // point to the same picture.
    const auto picture = IllustOfFile(emf);
    const auto shape = Shape(picture);
    auto image = std::make_unique<TDrawIllust>();
    image->Frame() = kFrame;
    image->Illust().SetIllust(picture);
    // The shape has to be saved first: that puts the picture into the list as entry 0, and the
    // image saved after it finds it there. In the other order the image would carry the block and
    // both expectations would fail.
    const Bytes first = Save(*shape);
    const Bytes second = Save(*image);
    EXPECT_EQ(ToHex(first), ToHex(Concat({HexBytes(std::string(kAutoShapeHead) + " 0C 00"), ImageBlock(1, emf),
                                          HexBytes(kDefaultLine), HexBytes(kSilverFill)})))
        << "a metafile is transparent, the aspect kept";
    // The reference is the last thing in the image's record, so comparing its final four bytes is
    // enough, whatever the head before them holds.
    EXPECT_TRUE(std::equal(second.end() - 4, second.end(), HexBytes("0E 00 00 00").begin()))
        << "the image refers to the shape's block: " << ToHex(second);

    TRecordSharedList readList;
    // The records are joined in the order they were written, and read with a fresh list, so the
    // shape's block fills entry 0 before the image's reference to it is resolved.
    TMemoryStream in(Concat({first, second}));
    const auto shapeBack = ReadDrawObject(in, readList);
    const auto imageBack = ReadDrawObject(in, readList);
    const auto& a = static_cast<TDrawAutoShape&>(*shapeBack).Illust().GetIllust();
    ASSERT_NE(a, nullptr);
    // Compares the holders themselves, not their contents: two equal but separately loaded
    // pictures would fail here.
    EXPECT_EQ(a, static_cast<TDrawIllust&>(*imageBack).Illust().GetIllust());
    EXPECT_EQ(a->GetWidth(), 20);
}

TEST_F(DrawAutoShapeTest, HandsOneElementWithCopiesOrThePlaceholderOnScreenOnly)
{
    TDrawingContext context;
    auto shape = Shape(IllustOfFile(emf));
    shape->Fill().Color = clRed;
    shape->Line().Width.Value = 40;
    // A shape with a picture hands over the same single element in both modes; the difference
    // between them shows further down, with the empty shape.
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "on screen");
        TCollectingCanvas canvas(recording);
        shape->PrintOn(canvas, FloatPoint(10, 20), context);
        ASSERT_EQ(canvas.Elements.size(), 1u);
        auto* element = canvas.Find<TAutoShapeElement>();
        ASSERT_NE(element, nullptr);
        // The box is the frame in millimetres moved by the print offset: 2000 / 100 + 10 = 30 on
        // the right and 1000 / 100 + 20 = 30 at the bottom.
        EXPECT_FLOAT_EQ(element->Box.Left, 10.0f);
        EXPECT_FLOAT_EQ(element->Box.Top, 20.0f);
        EXPECT_FLOAT_EQ(element->Box.Right, 30.0f);
        EXPECT_FLOAT_EQ(element->Box.Bottom, 30.0f);
        // Fill and line are copied into the element, but the picture is shared with the shape
        // through the same holder.
        EXPECT_EQ(element->Illust().GetIllust(), shape->Illust().GetIllust());
        // Changed after PrintOn, so an element that merely referred to the shape's fill would now
        // turn blue.
        shape->Fill().Color = clBlue;
        EXPECT_EQ(element->Fill().Color, clRed) << "the element keeps its own copy";
        EXPECT_EQ(element->Line().Width.Value, 40);
        // Put back for the second pass, whose element would otherwise start out blue and fail the
        // check for red.
        shape->Fill().Color = clRed;
    }

    auto empty = Shape(nullptr);
    // A recording canvas stands for printing, one that does not record for the screen.
    TCollectingCanvas recording(true);
    empty->PrintOn(recording, FloatPoint(0, 0), context);
    EXPECT_TRUE(recording.Elements.empty()) << "nothing is printed without a picture";
    TCollectingCanvas screen(false);
    empty->PrintOn(screen, FloatPoint(0, 0), context);
    ASSERT_EQ(screen.Elements.size(), 1u);
    ASSERT_NE(screen.Find<TDrawEmptyObjElement>(), nullptr);
    EXPECT_EQ(screen.Find<TDrawEmptyObjElement>()->Caption, Sjis("登録図形"));
}

TEST_F(DrawAutoShapeTest, ColourTargetsAndTheirUndo)
{
    // The colour function reads the setting a target should change. For the font colour, which a
    // shape does not have, it reads the fill instead, to show that the request did not land there.
    const struct {
        TFillTarget target;
        const char* why;
        bool changes;
        std::function<TColor(const TDrawAutoShape&)> colour;
    } cases[] = {
        {TFillTarget::FillColor, "the fill", true, [](const TDrawAutoShape& s) { return s.Fill().Color; }},
        {TFillTarget::LineColor, "the line", true, [](const TDrawAutoShape& s) { return s.Line().Color; }},
        {TFillTarget::GradientStart, "the gradient's start", true,
         [](const TDrawAutoShape& s) { return s.Fill().Color; }},
        {TFillTarget::GradientEnd, "the gradient's end", true, [](const TDrawAutoShape& s) { return s.Fill().Color2; }},
        {TFillTarget::FontColor, "no text", false, [](const TDrawAutoShape& s) { return s.Fill().Color; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto shape = Shape(nullptr);
        // Saving twice gives comparable bytes because the shape has no picture; with one, the
        // second record would hold a reference in place of the block.
        const Bytes before = Save(*shape);
        // The undo object is null when the target means nothing to the shape, so the result also
        // tells the caller whether anything changed.
        auto undo = shape->SetFillColor(clLime, TGradientKind::LeftToRight, c.target);
        EXPECT_EQ(undo != nullptr, c.changes);
        EXPECT_EQ(c.colour(*shape) == clLime, c.changes);
        // Also called with the null undo of the font colour case, which must leave the shape as it
        // is. Comparing whole records afterwards catches a setting changed besides the colour,
        // such as the gradient's kind.
        shape->RestoreFillColor(undo.get(), c.target);
        EXPECT_EQ(ToHex(Save(*shape)), ToHex(before)) << "restored";
    }
}

TEST_F(DrawAutoShapeTest, RegisteredUnderItsIdAndResizedKeepingTheNaturalAspect)
{
    // The index in the registry is the class id written at the head of the record, so registering
    // the class at another place would make stored shapes unreadable.
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawAutoShape::StaticClass()), 15);
    EXPECT_EQ(DrawObjManager().GetDisplayName(TDrawAutoShape::StaticClass()), Sjis("登録図形"));
    const auto made = CreateDrawObject(TDrawAutoShape::StaticClass());
    const TPropertyList properties = made->PublishedProperties();
    ASSERT_EQ(properties.size(), 5u);
    // Places 2 to 4 follow the order in the record: image, line, fill.
    EXPECT_STREQ(properties[2]->ClassName(), "TIllustProperty");
    EXPECT_STREQ(properties[3]->ClassName(), "TLineProperty");
    EXPECT_STREQ(properties[4]->ClassName(), "TFillProperty");

    auto shape = Shape(IllustOfFile(emf));
    // Switching the picture's own flag off does not free the resizing: KeepsAspect still answers
    // true and reports the picture's natural size, here 20 x 20.
    shape->Illust().KeepAspect = false;
    EXPECT_FALSE(shape->KeepAspectFlag());
    TPoint natural;
    EXPECT_TRUE(shape->KeepsAspect(natural));
    EXPECT_EQ(natural, (TPoint{20, 20}));
    EXPECT_EQ(shape->ModifierClass(), &TImageModifier::ClassInfo());
    EXPECT_EQ(Shape(nullptr)->NaturalSize(), (TPoint{0, 0}));
}

// Drives the insert tool through a test gesture site on the fixture's card, with the mouse
// positions given in the site's own units.
class AutoShapeCreatorTest : public ObjectKindsTest {
protected:
    void SetUp() override
    {
        ObjectKindsTest::SetUp();
        site = std::make_unique<TTestGestureSite>(card.get());
    }
    // One whole gesture: press, move, release. MouseUp is expected to return false whether or not
    // a shape came out of it, so callers have to look at the card and the messages for the
    // outcome.
    void Drag(TPoint a, TPoint b)
    {
        TDrawAutoShapeCreator creator(*site);
        ASSERT_TRUE(creator.MouseDown(site->At(a.X, a.Y), false));
        creator.MouseMove(site->At(b.X, b.Y), false);
        EXPECT_FALSE(creator.MouseUp(site->At(b.X, b.Y), false));
    }
    std::unique_ptr<TTestGestureSite> site;
};

TEST_F(AutoShapeCreatorTest, ADragMakesAShapeWithoutAPictureUnlessTooSmall)
{
    const struct {
        const char* why;
        TPoint from, to;
        bool made;
    } cases[] = {
        {"a drag up and to the left, normalised", {400, 100}, {0, 0}, true},
        {"too narrow", {0, 0}, {9, 100}, false},
        {"too low", {0, 0}, {100, 9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one card and one message list, so both are emptied to let the counts
        // below speak for a single drag.
        card->Objects.Clear();
        messages->Shown.clear();
        Drag(c.from, c.to);
        ASSERT_EQ(card->Objects.Count(), c.made ? 1 : 0);
        // A refused drag tells the user with exactly one message.
        EXPECT_EQ(messages->Shown.size(), c.made ? 0u : 1u);
        if (!c.made)
            continue;
        auto* made = dynamic_cast<TDrawAutoShape*>(card->Objects[0]);
        ASSERT_NE(made, nullptr);
        // One unit of the drag is ten frame units: from (400, 100) to (0, 0) becomes 4000 x 1000,
        // with the smaller coordinates at the left and top.
        EXPECT_EQ(made->Frame(), TCoordRect(0, 0, 4000, 1000));
        EXPECT_FALSE(made->Illust().HasIllust());
        EXPECT_EQ(made->Fill().Color, clSilver);
    }
}

TEST_F(AutoShapeCreatorTest, InsertedAtTheViewCentreWithOrWithoutAPicture)
{
    // The view centre is counted in the editor's virtual space, whose middle is the card's origin.
    // Adding half the extent therefore places it at (5000, 2500) in object coordinates.
    card->ViewCenter = {TCardObject::EditorVirtualExtent / 2 + 5000, TCardObject::EditorVirtualExtent / 2 + 2500};
    const auto picture = IllustOfFile(StarMetafile());
    TDrawAutoShape* made = TDrawAutoShapeCreator::InsertAtCenter(*card, picture);
    ASSERT_EQ(card->Objects.Count(), 1);
    EXPECT_EQ(card->Objects[0], made);
    // Half of 1666 is 833, so the sides lie at 5000 - 833 = 4167 and 5000 + 833 = 5833, and at
    // 2500 - 833 = 1667 and 2500 + 833 = 3333.
    EXPECT_EQ(made->Frame(), TCoordRect(4167, 1667, 5833, 3333)) << "1666 square about (5000, 2500)";
    EXPECT_EQ(made->Illust().GetIllust(), picture);
    EXPECT_EQ(card->Performer().GetCount(), 1) << "one undoable step";

    TDrawAutoShape* empty = TDrawAutoShapeCreator::InsertAtCenter(*card, nullptr);
    EXPECT_FALSE(empty->Illust().HasIllust());
    // The square does not depend on the picture, so a second insertion at the same view centre
    // gets the same frame.
    EXPECT_EQ(empty->Frame(), made->Frame());
}

class AutoShapeDesignTest : public SheetFileTest {};

// Saves a good sheet, swaps the picture's block for a reference to an entry that does not exist,
// and opens the result.
TEST_F(AutoShapeDesignTest, AnIndexOutsideTheSharedListFailsTheOpeningAsInvalidData)
{
    auto sheet = NewSheet(Grid12());
    auto shape = std::make_unique<TDrawAutoShape>();
    shape->Frame() = kFrame;
    const Bytes emf = StarMetafile();
    shape->Illust().SetIllust(IllustOfFile(emf));
    sheet->FrontCards().GetItem(0)->AddObject(std::move(shape));
    Bytes bytes = SavedBytes(*sheet);
    // The unchanged bytes must open first, otherwise the failure below would prove nothing about
    // the index.
    ASSERT_NE(OpenBytes(bytes), nullptr) << ShownTexts();

    // The image setting exactly as the shape wrote it, used as the pattern to find its place in
    // the file.
    const Bytes written = Concat({HexBytes("0C 00"), ImageBlock(1, emf)});
    const auto at = std::search(bytes.begin(), bytes.end(), written.begin(), written.end());
    // Has to stop the test when the pattern is missing, because erasing from the end would be
    // undefined.
    ASSERT_NE(at, bytes.end());
    const Bytes index = HexBytes("0E 00 05 00");
    // Erase returns the place of the removed block, where the four bytes of the reference go in.
    // The list of this sheet holds a single picture, so entry 5 is outside it.
    bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(written.size())), index.begin(), index.end());
    messages->Shown.clear();
    EXPECT_EQ(OpenBytes(bytes), nullptr);
    ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
    const std::string shown = SjisToUtf8(messages->Shown[0].Text);
    // Compares the first line of the message, up to the carriage return; without one, substr takes
    // the whole text.
    EXPECT_EQ(shown.substr(0, shown.find('\r')), "データファイルが不正です") << shown;
}

} // namespace
