// The OLE object: its record with the shared item list, flags read whatever the item,
// drawing with the hatch on screen only while a copy is open, the refused property dialog,
// and designs holding embedded objects saved byte for byte.

#include "document/ObjectKindsTestSupport.h"
#include "document/SheetTestSupport.h"
#include "document/illust/IllustFixtures.h"
#include "document/ole/OleFixtures.h"

#include "document/DrawingContext.h"
#include "document/ole/DrawOleObject.h"
#include "foundation/GraphicsContext.h"
#include "support/CollectingCanvas.h"

#include <QFile>
#include <QTemporaryDir>

using namespace olefixtures;
using fixtures::Concat;

namespace {

// Object head: class id 6, version 0, flags word; the frame (0, 0)-(2000, 1000).
const char* const kOleHead = "06 00 00 00  00 00"
                          "  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                          "  00 00 00 00 D0 07 00 00 00 00 E8 03 00 00";
// Its 2000 and 1000 are the D0 07 and E8 03 in kOleHead, low byte first, so the frame and the
// expected head must change together.
const TCoordRect kFrame(0, 0, 2000, 1000);

// A null item is allowed and gives an object without content.
std::unique_ptr<TDrawOleObject> OleObject(std::shared_ptr<I_OleClientItem> item, const TCoordRect& frame = kFrame)
{
    auto object = std::make_unique<TDrawOleObject>();
    object->Frame() = frame;
    object->Ole().SetItem(std::move(item));
    return object;
}

// Package items of a small text file "note" whose copies the test holds open.
class TOpenablePackages {
public:
    // The opener is one global function, so only one instance can be in use at a time: a second
    // would take over the openings, and the first one destroyed would clear the opener for both.
    TOpenablePackages()
    {
        OleDocumentOpener() = [this](const AnsiString&, const TOleBytes& contents) {
            auto copy = std::make_unique<THeldCopy>(contents);
            // Held only points at the copy. Ownership goes to the caller with the return, so tests
            // use Held while the copy is open.
            Held = copy.get();
            return copy;
        };
    }
    // The opener captured this, so it must not outlive the object.
    ~TOpenablePackages() { OleDocumentOpener() = nullptr; }

    std::shared_ptr<I_OleClientItem> Make()
    {
        const QString path = m_dir.filePath("note.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("note");
        // Closing writes the buffered bytes out before the item reads the file by its path.
        file.close();
        auto item = NewOleClientItem();
        item->CreateFromFile(QStringToSjis(path), false);
        return item;
    }

    // The copy opened last; null until a verb opens one.
    THeldCopy* Held = nullptr;

private:
    QTemporaryDir m_dir;
};

class DrawOleObjectTest : public ObjectKindsTest {
protected:
    // Saves against the fixture's shared list, so a second object with an item already in that
    // list writes an index in place of the stream.
    Bytes Save(const TDrawObject& object) { return Written([&](TStream& s) { object.SaveToStream(s, shared); }); }
    std::shared_ptr<I_OleClientItem> OpenablePackage() { return packages.Make(); }

    TRecordSharedList shared;
    TOpenablePackages packages;
};

TEST_F(DrawOleObjectTest, RecordsByteForByte)
{
    const TOleBytes stream = OleStream(1, Storage({WmfContent()}));
    // The flags word is a sum of bits: 1 for no item, 4 for transparent, 8 for kept aspect. No
    // item with both flags is 1 + 4 + 8 = 0D. Without an item the record ends after the flags.
    const struct {
        const char* why;
        bool withItem, transparent, keepAspect;
        const char* flags;
    } cases[] = {
        {"no item, both flags", false, true, true, "0D 00"},
        {"no item, neither flag", false, false, false, "01 00"},
        {"an item, transparent", true, true, false, "04 00"},
        {"an item on white, aspect kept", true, false, true, "08 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts with an empty list, just as its reader does with readList.
        shared.Clear();
        auto object = OleObject(c.withItem ? ItemOf(stream) : nullptr);
        object->Ole().Transparent = c.transparent;
        object->Ole().KeepAspect = c.keepAspect;
        const Bytes expected = Concat({HexBytes(kOleHead), HexBytes(c.flags), c.withItem ? stream : Bytes{}});
        const Bytes written = Save(*object);
        EXPECT_EQ(ToHex(written), ToHex(expected));

        TRecordSharedList readList;
        TMemoryStream s(written);
        auto back = ReadDrawObject(s, readList);
        auto& ole = dynamic_cast<TDrawOleObject&>(*back);
        EXPECT_EQ(ole.Ole().GetItem() != nullptr, c.withItem);
        EXPECT_EQ(ole.Ole().Transparent, c.transparent) << "read before bits 0 and 1";
        EXPECT_EQ(ole.Ole().KeepAspect, c.keepAspect);
        EXPECT_EQ(s.Remaining(), 0);
    }
}

TEST_F(DrawOleObjectTest, TwoObjectsWithOneItemWriteOneStreamAndOneIndex)
{
    const TOleBytes stream = OleStream(1, Storage({DibContent()}));
    auto item = ItemOf(stream);
    auto first = OleObject(item);
    auto second = OleObject(item);
    const Bytes a = Save(*first);
    const Bytes b = Save(*second);
    // The first record holds the whole stream under flags 4 + 8. The second adds bit 1, giving 0E,
    // and ends with the 16-bit index 0 in place of the stream.
    EXPECT_EQ(ToHex(a), ToHex(Concat({HexBytes(kOleHead), HexBytes("0C 00"), stream})));
    EXPECT_EQ(ToHex(b), ToHex(HexBytes(std::string(kOleHead) + " 0E 00  00 00")));

    // Both records must be read with the same list: reading the first adds the item that index 0
    // of the second refers to.
    TRecordSharedList readList;
    TMemoryStream s(Concat({a, b}));
    auto backA = ReadDrawObject(s, readList);
    auto backB = ReadDrawObject(s, readList);
    EXPECT_EQ(dynamic_cast<TDrawOleObject&>(*backA).Ole().GetItem(), dynamic_cast<TDrawOleObject&>(*backB).Ole().GetItem());
    // Flags 0E and index 0 again, but here entry 0 is a shared object of another kind, so the cast
    // to an OLE item has to fail.
    TMemoryStream notAnItem(HexBytes("0E 00 00 00"));
    TRecordSharedList other;
    other.Add(std::make_shared<I_RecordShared>());
    TOleProperty property;
    EXPECT_THROW(property.LoadFromStream(notAnItem, other), EInvalidCast);
}

TEST_F(DrawOleObjectTest, DefaultsExtentAndRegistration)
{
    auto made = CreateDrawObject(TDrawOleObject::StaticClass());
    auto& ole = dynamic_cast<TDrawOleObject&>(*made);
    EXPECT_TRUE(ole.Ole().Transparent);
    EXPECT_TRUE(ole.Ole().KeepAspect);
    EXPECT_FALSE(ole.IsOpen()) << "no item: not open, and no error";
    EXPECT_EQ(ole.NaturalSize(), (TPoint{0, 0}));
    // Deactivating without an item must be a harmless no-op.
    ole.Deactivate();
    // The same 6 opens each record as the class id in kOleHead, so the order of registration is
    // part of the stored format.
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawOleObject::StaticClass()), 6);
    EXPECT_EQ(DrawObjManager().GetDisplayName(TDrawOleObject::StaticClass()), "OLE");

    ole.Ole().SetItem(ItemOf(OleStream(1, Storage({WmfContent()}))));
    // The natural size is the extent in the item's presentation; the object's frame plays no part.
    EXPECT_EQ(ole.NaturalSize(), (TPoint{4000, 2000}));
    EXPECT_TRUE(ole.HasPropertyDialog());
    EXPECT_TRUE(messages->Shown.empty());
}

TEST_F(DrawOleObjectTest, TheHatchShowsOnScreenOnlyWhileOpen)
{
    auto object = OleObject(OpenablePackage());
    TDrawingContext context;
    // Prints the object once and tells whether the hatch was among the elements. It also checks
    // every time that the picture itself is drawn, open or not.
    const auto hatches = [&](bool recording) {
        TCollectingCanvas canvas(recording);
        object->PrintOn(canvas, FloatPoint(0, 0), context);
        EXPECT_NE(canvas.Find<TRefGraphicElement>(), nullptr);
        return canvas.Find<TShadeElement>() != nullptr;
    };
    EXPECT_FALSE(hatches(false));
    // Verb 0 opens the package through the opener that the packages member installed.
    object->Ole().GetItem()->DoVerb(0);
    ASSERT_TRUE(object->IsOpen());
    EXPECT_TRUE(hatches(false)) << "on screen";
    EXPECT_FALSE(hatches(true)) << "never in print or preview";
    // The refusal also shows a message, and the count of one below proves that neither opening nor
    // printing showed any.
    EXPECT_FALSE(object->HasPropertyDialog());
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("OLEオブジェクトは編集中です"));

    object->Deactivate();
    EXPECT_FALSE(object->IsOpen());
    EXPECT_FALSE(hatches(false));

    TDrawOleObject empty;
    TCollectingCanvas screen(false);
    empty.PrintOn(screen, FloatPoint(0, 0), context);
    EXPECT_TRUE(screen.Elements.empty()) << "nothing without an item";
}

TEST_F(DrawOleObjectTest, TheHatchIsDiagonalLinesEveryFourPixels)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    {
        // The inner block ends the canvas and its context before the pixels are read from the
        // image.
        TCanvas canvas(&image);
        TCanvasWrapperGraphicsContext context(canvas, TPoint{0, 0}, TFloatPoint{25.4f, 25.4f}, std::nullopt); // 1 px per mm
        TShadeElement(TFloatRect{0, 0, 16, 8}).drawOn(context);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // Pixels whose x + y leaves 3 when divided by 4 are black: (3, 0), (2, 1), (1, 2) and
            // (0, 3) make one line, and the next begins at (7, 0). The rest keep the ground
            // colour, so the hatch fills nothing between its lines.
            EXPECT_EQ(image.pixel(x, y), (x + y) % 4 == 3 ? qRgb(0, 0, 0) : qRgb(200, 100, 50));
        }
}

TEST_F(DrawOleObjectTest, ClosingTakesChangedBytesBackIntoThePackage)
{
    auto object = OleObject(OpenablePackage());
    const std::shared_ptr<I_OleClientItem> item = object->Ole().GetItem();
    const TOleBytes before = item->StorageBytes();
    item->DoVerb(0);
    ASSERT_NE(packages.Held, nullptr);
    EXPECT_EQ(packages.Held->Bytes, (TOleBytes{'n', 'o', 't', 'e'}));
    // This changes only the open copy; the item's storage is rewritten when the object is
    // deactivated.
    packages.Held->Bytes = {'c', 'h', 'a', 'n', 'g', 'e', 'd'};
    object->Deactivate();
    EXPECT_EQ(item->GetState(), TOleState::Loaded);
    EXPECT_NE(item->StorageBytes(), before);
    // Reads the new storage from outside in: the compound file, then its native stream, then the
    // package with label and contents.
    const auto storage = ReadOleStorage(item->StorageBytes().data(), item->StorageBytes().size());
    ASSERT_TRUE(storage);
    const auto package = ReadPackage(*storage->Find(OleNativeStream));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->Contents, (TOleBytes{'c', 'h', 'a', 'n', 'g', 'e', 'd'}));
    EXPECT_EQ(package->Label, "note.txt");
    EXPECT_NE(storage->Find(OlePresentationStreamName(0)), nullptr) << "the picture stays";
}

class OleDesignTest : public SheetFileTest {};

TEST_F(OleDesignTest, DesignsWithEmbeddedObjectsSaveUnchanged)
{
    auto sheet = NewSheet(Grid12(), {0, 1, 0, 0, 0, 0});
    const TOleBytes stream = OleStream(1, Storage({WmfContent()}));
    auto item = ItemOf(stream);
    // The first two objects share one item and the third has another with the icon aspect, so the
    // design holds both a shared and an unshared item.
    sheet->FrontCards().GetItem(0)->AddObject(OleObject(item));
    sheet->FrontCards().GetItem(2)->AddObject(OleObject(item, TCoordRect(100, 100, 900, 500)));
    sheet->FrontCards().GetItem(4)->AddObject(OleObject(ItemOf(OleStream(4, Storage({DibContent(), DibIcon()})))));

    const Bytes bytes = SavedBytes(*sheet);
    const auto first = std::search(bytes.begin(), bytes.end(), stream.begin(), stream.end());
    ASSERT_NE(first, bytes.end());
    // Searching again from one byte past the first match shows that the shared item was stored
    // once for its two objects.
    EXPECT_EQ(std::search(first + 1, bytes.end(), stream.begin(), stream.end()), bytes.end()) << "one stream";

    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    auto& a = dynamic_cast<TDrawOleObject&>(*back->FrontCards().GetItem(0)->Objects[0]);
    auto& b = dynamic_cast<TDrawOleObject&>(*back->FrontCards().GetItem(2)->Objects[0]);
    // The objects must share one item again after loading, not hold two equal ones; otherwise the
    // second save could not give the same bytes.
    EXPECT_EQ(a.Ole().GetItem(), b.Ole().GetItem());
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
}

TEST_F(OleDesignTest, AnOpenCopyClosedMarksTheDesignModifiedOnlyWhenChanged)
{
    // Declared before the sheet, so the opener and its folder outlive the objects that use them.
    TOpenablePackages packages;
    auto sheet = NewSheet(Grid12());
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(OleObject(packages.Make()));
    auto& object = dynamic_cast<TDrawOleObject&>(*face.Objects[0]);
    // Adding the object may already count as a change, so the flag is cleared to give the rounds
    // below a known start.
    sheet->ClearModified();
    // The unchanged round has to come first: the flag is not cleared between rounds, so a changed
    // round before it would leave the sheet modified.
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        object.Ole().GetItem()->DoVerb(0);
        ASSERT_TRUE(object.IsOpen());
        if (change)
            packages.Held->Bytes = {'x'};
        object.Deactivate();
        EXPECT_FALSE(object.IsOpen());
        EXPECT_EQ(sheet->IsModified(), change);
    }
}

} // namespace
