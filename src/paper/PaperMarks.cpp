/*
 * Builds and draws the trim marks, label frames and page numbers of a printed page. The paper
 * kinds turn their stored geometry, in hundredths of a millimetre, into millimetre elements and
 * hand them to a recorder; later drawOn converts the millimetres to device units through the
 * context it is given. Rotation, mirroring and the offset are settled when an element is made, in
 * that order, so drawing knows nothing of them.
 */
#include "paper/PaperMarks.h"

#include "paper/PaperType.h"

#include <string>

namespace {

// Distances of the marks from the block, in mm.
constexpr float MarkNear = 3;
constexpr float MarkFar = 18;
// Half the length of a cross line, so each cross is 15 mm wide and high.
constexpr float CrossArm = 7.5f;
// The near end of a cross lies 13.5 - 7.5 = 6 mm from the block.
constexpr float CrossDistance = 13.5f; // 6 + 7.5
// The farthest reach of the marks, 13.5 + 7.5 mm at the crosses. It has to grow with CrossDistance
// or CrossArm, or getDrawingBox no longer encloses what drawOn draws.
constexpr float BoxMargin = 21;       // 6 + 15

// Sets the pen and brush properties the marks rely on, as the canvas may still hold those of an
// element drawn before. The clear brush keeps a rectangle from painting over the label inside it.
void SetMarkPen(TCanvas& canvas)
{
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsClear;
}

// Takes end points in millimetres and converts them only when drawing, so the mark arithmetic
// stays free of device rounding. It holds references and is meant to live no longer than one
// drawOn call.
class TLines {
public:
    explicit TLines(I_GraphicsContext& context) : m_context(context), m_canvas(context.getCanvas()) {}
    void Line(float x1, float y1, float x2, float y2)
    {
        m_canvas.MoveTo(m_context.toDeviceX(x1), m_context.toDeviceY(y1));
        m_canvas.LineTo(m_context.toDeviceX(x2), m_context.toDeviceY(y2));
    }
    void Vertical(float x, float y1, float y2) { Line(x, y1, x, y2); }
    void Horizontal(float y, float x1, float x2) { Line(x1, y, x2, y); }

private:
    I_GraphicsContext& m_context;
    TCanvas& m_canvas;
};

} // namespace

TFloatRect TTomboElement::Block() const
{
    TFloatRect r;
    r.Left = OriginX;
    r.Top = OriginY;
    // There is one gap fewer than there are columns: 3 columns of 60 mm with gaps of 5 mm span 3 *
    // 60 + 2 * 5 = 190 mm.
    r.Right = r.Left + Columns * LabelWidth + (Columns - 1) * GapX;
    r.Bottom = r.Top + Rows * LabelHeight + (Rows - 1) * GapY;
    return r;
}

void TTomboElement::getDrawingBox(TFloatRect& box) const
{
    const TFloatRect r = Block();
    box = FloatRect(r.Left - BoxMargin, r.Top - BoxMargin, r.Right + BoxMargin, r.Bottom + BoxMargin);
}

void TTomboElement::drawOn(I_GraphicsContext& context)
{
    SetMarkPen(context.getCanvas());
    TLines lines(context);
    const TFloatRect r = Block();
    const float left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom;

    // Corner marks: an L whose inner corner lies 3 mm outside each block corner.
    const struct {
        // The corner and the signs that point away from the block along x and y.
        float cx, cy, sx, sy;
    } corners[] = {{left, top, -1, -1}, {right, top, 1, -1}, {left, bottom, -1, 1}, {right, bottom, 1, 1}};
    for (const auto& c : corners) {
        // For a top left corner at (10, 10) the vertical runs at x = 7 from y = -8 to 7 and the
        // horizontal at y = 7 from x = -8 to 7, so they meet at (7, 7).
        lines.Vertical(c.cx + MarkNear * c.sx, c.cy + MarkFar * c.sy, c.cy + MarkNear * c.sy);
        lines.Horizontal(c.cy + MarkNear * c.sy, c.cx + MarkFar * c.sx, c.cx + MarkNear * c.sx);
    }

    // Column edges, with a line in each gap between rows that is wider than 6 mm.
    for (int32_t i = 0; i < Columns; ++i) {
        const float edgeLeft = left + i * (LabelWidth + GapX);
        // An interior edge faces a neighbouring column. The block's outermost edges are not
        // interior and get no lines inside the gaps.
        const struct {
            float x;
            bool interior;
        } edges[] = {{edgeLeft, i > 0}, {edgeLeft + LabelWidth, i < Columns - 1}};
        for (const auto& e : edges) {
            // These strokes stand 3 to 18 mm outside the block, level with the corner marks.
            lines.Vertical(e.x, top - MarkFar, top - MarkNear);
            lines.Vertical(e.x, bottom + MarkFar, bottom + MarkNear);
            if (!e.interior)
                continue;
            for (int32_t j = 0; j + 1 < Rows; ++j) {
                // With labels 30 mm high, a gap of 10 mm and top at 0, the first line runs from 33
                // to 37. A gap of 6 mm gives 33 to 33, which the test below drops.
                const float from = top + j * (LabelHeight + GapY) + LabelHeight + MarkNear;
                const float to = top + (j + 1) * (LabelHeight + GapY) - MarkNear;
                if (from < to)
                    lines.Vertical(e.x, from, to);
            }
        }
    }

    // Row edges, the same across.
    for (int32_t j = 0; j < Rows; ++j) {
        const float edgeTop = top + j * (LabelHeight + GapY);
        // Here an interior edge faces a neighbouring row.
        const struct {
            float y;
            bool interior;
        } edges[] = {{edgeTop, j > 0}, {edgeTop + LabelHeight, j < Rows - 1}};
        for (const auto& e : edges) {
            lines.Horizontal(e.y, left - MarkFar, left - MarkNear);
            lines.Horizontal(e.y, right + MarkFar, right + MarkNear);
            if (!e.interior)
                continue;
            for (int32_t i = 0; i + 1 < Columns; ++i) {
                const float from = left + i * (LabelWidth + GapX) + LabelWidth + MarkNear;
                const float to = left + (i + 1) * (LabelWidth + GapX) - MarkNear;
                if (from < to)
                    lines.Horizontal(e.y, from, to);
            }
        }
    }

    // Centre crosses outside the middle of each side.
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The centres come from the block, not the sheet, so the crosses stay in the middle of the
    // labels even when the margins are uneven.
    const TFloatPoint centres[] = {
        FloatPoint(cx, top - CrossDistance), FloatPoint(cx, bottom + CrossDistance),
        FloatPoint(left - CrossDistance, cy), FloatPoint(right + CrossDistance, cy)};
    for (const TFloatPoint& c : centres) {
        lines.Horizontal(c.Y, c.X - CrossArm, c.X + CrossArm);
        lines.Vertical(c.X, c.Y - CrossArm, c.Y + CrossArm);
    }
}

void TPrintFrameElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    // The clear brush set here leaves the label's content visible within the frame.
    SetMarkPen(canvas);
    canvas.Rectangle(context.toDeviceX(Box.Left), context.toDeviceY(Box.Top), context.toDeviceX(Box.Right),
                     context.toDeviceY(Box.Bottom));
}

void TDrawPageNumberGraphicsElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsClear;
    // Starts from a default font so that no style set by an earlier element carries over.
    canvas.Font = TFont();
    canvas.Font.Name = Sjis("ＭＳ ゴシック");
    canvas.Font.Color = clBlack;
    canvas.Font.Height = context.toDeviceHeight(2.5f);
    canvas.SetBkMode(TRANSPARENT);
    const AnsiString text = std::to_string(PageNumber) + Sjis("ページ");
    // TextWidth depends on the font, so the font has to be complete by now. Subtracting the width
    // in device units puts the text's right end at the rectangle's right edge.
    canvas.TextOut(context.toDeviceX(Rect.Right) - canvas.TextWidth(text), context.toDeviceY(Rect.Top), text);
}

// Copies the values into a new element and passes its ownership to the recorder. The numbers are
// taken as they are, without a range check.
void AddTomboElement(I_GraphicsCanvas& recorder, const TFloatPoint& origin, const TFloatPoint& labelSize,
                     const TFloatPoint& gap, const TPoint& counts)
{
    auto element = std::make_unique<TTomboElement>();
    element->OriginX = origin.X;
    element->OriginY = origin.Y;
    element->LabelWidth = labelSize.X;
    element->LabelHeight = labelSize.Y;
    element->GapX = gap.X;
    element->GapY = gap.Y;
    element->Columns = counts.X;
    element->Rows = counts.Y;
    recorder.drawElement(std::move(element));
}

void AddPageNumberElement(I_GraphicsCanvas& recorder, const TFloatRect& rect, int32_t pageNumber)
{
    recorder.drawElement(std::make_unique<TDrawPageNumberGraphicsElement>(rect, pageNumber));
}

// ---- the paper operations -------------------------------------------------------------

namespace {

// Paper geometry is kept in hundredths of a millimetre, so 2150 becomes 21.5 mm.
float CanvasMm(int32_t hundredths)
{
    return static_cast<float>(hundredths) / 100.0f;
}

// The offset is already in millimetres and is added after the conversion.
void AddFrame(I_GraphicsCanvas& recorder, const TCoordRect& r, const TFloatPoint& offset)
{
    recorder.drawElement(std::make_unique<TPrintFrameElement>(
        FloatRect(CanvasMm(r.Left()) + offset.X, CanvasMm(r.Top()) + offset.Y, CanvasMm(r.Right()) + offset.X,
                  CanvasMm(r.Bottom()) + offset.Y)));
}

} // namespace

// A kind that does not override this gets no trim marks.
void TPaperType::AddTomboMarks(I_GraphicsCanvas&, bool, bool, const TFloatPoint&) const {}

// Asks for the geometry with bleed 0, so each frame follows the label's own edge. The offset comes
// after rotation and mirroring and thus shifts along the axes of the finished page.
void TPaperType::AddPrintFrames(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                                const TFloatPoint& offset) const
{
    for (int32_t i = 0; i < GetLabelCount(); ++i) {
        TLabelGeometry g;
        GetLabelGeometry(i, rotated, mirror, 0, g);
        AddFrame(recorder, TCoordRect(g.X, g.Y, g.X + g.Width, g.Y + g.Height), offset);
    }
}

void TFixedPaperType::AddTomboMarks(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                                    const TFloatPoint& offset) const
{
    TFloatPoint size = FloatPoint(CanvasMm(LabelSize.X.Value), CanvasMm(LabelSize.Y.Value));
    TFloatPoint gap = FloatPoint(CanvasMm(Gap.X.Value), CanvasMm(Gap.Y.Value));
    TFloatPoint page = FloatPoint(CanvasMm(Size.X.Value), CanvasMm(Size.Y.Value));
    TPoint counts = Point(Columns, Rows);
    TFloatPoint origin = FloatPoint(CanvasMm(Margin.X.Value), CanvasMm(Margin.Y.Value));
    // The quarter turn makes the old top margin the left one, and the space right of the block the
    // top one. For a page 210 mm wide, left margin 8, 3 columns of 60 and gaps of 5, origin.Y is
    // 210 - 8 - 180 - 10 = 12. This has to come before the swaps, as it needs the unturned sizes.
    if (rotated) {
        origin.X = CanvasMm(Margin.Y.Value);
        origin.Y = page.X - CanvasMm(Margin.X.Value) - Columns * size.X - (Columns - 1) * gap.X;
        SwapFloatPoint(size);
        SwapFloatPoint(gap);
        SwapFloatPoint(page);
        SwapPoint(counts);
    }
    // Uses the page, sizes and counts after a possible swap, so the block is mirrored across the
    // page as it is printed.
    if (mirror)
        origin.X = page.X - origin.X - counts.X * size.X - (counts.X - 1) * gap.X;
    // Added last, so that mirroring does not reverse the direction of the horizontal offset.
    origin.X += offset.X;
    origin.Y += offset.Y;
    AddTomboElement(recorder, origin, size, gap, counts);
}

void TOnePaperType::AddTomboMarks(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                                  const TFloatPoint& offset) const
{
    // The rectangle is already turned and mirrored here, so its sides give the mark block
    // directly, as 1 x 1 without gaps.
    const TCoordRect r = TransformRect(LabelRect, rotated, mirror);
    AddTomboElement(recorder, FloatPoint(CanvasMm(r.Left()) + offset.X, CanvasMm(r.Top()) + offset.Y),
                    FloatPoint(CanvasMm(r.Right() - r.Left()), CanvasMm(r.Bottom() - r.Top())), FloatPoint(0, 0),
                    Point(1, 1));
}

void TOnePaperType::AddPrintFrames(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                                   const TFloatPoint& offset) const
{
    // Frames LabelRect, whereas this kind's GetLabelGeometry describes the whole sheet, which the
    // inherited version would frame.
    AddFrame(recorder, TransformRect(LabelRect, rotated, mirror), offset);
}
