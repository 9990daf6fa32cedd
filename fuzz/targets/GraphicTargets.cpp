// Images as designs, catalogues, databases and the clipboard hand them over: the format
// detection, the image graphic made from a stream, the image block of the image holder,
// the GIF reader and the Windows metafiles with their player.

#include "../FuzzSupport.h"
#include "document/illust/HyperGraphic.h"
#include "document/illust/HyperMetafile.h"
#include "document/illust/Illust.h"
#include "images/GifImage.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/JpegCodec.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/metafile/MetafilePlayer.h"
#include "platform/metafile/WinMetafile.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// Sends image bytes through format detection, the image graphic, the image holder's block, the GIF
// reader and the metafile player. Small pictures are built by hand or by the program's own
// writers, and the seed lists combine them: ImageFileSeeds feeds the graphic target directly, and
// IllustBlockSeeds loads the same files into a holder and writes them out as blocks. The Run
// functions read the input, query or render what comes back and, apart from the bare metafile
// bits, save it again to a memory stream.
QImage SampleImage()
{
    QImage image(6, 4, QImage::Format_RGB32);
    // The largest values are 5 * 40 = 200 and 3 * 60 = 180. A width above 7 or a height above 5
    // would pass 255 and wrap.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 60, 120));
    return image;
}

// A 2 x 2 GIF: global table of four colours, a transparent index, LZW codes 0 1 2 3.
TFuzzInput GifSeed()
{
    return {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0,
            0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255,
            0x21, 0xF9, 4, 1, 10, 0, 3, 0,
            0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,
            2, 3, 0x44, 0x34, 0x05, 0,
            0x3B};
}

TFuzzInput InterlacedGifSeed()
{
    TFuzzInput gif = GifSeed();
    // Index 42 is 13 bytes of header and screen descriptor, 12 of colour table and 8 of control
    // extension, then 9 into the image descriptor. Any change of length in GifSeed before that
    // point moves it.
    gif[42] = 0x40; // interlace flag of the image descriptor
    return gif;
}

// A placeable WMF: window extent, a pen, a rectangle, end of file.
TFuzzInput WmfSeed()
{
    std::vector<uint16_t> words = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0, 0};
    uint16_t sum = 0;
    // The checksum is the XOR of the first ten words and goes into the eleventh. Here the two 100s
    // cancel, and 0xCDD7, 0x9AC6 and 1440 give 0x52B1.
    for (int i = 0; i < 10; ++i)
        sum ^= words[i];
    words[10] = sum;
    // Each record starts with its own length in 16-bit words, counting the length itself: the pen
    // record is 8 words long, which is also the largest record size named in the header below.
    const std::vector<uint16_t> records = {
        5, 0, 0x020C, 100, 100,                  // SetWindowExt
        8, 0, 0x02FA, 0, 1, 0, 0x00FF, 0x0000,   // CreatePenIndirect
        4, 0, 0x012D, 0,                         // SelectObject
        7, 0, 0x041B, 90, 90, 10, 10,            // Rectangle
        3, 0, 0x0000};                           // end
    // The size is counted in words and leaves out the placeable header: 9 for the standard header
    // plus 27 for the records gives 36.
    const uint32_t total = 9 + static_cast<uint32_t>(records.size());
    const std::vector<uint16_t> header = {1, 9, 0x0300, static_cast<uint16_t>(total),
                                          static_cast<uint16_t>(total >> 16), 1, 8, 0, 0};
    words.insert(words.end(), header.begin(), header.end());
    words.insert(words.end(), records.begin(), records.end());
    TFuzzInput out;
    // Words are written low byte first whatever the host's byte order.
    for (uint16_t w : words)
        out.insert(out.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
    return out;
}

TFuzzInput EmfSeed()
{
    TEmfPaintDevice device(40, 30);
    {
        // The painter lives in an inner block so that painting has ended before Bytes is called.
        QPainter painter(&device);
        painter.setPen(QPen(Qt::blue, 2));
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(QRect(4, 4, 30, 20));
        painter.drawImage(QPoint(2, 2), SampleImage());
        // The clip is set after the ellipse and the image, so it limits the line alone.
        painter.setClipRect(QRect(0, 0, 20, 20));
        painter.drawLine(0, 0, 40, 30);
    }
    return device.Bytes();
}

// The writer's EMF with records it never writes put before its end: a Symbol font's small
// text and gradient fills of rectangles and triangles.
TFuzzInput EmfForeignRecordsSeed()
{
    TFuzzInput emf = EmfSeed();
    TFuzzInput records;
    // Appends 32-bit values low byte first, so every record stays a multiple of four bytes long.
    const auto put = [&](std::initializer_list<uint32_t> values) {
        for (uint32_t v : values)
            records.insert(records.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    // The font record is 104 bytes: these ten values make 40, the face name in UTF-16 makes 12,
    // and the resize below fills the remaining 52 with zeros.
    put({82, 104, 1, uint32_t(-12), 0, 0, 0, 400, 0x02000000, 0}); // EXTCREATEFONTINDIRECTW, SYMBOL_CHARSET
    put({'S' | ('y' << 16), 'm' | ('b' << 16), 'o' | ('l' << 16)});
    records.resize(records.size() + 104 - 52, 0);
    put({37, 12, 1});                                                   // SELECTOBJECT
    // With options 0x300 the record has no bounding rectangle and holds one byte per character.
    // Nine values and the four text bytes give the stated length of 40.
    put({108, 40, 4, 20, 3, 0x300, 1, 0x3F800000, 0x3F800000, 0x002A7244}); // SMALLTEXTOUT "Dr*"
    // The length is 36 bytes of fixed fields, 16 for each of three vertices and 12 for the three
    // vertex indices, 96 in all.
    put({118, 36 + 3 * 16 + 12, 0, 0, 39, 29, 3, 1, 2});                // GRADIENTFILL, one triangle
    put({0, 0, 0xFF00, 0, 39, 0, 0, 0xFF00, 0, 29, 0xFF00, 0xFF00, 0, 1, 2});
    // A rectangle needs two corner vertices and two indices, so the length is 36 + 32 + 8 = 76.
    put({118, 36 + 2 * 16 + 8, 0, 0, 39, 29, 2, 1, 0});                 // GRADIENTFILL, one rectangle
    put({2, 2, 0xFF00, 0, 30, 20, 0, 0xFF000000, 0, 1});
    // The end record takes the last 20 bytes; inserting in front of it keeps it last, as an EMF
    // requires.
    const size_t eofAt = emf.size() - 20;
    emf.insert(emf.begin() + long(eofAt), records.begin(), records.end());
    // Overwrites four bytes in place, low byte first. The header is patched after the insertion
    // because the total length is known only then.
    const auto set = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            emf[at + k] = uint8_t(v >> (8 * k));
    };
    set(48, uint32_t(emf.size()));
    set(52, (emf[52] | (emf[53] << 8)) + 6u);
    // The font uses handle 1 and entry 0 of the handle table is reserved, so the header has to
    // announce at least 2 handles.
    emf[56] = std::max<uint8_t>(emf[56], 2);
    return emf;
}

TFuzzInput BmpSeed()
{
    return WrittenBy([](TStream& s) { WriteBmp(s, SampleImage(), TPixelFormat::pf8bit); });
}

std::vector<TFuzzInput> ImageFileSeeds()
{
    return {BmpSeed(), EncodeJpeg(SampleImage(), 80), GifSeed(), WmfSeed(), EmfSeed()};
}

// Asks for size and format code and saves the graphic, so that work put off until first use would
// also be reached.
void ExerciseGraphic(THyperGraphic& graphic)
{
    graphic.GetWidth();
    graphic.GetHeight();
    graphic.GetFormatCode();
    TMemoryStream saved;
    graphic.SaveToStream(saved);
}

void RunImageFile(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TImageHead head{};
        DetectImageFormat(s, head);
        // A null result means no graphic was made from the bytes, and the input ends there.
        if (auto graphic = THyperGraphic::CreateFromStream(s))
            ExerciseGraphic(*graphic);
    });
}

void RunIllustBlock(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        auto illust = NewIllust();
        illust->ReadBlock(s);
        illust->GetWidth();
        illust->GetHeight();
        TMemoryStream out;
        illust->WriteBlock(out);
        // A few input bytes can claim a huge picture, so the mask is made only up to 2048 by 2048,
        // about 4.2 million pixels.
        if (illust->GetWidth() <= 2048 && illust->GetHeight() <= 2048)
            illust->CreateMask();
    });
}

std::vector<TFuzzInput> IllustBlockSeeds()
{
    std::vector<TFuzzInput> seeds;
    for (const TFuzzInput& file : ImageFileSeeds()) {
        // The holder reads the plain file and writes its own block form, so these seeds follow
        // WriteBlock whenever that layout changes.
        TMemoryStream in(file);
        auto illust = NewIllust();
        illust->LoadFromStream(in);
        seeds.push_back(WrittenBy([&](TStream& s) { illust->WriteBlock(s); }));
    }
    return seeds;
}

void RunGif(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TGifData gif(s);
        // Frames are fetched in order from 0, and a GIF without frames goes straight on to saving.
        for (int i = 0; i < gif.GetFrameCount(); ++i) {
            int32_t left = 0, top = 0;
            gif.GetFrameBitmap(i, left, top);
        }
        TMemoryStream out;
        gif.SaveToStream(out);
    });
}

std::vector<TFuzzInput> GifSeeds() { return {GifSeed(), InterlacedGifSeed()}; }

void RunMetafile(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        const TWinMetafile picture = TWinMetafile::FromBytes(std::span<const uint8_t>(data, size));
        RenderMetafile(picture, QSize(48, 32));
        TMemoryStream out;
        picture.SaveToStream(out);
    });
    // The same bytes as the bits of a METAFILEPICT (clipboard and OLE fields).
    FuzzGuard([&] {
        // The input supplies only the bits; the values 8, 2000 and 1000 that go with them are
        // fixed.
        const TWinMetafile picture =
            TWinMetafile::FromWindowsMetafileBits(std::span<const uint8_t>(data, size), 8, 2000, 1000);
        RenderMetafile(picture, QSize(32, 16));
    });
}

std::vector<TFuzzInput> MetafileSeeds()
{
    TFuzzInput bits = WmfSeed();
    // Removes the 11 words, 22 bytes, of the placeable header, because METAFILEPICT bits begin at
    // the standard header.
    bits.erase(bits.begin(), bits.begin() + 22);
    return {WmfSeed(), EmfSeed(), EmfForeignRecordsSeed(), bits};
}

} // namespace

RM_FUZZ_TARGET(image_file, RunImageFile, ImageFileSeeds);
RM_FUZZ_TARGET(illust_block, RunIllustBlock, IllustBlockSeeds);
RM_FUZZ_TARGET(gif_reader, RunGif, GifSeeds);
RM_FUZZ_TARGET(metafile, RunMetafile, MetafileSeeds);
