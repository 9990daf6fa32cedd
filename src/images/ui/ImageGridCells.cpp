// The selector's cells: their layout per zoom, the mouse over them and their drawing.

#include "images/ui/ImageGridSelector.h"

#include "document/text/CharDrawing.h"
#include "document/text/CharShift.h"
#include "foundation/CanvasHelpers.h"
#include "images/ThumbPixels.h"
#include "images/ui/ThumbDrawGrid.h"
#include "images/ui/ThumbnailMaking.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/FontFamilies.h"
#include "platform/ModelPath.h"

#include <QPainter>

namespace {

const QColor ChosenPen(191, 191, 255);
const QColor ChosenBrush(239, 239, 255);
constexpr TColor FolderCaption = 0xFF3030;  // RGB 48, 48, 255
constexpr TColor FileCaption = 0x303030;
constexpr TColor DisabledCaption = 0xC0C0C0;
constexpr long double ScreenDpi = 96;

// A name without a Shift-JIS form is laid out by Qt in the caption's place and colour: the
// program's own text drawing cannot hold it.
void DrawNameByQt(QPainter& painter, const QString& name, const TCharDrawing& caption, const TRect& area)
{
    // Only the values DrawCaption sets are told apart: what is not csLeft is centred, and what is
    // not csMiddle sits at the bottom.
    const int horizontal = caption.CharShift == csLeft ? Qt::AlignLeft : Qt::AlignHCenter;
    const int vertical = caption.CharVShift == csMiddle ? Qt::AlignVCenter : Qt::AlignBottom;
    painter.save();
    painter.setPen(ColorToQColor(caption.FontColor));
    painter.drawText(QRect(area.Left, area.Top, area.Width(), area.Height()),
                     horizontal | vertical | (caption.WrapMode ? Qt::TextWrapAnywhere : 0), name);
    painter.restore();
}

} // namespace

// Needs the grid made by BuildControls. The handlers hold this selector's pointer, and the grid is
// its child, so they go with it. Column and row -1 stand for no cell under the mouse.
void TImageGridSelector::BindGrid()
{
    m_grid->OnDrawCell = [this](QPainter& painter, int col, int row, const TRect& rect) { DrawCell(painter, col, row, rect); };
    m_grid->OnClick = [this] { Clicked(); };
    m_grid->OnDblClick = [this] { DoubleClicked(); };
    m_grid->OnMouseMove = [this](int col, int row) { SetHotCell(col, row); };
    m_grid->OnMouseLeave = [this] { SetHotCell(-1, -1); };
    m_grid->OnWidthChange = [this] { GridWidthChanged(); };
}

// Passes one folder flag per entry, in list order, along with the zoom and the grid's size, so it
// has to run again whenever the entries, the zoom or the width change.
void TImageGridSelector::LayoutCells()
{
    std::vector<bool> folders;
    folders.reserve(size_t(m_list.Count()));
    for (int i = 0; i < m_list.Count(); ++i)
        folders.push_back(m_list.Item(i).Mode == TThumbListMode::Folder);
    m_grid->SetLayout(LayoutThumbGrid(m_zoom, m_grid->GridWidth(), m_grid->GridHeight(), m_grid->ScrollBarWidth(), folders));
}

// Cells of another width need thumbnails of another size; the current entry stays current.
void TImageGridSelector::GridWidthChanged()
{
    // Both positions are turned into entry indexes while the old column count still holds. Going
    // from 4 columns to 3, entry 7 moves from column 3, row 1 to column 1, row 2, and a top row of
    // 3 becomes entry 12 and then row 4.
    const int current = CurrentIndex();
    const int top = m_grid->TopRow() * m_grid->Layout().Cols;
    // This only marks the thumbnails as out of date; DrawCell makes each one again when its cell
    // is next painted.
    for (int i = 0; i < m_list.Count(); ++i)
        m_list.Item(i).Made = false;
    LayoutCells();
    const int cols = m_grid->Layout().Cols;
    if (current >= 0 && cols > 0) {
        m_grid->SetCurrent(current % cols, current / cols);
        m_grid->SetTopRow(top / cols);
    }
}

// A click chooses with single-click selection; the double click that may follow is the
// same choice and is not made twice.
void TImageGridSelector::Clicked()
{
    if (m_singleClick)
        ActivateCell();
    else
        UpdateControls();
}

void TImageGridSelector::DoubleClicked()
{
    if (!m_singleClick)
        ActivateCell();
}

void TImageGridSelector::SetHotCell(int col, int row)
{
    if (col == m_hotCol && row == m_hotRow)
        return;
    // The old cell is repainted as well as the new one, or it would keep its hot look; it has to
    // be named before the fields are overwritten.
    m_grid->UpdateCell(m_hotCol, m_hotRow);
    m_hotCol = col;
    m_hotRow = row;
    m_grid->UpdateCell(m_hotCol, m_hotRow);
}

// With single-click selection the cell under the mouse looks chosen, whatever m_chosen says. With
// double-click selection it is the current cell, and only after a choice and while the selector is
// enabled.
bool TImageGridSelector::ChosenLook(int col, int row) const
{
    const bool hot = col == m_hotCol && row == m_hotRow;
    if (m_singleClick)
        return hot;
    return col == m_grid->Col() && row == m_grid->Row() && m_chosen && m_enabled;
}

void TImageGridSelector::DrawCell(QPainter& painter, int col, int row, const TRect& rect)
{
    painter.fillRect(rect.ToQRect(), Qt::white);
    const int index = ThumbCellIndex(m_grid->Layout(), col, row, m_list.Count());
    if (index < 0)
        return;
    TThumbValue& value = m_list.Item(index);
    const bool folder = value.Mode == TThumbListMode::Folder;
    const TRect box = ThumbBox(m_zoom, folder, m_grid->Layout(), rect);
    // The value is a reference into the list, so what is made here serves later paints until Made
    // is cleared. The box must be known first, because its width sets the thumbnail's size.
    if (!value.Made) {
        TWaitCursorGuard wait;
        MakeThumbValue(value, box.Width());
    }
    const bool chosen = ChosenLook(col, row);
    const bool hot = col == m_hotCol && row == m_hotRow;
    const QColor brush = chosen ? ChosenBrush : QColor(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A hot cell that is not chosen gets the frame without the fill; for other cells the white pen
    // makes the frame vanish into the background.
    painter.setPen(chosen || hot ? ChosenPen : QColor(Qt::white));
    painter.setBrush(brush);
    // Qt's one-pixel outline reaches one pixel beyond the given width, so in a cell 100 wide it
    // covers pixels 2 to 97 and leaves two free on each side.
    painter.drawRoundedRect(QRect(rect.Left + 2, rect.Top + 2, rect.Width() - 5, rect.Height() - 5), 1, 1);
    if (!value.Thumbnail.isNull()) {
        // The thumbnail is blended with the cell's own fill, so a chosen cell's tint shows behind
        // it. A disabled selector shows a grey picture instead.
        const QImage picture = m_enabled ? BlendThumbnail(value.Thumbnail, brush.rgb()) : GreyThumbnail(value.Thumbnail);
        const int x = box.Left + (box.Width() - picture.width()) / 2;
        const int y = box.Top + (box.Height() - picture.height()) / 2;
        painter.drawImage(x, y, picture);
    }
    DrawCaption(painter, value, folder, box, rect);
}

void TImageGridSelector::DrawCaption(QPainter& painter, const TThumbValue& value, bool folder, const TRect& box,
                                     const TRect& cell)
{
    const TRect area = ThumbCaptionRect(m_zoom, folder, box, cell);
    if (area.IsEmpty() || value.DisplayName.isEmpty())
        return;
    const bool line = IsThumbListLine(m_zoom, folder);
    TCharDrawing caption;
    const QString family = CanonicalFontFamily(font().family());
    // The program's text drawing takes a Shift-JIS font name, so a family that has no such form
    // gives way to the default face.
    caption.FontName = IsSjisRepresentable(family) ? QStringToSjis(family) : DefaultFontFace();
    caption.FontColor = !m_enabled ? DisabledCaption : folder ? FolderCaption : FileCaption;
    // Pixels become millimetres at 96 dpi: a 16 pixel font gives 16 * 25.4 / 96, about 4.23,
    // stored with a minus sign.
    caption.CharHeight = -QFontInfo(font()).pixelSize() * 25.4L / ScreenDpi;
    caption.CharShift = line ? csLeft : csCenter;
    caption.CharVShift = m_zoom == 0 ? csMiddle : csBottom;
    caption.WrapMode = !line;
    const AnsiString name = PathToModel(value.DisplayName);
    // The test has to come before the caption's lines are set: a name that fails it goes to Qt,
    // which reads the caption only for its colour, alignment and wrapping.
    if (!IsPlainSjisPath(name)) {
        painter.setFont(font());
        DrawNameByQt(painter, value.DisplayName, caption, area);
        return;
    }
    caption.Lines = {name};
    caption.Draw({double(ScreenDpi), double(ScreenDpi)}, painter, area, area);
}
