/*
 * Hatches the unprintable edges of the sheet and frames the printable part, scaling the printer's
 * area to the widget's current size at each paint.
 */
#include "editor/ui/DrawingPrnMargin.h"

#include "editor/PrintableAreaSource.h"
#include "editor/SheetEditorLayout.h"
#include "editor/ui/SheetEditor.h"
#include "platform/Canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <exception>
#include <optional>

TDrawingPrnMargin::TDrawingPrnMargin(TSheetEditor* editor) : QWidget(editor), m_editor(editor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt paints no background here, so the planes below show through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TDrawingPrnMargin::paintEvent(QPaintEvent*)
{
    const TPoint extent = m_editor->VirtualExtent();
    // The extents are divisors below.
    if (extent.X <= 0 || extent.Y <= 0)
        return;
    std::optional<TFloatRect> area;
    try {
        // Asked anew at each paint, so another printer shows with the next repaint.
        area = PrintableAreaSource().GetPrintableArea();
    } catch (const std::exception&) {
        // A printer that cannot answer shows no printable area.
    }
    if (!area)
        return;
    const TRect client{0, 0, width(), height()};
    // A width of 500 pixels over an extent of 10000 gives 0.05 pixels per unit.
    const TPrintableAreaBands bands = PrintableAreaBands(client, *area, static_cast<long double>(width()) / extent.X,
                                                         static_cast<long double>(height()) / extent.Y);
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Pen.Style = psClear;
    canvas.Brush = {clSilver, bsFDiagonal};
    for (const TRect& band : bands.Bands)
        canvas.Rectangle(band);
    // The frame follows the hatching so that no band covers it.
    canvas.Pen = {clSilver, 1, psSolid, pmCopy};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(bands.Area);
}
