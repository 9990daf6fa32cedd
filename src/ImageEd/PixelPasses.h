#pragma once
// The colour passes over 32-bit images: rect of the destination receives the pixels of the
// source read from point on (source and destination may be the same image). Each pass
// costs three or nine table lookups a pixel.

#include "ImageEd/Bitmap32.h"
#include "ImageEd/ColorMatrix.h"

class TGrayScaleMap;

// Each colour byte through its own table.
void ApplyChannelTables(TBitmap32& destination, const TRect& rect, const TBitmap32& source, const TByteTable& blue,
                        const TByteTable& green, const TByteTable& red, const TPoint& point);
// Output channel i = the sum of the three tables (i, j) at input j, clamped to 0..255.
void ApplyColorMatrixTables(TBitmap32& destination, const TRect& rect, const TBitmap32& source,
                            const TChannelTables& tables, const TPoint& point);
// Every channel becomes floor(offset) + channel x floor(scale x 255) / 255, clamped.
void AdjustLevels(TBitmap32& destination, const TRect& rect, const TBitmap32& source, double offset, double scale,
                  const TPoint& point);
// The tint (0..255 each) times the grey mean, then scaled and offset.
void AdjustMonotone(TBitmap32& destination, const TRect& rect, const TBitmap32& source, int32_t tintRed,
                    int32_t tintGreen, int32_t tintBlue, double offset, double scale, const TPoint& point);
// The image laid over back through the mask (0 back, 255 image, else (image x h + back x
// (255 - h)) div 256). A shown pixel that comes out as the back colour has its blue moved
// by one (255 to 254, others up), so the back colour can serve as the transparent colour.
void ComposeOverColor(TBitmap32& destination, const TRect& rect, const TBitmap32& image, const TGrayScaleMap& mask,
                      TColor back, const TPoint& imagePoint, const TPoint& maskPoint);
