/*
 * Tests the image holder behind I_Illust and the search for an image file by name. An image block
 * is an 8-byte header, made of a format code, a reserved word and a byte count, followed by the
 * image file itself; Block builds one, Read loads it into a new holder and WrittenBlock gets it
 * back out. Most block tests compare such bytes or the message of a refusal. The drawing tests use
 * a picture of coloured quadrants and watch the transparency flag, which some calls restore and
 * others leave switched on.
 */
#include "document/illust/HyperBitmap.h"
#include "document/illust/Illust.h"
#include "platform/Canvas.h"
#include "platform/image/ImageFixtures.h"
#include "support/NativeTree.h"
#include "support/SystemNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace fixtures;

namespace {

// Means that the count is taken from the data. The value lies apart from the false counts the
// tests pass, one of which is negative.
constexpr int32_t CountOfData = INT32_MIN;

// Builds a block whose header may contradict its data: a count given explicitly is written as it
// is, whatever the number of bytes that follow.
Bytes Block(uint16_t code, uint16_t reserved, const Bytes& data, int32_t count = CountOfData)
{
    Bytes b;
    Put16(b, code);
    Put16(b, reserved);
    Put32(b, static_cast<uint32_t>(count == CountOfData ? static_cast<int32_t>(data.size()) : count));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::shared_ptr<I_Illust> Read(const Bytes& block)
{
    auto illust = NewIllust();
    TMemoryStream s(block);
    illust->ReadBlock(s);
    return illust;
}

Bytes WrittenBlock(I_Illust& illust)
{
    return Written([&](TStream& s) { illust.WriteBlock(s); });
}

TEST(ImageBlock, JpegBytesComeBackIdentical)
{
    const Bytes jpeg = Jpeg(Pattern(5, 5));
    auto illust = Read(Block(4, 0, jpeg));
    EXPECT_EQ(illust->GetFormatCode(), 4);
    EXPECT_EQ(illust->QueryOne(), 1);
    const Bytes again = WrittenBlock(*illust);
    EXPECT_EQ(again, Block(4, 0, jpeg));
    // And a second round trip through a new holder.
    EXPECT_EQ(WrittenBlock(*Read(again)), again);
}

// The holder does not keep the bytes of a 32-bit BMP but writes a 24-bit one, so here, unlike with
// the JPEG, the block differs from the file.
TEST(ImageBlock, BmpFromA32BitFileHoldsA24BitBmp)
{
    const Bytes bmp32 = BmpWith(2, 2, 32, 0, {}, HexBytes("01 02 03 00 04 05 06 00 07 08 09 00 0A 0B 0C 00"));
    auto illust = NewIllust();
    TMemoryStream file(bmp32);
    illust->LoadFromStream(file);
    const Bytes block = WrittenBlock(*illust);
    // Makes sure that the byte read at offset 28 exists, past the 8 bytes of the block header.
    ASSERT_GT(block.size(), 8u + 30u);
    EXPECT_EQ(block[0], 2);
    const Bytes data(block.begin() + 8, block.end());
    // The 14-byte file header and the 14 bytes of the info header before the field put the bit
    // count at offset 28.
    EXPECT_EQ(data[28], 24) << "bit count of the stored BMP";
    EXPECT_EQ(Read(block)->GetWidth(), 2);
}

// The kind is found from the image bytes; the label in the header neither stops the reading nor
// survives it, as the block is written back with the code found.
TEST(ImageBlock, FormatWordIsNotTrusted)
{
    const Bytes bmp = Bmp(Pattern(3, 2), TPixelFormat::pf24bit);
    auto illust = Read(Block(4, 0, bmp)); // labelled JPEG, holds a BMP
    EXPECT_EQ(illust->GetFormatCode(), 2);
    EXPECT_EQ(WrittenBlock(*illust)[0], 2);
}

struct TBadBlock {
    Bytes Block;
    const char* Message;
    const char* Why;
};

TEST(ImageBlock, BadBlocksRaiseAndLeaveTheHolderEmpty)
{
    const Bytes bmp = Bmp(Pattern(3, 2), TPixelFormat::pf24bit);
    // The header is right here and its count true; one row takes the last byte off, so the count
    // exceeds the rest of the stream by one.
    const Bytes cut = Block(2, 0, bmp);
    const TBadBlock rows[] = {
        {Block(2, 1, bmp), "データファイルが不正です", "reserved word 1"},
        {Block(2, 0, {}), "ファイルが空です", "no image bytes"},
        {Block(2, 0, bmp, -5), "データファイルが不正です", "negative count"},
        {Block(2, 0, bmp, 0x7FFFFFF0), "データファイルが不正です", "count beyond the stream, refused before allocating"},
        {Bytes(cut.begin(), cut.end() - 1), "データファイルが不正です", "one byte short"},
        {Block(2, 0, HexBytes("89 50 4E 47 0D 0A")), "サポートされていない画像形式です", "PNG is not a design image"},
        {Block(2, 0, Bytes(bmp.begin(), bmp.begin() + 40)), "ビットマップが不正です", "truncated BMP inside"},
    };
    for (const auto& row : rows) {
        // Each row starts from a holder that has an image, since a failed read must also drop the
        // old one. A later check for null would prove nothing on a new holder.
        auto illust = Read(Block(2, 0, bmp));
        ASSERT_NE(illust->GetGraphic(), nullptr);
        TMemoryStream s(row.Block);
        EXPECT_EQ(Utf8MessageOf([&] { illust->ReadBlock(s); }), row.Message) << row.Why;
        EXPECT_EQ(illust->GetGraphic(), nullptr) << row.Why;
    }
}

// Skipping only notes where the block lies and moves the stream past it; the image is read when
// LoadSkippedBlock is called with that stream. Until then the holder has no graphic and refuses to
// write.
TEST(ImageBlock, SkippedBlockLoadsLater)
{
    const Bytes jpeg = Jpeg(Pattern(4, 3));
    Bytes stream = HexBytes("11 22");
    const Bytes block = Block(4, 0, jpeg);
    stream.insert(stream.end(), block.begin(), block.end());
    stream.insert(stream.end(), {0x33, 0x44});
    TMemoryStream s(stream);
    s.SetPosition(2);
    auto illust = NewIllust();
    // The block's start is returned: 2, behind the two leading bytes.
    EXPECT_EQ(illust->SkipBlock(s), 2);
    EXPECT_EQ(s.GetPosition(), 2 + static_cast<int64_t>(block.size()));
    EXPECT_EQ(illust->GetGraphic(), nullptr);
    uint8_t after[2];
    s.ReadBuffer(after, 2); // the reader goes on with what follows
    EXPECT_EQ(after[0], 0x33);
    EXPECT_EQ(Utf8MessageOf([&] { WrittenBlock(*illust); }), "TIllust.WriteBlock") << "a deferred holder writes nothing";
    // The stream now stands two bytes beyond the block, so loading has to return to the noted
    // position itself.
    illust->LoadSkippedBlock(s);
    EXPECT_EQ(illust->GetWidth(), 4);
    EXPECT_EQ(WrittenBlock(*illust), block);
    // A bad skipped block is refused while skipping.
    TMemoryStream bad(Block(2, 7, jpeg));
    EXPECT_EQ(Utf8MessageOf([&] { NewIllust()->SkipBlock(bad); }), "データファイルが不正です");
}

TEST(Illust, DrawSetsTransparencyOnlyForTheDrawing)
{
    auto illust = Read(Block(2, 0, Bmp(Quadrants(8, 8), TPixelFormat::pf24bit)));
    illust->SetTransparentColor(clWhite);
    EXPECT_FALSE(illust->GetDefaultTransparent());
    QImage target(8, 8, QImage::Format_RGB32);
    // A ground colour that is in no quadrant tested here, so a pixel left alone can be told from a
    // painted one.
    target.fill(qRgb(7, 7, 7));
    {
        TCanvas canvas(&target);
        illust->Draw(canvas, TRect{0, 0, 8, 8}, nullptr, RefGraphicDrawTransparent, TRect{0, 0, 8, 8});
    }
    EXPECT_EQ(target.pixel(6, 6), qRgb(7, 7, 7)) << "white quadrant drawn transparent";
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    // Transparency was asked for by the option of this one call; the next drawing, without it,
    // paints the white quadrant again.
    EXPECT_FALSE(illust->GetGraphic()->GetTransparent()) << "flag restored";
    {
        TCanvas canvas(&target);
        illust->Draw(canvas, TRect{0, 0, 8, 8}, nullptr, 0, TRect{0, 0, 8, 8});
    }
    EXPECT_EQ(target.pixel(6, 6), qRgb(255, 255, 255));
}

TEST(Illust, DrawOnColorFillsTransparentPartsAndKeepsTheFlag)
{
    auto illust = Read(Block(2, 0, Bmp(Quadrants(8, 8), TPixelFormat::pf24bit)));
    illust->SetTransparentColor(clWhite);
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(qRgb(0, 0, 0));
    {
        TCanvas canvas(&target);
        // The 8 x 8 picture is drawn at twice its size, so the white quadrant starts at 8 and
        // holds (13, 13). The colours are compared with a tolerance of 2 per channel.
        illust->DrawOnColor(canvas, TRect{0, 0, 16, 16}, clYellow);
    }
    EXPECT_TRUE(SameRgb(target.pixel(13, 13), qRgb(255, 255, 0), 2)) << "yellow under the white quadrant";
    EXPECT_TRUE(SameRgb(target.pixel(2, 2), qRgb(255, 0, 0), 2));
    // Unlike Draw, this call leaves transparency on, and the default reported by the holder
    // follows it.
    EXPECT_TRUE(illust->GetGraphic()->GetTransparent()) << "stays on afterwards";
    EXPECT_TRUE(illust->GetDefaultTransparent());
}

TEST(Illust, MaskSwitchesTransparencyOn)
{
    auto illust = Read(Block(2, 0, Bmp(Quadrants(4, 4), TPixelFormat::pf24bit)));
    illust->SetTransparentColor(clRed);
    const std::unique_ptr<TBitmap> mask = illust->CreateMask();
    EXPECT_TRUE(illust->GetGraphic()->GetTransparent());
    // White marks the pixels of the transparent colour, here the red quadrant at the top left, and
    // black those that are kept.
    EXPECT_EQ(mask->GetPixel(0, 0), clWhite);
    EXPECT_EQ(mask->GetPixel(3, 3), clBlack);
    EXPECT_EQ(illust->GetTransparentColor(), clRed);
}

TEST(Illust, FlavoursOfABitmapImage)
{
    auto illust = Read(Block(2, 0, Bmp(Quadrants(4, 4), TPixelFormat::pf24bit)));
    std::vector<TImageFlavor> flavors;
    illust->GetDataFlavors(flavors);
    EXPECT_EQ(flavors, (std::vector<TImageFlavor>{TImageFlavor::DIB, TImageFlavor::Bitmap}));
    bool owned = false;
    auto object = illust->GetFlavorObject(TImageFlavor::Bitmap, owned);
    ASSERT_TRUE(object);
    EXPECT_TRUE(owned);
    EXPECT_EQ(object->GetWidth(), 4);
    // The bitmap comes back as a new image; the caller's object is taken.
    auto other = NewIllust();
    // The pointer is passed by reference and emptied: ownership goes to the holder, and the caller
    // must not use the object afterwards.
    other->SetFlavorObject(TImageFlavor::Bitmap, object);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(other->GetFormatCode(), 2);
    EXPECT_EQ(other->GetHeight(), 4);
    // An empty holder renders nothing and never raises.
    owned = true;
    EXPECT_EQ(NewIllust()->GetFlavorObject(TImageFlavor::DIB, owned), nullptr);
    EXPECT_FALSE(owned);
}

TEST(Illust, FileLoadAndSave)
{
    QTemporaryDir dir;
    const AnsiString path = QStringToSjis(dir.filePath("a.jpg"));
    const Bytes jpeg = Jpeg(Pattern(3, 3));
    {
        QFile f(dir.filePath("a.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size()));
    }
    auto illust = NewIllust();
    illust->LoadFromFile(path);
    EXPECT_EQ(illust->GetFormatCode(), 4);
    const AnsiString copy = QStringToSjis(dir.filePath("b.jpg"));
    illust->SaveToFile(copy);
    QFile f(dir.filePath("b.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_EQ(Bytes(saved.begin(), saved.end()), jpeg);
}

TEST(Illust, FormatNames)
{
    const char* expected[] = {"WMF", "EMF", "BMP", "ICO", "JPG", "GIF", "TIF"};
    // The position in the table is the format code, so the order matters: 2 is BMP and 4 is JPG.
    for (uint8_t code = 0; code < 7; ++code)
        EXPECT_EQ(ImageFormatName(code), expected[code]);
    EXPECT_EQ(ImageFormatName(255), "");
}

struct TFindRow {
    std::vector<const char*> Files;
    const char* Expected; // nullptr: the given path
    const char* Why;
};

// Looks for files with the base name of the given path and an image extension it knows. Among
// several the last by upper-cased name is taken: B.GIF sorts before B.JPG, so b.jpg wins. With no
// match the given path is returned, though no such file exists here.
TEST(FindIllustFile, SameBaseNameAndAKnownExtension)
{
    const TFindRow rows[] = {
        {{"b.JPG", "b.png"}, "b.JPG", "PNG is not looked for"},
        {{"b.jpg", "b.gif"}, "b.jpg", "sorted by upper-cased name, the last (B.JPG) wins"},
        {{"b.GIF", "b.tif"}, "b.tif", "B.TIF sorts after B.GIF"},
        {{"B.Emf"}, "B.Emf", "base name and extension compared without case"},
        {{"b.png", "bb.jpg", "b.jpg.txt"}, nullptr, "no match: the path itself"},
        {{"b.ico", ".b.jpg"}, "b.ico", "hidden files are not listed"},
        {{"b[1].jpg"}, nullptr, "brackets are no pattern"},
    };
    for (const auto& row : rows) {
        // A new folder for each row, so files of earlier rows cannot match.
        QTemporaryDir dir;
        for (const char* name : row.Files) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // In the rows without a match this folder is the only entry that fits by name and
        // extension, so it would be returned if folders counted.
        QDir(dir.path()).mkdir("b.bmp"); // a folder is never an answer
        const AnsiString given = QStringToSjis(dir.filePath("b.dat"));
        const AnsiString expected = row.Expected ? QStringToSjis(dir.filePath(QString::fromUtf8(row.Expected))) : given;
        EXPECT_EQ(FindIllustFile(given), expected) << row.Why;
    }
}

// A picture looked for without its extension, in a folder and under a name of the same kind,
// is found by the bytes of the names.
TEST(FindIllustFile, PicturesOfAnyNameAreFoundByTheirBytes)
{
    for (const TSystemName& systemName : SystemNames()) {
        const QByteArray& name = systemName.Bytes;
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        // The path is put together from bytes and not through QString, so that the name reaches
        // the file system unchanged.
        const QByteArray folder = QFile::encodeName(dir.path()) + "/" + name;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        const QByteArray picture = folder + "/" + name + ".JPG";
        // Nothing is written before the commit: the search goes by name, so the picture needs no
        // content.
        TSafeFileStream(NativePathToModel(picture.toStdString())).Commit();
        // The path asked for has no extension, and folder and picture share their name, so both
        // parts of the path must keep their bytes on the way there and back.
        const AnsiString found = FindIllustFile(NativePathToModel((folder + "/" + name).toStdString()));
        EXPECT_EQ(ModelPathToNative(found), picture);
        // Removed by the same bytes that created it, before the temporary folder around it is
        // cleared.
        RemoveTreeByBytes(folder);
    }
}

} // namespace
