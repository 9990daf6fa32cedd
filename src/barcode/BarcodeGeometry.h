#pragma once
// Device rounding and placing of barcode coordinates. A painter lays its symbol out
// unrotated, in device pixels, from the top-left corner of the frame: x runs along the
// symbol, y across it. Only these routines turn that into device coordinates of the frame.

#include "platform/Types.h"

#include <cstdint>

// The largest size, of either sign, a barcode length becomes in device pixels: 999.99 mm,
// the most the panels offer, stays exact up to 9600 dpi (377 950 pixels), and a symbol's
// sums of a few hundred of them stay far inside 32 bits.
inline constexpr int32_t MaxBarcodeDeviceLength = 1 << 20;
// The farthest a laid-out coordinate or a frame's length goes: far beyond any frame, and
// far enough from the 32-bit limits that a frame corner plus a few lengths still fits.
inline constexpr int32_t MaxBarcodeCoordinate = 1 << 30;

// Truncation of x + 0.55555555 (of x - 0.55555555 below zero): positions round up from
// 0.44444445.
int32_t DevRound(long double x);
// DevRound of a size in pixels, bounded to MaxBarcodeDeviceLength on either side.
int32_t DeviceLength(long double pixels);
// A length in 1/100 mm in device pixels of pixelSize (1/100 mm per pixel), as DeviceLength.
int32_t ToDevice(int64_t length, long double pixelSize);
// x bounded to MaxBarcodeCoordinate on either side.
int32_t BarcodeCoordinate(int64_t x);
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
// across it, as BarcodeCoordinate.
int32_t LengthAlong(int32_t direction, const TRect& frame);
int32_t LengthAcross(int32_t direction, const TRect& frame);
