/*
 * Recolours and blends 32-bit images a pixel at a time. Level and tint adjustments are first
 * worked into lookup tables, which one shared loop then applies to a rectangle; composing over a
 * colour has its own loop, as it also reads a grey mask. Rectangles are checked once on entry, so
 * the loops run without range tests. The fourth byte takes no part in the arithmetic: the shared
 * loop carries it over from the source, while composing leaves the destination's.
 */
#include "ImageEd/PixelPasses.h"

#include "ImageEd/BitmapGeometry.h"
#include "ImageEd/GrayScaleMap.h"
#include "ImageEd/ImageEdAssert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Runs pixel(in) -> out over rect of destination and the same-sized area of source at
// point, a pixel as one 32-bit word (blue in the low byte). The fourth byte is kept.
template <class TPixelFunction>
void ForEachPixel(TBitmap32& destination, const TRect& rect, const TBitmap32& source, const TPoint& point,
                  TPixelFunction pixel)
{
    IMAGEED_ASSERT(IsRectInBitmap(destination, rect));
    IMAGEED_ASSERT(CanPlaceRectAt(source, rect, point));
    for (int32_t y = 0; y < rect.Height(); ++y) {
        // Read before writing: source and destination may share their pixels.
        const auto* in = reinterpret_cast<const uint32_t*>(source.Row(point.Y + y)) + point.X;
        auto* out = reinterpret_cast<uint32_t*>(destination.Row(rect.Top + y)) + rect.Left;
        for (int32_t x = 0; x < rect.Width(); ++x) {
            const uint32_t p = in[x];
            // The function's result must leave its top byte zero, or it would mix into the fourth
            // byte kept here.
            out[x] = (p & 0xFF000000u) | pixel(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
        }
    }
}

uint32_t ClampByte(int32_t value)
{
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

// Every entry at least 0 and every output's three largest entries together at most 255.
bool SumsFitBytes(const TChannelTables& t)
{
    // Tables come in threes: i is the output (red, green, blue) and j the input in the same order.
    // Adding the three maxima assumes the worst pixel, so a set may fail here although no real
    // colour would overflow; it then merely takes the clamping path.
    for (int i = 0; i < 3; ++i) {
        int32_t highest = 0;
        for (int j = 0; j < 3; ++j) {
            const auto [low, high] = std::minmax_element(t[i * 3 + j].begin(), t[i * 3 + j].end());
            if (*low < 0)
                return false;
            highest += *high;
        }
        if (highest > 255)
            return false;
    }
    return true;
}

} // namespace

void ApplyChannelTables(TBitmap32& destination, const TRect& rect, const TBitmap32& source, const TByteTable& blue,
                        const TByteTable& green, const TByteTable& red, const TPoint& point)
{
    ForEachPixel(destination, rect, source, point, [&](uint32_t b, uint32_t g, uint32_t r) {
        return uint32_t(blue[b]) | uint32_t(green[g]) << 8 | uint32_t(red[r]) << 16;
    });
}

void ApplyColorMatrixTables(TBitmap32& destination, const TRect& rect, const TBitmap32& source,
                            const TChannelTables& t, const TPoint& point)
{
    if (SumsFitBytes(t)) {
        // No sum can leave 0..255: the three outputs of one input add up as the bytes of
        // one word, three lookups a pixel.
        std::array<std::array<uint32_t, 256>, 3> packed;
        // Red lands in bits 16 to 23, green in 8 to 15, blue in 0 to 7. As each output's sum stays
        // within 255, adding three words never carries into the neighbouring byte.
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 256; ++k)
                packed[j][k] = uint32_t(t[0 * 3 + j][k]) << 16 | uint32_t(t[1 * 3 + j][k]) << 8 | uint32_t(t[2 * 3 + j][k]);
        ForEachPixel(destination, rect, source, point,
                     [&](uint32_t b, uint32_t g, uint32_t r) { return packed[0][r] + packed[1][g] + packed[2][b]; });
        return;
    }
    // Here a sum may be negative or above 255, so each output is added up in full and clamped only
    // afterwards; clamping single entries would change the colour.
    ForEachPixel(destination, rect, source, point, [&](uint32_t b, uint32_t g, uint32_t r) {
        return ClampByte(t[6][r] + t[7][g] + t[8][b]) | ClampByte(t[3][r] + t[4][g] + t[5][b]) << 8 |
               ClampByte(t[0][r] + t[1][g] + t[2][b]) << 16;
    });
}

void AdjustLevels(TBitmap32& destination, const TRect& rect, const TBitmap32& source, double offset, double scale,
                  const TPoint& point)
{
    // With offset 64 and scale 0.75 the numerator is floor(191.25) = 191: level 0 becomes 64, 100
    // becomes 64 + 19100 / 255 = 138, and 255 becomes 255.
    const TByteTable ramp = MakeByteRamp(static_cast<int32_t>(std::floor(offset)),
                                         static_cast<int32_t>(std::floor(scale * 255)), 255);
    ApplyChannelTables(destination, rect, source, ramp, ramp, ramp, point);
}

void AdjustMonotone(TBitmap32& destination, const TRect& rect, const TBitmap32& source, int32_t tintRed,
                    int32_t tintGreen, int32_t tintBlue, double offset, double scale, const TPoint& point)
{
    // Both effects are merged into one matrix, so the pixels are passed over once and rounded into
    // tables once.
    const TColorMatrix m =
        MultiplyColorMatrix(MakeScaleOffsetMatrix(offset, scale), MakeMonotoneMatrix(tintRed, tintGreen, tintBlue));
    ApplyColorMatrixTables(destination, rect, source, MatrixToChannelTables(m), point);
}

void ComposeOverColor(TBitmap32& destination, const TRect& rect, const TBitmap32& image, const TGrayScaleMap& mask,
                      TColor back, const TPoint& imagePoint, const TPoint& maskPoint)
{
    IMAGEED_ASSERT(IsRectInBitmap(destination, rect));
    IMAGEED_ASSERT(CanPlaceRectAt(image, rect, imagePoint));
    IMAGEED_ASSERT(CanPlaceRectAt(mask, rect, maskPoint));
    // In the order of the bytes in memory, blue first, so that index c means the same channel in
    // image, back colour and output.
    const uint32_t backBytes[3] = {uint32_t(GetBValue(back)), uint32_t(GetGValue(back)), uint32_t(GetRValue(back))};
    for (int32_t y = 0; y < rect.Height(); ++y) {
        const uint8_t* in = image.Row(imagePoint.Y + y) + size_t(imagePoint.X) * 4;
        const uint8_t* levels = mask.Row(maskPoint.Y + y) + maskPoint.X;
        uint8_t* out = destination.Row(rect.Top + y) + size_t(rect.Left) * 4;
        for (int32_t x = 0; x < rect.Width(); ++x, in += 4, out += 4) {
            const uint32_t h = levels[x];
            uint8_t composed[3];
            // Levels 0 and 255 are taken out because dividing by 256 falls short at the ends: 200
            // at level 255 would come out as 199. In between, 200 over 100 at level 128 gives
            // (25600 + 12700) / 256 = 149.
            for (int c = 0; c < 3; ++c)
                composed[c] = h == 0     ? static_cast<uint8_t>(backBytes[c])
                              : h == 255 ? in[c]
                                         : static_cast<uint8_t>((in[c] * h + backBytes[c] * (255 - h)) / 256);
            // Keeps the exact back colour for pixels of level 0: a pixel that shows at all but
            // matches it has its blue moved by one. White over white at level 255 ends with blue
            // 254, black over black with blue 1.
            if (h != 0 && composed[0] == backBytes[0] && composed[1] == backBytes[1] && composed[2] == backBytes[2])
                composed[0] = composed[0] == 255 ? 254 : composed[0] + 1;
            out[0] = composed[0];
            out[1] = composed[1];
            out[2] = composed[2];
        }
    }
}
