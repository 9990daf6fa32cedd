#pragma once
// The state of one playback of a metafile: the painter and the transform it came with, the
// mapping from the picture's frame onto the destination, the device context with its stack,
// the object table and the path being recorded. The record handlers (EmfPlayback, WmfPlayback)
// act on it through the figure, clip, text and bitmap routines.

#include "platform/metafile/DeviceContext.h"
#include "platform/metafile/MetafilePlayer.h"

#include <QPainterPath>

class QPainter;

// The path between BeginPath and EndPath, in target coordinates; figures drawn while it is
// open are added to it instead of painted.
struct TPathBracket {
    bool Open = false;
    QPainterPath Path;
};

class TMetafilePlayback {
public:
    TMetafilePlayback(QPainter& painter, const TWinMetafile& metafile, const QRectF& dest,
                      const TMetafilePlayOptions& options);

    QPainter& Painter() { return m_painter; }
    bool Enhanced() const { return m_enhanced; }
    // Whether the paint device composes raster operations (images do, PDF does not).
    bool RasterOps() const { return m_rasterOps; }
    TDeviceContext& Dc() { return m_dc; }
    const TDeviceContext& Dc() const { return m_dc; }
    TGdiObjectTable& Objects() { return m_objects; }
    TPathBracket& Bracket() { return m_bracket; }

    // Logical units -> painter coordinates, through world, page and frame transforms.
    QTransform Total() const { return m_dc.World * PageToDevice() * m_toTarget; }
    QPointF Map(const QPointF& p) const { return Total().map(p); }
    // The length that one logical unit becomes.
    double Scale() const;
    // EMF device units (regions) -> painter coordinates.
    const QTransform& DeviceToTarget() const { return m_toTarget; }
    // The transform the painter came with.
    const QTransform& Base() const { return m_base; }
    // A clip that lets everything through, far beyond any page.
    const QPainterPath& Everything() const { return m_everything; }

    // Sets the painter to the device context's clip over the painter's own state.
    void ApplyPainterState();
    void SaveDc() { m_stack.Save(m_dc); }
    void RestoreDc(int32_t n);
    // Selecting a region into the context makes it the clip (WMF regions are logical).
    void Select(const TGdiObject& object);
    // Takes pixels from the playback's budget for shading worked out pixel by pixel; false
    // once it is spent, so that a file of many large gradients stays quick.
    bool SpendShadingPixels(int64_t pixels);

private:
    QTransform PageToDevice() const;
    QTransform EmfPageToDevice() const;
    void FrameEmf(const TEmfHeaderInfo& header, const QRectF& dest);
    void FrameWmf(const TWmfHeaderInfo& header, const QRectF& dest);

    QPainter& m_painter;
    bool m_enhanced;
    bool m_rasterOps;
    double m_pxPerMmX = 96 / 25.4, m_pxPerMmY = 96 / 25.4;
    QTransform m_base;
    QTransform m_toTarget;
    QPainterPath m_everything;
    TDeviceContext m_dc;
    TDcStack m_stack;
    TGdiObjectTable m_objects;
    TPathBracket m_bracket;
    int64_t m_shadingBudget = int64_t(1) << 26;
};
