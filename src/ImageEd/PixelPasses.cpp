#include "ImageEd/PixelPasses.h"

#include "ImageEd/BitmapGeometry.h"
#include "ImageEd/GrayScaleMap.h"
#include "ImageEd/ImageEdAssert.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs pixel(out, in) over rect of destination and the same-sized area of source at point.
template <class TPixelFunction>
void ForEachPixel(TBitmap32& destination, const TRect& rect, const TBitmap32& source, const TPoint& point,
                  TPixelFunction pixel)
{
    IMAGEED_ASSERT(IsRectInBitmap(destination, rect));
    IMAGEED_ASSERT(CanPlaceRectAt(source, rect, point));
    for (int32_t y = 0; y < rect.Height(); ++y) {
        // Read before writing: source and destination may share their pixels.
        const uint8_t* in = source.Row(point.Y + y) + size_t(point.X) * 4;
        uint8_t* out = destination.Row(rect.Top + y) + size_t(rect.Left) * 4;
        for (int32_t x = 0; x < rect.Width(); ++x, in += 4, out += 4)
            pixel(out, in);
    }
}

uint8_t ClampByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

void ApplyChannelTables(TBitmap32& destination, const TRect& rect, const TBitmap32& source, const TByteTable& blue,
                        const TByteTable& green, const TByteTable& red, const TPoint& point)
{
    ForEachPixel(destination, rect, source, point, [&](uint8_t* out, const uint8_t* in) {
        const uint8_t b = blue[in[0]], g = green[in[1]], r = red[in[2]];
        out[0] = b;
        out[1] = g;
        out[2] = r;
    });
}

void ApplyColorMatrixTables(TBitmap32& destination, const TRect& rect, const TBitmap32& source,
                            const TChannelTables& t, const TPoint& point)
{
    ForEachPixel(destination, rect, source, point, [&](uint8_t* out, const uint8_t* in) {
        const uint8_t r = in[2], g = in[1], b = in[0];
        out[2] = ClampByte(t[0][r] + t[1][g] + t[2][b]);
        out[1] = ClampByte(t[3][r] + t[4][g] + t[5][b]);
        out[0] = ClampByte(t[6][r] + t[7][g] + t[8][b]);
    });
}

void AdjustLevels(TBitmap32& destination, const TRect& rect, const TBitmap32& source, double offset, double scale,
                  const TPoint& point)
{
    const TByteTable ramp = MakeByteRamp(static_cast<int32_t>(std::floor(offset)),
                                         static_cast<int32_t>(std::floor(scale * 255)), 255);
    ApplyChannelTables(destination, rect, source, ramp, ramp, ramp, point);
}

void AdjustMonotone(TBitmap32& destination, const TRect& rect, const TBitmap32& source, int32_t tintRed,
                    int32_t tintGreen, int32_t tintBlue, double offset, double scale, const TPoint& point)
{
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
    const uint32_t backBytes[3] = {uint32_t(GetBValue(back)), uint32_t(GetGValue(back)), uint32_t(GetRValue(back))};
    for (int32_t y = 0; y < rect.Height(); ++y) {
        const uint8_t* in = image.Row(imagePoint.Y + y) + size_t(imagePoint.X) * 4;
        const uint8_t* levels = mask.Row(maskPoint.Y + y) + maskPoint.X;
        uint8_t* out = destination.Row(rect.Top + y) + size_t(rect.Left) * 4;
        for (int32_t x = 0; x < rect.Width(); ++x, in += 4, out += 4) {
            const uint32_t h = levels[x];
            uint8_t composed[3];
            for (int c = 0; c < 3; ++c)
                composed[c] = h == 0     ? static_cast<uint8_t>(backBytes[c])
                              : h == 255 ? in[c]
                                         : static_cast<uint8_t>((in[c] * h + backBytes[c] * (255 - h)) / 256);
            if (h != 0 && composed[0] == backBytes[0] && composed[1] == backBytes[1] && composed[2] == backBytes[2])
                composed[0] = composed[0] == 255 ? 254 : composed[0] + 1;
            out[0] = composed[0];
            out[1] = composed[1];
            out[2] = composed[2];
        }
    }
}
