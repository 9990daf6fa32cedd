/*
 * Draws a palette of colour cells with up to three side cells (transparent, other colour, effect
 * colour) and turns mouse clicks into a foreground or background choice. A choice is kept as a
 * cell index; a colour outside the palette goes into the single slot m_otherColor. Painting gets
 * its rectangles from CellRect and the mouse handlers get cells from CellAt, so the two must use
 * the same layout. Press and release work as a pair: the cell under the release is applied, then
 * the owner hears of it through a callback, which may also run the dialogs in place of the grid.
 */
#include "foundation/ui/MyColorGrid.h"

#include "foundation/CustomColors.h"
#include "foundation/ui/MyColCmbOtherForm.h"
#include "foundation/ui/OtherColorDialog.h"
#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// A negative d grows the rectangle, which DrawCell uses for the ring around a colour.
TRect Inset(const TRect& r, int d)
{
    return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

// Leaves the canvas with a clear brush and the new pen, so code that fills afterwards must set its
// brush again.
void Outline(TCanvas& canvas, const TRect& r, TColor color)
{
    canvas.Brush.Style = bsClear;
    canvas.Pen = TPen{color, 1};
    canvas.Rectangle(r);
}

// The sixteen standard colours of the miniature palette, in column order.
constexpr std::array<TColor, 16> MiniPalette = {clBlack, clMaroon, clGreen,   clOlive, clNavy,   clPurple,
                                                clTeal,  clGray,   clSilver,  clRed,   clLime,   clYellow,
                                                clBlue,  clFuchsia, clAqua,   clWhite};

// Four columns of four squares, three pixels apart and centred in r. Entry 6 is in column 6 / 4 =
// 1 and row 6 % 4 = 2, so it is drawn at x0 + 3, y0 + 6. Each square is four pixels wide and
// reaches one pixel into the next, which leaves no gaps.
void DrawMiniPalette(TCanvas& canvas, const TRect& r)
{
    const int x0 = r.Left + (r.Width() - 12) / 2;
    const int y0 = r.Top + (r.Height() - 12) / 2;
    canvas.Pen.Style = psClear;
    // An Outline call for an earlier cell leaves the brush clear, so solid has to be set again
    // here.
    canvas.Brush.Style = bsSolid;
    for (int i = 0; i < 16; ++i) {
        const int x = x0 + (i / 4) * 3;
        const int y = y0 + (i % 4) * 3;
        canvas.Brush.Color = MiniPalette[static_cast<size_t>(i)];
        canvas.FillRect({x, y, x + 4, y + 4});
    }
    canvas.Pen.Style = psSolid;
}

} // namespace

// The position in this table is the cell number, so a change of order moves cells on screen. Some
// colours occur twice: 0xCCFFCC is at 36 and 37, and a search by colour finds 36.
const std::array<TColor, TMyColorGrid::CustomCellStart>& TMyColorGrid::PresetColors()
{
    static const std::array<TColor, CustomCellStart> colors = {
        0x000000, 0x444444, 0x666666, 0x888888, 0xCCCCCC, 0xFFFFFF, 0xFF0000, 0xFF3300, 0xFF6600, 0xFF9900,
        0xFFFF00, 0xCCFF00, 0x99FF00, 0x66FF00, 0x33FF00, 0x00FF00, 0x00FF33, 0x00FF99, 0x00FFCC, 0x00FFFF,
        0x00CCFF, 0x0099FF, 0x0033FF, 0x0000FF, 0x3300FF, 0x6600FF, 0xCC00FF, 0xFF00FF, 0xFF00CC, 0xFF0099,
        0xFF0066, 0xFF0022, 0xFFCCCC, 0xFFDDCC, 0xFFFFCC, 0xDDFFCC, 0xCCFFCC, 0xCCFFCC, 0xCCFFDD, 0xCCFFFF,
        0xCCDDFF, 0xCCCCFF, 0xCCCCFF, 0xDDCCFF, 0xFFCCFF, 0xFFCCDD, 0xFFCCCC, 0xFFCC88, 0xFF9999, 0xFFCC99,
        0xFFFF99, 0xCCFF99, 0xBBFF99, 0x99FF99, 0x99FFCC, 0x99FFFF, 0x99CCFF, 0x99BBFF, 0x9999FF, 0xCC99FF,
        0xFF99FF, 0xFF99CC, 0xFF99BB, 0xFF9988, 0xCC6666, 0xCC9966, 0xCCCC66, 0x99CC66, 0x88CC66, 0x66CC66,
        0x66CC99, 0x66CCCC, 0x6699CC, 0x6688CC, 0x6666CC, 0x9966CC, 0xCC66CC, 0xCC6699, 0xCC6688, 0xCC6644,
        0x990000, 0x996600, 0x999900, 0x669900, 0x339900, 0x009900, 0x009966, 0x009999, 0x006699, 0x003399,
        0x000099, 0x660099, 0x990099, 0x990066, 0x990033, 0x990011};
    return colors;
}

TMyColorGrid::TMyColorGrid(QWidget* parent) : QWidget(parent)
{
    // The presets fill the front of m_colors and LoadCustomColors the rest, from CustomCellStart
    // on.
    std::copy(PresetColors().begin(), PresetColors().end(), m_colors.begin());
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers move events with no button held, which the hover highlight needs. Without
    // focus of its own, the grid leaves the keyboard to the window around it.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    resize(100, 100);
    LoadCustomColors();
}

void TMyColorGrid::LoadCustomColors()
{
    // Blackened first, so that a slot the read does not write shows black and not its former
    // colour.
    std::fill(m_colors.begin() + CustomCellStart, m_colors.end(), clBlack);
    ReadCustomColors(m_colors.data() + CustomCellStart, CustomColorCount - 1);
}

// Not a pure search: a colour found in no cell overwrites m_otherColor and yields OtherCell.
// Foreground and background share that slot, so it holds only the last such colour. With
// duplicates the first cell wins.
int TMyColorGrid::FindColorIndex(TColor color)
{
    if (color == clNone)
        return TransparentCell;
    const auto found = std::find(m_colors.begin(), m_colors.end(), color);
    if (found != m_colors.end())
        return static_cast<int>(found - m_colors.begin());
    m_otherColor = color;
    return OtherCell;
}

TColor TMyColorGrid::GetCellColor(int index) const
{
    if (index == OtherCell)
        return m_otherColor;
    if (index >= 0 && index < ColorCellCount)
        return m_colors[static_cast<size_t>(index)];
    // The transparent and effect cells and NoCell have no colour of their own.
    return clNone;
}

void TMyColorGrid::SetForegroundColor(TColor color)
{
    // Neither repaints nor calls back. A caller that wants a gradient or hatch must set ColorStyle
    // afterwards, as the next line resets it.
    m_foregroundIndex = FindColorIndex(color);
    ColorStyle = TFillColorStyle::csSingleColor;
}

void TMyColorGrid::SetBackgroundColor(TColor color)
{
    m_backgroundIndex = FindColorIndex(color);
    ColorStyle = TFillColorStyle::csSingleColor;
}

void TMyColorGrid::SetGridNumber(int number)
{
    // A number outside 1 to ColorCellCount is ignored and the old one kept, so DrawCell stays
    // within m_colors.
    if (number == m_gridNumber || number < 1 || number > ColorCellCount)
        return;
    m_gridNumber = number;
    update();
}

void TMyColorGrid::SetGridRow(int rows)
{
    // Zero rows must never get in, since CellSize divides by the row count.
    if (rows == m_gridRow || rows < 1)
        return;
    m_gridRow = rows;
    update();
}

void TMyColorGrid::StoreAndRepaint(bool& field, bool value)
{
    if (field != value) {
        field = value;
        update();
    }
}

void TMyColorGrid::SetVirtical(bool virtical) { StoreAndRepaint(m_virtical, virtical); }
void TMyColorGrid::SetShowTransparent(bool show) { StoreAndRepaint(m_showTransparent, show); }
void TMyColorGrid::SetShowOtherColor(bool show) { StoreAndRepaint(m_showOther, show); }
void TMyColorGrid::SetShowEffectColor(bool show) { StoreAndRepaint(m_showEffect, show); }
void TMyColorGrid::SetForegroundEnabled(bool enabled) { StoreAndRepaint(m_foregroundEnabled, enabled); }
void TMyColorGrid::SetBackgroundEnabled(bool enabled) { StoreAndRepaint(m_backgroundEnabled, enabled); }

void TMyColorGrid::SetGridEnabled(bool enabled)
{
    m_enabled = enabled;
    // No move events are handled while the grid is disabled, so a highlight left on would stay.
    if (!enabled)
        SetHotCell(NoCell);
}

int TMyColorGrid::SideRoom() const
{
    // The pixels the shown side cells take along their axis: the height when m_virtical is set,
    // the width otherwise.
    return SideCellSize * ((m_showTransparent ? 1 : 0) + (m_showOther ? 1 : 0) + (m_showEffect ? 1 : 0));
}

// Worked out from the size at each use, so that a grid resized before it is shown is right.
int TMyColorGrid::CellSize() const
{
    // At least one column is assumed, which avoids a division by zero.
    const int columns = std::max(1, Columns());
    const int w = width() - (m_virtical ? 0 : SideRoom());
    const int h = height() - (m_virtical ? SideRoom() : 0);
    // The larger of the two fits wins, so 20 across and 18 down give 20. The floor of 1 matters to
    // CellAt, which divides by the result.
    return std::max({1, w / columns, h / m_gridRow});
}

// Along the side cells' axis the order is transparent, colour cells, other, effect. The effect
// cell moves up into the place of the other cell when that one is hidden.
TRect TMyColorGrid::CellRect(int index) const
{
    const int lead = LeadingOffset();
    const int cellsEnd = lead + (m_virtical ? m_gridRow : Columns()) * CellSize();
    auto side = [&](int start) {
        return m_virtical ? TRect{0, start, width(), start + SideCellSize} : TRect{start, 0, start + SideCellSize, height()};
    };
    if (index == TransparentCell)
        return side(0);
    if (index == OtherCell)
        return side(cellsEnd);
    if (index == EffectCell)
        return side(cellsEnd + (m_showOther ? SideCellSize : 0));
    // Cells run row by row. With 16 columns of 18 pixels, index 37 is in column 5 and row 2, so x
    // is 90 and y is 36, plus the lead on the side cells' axis. The side cells have returned by
    // now, so only colour cells need Columns() above zero.
    const int x = (index % Columns()) * CellSize() + (m_virtical ? 0 : lead);
    const int y = (index / Columns()) * CellSize() + (m_virtical ? lead : 0);
    return {x, y, x + CellSize(), y + CellSize()};
}

// The side cell at a coordinate along the side cells' axis, or NoCell.
int TMyColorGrid::SideCellAt(int along) const
{
    const int cellsEnd = LeadingOffset() + (m_virtical ? m_gridRow : Columns()) * CellSize();
    if (m_showTransparent && along < SideCellSize)
        return TransparentCell;
    if (m_showOther && along >= cellsEnd && along < cellsEnd + SideCellSize)
        return OtherCell;
    // There is no upper limit: when shown, the effect cell also takes the pixels left over at the
    // end.
    if (m_showEffect && along >= cellsEnd + (m_showOther ? SideCellSize : 0))
        return EffectCell;
    return NoCell;
}

// The result may lie past the last cell, so a caller must check it with IsShownCell before
// applying it.
int TMyColorGrid::CellAt(int x, int y) const
{
    if (!rect().contains(x, y) || Columns() < 1)
        return NoCell;
    const int side = SideCellAt(m_virtical ? y : x);
    if (side != NoCell)
        return side;
    // With 10 columns of 18 pixels and m_virtical set, a point at x = 40, y = lead + 20 gives row
    // 1 and column 2, so index 12.
    const int lead = LeadingOffset();
    // The column is not bounded: a strip right of the last column counts into the next row.
    return ((y - (m_virtical ? lead : 0)) / CellSize()) * Columns() + (x - (m_virtical ? 0 : lead)) / CellSize();
}

bool TMyColorGrid::IsShownCell(int index) const
{
    return (index >= 0 && index < Columns() * m_gridRow) || (index == TransparentCell && m_showTransparent) ||
           (index == OtherCell && m_showOther) || (index == EffectCell && m_showEffect);
}

void TMyColorGrid::SetHotCell(int index)
{
    // The second test matters when the mouse comes back to the cell it left: leaveEvent hides the
    // highlight but keeps the index, so the index alone would look unchanged.
    if (index == m_hotCell && m_hotShown == (index != NoCell))
        return;
    m_hotCell = index;
    m_hotShown = index != NoCell;
    update();
}

void TMyColorGrid::DrawSideCell(TCanvas& canvas, int index, const TRect& rect) const
{
    // Captions are written only in the seven-row layout. Other layouts draw a diagonal line for
    // transparent and the miniature palette for the other two.
    if (m_gridRow == 7) {
        const QString caption = index == TransparentCell ? QStringLiteral("透　明")
                                : index == OtherCell     ? QStringLiteral("その他")
                                                         : QStringLiteral("効果色");
        QPainter& painter = *canvas.Painter();
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(Inset(rect, 3).ToQRect(), Qt::AlignCenter | Qt::TextWordWrap, caption);
        return;
    }
    const TRect inner = Inset(rect, 4);
    if (index == TransparentCell) {
        canvas.Pen = TPen{0x0000CC, 2};
        canvas.MoveTo(inner.Left, inner.Top);
        canvas.LineTo(inner.Right, inner.Bottom);
    } else {
        DrawMiniPalette(canvas, inner);
    }
}

void TMyColorGrid::DrawCell(TCanvas& canvas, int index, bool hot) const
{
    // The range test needs the three side indexes to lie together, with the transparent one lowest
    // and the effect one highest.
    const bool side = index >= TransparentCell && index <= EffectCell;
    if (!side && (index < 0 || index >= m_gridNumber))
        return;
    const TRect rect = CellRect(index);
    if (side) {
        DrawSideCell(canvas, index, rect);
    } else {
        // Three nested frames: the hover frame on the cell's edge, the mark of the current colour
        // one pixel in, and the colour itself two pixels in.
        const TRect inner = Inset(rect, 2);
        const bool marked = index == m_foregroundIndex && m_gridRow == 7;
        Outline(canvas, Inset(inner, -1), marked ? clBlack : clBtnFace);
        canvas.Pen = TPen{clGray, 1};
        canvas.Brush = TBrush{m_colors[static_cast<size_t>(index)], bsSolid};
        canvas.Rectangle(inner);
    }
    Outline(canvas, rect, hot ? clInactiveCaption : clWindow);
}

void TMyColorGrid::paintEvent(QPaintEvent*)
{
    TCanvas canvas(this);
    // WA_OpaquePaintEvent stops Qt from erasing the background, so the whole area is filled before
    // any cell is drawn.
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.FillRect(TRect::FromQRect(rect()));
    for (const int side : {TransparentCell, OtherCell, EffectCell})
        if (IsShownCell(side))
            DrawCell(canvas, side, m_hotShown && side == m_hotCell);
    // The cell count may exceed what the rows and columns hold; the surplus is not drawn.
    const int count = std::min(m_gridNumber, Columns() * m_gridRow);
    for (int i = 0; i < count; ++i)
        DrawCell(canvas, i, m_hotShown && i == m_hotCell);
}

void TMyColorGrid::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    // Pressing a button other than left or right during a drag cancels the pending choice, as the
    // release then finds m_pressed false.
    m_pressed = false;
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        SetHotCell(CellAt(event->position().toPoint().x(), event->position().toPoint().y()));
        m_pressed = true;
    }
}

void TMyColorGrid::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held the highlight stays on the pressed cell; it moves again on release.
    if (m_enabled && !m_pressed)
        SetHotCell(CellAt(event->position().toPoint().x(), event->position().toPoint().y()));
}

void TMyColorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_enabled || !m_pressed)
        return;
    const int cell = CellAt(event->position().toPoint().x(), event->position().toPoint().y());
    SetHotCell(cell);
    // Cleared before the early return and before the apply methods, which may run a dialog or lead
    // the owner to close the window.
    m_pressed = false;
    if (!IsShownCell(cell))
        return; // dragged off the cells: keep the colour instead of turning it transparent
    if (event->button() == Qt::RightButton && m_backgroundEnabled)
        ApplyBackground(cell);
    else if (event->button() == Qt::LeftButton && m_foregroundEnabled)
        ApplyForeground(cell);
}

void TMyColorGrid::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_enabled && m_hotShown) {
        m_hotShown = false; // the hot index stays
        update();
    }
}

void TMyColorGrid::ApplyBackground(int index)
{
    if (index == OtherCell) {
        if (!OpenOtherDialog) {
            // The owner is only told of the request; it has to run a dialog and set the colour
            // itself.
            if (OnOtherColorSelect)
                OnOtherColorSelect(this, TMyReason::rsSelectBackground);
            return;
        }
        const TColor chosen = SelectOtherColor(BackgroundColor());
        // A cancelled dialog returns the colour passed in, so this covers both a cancel and an
        // unchanged choice, and no callback follows.
        if (chosen == BackgroundColor())
            return;
        SetBackgroundColor(chosen);
    } else {
        // A background has no gradient or hatch, so the effect cell counts as transparent here.
        m_backgroundIndex = index == EffectCell ? TransparentCell : index;
    }
    update();
    if (OnBackgroundColorChange)
        OnBackgroundColorChange(this);
}

void TMyColorGrid::ApplyForeground(int index)
{
    if (index == OtherCell) {
        if (!OpenOtherDialog) {
            if (OnOtherColorSelect)
                OnOtherColorSelect(this, TMyReason::rsSelectForeground);
            return;
        }
        const TColor chosen = SelectOtherColor(ForegroundColor());
        if (chosen != ForegroundColor())
            SetForegroundColor(chosen);
        update();
        return;
    }
    if (index == EffectCell) {
        ApplyEffect();
        return;
    }
    // The clicked index is stored as it is, so of two cells with the same colour the clicked one
    // gets the mark. Index and style are both set before the callback, whose handler may read
    // them.
    m_foregroundIndex = index;
    ColorStyle = TFillColorStyle::csSingleColor;
    update();
    if (OnForegroundColorChange)
        OnForegroundColorChange(this);
}

void TMyColorGrid::ApplyEffect()
{
    if (!OpenEffectDialog) {
        if (OnEffectColorSelect)
            OnEffectColorSelect(this, TMyReason::rsSelectForeground);
        return;
    }
    // The form works on a copy of the five fill values. On cancel the method returns before any of
    // them is copied back, so the grid keeps its choice.
    TFillColor fill{ForegroundColor(), ColorStyle, SecondColor, GradStyleIndex, HatchStyleIndex};
    if (!SelectEffectColor(fill))
        return;
    // FindColorIndex is enough here: SetForegroundColor would also reset the style, which comes
    // from the form.
    m_foregroundIndex = FindColorIndex(fill.Color);
    ColorStyle = fill.Style;
    SecondColor = fill.SecondColor;
    GradStyleIndex = fill.GradStyleIndex;
    HatchStyleIndex = fill.HatchStyleIndex;
    update();
    if (OnForegroundColorChange)
        OnForegroundColorChange(this);
}

// Returns the colour passed in when the dialog is cancelled. The custom colours are written back
// either way, then reloaded because the cells hold their own copies.
TColor TMyColorGrid::SelectOtherColor(TColor color)
{
    QStringList lines = ReadCustomColorLines();
    TColor chosen = color;
    const bool ok = RunOtherColorDialog(chosen, lines);
    WriteCustomColorLines(lines); // a failure is logged; the choice still applies
    LoadCustomColors();
    update();
    return ok ? chosen : color;
}

bool TMyColorGrid::SelectEffectColor(TFillColor& fill)
{
    TMyColCmbOtherForm form(window());
    const bool ok = form.Execute(fill);
    update();
    return ok;
}
