/*
 * Lets painters work in upright symbol coordinates while the pass turns, clips and fills each
 * element on the canvas. It also gathers the extent of what was laid out, which the measuring
 * functions read after the painter has run.
 */
#include "barcode/BarcodeDrawPass.h"

#include "barcode/BarcodeGeometry.h"
#include "foundation/Coordinate.h"

TBarcodeDrawPass::TBarcodeDrawPass(TCanvas& canvas, const TRect& frame, int32_t direction, bool output,
                                   double stretchRatio)
    : m_canvas(canvas), m_frame(frame), m_direction(DrawnDirection(direction)), m_output(output),
      m_stretchRatio(stretchRatio > 0 ? stretchRatio : 1.0)
{
}

int32_t TBarcodeDrawPass::Length() const
{
    return LengthAlong(m_direction, m_frame);
}

int32_t TBarcodeDrawPass::Across() const
{
    return LengthAcross(m_direction, m_frame);
}

void TBarcodeDrawPass::ExtendDrawnExtent(const TRect& r)
{
    // The first rectangle is taken as it is; joining it to the empty initial one could pull the
    // origin in.
    if (!m_hasExtent) {
        m_extent = r;
        m_hasExtent = true;
        return;
    }
    ExtendRect(m_extent, r);
}

void TBarcodeDrawPass::FillElement(const TRect& r, TColor color)
{
    // Recorded before turning and clipping, so the extent includes parts beyond the frame.
    ExtendDrawnExtent(r);
    TRect device = RotateBarcodeRect(m_direction, m_frame, r);
    if (!ClipToFrame(m_frame, device))
        return;
    m_canvas.Pen.Style = psClear;
    m_canvas.Pen.Mode = pmCopy;
    m_canvas.Pen.Width = 1;
    m_canvas.Brush = {color, bsSolid};
    m_canvas.FillRect(device);
}
