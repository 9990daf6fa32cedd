#pragma once
// Device rounding and placing of barcode coordinates. A painter lays its symbol out
// unrotated, in device pixels, from the top-left corner of the frame: x runs along the
// symbol, y across it. Only these routines turn that into device coordinates of the frame.

#include "platform/Types.h"

#include <cstdint>

// Truncation of x + 0.55555555 (of x - 0.55555555 below zero): positions round up from
// 0.44444445.
int32_t DevRound(long double x);
// A length in 1/100 mm in device pixels of pixelSize (1/100 mm per pixel).
int32_t ToDevice(int32_t length, long double pixelSize);
// The pixel size of a device of dpi dots per inch, from the device width of 10000 mm.
long double PixelSizeForDpi(long double dpi);

// Directions outside 0..3 are drawn as 0.
int32_t DrawnDirection(int32_t rotate);
// r (barcode coordinates) in the frame, turned by direction quarter turns clockwise.
TRect RotateBarcodeRect(int32_t direction, const TRect& frame, const TRect& r);
TPoint RotateBarcodePoint(int32_t direction, const TRect& frame, int32_t x, int32_t y);
// r cut to the frame; true when something is left.
bool ClipToFrame(const TRect& frame, TRect& r);

// The frame's size along the symbol (its width, or its height in directions 1 and 3) and
// across it.
int32_t LengthAlong(int32_t direction, const TRect& frame);
int32_t LengthAcross(int32_t direction, const TRect& frame);
