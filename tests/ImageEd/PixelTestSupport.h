#pragma once
// Small pictures and comparisons for the image editor's pixel tests.

#include "ImageEd/Bitmap32.h"
#include "ImageEd/GrayScaleMap.h"

#include <QImage>
#include <memory>

namespace pixels {

// A picture whose every pixel differs in all three bytes, so that a turn or a shift shows.
inline std::unique_ptr<TBitmap32> Asymmetric(int w, int h)
{
    auto image = std::make_unique<TBitmap32>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->SetPixelColor(x, y, RGBColor(x * 17 + 3, y * 29 + 5, (x * 7 + y * 13) * 3 + 1));
    return image;
}

inline std::unique_ptr<TBitmap32> Plain(int w, int h, TColor colour)
{
    return std::make_unique<TBitmap32>(w, h, colour);
}

// The first pixel where the two images differ, as "x,y", or empty when they are equal.
inline std::string FirstDifference(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " vs " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelColor(x, y) != b.PixelColor(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

} // namespace pixels
