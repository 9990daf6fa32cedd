// The embedded-object item: its OLE stream kept byte for byte, what it reads from the
// compound file (class, user type, extent, picture), the frame for everything it cannot
// draw, verbs, handlers, clones and the clipboard's bytes.

#include "document/ole/OleFixtures.h"

#include "document/ole/OleClientItem.h"
#include "document/ole/OlePackageFile.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace olefixtures;

namespace {

// The item's complete stream as bytes, the form in which the tests compare items.
TOleBytes Saved(I_OleClientItem& item)
{
    return Written([&](TStream& s) { item.SaveToStream(s); });
}

// The item drawn into 100 x 50 pixels over a blue ground.
QImage Drawn(I_OleClientItem& item, uint8_t flags)
{
    QImage image(100, 50, QImage::Format_RGB32);
    // Blue differs from the white that an opaque item clears to, so a pixel tells whether the
    // ground shows through.
    image.fill(qRgb(0, 0, 255));
    {
        TCanvas canvas(&image);
        const TRect rect{0, 0, 100, 50};
        item.Draw(canvas, rect, nullptr, flags, rect);
    }
    return image;
}

// The grey of the frame drawn in place of a picture. None of the test pictures uses it, so one
// pixel is enough to tell the two apart.
bool IsFrameColour(QRgb pixel)
{
    return qRed(pixel) == 0xC8 && qGreen(pixel) == 0xC8 && qBlue(pixel) == 0xC8;
}

class OleClientItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The global setter takes ownership, so messages only points at the service and is good
        // until TearDown replaces it.
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override { SetMessageService(nullptr); }

    TRecordingMessageService* messages = nullptr;
};

TEST_F(OleClientItemTest, StreamsRoundTripByteForByteAndTellWhatTheyHold)
{
    // The aspect in the stream chooses the presentation: 1 is the content and 4 the icon. With
    // both stored, aspect 4 gives the icon's 846 x 846 and not the DIB's 3000 x 1500. With only
    // the content stored, aspect 4 finds nothing, so the extent is 0 and the frame is drawn.
    const struct {
        const char* why;
        int32_t aspect;
        TOleBytes storage;
        const char* userType;
        int32_t width, height;
        bool picture;
    } cases[] = {
        {"a metafile", 1, Storage({WmfContent()}), "Worksheet", 4000, 2000, true},
        {"a DIB", 1, Storage({DibContent()}), "Worksheet", 3000, 1500, true},
        {"the icon aspect takes the icon's presentation", 4, Storage({DibContent(), DibIcon()}), "Worksheet", 846, 846, true},
        {"no presentation for the aspect", 4, Storage({DibContent()}), "Worksheet", 0, 0, false},
        {"no presentation at all", 1, Storage({}, "Chart"), "Chart", 0, 0, false},
        {"no compound file", 1, TOleBytes(600, 0x5A), "", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TOleBytes stream = OleStream(c.aspect, c.storage);
        auto item = ItemOf(stream);
        EXPECT_EQ(item->GetState(), TOleState::Loaded);
        EXPECT_EQ(ToHex(Saved(*item)), ToHex(stream)) << "saved unchanged";
        EXPECT_EQ(item->GetUserTypeName(), c.userType);
        // Starting from -1 shows that GetExtent writes a 0 when there is no picture and does not
        // just leave the variables alone.
        int32_t w = -1, h = -1;
        item->GetExtent(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        const QImage drawn = Drawn(*item, 0);
        // The pixel lies on the left edge at half height, where the frame's line runs and where
        // each picture has a colour of its own.
        EXPECT_EQ(IsFrameColour(drawn.pixel(0, 25)), !c.picture) << "the frame only without a picture";
        const TOleObjectDescriptor descriptor = item->GetObjectDescriptorData();
        EXPECT_EQ(descriptor.UserTypeName, c.userType);
        // The 600-byte case is the one that is no compound file, so it has no class id to compare.
        if (c.storage.size() != 600) {
            EXPECT_EQ(OleClassIdText(descriptor.ClassId), "{00020820-0000-0000-C000-000000000046}");
        }
        EXPECT_EQ(ToHex(Saved(*item->Clone())), ToHex(stream)) << "a clone keeps the same bytes";
    }
}

TEST_F(OleClientItemTest, BadStreamsAreRefusedAndLeaveTheItemEmpty)
{
    const TOleBytes good = OleStream(1, Storage({WmfContent()}));
    TOleBytes wrongSignature = good;
    wrongSignature[0] = 'X';
    TOleBytes huge = good;
    // Offset 8 holds N, the length of the storage that follows. 0x7FFFFFF0 is far more than the
    // bytes left, and 0xFFFFFFF0 below is -16 when read as a signed number.
    SetU32At(huge, 8, 0x7FFFFFF0);
    TOleBytes negative = good;
    SetU32At(negative, 8, 0xFFFFFFF0);
    TOleBytes truncated(good.begin(), good.end() - 1);
    const struct {
        const char* why;
        TOleBytes bytes;
        const char* message;
    } cases[] = {
        {"a wrong signature", wrongSignature, "不正なストリーム フォーマット"},
        {"N beyond the bytes left", huge, "データファイルが不正です"},
        {"a negative N", negative, "データファイルが不正です"},
        {"one byte short", truncated, "データファイルが不正です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The item is first loaded with a good stream, so the empty state below shows that a
        // failed load drops the earlier content.
        auto item = ItemOf(good);
        TMemoryStream s(c.bytes);
        EXPECT_EQ(SjisToQString(MessageOf([&] { item->LoadFromStream(s); })), QString::fromUtf8(c.message));
        EXPECT_EQ(item->GetState(), TOleState::Empty);
        EXPECT_TRUE(item->StorageBytes().empty());
    }
}

TEST_F(OleClientItemTest, DamagedCompoundFilesAreKeptAndDrawTheFrame)
{
    const TOleBytes storage = Storage({WmfContent()});
    TOleBytes sizeBeyondStream = WritePresentation(WmfContent());
    // Offset 36 is the size field of the presentation's picture data; here it claims far more than
    // the stream holds.
    SetU32At(sizeBeyondStream, 36, 0x7FFFFFF0);
    TOleStorageImage withBadSize{SheetClassId, {{OlePresentationStreamName(0), sizeBeyondStream}}};
    // A 24-bit DIB header claiming 60000 x 60000 pixels over a few bytes.
    TOleBytes hugeDib = DibOf(FourColours());
    // Offsets 4 and 8 are width and height in a DIB header. At 24 bits, 60000 x 60000 pixels would
    // need about 10.8 GB, so the size has to be refused before memory is taken for it.
    SetU32At(hugeDib, 4, 60000);
    SetU32At(hugeDib, 8, 60000);
    const struct {
        const char* why;
        TOleBytes storage;
    } cases[] = {
        {"a cyclic directory chain", WithDirectoryChainEntry(storage, 0xFFFFFFFF)},
        {"a directory chain leaving the file", WithDirectoryChainEntry(storage, 0x00FFFFFF)},
        {"the file cut in half", TOleBytes(storage.begin(), storage.begin() + std::ptrdiff_t(storage.size() / 2))},
        {"a picture size beyond its stream", WriteOleStorage(withBadSize)},
        {"a picture beyond the pixel limit", Storage({Presentation(OleFormatDib, 1, 100, 100, hugeDib)})},
        {"metafile bits that are none", Storage({Presentation(OleFormatMetafilePict, 1, 100, 100, TOleBytes(40, 7))})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TOleBytes stream = OleStream(1, c.storage);
        auto item = ItemOf(stream);
        // The outer stream is well formed in all these cases, so loading succeeds and the damaged
        // storage is saved as it came. The damage only decides what is drawn.
        EXPECT_EQ(item->GetState(), TOleState::Loaded);
        EXPECT_EQ(ToHex(Saved(*item)), ToHex(stream));
        const QImage drawn = Drawn(*item, 0);
        // Two opposite corners are checked, so the frame must reach all the way round the
        // rectangle.
        EXPECT_TRUE(IsFrameColour(drawn.pixel(0, 0)));
        EXPECT_TRUE(IsFrameColour(drawn.pixel(99, 49)));
        EXPECT_EQ(drawn.pixel(50, 5), qRgb(255, 255, 255)) << "on white";
    }
}

TEST_F(OleClientItemTest, PicturesDrawOnWhiteUnlessTransparent)
{
    auto wmf = ItemOf(OleStream(1, Storage({WmfContent()})));
    auto dib = ItemOf(OleStream(1, Storage({DibContent()})));
    auto frame = ItemOf(OleStream(1, Storage({}, "Worksheet")));
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255);
    // The metafile paints only its left half, which makes the right half the test for the ground:
    // white normally, blue with the transparent flag. The DIB covers the whole rectangle. Its blue
    // quarter is drawn without the flag, where the ground would be white, so that blue can only
    // come from the picture.
    const struct {
        const char* why;
        // A reference, so the items above must outlive the table.
        I_OleClientItem& item;
        uint8_t flags;
        QPoint at;
        QRgb expected;
    } cases[] = {
        {"the metafile's red half", *wmf, 0, {20, 25}, red},
        {"the metafile's empty half on white", *wmf, 0, {80, 25}, white},
        {"the metafile's empty half shows through", *wmf, RefGraphicDrawTransparent, {80, 25}, blue},
        {"the metafile's red half, transparent", *wmf, RefGraphicDrawTransparent, {20, 25}, red},
        {"the DIB's top left", *dib, 0, {20, 10}, red},
        {"the DIB's top right", *dib, 0, {80, 10}, qRgb(0, 255, 0)},
        {"the DIB's bottom left", *dib, 0, {20, 40}, blue},
        {"the DIB's bottom right", *dib, RefGraphicDrawTransparent, {80, 40}, qRgb(0, 0, 0)},
        {"inside the frame on white", *frame, 0, {5, 5}, white},
        {"inside the frame, transparent", *frame, RefGraphicDrawTransparent, {5, 5}, blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QImage drawn = Drawn(c.item, c.flags);
        EXPECT_EQ(drawn.pixel(c.at), c.expected);
    }
    SaveTestPicture(Drawn(*wmf, 0), "ole-wmf-content");
    SaveTestPicture(Drawn(*frame, 0), "ole-no-picture-frame");
    auto empty = NewOleClientItem();
    EXPECT_EQ(Drawn(*empty, 0).pixel(5, 5), white) << "an empty item only clears";
}

TEST_F(OleClientItemTest, VerbIndexRules)
{
    auto item = ItemOf(OleStream(1, Storage({WmfContent()})));
    auto empty = NewOleClientItem();
    // With no verbs listed, the positive indexes 1 and 7 are out of range. 0 and -65536 both mean
    // the primary verb, and other negative numbers are standard verbs.
    EXPECT_EQ(item->GetVerbs().size(), 0u);
    const struct {
        const char* why;
        I_OleClientItem& item;
        int32_t index;
        // Each case fills either raised or shown: a bad index or an empty item raises, while a
        // valid verb on an object that cannot be opened here shows a message and returns normally.
        const char* raised;
        const char* shown;
    } cases[] = {
        {"the verb count", *item, 1, "不正なオブジェクト バーブ", ""},
        {"beyond the count", *item, 7, "不正なオブジェクト バーブ", ""},
        {"the primary verb on an empty item", *empty, 0, "OLE コンテナが空なので指定された動作は許されません", ""},
        {"-65536 on an empty item", *empty, -65536, "OLE コンテナが空なので指定された動作は許されません", ""},
        {"-65536 means the primary verb", *item, -65536, "", "このOLEオブジェクトはここでは開けません"},
        {"a standard verb", *item, -3, "", "このOLEオブジェクトはここでは開けません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        messages->Shown.clear();
        const std::string raised = Utf8MessageOf([&] { c.item.DoVerb(c.index); });
        // The text in brackets is what Utf8MessageOf returns when the call raises nothing.
        EXPECT_EQ(raised, *c.raised ? std::string(c.raised) : std::string("(nothing raised)"));
        ASSERT_EQ(messages->Shown.size(), *c.shown ? 1u : 0u);
        if (*c.shown) {
            EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QString::fromUtf8(c.shown));
        }
        EXPECT_NE(c.item.GetState(), TOleState::Open);
    }
}

TEST_F(OleClientItemTest, HandlersRunNewestFirstAndUnregisterOnce)
{
    auto item = NewOleClientItem();
    std::vector<int> calls;
    // Only the addresses of these two are used, as the keys by which handlers are registered and
    // removed.
    int first = 0, second = 0;
    item->RegisterUpdateViewHandler(&first, [&] { calls.push_back(1); });
    item->RegisterUpdateViewHandler(&second, [&] { calls.push_back(2); });
    TMemoryStream s(OleStream(1, Storage({WmfContent()})));
    item->LoadFromStream(s);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));

    item->UnRegisterUpdateViewHandler(&second);
    // The key is already gone, so the second removal raises, with the method's name as its
    // message.
    EXPECT_EQ(Utf8MessageOf([&] { item->UnRegisterUpdateViewHandler(&second); }),
              "TOleClientItem.UnRegisterUpdateViewHandler");
    // The first handler is still registered on the original when the clone is made. If clones took
    // handlers along, loading the clone would add a 1 to the cleared list.
    calls.clear();
    auto clone = item->Clone();
    TMemoryStream again(OleStream(1, Storage({DibContent()})));
    clone->LoadFromStream(again);
    EXPECT_TRUE(calls.empty()) << "a clone has no handlers of its own";
    int32_t w = 0, h = 0;
    item->GetExtent(w, h);
    // 4000 is the metafile's width; the DIB loaded into the clone would give 3000.
    EXPECT_EQ(w, 4000) << "the clone is independent";
    EXPECT_EQ(ToHex(item->StorageBytes()), ToHex(Storage({WmfContent()})));
}

TEST_F(OleClientItemTest, TheClipboardCarriesTheStream)
{
    const TOleBytes stream = OleStream(1, Storage({DibContent()}));
    auto item = NewOleClientItem();
    // The clipboard bytes have the same layout as the saved stream, so what one item hands out
    // another can take in.
    item->CreateFromData(stream);
    EXPECT_EQ(ToHex(item->SaveToStgMedium(OleEmbeddedObjectFormat, true)), ToHex(stream));
    // Only the embedded-object format together with a true flag is served; a change to either one
    // is refused.
    const struct {
        const char* why;
        std::string format;
        bool flag;
    } refused[] = {
        {"without the flag", OleEmbeddedObjectFormat, false},
        {"the descriptor", OleObjectDescriptorFormat, true},
        {"a link", "Link Source", true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Utf8MessageOf([&] { item->SaveToStgMedium(c.format, c.flag); }), "SaveToStgMedium");
    }
    // The right format and flag do not help an item that holds nothing.
    EXPECT_EQ(Utf8MessageOf([&] { NewOleClientItem()->SaveToStgMedium(OleEmbeddedObjectFormat, true); }),
              "SaveToStgMedium");
}

class OlePackageTest : public OleClientItemTest {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed by its destructor on return, so the bytes are on disk before the
        // caller uses the path.
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(OlePackageTest, FilesBecomePackagesHoldingTheirBytes)
{
    TMemoryStream bmp;
    WriteBmp(bmp, FourColours(), TPixelFormat::pf24bit);
    const QByteArray bmpBytes(reinterpret_cast<const char*>(bmp.Memory()), int(bmp.Bytes().size()));
    // The bitmap is the case with a picture of its own; the text file falls back to an icon. The
    // empty file checks that contents of length 0 still make a valid package.
    const struct {
        const char* name;
        QByteArray bytes;
        bool picture; // the file's own picture, else its icon
    } cases[] = {
        {"four.bmp", bmpBytes, true},
        {"memo.txt", "first line\nsecond line\n", false},
        {"empty.csv", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.bytes);
        auto item = NewOleClientItem();
        item->CreateFromFile(QStringToSjis(path), false);
        EXPECT_EQ(item->GetState(), TOleState::Loaded);
        EXPECT_EQ(item->GetUserTypeName(), "Package");
        EXPECT_EQ(OleClassIdText(item->GetObjectDescriptorData().ClassId), "{0003000C-0000-0000-C000-000000000046}");

        // The checks below use an item loaded from the saved stream, so they cover what survives
        // storing and not only what CreateFromFile built in memory.
        auto back = ItemOf(Saved(*item));
        const std::optional<TOleStorageImage> storage =
            ReadOleStorage(back->StorageBytes().data(), back->StorageBytes().size());
        ASSERT_TRUE(storage);
        ASSERT_NE(storage->Find(OleNativeStream), nullptr);
        const std::optional<TOlePackage> package = ReadPackage(*storage->Find(OleNativeStream));
        ASSERT_TRUE(package);
        EXPECT_EQ(package->Label, c.name);
        // The label is the bare name, while the package also keeps the full path the file was read
        // from.
        EXPECT_EQ(package->FileName, QStringToSjis(path));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(package->Contents.data()), int(package->Contents.size())), c.bytes);

        int32_t w = 0, h = 0;
        back->GetExtent(w, h);
        const QImage drawn = Drawn(*back, 0);
        if (c.picture) {
            // Extents are in hundredths of a millimetre at 96 pixels per inch, 2540 to the inch.
            // Two pixels give 5080 / 96 = 52 in whole numbers.
            EXPECT_EQ(w, 2 * 2540 / 96);
            // The 2 x 2 bitmap is stretched over 100 x 50 pixels, so each of its pixels covers a
            // quarter of 50 x 25.
            EXPECT_EQ(drawn.pixel(20, 10), qRgb(255, 0, 0)) << "the bitmap's own pixels";
            EXPECT_EQ(drawn.pixel(80, 40), qRgb(0, 0, 0));
        } else {
            // An icon 96 pixels wide is exactly one inch, 2540.
            EXPECT_EQ(w, 96 * 2540 / 96) << "the icon's extent";
            EXPECT_FALSE(IsFrameColour(drawn.pixel(0, 0))) << "an icon, not the frame";
            SaveTestPicture(drawn, QString("ole-package-") + c.name);
        }
    }
}

TEST_F(OlePackageTest, MissingFilesLeaveTheItemAsItWas)
{
    auto item = ItemOf(OleStream(1, Storage({WmfContent()})));
    EXPECT_ANY_THROW(item->CreateFromFile(QStringToSjis(dir.filePath("missing.txt")), false));
    // Unlike a failed LoadFromStream, which empties the item, a failed CreateFromFile must keep
    // the old content.
    EXPECT_EQ(ToHex(item->StorageBytes()), ToHex(Storage({WmfContent()})));
}

TEST(OleStreamsTest, RecordsRoundTripAndRefuseWhatRunsPast)
{
    const TOlePresentation p = DibIcon();
    const TOleBytes presentation = WritePresentation(p);
    const std::optional<TOlePresentation> back = ReadPresentation(presentation);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Format, p.Format);
    EXPECT_EQ(back->Aspect, p.Aspect);
    EXPECT_EQ(back->Width, p.Width);
    EXPECT_EQ(back->Height, p.Height);
    EXPECT_EQ(back->Data, p.Data);
    // One byte less than the recorded data size is enough to refuse the whole presentation; no
    // shortened picture is returned.
    EXPECT_FALSE(ReadPresentation(TOleBytes(presentation.begin(), presentation.end() - 1)));

    const TOleBytes compObj = WriteCompObj(SheetClassId, "Worksheet", "Sheet.8");
    EXPECT_EQ(ReadCompObjUserType(compObj), "Worksheet");
    TOleBytes longName = compObj;
    // Offset 28 holds the length of the user type text. 0x10000 is 65536, far beyond this short
    // stream, and the reader answers with an empty name instead of raising.
    SetU32At(longName, 28, 0x10000);
    EXPECT_EQ(ReadCompObjUserType(longName), "") << "a length beyond the stream";

    const TOlePackage package{"a.txt", "/tmp/a.txt", {1, 2, 3}};
    const TOleBytes native = WritePackage(package);
    const std::optional<TOlePackage> unpacked = ReadPackage(native);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->Label, "a.txt");
    EXPECT_EQ(unpacked->FileName, "/tmp/a.txt");
    EXPECT_EQ(unpacked->Contents, (TOleBytes{1, 2, 3}));
    TOleBytes cut = native;
    // The stream ends with a four-byte size and the three content bytes, so the size starts 4 + 3
    // = 7 bytes before the end. Claiming 1000 bytes where three remain must be refused.
    SetU32At(cut, native.size() - 7, 1000); // the contents' size
    EXPECT_FALSE(ReadPackage(cut));
    // The number is padded to three digits after a leading byte of value 2.
    EXPECT_EQ(OlePresentationStreamName(12), std::string("\002OlePres012"));
}

} // namespace
