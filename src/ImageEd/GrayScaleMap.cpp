/*
 * Makes the grey masks that say how much of each pixel shows. A mask comes either from squared
 * distances put through a smooth-step table, or from turning an existing mask with the shared
 * rotation code; the bounds search then tells which part of a mask differs from a given level.
 * Passes that write rows in place end with Changed(), while the constructor gets that from
 * TakePixels.
 */
#include "ImageEd/GrayScaleMap.h"

#include "ImageEd/DistanceMap.h"
#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/LookupTables.h"
#include "ImageEd/RotateBilinear.h"

#include <cmath>

TGrayScaleMap::TGrayScaleMap(int32_t width, int32_t height, uint8_t level)
{
    QImage pixels = NewPixels(width, height, QImage::Format_Grayscale8);
    pixels.fill(qRgb(level, level, level));
    TakePixels(std::move(pixels), TPixelFormat::pf8bit);
}

void TGrayScaleMap::FromDistanceMap(TDistanceMap& map, int32_t width)
{
    IMAGEED_ASSERT(map.Width() == Width());
    IMAGEED_ASSERT(map.Height() == Height());
    const std::vector<uint8_t> ramp = MakeSmoothStepTable(width, 255);
    const uint32_t widthSquared = uint32_t(width) * uint32_t(width);
    for (int32_t y = 0; y < Height(); ++y) {
        TDistanceCell* cell = map.Row(y);
        uint8_t* out = Row(y);
        for (int32_t x = 0; x < Width(); ++x, ++cell) {
            // Testing the squares first spares far pixels the root and keeps the index inside the
            // ramp's width + 1 entries. With width 4, a cell with Dx 2 and Dy 2 has 8 <= 16,
            // rounds to distance 3 and gets 255 * 54 / 64 = 215.
            if (cell->SquaredDistance == 0)
                out[x] = 0;
            else if (cell->SquaredDistance <= widthSquared)
                out[x] = ramp[cell->Distance()];
            else
                out[x] = 255;
        }
    }
    Changed();
}

TRect TGrayScaleMap::RotateInto(const TPoint& centre, const TGrayScaleMap& source, const TRect& sourceRect,
                                const TPoint& origin, long double angle)
{
    const TRect drawn = rotate_detail::RotatePixels<1, 1>(*this, centre, source, sourceRect, origin, angle);
    Changed();
    return drawn;
}

std::unique_ptr<TGrayScaleMap> TGrayScaleMap::RotateToNew(const TGrayScaleMap& source, const TRect& sourceRect,
                                                          uint8_t fill, long double angle)
{
    return rotate_detail::TurnedCopy(source, sourceRect, fill, angle);
}

TRect TGrayScaleMap::FindContentBounds(const TRect& rect, uint8_t level) const
{
    IMAGEED_ASSERT(IsRectInBitmap(*this, rect));
    // Starts inside out, so that the first row with content sets every side; if no row has any,
    // Right <= Left still holds at the end.
    TRect found{rect.Right, rect.Bottom, rect.Left, rect.Top};
    for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
        const uint8_t* line = Row(y);
        int32_t first = rect.Left;
        while (first < rect.Right && line[first] == level)
            ++first;
        if (first == rect.Right)
            continue;
        int32_t last = rect.Right - 1;
        // Needs no bounds check: the scan from the left has already met a pixel of another level
        // in this row.
        while (line[last] == level)
            --last;
        found.Left = std::min(found.Left, first);
        found.Right = std::max(found.Right, last + 1);
        found.Top = std::min(found.Top, y);
        found.Bottom = y + 1;
    }
    if (found.Right <= found.Left)
        return {rect.Left, rect.Top, rect.Left, rect.Top};
    return found;
}
