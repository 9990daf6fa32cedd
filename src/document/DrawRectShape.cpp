/*
 * Keeps the geometry of an object in the single rectangle of RectProperty, from which the bounding
 * box, drag ghost and page frame are all worked out on demand. A move or resize therefore only
 * shifts its corners, and the next drawing follows. Screen results are pixels with the system's
 * origin added; FrameOnPage gives mm for the drawing elements.
 */
#include "document/DrawRectShape.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "document/RectShapeModifier.h"
#include "foundation/GraphicsContext.h"
#include "platform/Canvas.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawRectShape)

TDrawRectShape::TDrawRectShape() : RectProperty(std::make_unique<TRectProperty>()) {}

TDrawRectShape::~TDrawRectShape() = default;

void TDrawRectShape::ListProperties(TPropertyList& list) const
{
    // Swapping these two calls would change the record order and break stored files.
    TDrawObject::ListProperties(list);
    list.push_back(RectProperty.get());
}

TRect TDrawRectShape::GetBoundingBox(const TCoordSystem& system) const
{
    const TRect device = Frame().ToDeviceRect(system);
    // A device rectangle 10, 20, 110, 70 with origin 5, 5 gives 14, 24, 115, 75.
    return {device.Left + system.OriginX - 1, device.Top + system.OriginY - 1, device.Right + system.OriginX,
            device.Bottom + system.OriginY};
}

TRect TDrawRectShape::GetCoordBox() const
{
    return Frame().AsRect();
}

void TDrawRectShape::MoveBy(const TPoint& delta)
{
    Frame().Offset(delta);
}

void TDrawRectShape::ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double)
{
    // These are deltas per edge, not positions: left 50 with right 0 narrows the frame by 0.5 mm.
    Frame().TopLeft.Offset({left, top});
    Frame().BottomRight.Offset({right, bottom});
}

const TDrawObjModifierClass* TDrawRectShape::ModifierClass() const
{
    return &TRectShapeModifier::ClassInfo();
}

bool TDrawRectShape::KeepsAspect(TPoint&) const
{
    // naturalSize stays unset here, so it has meaning only after a true answer.
    return false;
}

void TDrawRectShape::DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset)
{
    const TRect box = GetBoundingBox(system);
    canvas.Rectangle(box.Left + offset.X, box.Top + offset.Y, box.Right + offset.X, box.Bottom + offset.Y);
}

TFloatRect TDrawRectShape::FrameOnPage(const TFloatPoint& origin) const
{
    TFloatRect r = Frame().GetFloatRect();
    OffsetFloatRect(r, origin.X, origin.Y);
    return r;
}

void TDrawRectShape::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    const TObjFrameContext* frames = context.FindExtension<TObjFrameContext>();
    if (frames && frames->ShowFrames)
        canvas.drawElement(std::make_unique<TDrawObjFrameElement>(FrameOnPage(origin)));
}

void TDrawRectShape::PrintInvalid(I_GraphicsCanvas& canvas, const TFloatPoint& origin, const AnsiString& message)
{
    canvas.drawElement(std::make_unique<TInvalidElement>(FrameOnPage(origin), message));
}
