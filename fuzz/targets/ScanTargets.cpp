// Frames as a scanner sends them: each input is a run of frames, every frame its parameters
// (format, last flag, depth, bytes per line, pixels per line, lines, all little-endian) and
// the bytes that follow them, fed to the frame assembler in pieces as reads bring them.

#include "../FuzzSupport.h"
#include "images/ScanFrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace {

// Four single bytes and four 32-bit numbers: 4 + 4 * 4 = 20. The last number is the count of data
// bytes that follow.
constexpr size_t HeaderSize = 20;
constexpr size_t ReadPiece = 4096;

// Starts from the highest byte and shifts in an unsigned value, which avoids shifting a negative
// number. The bytes 01 02 00 00 give 513, and four FF bytes give -1.
int32_t Int32At(const uint8_t* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return int32_t(v);
}

void PutInt32(TFuzzInput& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// One frame in the input's form, with its bytes.
void PutFrame(TFuzzInput& out, const TScanFrameParameters& p, const std::vector<uint8_t>& bytes)
{
    out.push_back(uint8_t(p.Format));
    out.push_back(p.LastFrame ? 1 : 0);
    out.push_back(uint8_t(p.Depth));
    // A filler byte that the reader skips. It puts the first 32-bit number at offset 4.
    out.push_back(0);
    PutInt32(out, p.BytesPerLine);
    PutInt32(out, p.PixelsPerLine);
    PutInt32(out, p.Lines);
    PutInt32(out, int32_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void RunScanFrames(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        TScanFrameAssembler frames;
        size_t at = 0;
        // The position never passes the end of the input, so the subtraction cannot wrap. At most
        // eight frames are read.
        for (int frame = 0; frame < 8 && size - at >= HeaderSize; ++frame) {
            const uint8_t* h = data + at;
            TScanFrameParameters p;
            p.Format = TScanFrameFormat(h[0] % 5);
            p.LastFrame = h[1] & 1;
            p.Depth = h[2];
            p.BytesPerLine = Int32At(h + 4);
            p.PixelsPerLine = Int32At(h + 8);
            p.Lines = Int32At(h + 12);
            // Read as unsigned, a count of -1 becomes 4294967295 and is then cut to the bytes that
            // are left.
            const size_t count = std::min<size_t>(uint32_t(Int32At(h + 16)), size - at - HeaderSize);
            at += HeaderSize;
            frames.BeginFrame(p);
            // A frame of 10000 bytes arrives as 4096, 4096 and 1808. A frame without data goes
            // straight from BeginFrame to EndFrame.
            for (size_t done = 0; done < count; done += ReadPiece)
                frames.Add(data + at + done, std::min(ReadPiece, count - done));
            at += count;
            frames.EndFrame();
            if (p.LastFrame)
                break;
        }
        const QImage& picture = frames.Picture();
        // Reading the far corner touches the end of the picture's memory, which shows whether its
        // size and its buffer agree.
        if (!picture.isNull())
            (void)picture.pixel(picture.width() - 1, picture.height() - 1);
    });
}

std::vector<TFuzzInput> ScanFrameSeeds()
{
    using F = TScanFrameFormat;
    std::vector<TFuzzInput> seeds;
    TFuzzInput gray;
    // Here the depth comes last, after the line count, while the header carries it as its third
    // byte.
    PutFrame(gray, {F::Gray, true, 3, 3, 2, 8}, {0, 128, 255, 10, 20, 30});
    seeds.push_back(gray);
    TFuzzInput bits;
    // Ten one-bit pixels need two bytes a line, with six bits left over.
    PutFrame(bits, {F::Gray, true, 2, 10, 3, 1}, {0xAA, 0xC0, 0x55, 0x40, 0xFF, 0xC0});
    seeds.push_back(bits);
    TFuzzInput colour16;
    PutFrame(colour16, {F::Rgb, true, 12, 2, 1, 16}, {0, 255, 0, 0, 0, 0, 255, 255, 0, 128, 0, 128});
    seeds.push_back(colour16);
    TFuzzInput passes;
    // One picture in three passes, one colour each, with only the last flagged as final.
    PutFrame(passes, {F::Red, false, 2, 2, 1, 8}, {255, 0});
    PutFrame(passes, {F::Green, false, 2, 2, 1, 8}, {0, 255});
    PutFrame(passes, {F::Blue, true, 2, 2, 1, 8}, {7, 7});
    seeds.push_back(passes);
    TFuzzInput hand;
    // The line count is -1, so the height is not given: 40 bytes at 4 a line make ten lines.
    PutFrame(hand, {F::Gray, true, 4, 4, -1, 8}, std::vector<uint8_t>(40, 99));
    seeds.push_back(hand);
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(scan_frames, RunScanFrames, ScanFrameSeeds);
