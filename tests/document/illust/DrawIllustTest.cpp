// The image object and its image property: records byte for byte with the shared image
// list, default transparency, the aspect test, drawing, and a design that keeps one image on
// two faces.

#include "document/ObjectKindsTestSupport.h"
#include "document/SheetTestSupport.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustFixtures.h"
#include "platform/metafile/EmfWriter.h"
#include "support/CollectingCanvas.h"

#include <QPainter>

using namespace fixtures;

namespace {

// Makes a holder the way a file does, by reading an image block. The tests use code 1 for a
// metafile, 2 for a BMP and 4 for a JPEG. Each call gives a separate holder, even for the same
// bytes, and the sharing tests depend on that.
std::shared_ptr<I_Illust> HolderOf(uint16_t code, const Bytes& file)
{
    auto illust = NewIllust();
    TMemoryStream s(ImageBlock(code, file));
    illust->ReadBlock(s);
    return illust;
}

// The painter has its own block because the recording must be finished before the device's bytes
// are taken.
Bytes SmallEmf()
{
    TEmfPaintDevice device(20, 10);
    {
        QPainter painter(&device);
        painter.fillRect(QRect(2, 2, 10, 5), Qt::red);
    }
    const auto bytes = device.Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// SetIllust also sets Transparent to the image's default, so a test that wants another value has
// to set it after this call. A null image is allowed and gives an object without one.
std::unique_ptr<TDrawIllust> IllustObject(std::shared_ptr<I_Illust> image, const TCoordRect& frame)
{
    auto object = std::make_unique<TDrawIllust>();
    object->Frame() = frame;
    object->Illust().SetIllust(std::move(image));
    return object;
}

// Object head: class id 5, version 0, flags word; the frame (0, 0)-(2000, 1000).
const char* const kIllustHead = "05 00 00 00  00 00"
                          "  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                          "  00 00 00 00 D0 07 00 00 00 00 E8 03 00 00";
// Must agree with the last bytes of kIllustHead, where D0 07 is 2000 and E8 03 is 1000.
const TCoordRect kFrame(0, 0, 2000, 1000);

class DrawIllustTest : public ObjectKindsTest {
protected:
    TRecordSharedList shared;
    const Bytes jpeg = Jpeg(Pattern(8, 4));

    Bytes Save(const TDrawObject& object) { return Written([&](TStream& s) { object.SaveToStream(s, shared); }); }
};

// The flags word is built from bits: 1 for no image, 2 for an index into the shared list, 4 for
// transparent and 8 for keep aspect. No image with the aspect kept is 1 + 8 = 09; an image with
// both flags is 4 + 8 = 0C. An image block follows only when the image is written for the first
// time.
TEST_F(DrawIllustTest, RecordsByteForByte)
{
    struct Case {
        const char* why;
        bool withImage, transparent, keepAspect;
        const char* flags; // the property's flags word
        bool block;
    };
    const Case cases[] = {
        {"no image keeps the aspect flag", false, false, true, "09 00", false},
        {"no image, aspect free", false, false, false, "01 00", false},
        {"an image drawn opaque, aspect kept", true, false, true, "08 00", true},
        {"a transparent image, aspect free", true, true, false, "04 00", true},
        {"both flags", true, true, true, "0C 00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts with an empty list. Otherwise images of earlier cases would stay in it
        // and the count of 1 below would be wrong.
        shared.Clear();
        auto object = IllustObject(c.withImage ? HolderOf(4, jpeg) : nullptr, kFrame);
        // Set after the image, since giving the object its image resets this flag.
        object->Illust().Transparent = c.transparent;
        object->Illust().KeepAspect = c.keepAspect;
        const Bytes expected = Concat({HexBytes(kIllustHead), HexBytes(c.flags), c.block ? ImageBlock(4, jpeg) : Bytes{}});
        EXPECT_EQ(ToHex(Save(*object)), ToHex(expected));
        EXPECT_EQ(shared.GetCount(), c.withImage ? 1 : 0) << "a written image joins the shared list";
    }
}

// The first object writes the whole image and adds its holder to the list; the second finds the
// same holder there and writes just its index. Holders are compared by identity, so the other
// holder with equal bytes at index 0 does not count as a match.
TEST_F(DrawIllustTest, TwoObjectsWithOneImageWriteOneBlockAndOneIndex)
{
    auto image = HolderOf(4, jpeg);
    shared.Add(HolderOf(4, jpeg)); // an earlier, different image takes index 0
    auto first = IllustObject(image, kFrame);
    auto second = IllustObject(image, kFrame);
    const Bytes a = Save(*first);
    const Bytes b = Save(*second);
    EXPECT_EQ(ToHex(a), ToHex(Concat({HexBytes(kIllustHead), HexBytes("08 00"), ImageBlock(4, jpeg)})));
    // 0A is keep aspect (8) plus shared index (2), and the word 01 00 is the index. Because
    // another image holds index 0, a writer that always put 0 would be noticed.
    EXPECT_EQ(ToHex(b), ToHex(HexBytes(std::string(kIllustHead) + " 0A 00  01 00")));

    TRecordSharedList readList;
    // An index means something only against a list filled in the same order. The reading list
    // therefore gets one image first, as the writing list did; the first record then adds its
    // image at index 1, where the second looks for it.
    readList.Add(HolderOf(4, jpeg));
    TMemoryStream s(Concat({a, b}));
    auto backA = ReadDrawObject(s, readList);
    auto backB = ReadDrawObject(s, readList);
    EXPECT_EQ(s.Remaining(), 0);
    const auto& illustA = static_cast<TDrawIllust&>(*backA).Illust().GetIllust();
    const auto& illustB = static_cast<TDrawIllust&>(*backB).Illust().GetIllust();
    ASSERT_NE(illustA, nullptr);
    // Compares the pointers: both objects must hold the same image, not two equal ones.
    EXPECT_EQ(illustA, illustB) << "the index gives the same holder";
    EXPECT_EQ(illustA->GetWidth(), 8);
}

// Flags of 1 are a complete record, with nothing after the word. Keep aspect is taken from its bit
// in either case, while the transparent bit counts only when there is an image.
TEST_F(DrawIllustTest, ReadingRules)
{
    TIllustProperty property;
    property.Transparent = true;
    {
        TMemoryStream s(HexBytes("01 00"));
        property.LoadFromStream(s, shared);
    }
    EXPECT_FALSE(property.HasIllust());
    EXPECT_FALSE(property.KeepAspect) << "flags 1 clears keep aspect";
    EXPECT_TRUE(property.Transparent) << "without an image the transparent flag keeps its value";

    // A JPEG defaults to opaque, but the stored bit wins.
    TMemoryStream s(Concat({HexBytes("04 00"), ImageBlock(4, jpeg)}));
    // The same property is read a second time and goes from no image to a transparent one. Taking
    // the image's default after the stored bit would turn Transparent off again.
    property.LoadFromStream(s, shared);
    ASSERT_TRUE(property.HasIllust());
    EXPECT_TRUE(property.Transparent);
    EXPECT_FALSE(property.KeepAspect);
    // An image read from a block joins the shared list, so that later records can refer to it. The
    // first read, without an image, added nothing.
    EXPECT_EQ(shared.GetCount(), 1);
}

// A shared record of another kind, for an index that is valid but leads to something that is not
// an image.
class NotAnImage : public I_RecordShared {};

TEST_F(DrawIllustTest, BadSharedIndexesFailTheRead)
{
    // The list now has one entry, so index 5 lies beyond it and index 0 finds the wrong kind.
    shared.Add(std::make_shared<NotAnImage>());
    const struct {
        const char* bytes;
        const char* why;
    } cases[] = {{"0A 00 05 00", "an index beyond the list"}, {"0A 00 00 00", "an entry that is no image"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TIllustProperty property;
        TMemoryStream s(HexBytes(c.bytes));
        EXPECT_ANY_THROW(property.LoadFromStream(s, shared));
        // The property must still be without an image after the failed read.
        EXPECT_FALSE(property.HasIllust());
    }
    // The two failures have different exception types: a wrong entry is a failed cast, an index
    // out of range a list error.
    TIllustProperty property;
    TMemoryStream wrongKind(HexBytes("0A 00 00 00"));
    EXPECT_THROW(property.LoadFromStream(wrongKind, shared), EInvalidCast);
    TMemoryStream beyond(HexBytes("0A 00 05 00"));
    EXPECT_THROW(property.LoadFromStream(beyond, shared), EListError);
    // Here the flags announce an image block, but the JPEG in it consists of its first two bytes
    // alone. The failure to decode it has to reach the caller.
    TMemoryStream truncated(Concat({HexBytes("08 00"), ImageBlock(4, {0xFF, 0xD8})}));
    EXPECT_ANY_THROW(property.LoadFromStream(truncated, shared)) << "a damaged image fails the read";
}

// A different image brings its own default for Transparent: on for a metafile, off for a JPEG, off
// for none. Giving the image already held is no change and leaves a value set by hand alone.
TEST_F(DrawIllustTest, SetIllustTakesTheImagesDefaultTransparency)
{
    TIllustProperty property;
    EXPECT_FALSE(property.Transparent);
    EXPECT_TRUE(property.KeepAspect) << "a new property keeps the aspect";
    EXPECT_FALSE(property.IsEditable());

    property.SetIllust(HolderOf(1, SmallEmf()));
    EXPECT_TRUE(property.Transparent) << "a metafile draws transparent";
    auto jpegImage = HolderOf(4, jpeg);
    property.SetIllust(jpegImage);
    EXPECT_FALSE(property.Transparent) << "a JPEG draws opaque";
    property.Transparent = true;
    property.SetIllust(jpegImage);
    EXPECT_TRUE(property.Transparent) << "the same image again changes nothing";
    property.SetIllust(nullptr);
    EXPECT_FALSE(property.Transparent);

    TIllustProperty copy;
    // The order matters: the image comes first, because setting it would reset the flag given on
    // the next line.
    property.SetIllust(jpegImage);
    property.Transparent = true;
    property.KeepAspect = false;
    copy.Assign(property);
    EXPECT_EQ(copy.GetIllust(), jpegImage) << "images are shared, not copied";
    EXPECT_TRUE(copy.Transparent);
    EXPECT_FALSE(copy.KeepAspect);
}

// Compares the proportions of the image in pixels with those of the frame. 200 x 100 fits 4000 x
// 2000, but one pixel more in width already does not. The frame's position plays no part, and a
// frame without height does not match.
TEST_F(DrawIllustTest, MatchesImageAspect)
{
    const struct {
        int32_t w, h;
        TCoordRect frame;
        bool matches;
    } cases[] = {
        {200, 100, TCoordRect(0, 0, 4000, 2000), true},
        {201, 100, TCoordRect(0, 0, 4000, 2000), false},
        {100, 100, TCoordRect(500, 500, 1500, 1500), true},
        {100, 100, TCoordRect(0, 0, 1000, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        auto object = IllustObject(HolderOf(2, Bmp(Pattern(c.w, c.h), TPixelFormat::pf24bit)), c.frame);
        EXPECT_EQ(object->MatchesImageAspect(c.frame), c.matches);
        EXPECT_EQ(object->NaturalSize(), (TPoint{c.w, c.h}));
    }
    TDrawIllust empty;
    // Without an image there are no proportions to compare, so the answer is the KeepAspect flag
    // itself. No resize then asks for a change of the flag.
    empty.Illust().KeepAspect = false;
    EXPECT_FALSE(empty.MatchesImageAspect(kFrame)) << "without an image, the flag";
    EXPECT_EQ(empty.NaturalSize(), (TPoint{0, 0}));
    EXPECT_EQ(empty.AspectFlagChangeFor(kFrame), nullptr);
}

// AspectFlagChangeFor returns null when the flag already fits the new frame, otherwise a property
// with the flag turned and the same image. 2000 x 1000 keeps the 2 : 1 of the image; 3000 x 2000
// does not.
TEST_F(DrawIllustTest, AResizeThatLeavesTheAspectTurnsKeepAspectOff)
{
    auto object = IllustObject(HolderOf(2, Bmp(Pattern(200, 100), TPixelFormat::pf24bit)), TCoordRect(0, 0, 4000, 2000));
    EXPECT_EQ(object->AspectFlagChangeFor(TCoordRect(0, 0, 2000, 1000)), nullptr);
    auto change = object->AspectFlagChangeFor(TCoordRect(0, 0, 3000, 2000));
    ASSERT_NE(change, nullptr);
    EXPECT_FALSE(static_cast<TIllustProperty&>(*change).KeepAspect);
    EXPECT_EQ(static_cast<TIllustProperty&>(*change).GetIllust(), object->Illust().GetIllust());

    // With the flag off, the same 2000 x 1000 frame that needed no change above now asks for one,
    // in the other direction.
    object->Illust().KeepAspect = false;
    change = object->AspectFlagChangeFor(TCoordRect(0, 0, 2000, 1000));
    ASSERT_NE(change, nullptr) << "back to the image's aspect";
    EXPECT_TRUE(static_cast<TIllustProperty&>(*change).KeepAspect);
}

TEST_F(DrawIllustTest, DrawingWithAndWithoutAnImage)
{
    TDrawingContext context;
    // The frame is in hundredths of a millimetre and the element's box in millimetres with the
    // print offset added: left 1000 becomes 10 + 10 = 20, top 500 becomes 5 + 20 = 25, right 3000
    // becomes 30 + 10 = 40.
    auto object = IllustObject(HolderOf(4, jpeg), TCoordRect(1000, 500, 3000, 1500));
    for (bool transparent : {false, true}) {
        object->Illust().Transparent = transparent;
        TCollectingCanvas canvas(true);
        object->PrintOn(canvas, FloatPoint(10, 20), context);
        ASSERT_EQ(canvas.Elements.size(), 1u);
        auto* element = canvas.Find<TRefGraphicElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->DrawFlags, transparent ? 1 : 0);
        // The element refers to the object's own image holder; the picture is not copied for
        // printing.
        EXPECT_EQ(element->Graphic, object->Illust().GetIllust());
        EXPECT_FLOAT_EQ(element->Box.Left, 20.0f);
        EXPECT_FLOAT_EQ(element->Box.Top, 25.0f);
        EXPECT_FLOAT_EQ(element->Box.Right, 40.0f);
    }

    TDrawIllust empty;
    empty.Frame() = kFrame;
    TCollectingCanvas recording(true);
    empty.PrintOn(recording, FloatPoint(0, 0), context);
    EXPECT_TRUE(recording.Elements.empty()) << "nothing is printed without an image";
    // The constructor argument tells recording for print (true) from drawing on screen (false). On
    // screen an object without an image shows a captioned placeholder, so that it can still be
    // found; in print it leaves no trace.
    TCollectingCanvas screen(false);
    empty.PrintOn(screen, FloatPoint(0, 0), context);
    ASSERT_NE(screen.Find<TDrawEmptyObjElement>(), nullptr);
    EXPECT_EQ(screen.Find<TDrawEmptyObjElement>()->Caption, Sjis("画像"));
}

// The index 5 is the class id at the start of kIllustHead, so registering the classes in another
// order would change which class a stored record is read as.
TEST_F(DrawIllustTest, RegisteredAsImageUnderItsId)
{
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawIllust::StaticClass()), 5);
    EXPECT_EQ(DrawObjManager().GetDisplayName(TDrawIllust::StaticClass()), Sjis("画像"));
    auto made = CreateDrawObject(TDrawIllust::StaticClass());
    const TPropertyList properties = made->PublishedProperties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_STREQ(properties[2]->ClassName(), "TIllustProperty");
}

class IllustDesignTest : public SheetFileTest {};

// Sharing has to work across cards: the list belongs to the whole save, so the object on card 3
// refers to the image written with card 0. Frame, transparency and aspect flag stay separate for
// each object.
TEST_F(IllustDesignTest, OneImageOnTwoFacesIsStoredOnceAndSharedAfterReopening)
{
    auto sheet = NewSheet(Grid12(), {0, 1, 0, 0, 0, 0});
    const Bytes jpeg = Jpeg(Pattern(8, 4));
    auto image = HolderOf(4, jpeg);
    sheet->FrontCards().GetItem(0)->AddObject(IllustObject(image, kFrame));
    auto second = IllustObject(image, TCoordRect(100, 100, 900, 500));
    second->Illust().Transparent = true;
    second->Illust().KeepAspect = false;
    sheet->FrontCards().GetItem(3)->AddObject(std::move(second));

    const Bytes bytes = SavedBytes(*sheet);
    const Bytes block = ImageBlock(4, jpeg);
    const auto first = std::search(bytes.begin(), bytes.end(), block.begin(), block.end());
    // Must stop the test when the block is missing, since the next search starts one byte after
    // the place found.
    ASSERT_NE(first, bytes.end());
    EXPECT_EQ(std::search(first + 1, bytes.end(), block.begin(), block.end()), bytes.end()) << "one image block";

    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    auto& a = dynamic_cast<TDrawIllust&>(*back->FrontCards().GetItem(0)->Objects[0]);
    auto& b = dynamic_cast<TDrawIllust&>(*back->FrontCards().GetItem(3)->Objects[0]);
    // After reopening, both objects hold the same image again, while the flags checked below still
    // differ.
    EXPECT_EQ(a.Illust().GetIllust(), b.Illust().GetIllust());
    EXPECT_FALSE(a.Illust().Transparent);
    EXPECT_TRUE(a.Illust().KeepAspect);
    EXPECT_TRUE(b.Illust().Transparent);
    EXPECT_FALSE(b.Illust().KeepAspect);
    EXPECT_EQ(b.Frame(), TCoordRect(100, 100, 900, 500));
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
}

} // namespace
