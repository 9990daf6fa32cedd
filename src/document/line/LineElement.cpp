/*
 * Draws a line and its arrow heads on a graphics context from its own copies of the properties.
 * Strokes turns them into page millimetres, and both drawing and the extent go through that one
 * list, so they agree on the geometry. Conversion to device units happens only while drawing.
 */
#include "document/line/LineElement.h"

#include "foundation/GraphicsContext.h"

#include <algorithm>

TLineElement::TLineElement(const TFloatPoint& origin, const TLineProperty& line, const TArrowProperty& arrow,
                           const TStEdProperty& ends)
    : m_origin(origin)
{
    // The properties are copied by value, so later changes to the line object do not alter an
    // element already made.
    m_line.Assign(line);
    m_arrow.Assign(arrow);
    m_ends.Assign(ends);
}

std::vector<TLineElement::TStroke> TLineElement::Strokes() const
{
    auto onPage = [this](const TCoordPoint& p) {
        return FloatPoint(static_cast<float>(p.X.AsMillimeters() + m_origin.X),
                          static_cast<float>(p.Y.AsMillimeters() + m_origin.Y));
    };
    const TFloatPoint start = onPage(m_ends.Start);
    const TFloatPoint end = onPage(m_ends.End);
    std::vector<TStroke> strokes{{start, end}};
    auto addHead = [&](const TFloatPoint& tip, const TFloatPoint& other) {
        TBarbOffsets barbs;
        // Direction and size are both in millimetres here, so the offsets can be added straight to
        // the tip. When the ends coincide there is no direction and the head is left out.
        if (!ArrowBarbOffsets(other.X - tip.X, other.Y - tip.Y, m_arrow.ArrowSize.AsMillimeters(), m_arrow.ArrowAngle,
                              barbs))
            return;
        for (int i = 0; i < 2; ++i)
            strokes.push_back({tip, FloatPoint(static_cast<float>(tip.X + barbs.X[i]),
                                               static_cast<float>(tip.Y + barbs.Y[i]))});
    };
    // The ends are tested separately: with both heads the list holds five strokes, the segment and
    // two barbs per head.
    if (m_arrow.HeadAtStart())
        addHead(start, end);
    if (m_arrow.HeadAtEnd())
        addHead(end, start);
    return strokes;
}

void TLineElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = m_line.DevicePen(context);
    for (const TStroke& stroke : Strokes()) {
        canvas.MoveTo(context.toDeviceX(stroke.From.X), context.toDeviceY(stroke.From.Y));
        canvas.LineTo(context.toDeviceX(stroke.To.X), context.toDeviceY(stroke.To.Y));
    }
}

void TLineElement::getDrawingBox(TFloatRect& box) const
{
    const std::vector<TStroke> strokes = Strokes();
    // The box is seeded with a real point, as starting from zeros would stretch it to the page
    // origin. The list holds at least the segment, so front() is valid.
    box = FloatRect(strokes.front().From.X, strokes.front().From.Y, strokes.front().From.X, strokes.front().From.Y);
    for (const TStroke& stroke : strokes) {
        for (const TFloatPoint& p : {stroke.From, stroke.To}) {
            box.Left = std::min(box.Left, p.X);
            box.Top = std::min(box.Top, p.Y);
            box.Right = std::max(box.Right, p.X);
            box.Bottom = std::max(box.Bottom, p.Y);
        }
    }
    // The pen extends half its width to each side: a 1 mm line adds 0.5 mm on all four sides.
    const float half = static_cast<float>(m_line.Width.AsMillimeters() / 2);
    box = FloatRect(box.Left - half, box.Top - half, box.Right + half, box.Bottom + half);
}
