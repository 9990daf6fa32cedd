/*
 * Checks the GIF reader against files whose pixels are known, because the fixtures encoded them.
 * Most tests build a TGifSpec with With(), encode it with Gif(), read it with Parse() and compare
 * colour indices through Indices(). Others patch or cut the encoded bytes to reach the error
 * messages, the handling of truncated data and the limit on frames. The last two tests cover the
 * bitmap and image classes that sit on top of the reader.
 */
#include "images/GifFixtures.h"
#include "images/GifImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace giffix;

namespace {

// The decoded frame's colour-table index of each pixel, read back through its colours.
std::vector<uint8_t> Indices(const TBitmap& bitmap, const std::vector<QRgb>& table)
{
    std::vector<uint8_t> out;
    const QImage& image = bitmap.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // 0xEE marks a colour that is not in the table. The first match wins, so a table used
            // here must not hold the same colour twice.
            uint8_t index = 0xEE;
            for (size_t k = 0; k < table.size(); ++k)
                if ((table[k] & 0xFFFFFF) == (c & 0xFFFFFF)) {
                    index = static_cast<uint8_t>(k);
                    break;
                }
            out.push_back(index);
        }
    return out;
}

std::unique_ptr<TGifData> Parse(const Bytes& file)
{
    // The stream is gone when this returns, so the parsed data has to stand without it.
    TMemoryStream s(file);
    return std::make_unique<TGifData>(s);
}

struct TGifRow {
    const char* Why;
    TGifSpec Spec;
};

// Starts from a 4 x 3 ramp and applies the change. If the pixel count no longer fits the size, a
// new ramp is made, which is why changes of size clear Pixels. Pixels that already fit, such as
// the noise below, are kept.
TGifSpec With(std::function<void(TGifSpec&)> change)
{
    TGifSpec s;
    s.Pixels = Ramp(s.Width, s.Height, 4);
    change(s);
    if (s.Pixels.size() != static_cast<size_t>(s.Width * s.Height))
        s.Pixels = Ramp(s.Width, s.Height, static_cast<int>(std::min<size_t>(s.Table.size(), 256)));
    return s;
}

TEST(GifReader, DecodesWhatWasEncoded)
{
    std::vector<QRgb> grey(256);
    // Red alone already differs in all 256 entries, so each colour leads back to one index.
    for (int k = 0; k < 256; ++k)
        grey[k] = qRgb(k, 255 - k, k / 2);
    const TGifRow rows[] = {
        {"plain 4 x 3, global table", With([](TGifSpec&) {})},
        {"local colour table", With([](TGifSpec& s) { s.LocalTable = true; })},
        {"interlaced rows come back in picture order", With([](TGifSpec& s) {
             s.Interlaced = true;
             s.Width = 3;
             s.Height = 13;
             s.Pixels.clear();
         })},
        {"interlaced, one row only", With([](TGifSpec& s) {
             s.Interlaced = true;
             s.Width = 5;
             s.Height = 1;
             s.Pixels.clear();
         })},
        {"long runs: codes equal to the next free code", With([](TGifSpec& s) {
             s.Width = 40;
             s.Height = 2;
             // A run makes the encoder use a code at once after defining it: after 2 comes 6, the
             // code for "2 2", which the decoder has not yet stored when it arrives.
             s.Pixels.assign(80, 2);
         })},
        {"8-bit codes, table cleared when full", With([&grey](TGifSpec& s) {
             s.Table = grey;
             s.MinCodeSize = 8;
             s.Width = 200;
             s.Height = 120;
             s.Pixels.clear();
         })},
        {"any version bytes after GIF", With([](TGifSpec& s) { s.Version = "GIF00x"; })},
    };
    for (const auto& row : rows) {
        const auto data = Parse(Gif(row.Spec));
        ASSERT_EQ(data->GetFrameCount(), 1) << row.Why;
        const TBitmap& bitmap = data->GetFrameBitmap(0);
        EXPECT_EQ(bitmap.GetWidth(), row.Spec.Width) << row.Why;
        EXPECT_EQ(bitmap.GetHeight(), row.Spec.Height) << row.Why;
        EXPECT_EQ(bitmap.GetPixelFormat(), TPixelFormat::pf8bit) << row.Why;
        EXPECT_EQ(Indices(bitmap, row.Spec.Table), row.Spec.Pixels) << row.Why;
        EXPECT_EQ(bitmap.GetTransparentMode(), TTransparentMode::tmAuto) << row.Why;
    }
}

TEST(GifReader, TransparentIndexGivesTheTableColour)
{
    const TGifSpec spec = With([](TGifSpec& s) { s.Transparent = 2; });
    const auto data = Parse(Gif(spec));
    const TBitmap& bitmap = data->GetFrameBitmap(0);
    EXPECT_EQ(bitmap.GetTransparentMode(), TTransparentMode::tmFixed);
    EXPECT_EQ(bitmap.GetTransparentColor(), RGBColor(0, 255, 0));
    // PutControl writes disposal 1, and Gif() passes a delay of 5 hundredths of a second, which is
    // reported as 50 milliseconds.
    EXPECT_EQ(data->GetDisposal(0), 1);
    EXPECT_EQ(data->GetDelay(0), 50);
}

TEST(GifReader, TwoControlBlocksAddTheirDelays)
{
    const auto data = Parse(Gif(With([](TGifSpec& s) { s.ControlDelays = 20; })));
    // (1 + 20) hundredths of a second make 210 milliseconds.
    EXPECT_EQ(data->GetDelay(0), 210);
}

TEST(GifReader, AFullTableWithoutAClearCodeDecodesOnFrozen)
{
    // Noise, so that the string table fills up long before the end of the picture.
    const auto noise = [](TGifSpec& s) {
        s.Width = 256;
        s.Height = 245;
        // The fixed seed gives the same noise on each run. The unsigned multiplication wraps by
        // design, and two bits taken from higher up give the indices 0 to 3.
        uint32_t seed = 12345;
        s.Pixels.resize(size_t(s.Width) * s.Height);
        for (auto& p : s.Pixels) {
            seed = seed * 1103515245u + 12345u;
            p = static_cast<uint8_t>((seed >> 16) & 3);
        }
    };
    const TGifRow rows[] = {
        {"clear code when the table is full", With(noise)},
        {"no clear code at all: the table stays full to the end", With([&](TGifSpec& s) {
             noise(s);
             // With FrozenCodes left at -1 the encoder sends no further clear code. The reader
             // must stop adding entries at 4096 and go on decoding with 12-bit codes.
             s.ClearWhenFull = false;
         })},
        {"a clear code 5,000 codes after the table filled", With([&](TGifSpec& s) {
             noise(s);
             s.ClearWhenFull = false;
             s.FrozenCodes = 5000;
         })},
    };
    for (const auto& row : rows) {
        const auto data = Parse(Gif(row.Spec));
        EXPECT_EQ(Indices(data->GetFrameBitmap(0), row.Spec.Table), row.Spec.Pixels) << row.Why;
    }
}

TEST(GifReader, TruncatedDataKeepsTheRowsDecoded)
{
    const TGifSpec spec = With([](TGifSpec& s) {
        s.Width = 60;
        s.Height = 40;
        s.Pixels.clear();
    });
    Bytes file = Gif(spec);
    // The header, the table and the first codes survive the cut, while the end code and the
    // trailer are lost.
    file.resize(file.size() * 2 / 3);
    const auto data = Parse(file);
    ASSERT_EQ(data->GetFrameCount(), 1);
    const std::vector<uint8_t> got = Indices(data->GetFrameBitmap(0), spec.Table);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 60, spec.Pixels.begin())) << "first row decoded";
    EXPECT_EQ(got.back(), 0) << "the rest keeps index 0";
}

TEST(GifReader, KeepsTheBytesAsRead)
{
    const Bytes file = Gif(With([](TGifSpec&) {}));
    const auto data = Parse(file);
    EXPECT_EQ(Written([&](TStream& s) { data->SaveToStream(s); }), file);
    int32_t w = 0, h = 0;
    data->GetScreenSize(w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
}

struct TBadGif {
    Bytes File;
    const char* Message;
    const char* Why;
};

TEST(GifReader, BadFilesRaiseTheirMessages)
{
    Bytes hugeFrame = Gif(With([](TGifSpec&) {}));
    // The image descriptor follows the table (13 + 12), the comment (7): width at +5.
    const size_t descriptor = 13 + 12 + 7;
    ASSERT_EQ(hugeFrame[descriptor], 0x2C);
    // Sets width and height to 65535 through their low and high bytes. The offset holds only for a
    // file with a four-colour global table and no control extension, which the assertion above
    // guards.
    hugeFrame[descriptor + 5] = 0xFF;
    hugeFrame[descriptor + 6] = 0xFF;
    hugeFrame[descriptor + 7] = 0xFF;
    hugeFrame[descriptor + 8] = 0xFF;
    Bytes zeroWidth = Gif(With([](TGifSpec&) {}));
    zeroWidth[descriptor + 5] = 0;
    zeroWidth[descriptor + 6] = 0;
    const TBadGif rows[] = {
        {HexBytes("47 49 58 38 39 61 00 00"), "NOT GIF FILE", "GIX is not GIF"},
        {HexBytes("47 49"), "NOT GIF FILE", "shorter than the header"},
        {Gif(With([](TGifSpec& s) { s.NoTable = true; })), "No ColorTable", "neither local nor global table"},
        {Gif(With([](TGifSpec& s) { s.BadControlBlock = true; })), "Data Error", "control block size 5"},
        {Gif(With([](TGifSpec& s) { s.MinCodeSize = 1; })), "Data Error", "minimum code size below 2"},
        {hugeFrame, "DIBのメモリを取得できません", "65535 x 65535 refused before allocating"},
        {zeroWidth, "DIBをアロケートできません", "zero width"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8MessageOf([&] { Parse(row.File); }), row.Message) << row.Why;
}

TEST(GifReader, FramesBeyondWhatTheFileCanFillAreLeftOut)
{
    // After a small first frame, ten frames of 2.1 M pixels holding only a clear and an end code,
    // then a long comment so that each frame alone could still come from the bytes after it.
    Bytes file = Gif(With([](TGifSpec&) {}));
    // The trailer would end the file before the added frames.
    file.pop_back(); // trailer
    const int bigFrames = 10;
    // Each frame takes 14 bytes and claims 0x05AA = 1450 pixels a side, 2,102,500 in all. Its
    // single data byte 0x2C packs the 3-bit codes 4 (clear) and 5 (end).
    for (int k = 0; k < bigFrames; ++k)
        file.insert(file.end(), {0x2C, 0, 0, 0, 0, 0xAA, 0x05, 0xAA, 0x05, 0x00, 0x02, 0x01, 0x2C, 0x00});
    file.insert(file.end(), {0x21, 0xFE});
    for (int k = 0; k < 3; ++k) {
        file.push_back(200);
        file.insert(file.end(), 200, 'x');
    }
    file.insert(file.end(), {0x00, 0x3B});
    const auto gif = Parse(file);
    EXPECT_EQ(gif->GetFrameBitmap(0).GetWidth(), 4) << "the first frame is kept";
    EXPECT_GT(gif->GetFrameCount(), 1);
    // The limit has to weigh the frames together, since each alone passes against the bytes behind
    // it.
    EXPECT_LT(gif->GetFrameCount(), 1 + bigFrames) << "not every frame can come from 700 bytes";
}

TEST(GifBitmap, TakesTheFirstFrame)
{
    const TGifSpec spec = With([](TGifSpec& s) { s.Transparent = 1; });
    TMemoryStream s(Gif(spec));
    TGifBitmap bitmap;
    bitmap.LoadFromStream(s);
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(Indices(bitmap, spec.Table), spec.Pixels);
    EXPECT_EQ(bitmap.GetTransparentColor(), RGBColor(255, 0, 0));
    // Begins with "BM" instead of "GIF", so a bitmap that already holds a picture must still
    // report the wrong signature.
    TMemoryStream notGif(HexBytes("42 4D 00 00 00 00"));
    EXPECT_EQ(Utf8MessageOf([&] { bitmap.LoadFromStream(notGif); }), "NOT GIF FILE");
}

TEST(GifImage, CopiesShareTheData)
{
    TMemoryStream s(Gif(With([](TGifSpec&) {})));
    TGifImage a, b;
    a.LoadFromStream(s);
    int changes = 0;
    b.OnChange = [&](TGifImage&) { ++changes; };
    b.Assign(a);
    // Assign shares one data object instead of copying it, and still tells the receiver of one
    // change.
    EXPECT_EQ(a.Data().get(), b.Data().get());
    EXPECT_EQ(changes, 1);
    // An image that was never loaded writes no bytes and raises no error.
    TGifImage empty;
    EXPECT_TRUE(Written([&](TStream& out) { empty.SaveToStream(out); }).empty());
}

} // namespace
