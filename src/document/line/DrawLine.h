#pragma once
// Lines: a straight segment between two points with an optional open arrow head at either
// or both ends. Not framed by a rectangle: the geometry is the two points. Record: Flag,
// StEd, Line, Arrow.

#include "document/DrawObject.h"
#include "document/line/LineProperties.h"
#include "document/shape/ShapeProperties.h"

#include <vector>

// A point in 1/100 mm as the line's pixels (with the system's origin).
TPoint PointOnDevice(const TCoordSystem& system, const TPoint& point);

class TDrawLine : public TDrawObject {
    RM_DRAW_OBJECT_CLASS(TDrawLine)
public:
    TDrawLine();
    ~TDrawLine() override;

    TStEdProperty& Ends() { return *StEdProperty; }
    const TStEdProperty& Ends() const { return *StEdProperty; }
    TLineProperty& Line() { return *LineProperty; }
    const TLineProperty& Line() const { return *LineProperty; }
    TArrowProperty& Arrow() { return *ArrowProperty; }
    const TArrowProperty& Arrow() const { return *ArrowProperty; }

    // Start and End in pixels with the system's origin, normalised.
    TRect GetBoundingBox(const TCoordSystem& system) const override;
    // The bounding box with every barb end, widened by half the pen and one pixel.
    TRect GetRedrawBox(const TCoordSystem& system) const override;
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // Within max(10, half the pen) pixels of the segment.
    bool ContainsPoint(const TCoordSystem& system, const TPoint& point) const override;
    // Only where the rectangle's edges cross the segment: a line wholly inside the rectangle
    // does not intersect it.
    bool IntersectsRect(const TCoordSystem& system, const TRect& rect) const override;
    TRect GetCoordBox() const override;
    void DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset) override;
    void MoveBy(const TPoint& delta) override;
    // The deltas of the box's edges go to the ends that lie on them.
    void ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor) override;
    // Only the line colour (target 1).
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;
    // TLineModifier.
    const TDrawObjModifierClass* ModifierClass() const override;

    // The barb ends of the heads in 1/100 mm (each offset plus a half, truncated toward 0).
    std::vector<TPoint> BarbEnds() const;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    // The two points in pixels with the system's origin.
    void DevicePoints(const TCoordSystem& system, TPoint& a, TPoint& b) const;

    std::unique_ptr<TStEdProperty> StEdProperty;
    std::unique_ptr<TLineProperty> LineProperty;
    std::unique_ptr<TArrowProperty> ArrowProperty;
};
