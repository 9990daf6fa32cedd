#pragma once
// One barcode being drawn: the canvas and frame it goes to, its direction, whether the
// canvas is an output canvas, how many view pixels one device pixel becomes, and the drawn
// extent: the union, in barcode coordinates, of everything the painter laid out. The
// overflow marks compare that extent with the frame.

#include "platform/AnsiString.h"
#include "platform/Canvas.h"
#include "platform/Types.h"

#include <cstdint>

class TBarcodeDrawPass {
public:
    // direction outside 0..3 draws as 0; stretchRatio is 1 where the frame is the view.
    TBarcodeDrawPass(TCanvas& canvas, const TRect& frame, int32_t direction, bool output, double stretchRatio = 1.0);

    TCanvas& Canvas() const { return m_canvas; }
    const TRect& Frame() const { return m_frame; }
    int32_t Direction() const { return m_direction; }
    // Printer, print bands, export images: no sample, no overflow marks, nothing for no data.
    bool Output() const { return m_output; }
    double StretchRatio() const { return m_stretchRatio; }
    // The frame along and across the symbol.
    int32_t Length() const;
    int32_t Across() const;

    void ResetDrawnExtent() { m_hasExtent = false; m_extent = {}; }
    // The first rectangle after a reset becomes the extent.
    void ExtendDrawnExtent(const TRect& r);
    bool HasDrawnExtent() const { return m_hasExtent; }
    const TRect& DrawnExtent() const { return m_extent; }

    // Lays out r (barcode coordinates): it counts for the extent, and what of it falls in
    // the frame is filled with color.
    void FillElement(const TRect& r, TColor color);

    // A probing pass draws nothing: it only learns whether the data draws the cross, and why.
    void SetProbing() { m_probing = true; }
    bool Probing() const { return m_probing; }
    void NoteCross(const AnsiString& reason)
    {
        m_crossed = true;
        m_crossReason = reason;
    }
    bool Crossed() const { return m_crossed; }
    const AnsiString& CrossReason() const { return m_crossReason; }

private:
    TCanvas& m_canvas;
    TRect m_frame;
    int32_t m_direction;
    bool m_output;
    double m_stretchRatio;
    bool m_hasExtent = false;
    TRect m_extent;
    bool m_probing = false;
    bool m_crossed = false;
    AnsiString m_crossReason;
};
