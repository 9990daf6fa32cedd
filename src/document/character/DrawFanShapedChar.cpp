/*
 * Sets lines of text along arcs inside an object's frame. One function turns the arc settings into
 * a drawing in millimetres, and both printing and the measuring that enlarges a frame go through
 * it, so the two work from the same sizes. The canvas element owns its drawing and turns its
 * rectangles into device units only when it is drawn. The font colour in use is that of the arc
 * settings, not of the inherited character settings, which is why the colour calls are redirected
 * here.
 */
#include "document/character/DrawFanShapedChar.h"

#include "document/text/CharDrawing.h"
#include "foundation/GraphicsContext.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

// --- TDrawFanShapedCharElement

TDrawFanShapedCharElement::TDrawFanShapedCharElement(const TFloatRect& rect, const TFloatRect& layoutBox,
                                                     std::unique_ptr<TFanShapedCharDrawing> drawing)
    : TRectGraphicsElement(rect), m_layoutBox(layoutBox), m_drawing(std::move(drawing))
{
}

// The conversion waits until now because the resolution and the device rectangles depend on the
// context. The whole frame is the clip, while the layout box places the text; an element without a
// drawing does nothing.
void TDrawFanShapedCharElement::drawOn(I_GraphicsContext& context)
{
    if (!m_drawing)
        return;
    const TRect box = context.toDeviceRect(m_layoutBox);
    const TRect clip = context.toDeviceRect(Box);
    m_drawing->Draw(context.getResolution(), context.getCanvas(), clip, box);
}

// --- the layout of the arc settings

std::unique_ptr<TFanShapedCharDrawing> MakeFanShapedCharDrawing(const TFanShapedCharProperty& p,
                                                                const TStrings& lines, bool withReverse)
{
    auto d = std::make_unique<TFanShapedCharDrawing>();
    // The same rule as in CreateCharDrawing: a point size becomes a negative height with width 0,
    // and size 0 passes the stored width and height on.
    if (p.FontSize != 0) {
        d->CharWidth = 0;
        d->CharHeight = -p.FontSize * TDrawCharacter_Template::MillimetersPerFontPoint;
    } else {
        d->CharWidth = p.CharWidth.AsMillimeters();
        d->CharHeight = p.CharHeight.AsMillimeters();
    }
    d->CharInterval = p.CharInterval.AsMillimeters();
    d->LineInterval = p.LineInterval.AsMillimeters();
    d->FontName = p.FontName;
    d->FontColor = p.FontColor;
    d->CharShift = p.CharShift;
    d->Bold = p.Bold;
    d->Italic = p.Italic;
    d->BaseAngle = p.BaseAngle;
    // Reverse needs both the setting and the caller's consent; with withReverse false the setting
    // is ignored.
    d->Reverse = withReverse && p.Reverse;
    d->Lines = lines;
    return d;
}

namespace {

// [low, high] widened about its middle to at least size.
void WidenTo(int32_t& low, int32_t& high, int64_t size)
{
    // Worked out in 64 bits, because the distance between two int32_t edges may not fit in 32.
    const int64_t missing = size - (int64_t{high} - low);
    if (missing <= 0)
        return;
    // Widening 100 to 200 to a size of 151 lacks 51: low moves by 25 to 75, and high becomes 75 +
    // 151 = 226. Taking high from the new low, instead of adding half again, keeps an odd
    // difference from losing a unit.
    low = ClampToInt32(low - missing / 2);
    high = ClampToInt32(int64_t{low} + size);
}

} // namespace

TCoordRect FrameHoldingArcLines(const TCoordRect& frame, const TFanShapedCharProperty& arc, const TStrings& lines)
{
    // This also holds for an empty list, so a frame without any text keeps its size.
    if (std::all_of(lines.begin(), lines.end(), [](const AnsiString& line) { return line.empty(); }))
        return frame;
    // Measured with the Reverse setting applied, as PrintOn draws it. The radius is in millimetres
    // and the frame in hundredths: 12.345 mm becomes 1234.5, is rounded up to 1235 and gives a
    // side of 2470 plus twice the room.
    const long double radius = MakeFanShapedCharDrawing(arc, lines, true)->HoldingRadius(ScreenCharMeasurer());
    if (radius <= 0)
        return frame;
    // Both radii must hold the lines: each side at least twice that radius and the room.
    const int64_t side = static_cast<int64_t>(std::ceil(radius * 100)) * 2 + 2 * ArcInnermostRoom;
    // Width and height are widened separately, each about its own middle, so a direction that is
    // already large enough keeps its edges and nothing shrinks.
    int32_t left = frame.Left(), top = frame.Top(), right = frame.Right(), bottom = frame.Bottom();
    WidenTo(left, right, side);
    WidenTo(top, bottom, side);
    return TCoordRect(left, top, right, bottom);
}

// --- TDrawFanShapedChar_Template

TDrawFanShapedChar_Template::TDrawFanShapedChar_Template()
    : FanShapedCharProperty(std::make_unique<TFanShapedCharProperty>())
{
}

TDrawFanShapedChar_Template::~TDrawFanShapedChar_Template() = default;

void TDrawFanShapedChar_Template::ListProperties(TPropertyList& list) const
{
    TDrawCharacter_Template::ListProperties(list);
    list.push_back(FanShapedCharProperty.get());
}

std::unique_ptr<TColorUndoInfo> TDrawFanShapedChar_Template::SetFillColor(TColor color, TGradientKind gradient,
                                                                          TFillTarget target)
{
    // The inherited character settings carry a font colour too, but the arc drawing does not read
    // it. Passing this target on to the base would change a colour that the arcs never show.
    if (target == TFillTarget::FontColor)
        return FanShapedCharProperty->SetFontColorUndoable(color);
    return TDrawCharacter_Template::SetFillColor(color, gradient, target);
}

void TDrawFanShapedChar_Template::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    // Must branch exactly as SetFillColor does, so that the undo information returns to the
    // settings it was taken from.
    if (target == TFillTarget::FontColor)
        FanShapedCharProperty->RestoreFontColor(dynamic_cast<const TFontColorUndoInfo*>(info));
    else
        TDrawCharacter_Template::RestoreFillColor(info, target);
}

std::unique_ptr<TFanShapedCharDrawing> TDrawFanShapedChar_Template::CreateFanShapedCharDrawing(const TStrings& lines,
                                                                                             bool withReverse) const
{
    return MakeFanShapedCharDrawing(*FanShapedCharProperty, lines, withReverse);
}

void TDrawFanShapedChar_Template::PrintLines(I_GraphicsCanvas& canvas, const TFloatPoint& origin,
                                             const TStrings& lines, bool withReverse) const
{
    // The frame serves as both clip and layout box, so the margins have no effect on the arcs.
    const TFloatRect frame = FrameOnPage(origin);
    canvas.drawElement(
        std::make_unique<TDrawFanShapedCharElement>(frame, frame, CreateFanShapedCharDrawing(lines, withReverse)));
}

// --- TDrawFanShapedChar

RM_DRAW_OBJECT_CLASS_IMPL(TDrawFanShapedChar)

TDrawFanShapedChar::TDrawFanShapedChar() : StrListProperty(std::make_unique<TStrListProperty>()) {}

TDrawFanShapedChar::~TDrawFanShapedChar() = default;

void TDrawFanShapedChar::ListProperties(TPropertyList& list) const
{
    // The lines come last in the list, after the arc settings.
    TDrawFanShapedChar_Template::ListProperties(list);
    list.push_back(StrListProperty.get());
}

void TDrawFanShapedChar::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    // The base comes first so that the arcs lie on top of what it draws. Unlike TDrawCharacter,
    // this object hands over its element even when there are no lines, and adds no placeholder of
    // its own.
    TDrawFanShapedChar_Template::PrintOn(canvas, origin, context);
    PrintLines(canvas, origin, StrListProperty->Lines, true);
}
