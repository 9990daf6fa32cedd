#pragma once
// The routines every symbology painter shares: the text placed one character at a time,
// and the three kinds of feedback (the red cross over bad data, the red "SAMPLE" letters
// over a barcode without data, and the marks where the barcode does not fit its frame).
//
// Every painter follows the same steps: reset the drawn extent; let its encoder check the
// data (an empty value draws nothing on an output canvas and the symbology's sample
// elsewhere; a structural error draws the cross alone); convert the sizes to device
// pixels; lay the symbol out; then DrawBarcodeLayout draws it with its text, the sample
// letters, the cross over replaced characters and, off output canvases, the overflow marks.

#include "barcode/BarcodeDrawPass.h"
#include "barcode/BarcodeLayout.h"
#include "barcode/BarcodeRecord.h"

#include <string_view>
#include <vector>

// What the dispatcher hands a painter.
struct TBarcodePaintJob {
    TBarcodeDrawPass& Pass;
    const TBarcodeRecord& Record;
    const AnsiString& Text;
    long double PixelSize = 0; // 1/100 mm per device pixel
    bool Variant = false;      // JAN-13 (not JAN-8), UPC-A (not UPC-E), UCC/EAN-128 (not Code 128)
};

using TBarcodePainter = void (*)(const TBarcodePaintJob& job);

// The alignment argument of DrawSpacedText for a record's text alignment; values out of
// range are centred.
int32_t TextAlignment(TCharShift shift);

// The record's text sizes in device pixels, shared by the symbologies' geometries.
struct TBarcodeTextGeometry {
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    int32_t TextGap = 0;  // between bars and text
    int32_t TextBand = 0; // where the bars start with the text above
    bool DrawOCR = true;
    int32_t Alignment = 2;
};

TBarcodeTextGeometry TextGeometry(const TBarcodeRecord& record, long double pixelSize);

// The left edges of the cells DrawSpacedText gives count characters in box.
std::vector<int32_t> SpacedTextPositions(const TRect& box, int32_t alignment, int32_t count, int32_t cellWidth);
// Draws text in box (barcode coordinates) with cells of cellWidth x cellHeight pixels,
// aligned 1 left, 2 centre, 3 right or 4 spread (first and last character at the ends; a
// single character centred). Every cell counts for the drawn extent; the characters are
// drawn together, each at its cell.
void DrawSpacedText(TBarcodeDrawPass& pass, const TRect& box, int32_t alignment, const AnsiString& fontName,
                    TColor color, const AnsiString& text, int32_t cellHeight, int32_t cellWidth);
// One character (one or two Shift-JIS bytes) with its cell's corner at the device point
// at, turned with the pass's direction and clipped to the frame.
void DrawRotatedChar(TBarcodeDrawPass& pass, int32_t cellWidth, const AnsiString& fontName, TColor color,
                     std::string_view character, const TPoint& at, int32_t cellHeight);

// Both diagonals of the frame in red.
void DrawInvalidCross(TCanvas& canvas, const TRect& frame);
// The letters of "SAMPLE" in red across the middle of the frame.
void DrawSampleOverlay(TBarcodeDrawPass& pass);
// The side of an overflow mark in view pixels, at every zoom.
inline constexpr int32_t OverflowMarkPixels = 10;
// Off output canvases: a triangle of OverflowMarkPixels on each side of the frame that the
// drawn extent passes, red at the far end and side, green at the near ones, pointing out of
// the frame. True when a mark was drawn.
bool DrawOverflowMarks(TBarcodeDrawPass& pass);
// What the screen writes beside the overflow marks.
AnsiString OverflowReason();

// The opening steps after the encoder's check: false when nothing more is drawn (no data
// on an output canvas, or the cross alone was drawn for a structural error).
// A reason given with the cross is written in red at the frame's top-left corner on the
// screen, so that the user sees why the data is refused.
bool BeginSymbol(TBarcodeDrawPass& pass, TBarcodeOutcome outcome, const AnsiString& crossReason = {});
// The closing steps: the elements, the bars, the text, then the sample letters, the cross
// over replaced characters and the overflow marks; on the screen, the reason for the cross
// and that the symbol passes its frame are written at the frame's top-left corner.
void DrawBarcodeLayout(TBarcodeDrawPass& pass, const TBarcodeLayout& layout, const TBarcodeRecord& record,
                       bool sample, bool invalid, const AnsiString& crossReason = {});
