/*
 * Resizes a rectangle-framed object by its handles, leaving the object itself alone until the
 * release. A press copies the frame into m_working, each move shifts the edges of the current
 * handle there and shows the ghost again, and the release hands the normalised rectangle to the
 * card. The multi-object resize uses the same m_working: TakeScaledGeometry fills it and
 * CollectChanges turns it into property objects. Until it is normalised, m_working may be
 * inverted, because a handle can be dragged across the opposite edge.
 */
#include "document/RectShapeModifier.h"

#include "document/CardObject.h"
#include "document/DrawRectShape.h"
#include "document/shape/DrawImage.h"
#include "platform/Rounding.h"

#include <cstdlib>

namespace {

// A zero signOf counts as positive, so a pointer lying exactly on the fixed edge keeps the box on
// its original side.
int64_t WithSign(int64_t magnitude, int64_t signOf)
{
    return signOf < 0 ? -magnitude : magnitude;
}

TCoordRect Normalised(const TCoordRect& r)
{
    TCoordRect n;
    n.SetPoints(r.TopLeft.AsPoint(), r.BottomRight.AsPoint());
    return n;
}

} // namespace

RM_OBJECT_MODIFIER_CLASS_IMPL(TRectShapeModifier, TDrawRectShape)

TRectShapeModifier::TRectShapeModifier(I_ObjectGestureSite& site, TDrawRectShape& object)
    : TObjectModifier(site, object, 8)
{
    // UpdateHandles runs here during construction, so an override in a derived class is not
    // reached; such a class has to place its own handles.
    SetEightHandleCursors();
    UpdateHandles();
}

TDrawRectShape& TRectShapeModifier::Shape() const
{
    return static_cast<TDrawRectShape&>(Object());
}

void TRectShapeModifier::UpdateHandles()
{
    TObjectModifier::UpdateHandles();
    PlaceEightHandles(Shape().GetBoundingBox(Site.GetCoordSystem()));
}

void TRectShapeModifier::HandleEntered()
{
    m_working = Shape().Frame();
    ShowEightHandleMarkers(m_working);
}

bool TRectShapeModifier::MouseDown(const TGesturePoint& point, bool shift)
{
    m_working = Shape().Frame();
    ShowGhost();
    TObjectModifier::MouseDown(point, shift);
    return true;
}

bool TRectShapeModifier::MouseMove(const TGesturePoint& point, bool shift)
{
    TObjectModifier::MouseMove(point, shift);
    // The drag step comes first, since the markers and the ghost both show m_working.
    DragHandle(point.Document, shift);
    ShowEightHandleMarkers(m_working);
    ShowGhost();
    return true;
}

bool TRectShapeModifier::MouseUp(const TGesturePoint& point, bool shift)
{
    HideGhost();
    TObjectModifier::MouseUp(point, shift);
    // DraggedProperties copies m_working as it stands, so its corners have to be in order first. A
    // left edge dragged to 5000 past a right edge at 3000 ends as 3000 to 5000.
    m_working = Normalised(m_working);
    if (TCardObject* card = Shape().GetCard()) {
        // The list below holds bare pointers into these properties, so they must stay alive until
        // ChangeProperties returns.
        const std::vector<std::unique_ptr<TObjProperty>> properties = DraggedProperties();
        std::vector<const TObjProperty*> changed;
        for (const auto& property : properties)
            changed.push_back(property.get());
        card->ChangeProperties(&Shape(), changed);
    }
    return false;
}

std::vector<std::unique_ptr<TObjProperty>> TRectShapeModifier::DraggedProperties() const
{
    auto property = std::make_unique<TRectProperty>();
    property->Rect = m_working;
    std::vector<std::unique_ptr<TObjProperty>> properties;
    properties.push_back(std::move(property));
    return properties;
}

void TRectShapeModifier::DragHandle(const TPoint& point, bool shift)
{
    if (shift)
        SquareResize(point);
    else
        MoveEdges(point);
}

void TRectShapeModifier::MoveEdges(const TPoint& point)
{
    const int edges = EightHandleEdges(CurrentHandle());
    if (edges & ebLeft)
        m_working.GetLeft().Value = point.X;
    if (edges & ebRight)
        m_working.GetRight().Value = point.X;
    if (edges & ebTop)
        m_working.GetTop().Value = point.Y;
    if (edges & ebBottom)
        m_working.GetBottom().Value = point.Y;
}

// The sign tells on which side of the fixed edge the pointer is: with the right edge at 3000, a
// left handle at 1000 gives a width of 2000 and at 3500 gives -500. The sums are 64-bit because
// the difference of two 32-bit coordinates may not fit in 32 bits.
void TRectShapeModifier::DraggedSize(const TPoint& point, int64_t& width, int64_t& height) const
{
    const int edges = EightHandleEdges(CurrentHandle());
    width = std::llabs(static_cast<int64_t>(m_working.Right()) - m_working.Left());
    height = std::llabs(static_cast<int64_t>(m_working.Bottom()) - m_working.Top());
    if (edges & ebLeft)
        width = static_cast<int64_t>(m_working.Right()) - point.X;
    else if (edges & ebRight)
        width = static_cast<int64_t>(point.X) - m_working.Left();
    if (edges & ebTop)
        height = static_cast<int64_t>(m_working.Bottom()) - point.Y;
    else if (edges & ebBottom)
        height = static_cast<int64_t>(point.Y) - m_working.Top();
}

// Undoes what DraggedSize computes: with the right edge at 3000, a width of -500 puts the left
// edge at 3500. The clamp is needed because a side taken from the other axis can push an edge out
// of the 32-bit range.
void TRectShapeModifier::PlaceEdges(int64_t width, int64_t height)
{
    const int edges = EightHandleEdges(CurrentHandle());
    if (edges & ebLeft)
        m_working.GetLeft().Value = ClampToInt32(m_working.Right() - width);
    else if (edges & ebRight)
        m_working.GetRight().Value = ClampToInt32(m_working.Left() + width);
    if (edges & ebTop)
        m_working.GetTop().Value = ClampToInt32(m_working.Bottom() - height);
    else if (edges & ebBottom)
        m_working.GetBottom().Value = ClampToInt32(m_working.Top() + height);
}

// A corner takes the smaller of the two dragged sizes for both axes, each keeping its own sign:
// from a fixed corner at 1000, 1000 a pointer at 4000, 2500 gives 3000 by 1500, so the dragged
// corner lands at 2500, 2500. A middle handle takes the size of the other axis, and the pointer
// decides just the side.
void TRectShapeModifier::SquareResize(const TPoint& point)
{
    const int edges = EightHandleEdges(CurrentHandle());
    const bool horizontal = (edges & (ebLeft | ebRight)) != 0;
    const bool vertical = (edges & (ebTop | ebBottom)) != 0;
    const int64_t presentWidth = std::llabs(static_cast<int64_t>(m_working.Right()) - m_working.Left());
    const int64_t presentHeight = std::llabs(static_cast<int64_t>(m_working.Bottom()) - m_working.Top());
    int64_t w = 0, h = 0;
    DraggedSize(point, w, h);
    if (horizontal && vertical) {
        const int64_t side = std::min(std::llabs(w), std::llabs(h));
        w = WithSign(side, w);
        h = WithSign(side, h);
    } else if (horizontal) {
        w = WithSign(presentHeight, w);
    } else if (vertical) {
        h = WithSign(presentWidth, h);
    }
    PlaceEdges(w, h);
}

void TRectShapeModifier::DrawGhost(TCanvas& canvas) const
{
    const TCoordSystem& system = Site.GetCoordSystem();
    const TRect r = m_working.ToDeviceRect(system);
    SelectGhostPen(canvas, clRed);
    canvas.Rectangle(r.Left + system.OriginX, r.Top + system.OriginY, r.Right + system.OriginX,
                     r.Bottom + system.OriginY);
}

// Maps the object's own frame and not m_working, so repeated calls during one drag do not pile up
// their scaling.
void TRectShapeModifier::TakeScaledGeometry(const TBoxScale& scale)
{
    const TCoordRect& frame = Shape().Frame();
    const TPoint a = scale.Map(frame.TopLeft.AsPoint());
    const TPoint b = scale.Map(frame.BottomRight.AsPoint());
    m_working = TCoordRect(a.X, a.Y, b.X, b.Y);
}

void TRectShapeModifier::CollectChanges(TPropertyChanges& changes) const
{
    auto property = std::make_unique<TRectProperty>();
    property->Rect = Normalised(m_working);
    // Copied before the move, which leaves property empty, because the aspect check still needs
    // the rectangle.
    const TCoordRect frame = property->Rect;
    changes.Add(Shape(), std::move(property));
    if (const auto* image = dynamic_cast<const TDrawImage*>(&Shape())) {
        if (std::unique_ptr<TObjProperty> aspect = image->AspectFlagChangeFor(frame))
            changes.Add(Shape(), std::move(aspect));
    }
}
