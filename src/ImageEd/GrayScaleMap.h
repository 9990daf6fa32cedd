#pragma once
// An 8-bit grey map (level i shows as grey i, i, i): the editor's blending mask, 0 where
// the picture is cut away and 255 where it shows.

#include "ImageEd/MyBitmap.h"

class TDistanceMap;

class TGrayScaleMap : public TMyBitmap {
public:
    // Filled with level.
    TGrayScaleMap(int32_t width, int32_t height, uint8_t level = 255);

    uint8_t* Row(int32_t y) { return m_image.scanLine(y); }
    const uint8_t* Row(int32_t y) const { return m_image.constScanLine(y); }
    uint8_t Level(int32_t x, int32_t y) const { return Row(y)[x]; }

    // The fade mask of a distance map of this size: 0 on the cut-away area, the smooth
    // step of width (0..255) over the distance inside the width, 255 farther away.
    void FromDistanceMap(TDistanceMap& map, int32_t width);

    // Turns sourceRect of source about origin by angle (radians) onto this map with origin
    // landing on centre, bilinear in 12-bit fixed point; pixels whose source position falls
    // outside sourceRect keep their value. Answers the target rectangle that was covered.
    TRect RotateInto(const TPoint& centre, const TGrayScaleMap& source, const TRect& sourceRect, const TPoint& origin,
                     long double angle);
    // A new map just covering sourceRect turned by angle, fill where nothing lands.
    static std::unique_ptr<TGrayScaleMap> RotateToNew(const TGrayScaleMap& source, const TRect& sourceRect,
                                                      uint8_t fill, long double angle);

    // The smallest rectangle inside rect holding every pixel whose level is not level; the
    // empty rectangle at rect's top-left when there is none.
    TRect FindContentBounds(const TRect& rect, uint8_t level) const;
};
