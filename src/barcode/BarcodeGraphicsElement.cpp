#include "barcode/BarcodeGraphicsElement.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeGeometry.h"
#include "foundation/Coordinate.h"
#include "platform/Rounding.h"

namespace {

// The painters set pen, brush, font and text state as they go; a canvas they borrow gets
// its own back, and its world transform after the screen path's scaling.
class TPainterStateGuard {
public:
    explicit TPainterStateGuard(TCanvas& canvas)
        : m_canvas(canvas), m_pen(canvas.Pen), m_brush(canvas.Brush), m_font(canvas.Font),
          m_textAlign(canvas.GetTextAlign()), m_bkMode(canvas.GetBkMode()), m_bkColor(canvas.GetBkColor()),
          m_world(canvas.WorldTransform())
    {
    }
    ~TPainterStateGuard()
    {
        m_canvas.SetWorldTransform(m_world);
        m_canvas.Pen = m_pen;
        m_canvas.Brush = m_brush;
        m_canvas.Font = m_font;
        m_canvas.SetTextAlign(m_textAlign);
        m_canvas.SetBkMode(m_bkMode);
        m_canvas.SetBkColor(m_bkColor);
    }
    TPainterStateGuard(const TPainterStateGuard&) = delete;
    TPainterStateGuard& operator=(const TPainterStateGuard&) = delete;

private:
    TCanvas& m_canvas;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    uint32_t m_textAlign;
    int m_bkMode;
    TColor m_bkColor;
    QTransform m_world;
};

int32_t PrinterPixels(long double dpi, float millimeters)
{
    return ClampToInt32(Round(dpi * static_cast<long double>(millimeters) / MillimetersPerInch));
}

// The distance between two edges in printer pixels; a box over the whole coordinate range
// saturates instead of wrapping round.
int32_t PrinterSpan(long double dpi, float from, float to)
{
    return ClampToInt32(int64_t{PrinterPixels(dpi, to)} - PrinterPixels(dpi, from));
}

double Ratio(int32_t from, int32_t to, int32_t length)
{
    return static_cast<double>(int64_t{to} - from) / length;
}

} // namespace

TBarcodeGraphicsElement::TBarcodeGraphicsElement(const TFloatRect& rect, const AnsiString& text,
                                                 const TBarcodeRecord& record)
    : TRectGraphicsElement(rect), Record(record), Text(text)
{
}

void TBarcodeGraphicsElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    const TRect view = context.toDeviceRect(Box);
    TPainterStateGuard guard(canvas);
    if (canvas.IsOutputCanvas()) {
        // Laid out in this canvas's own pixels; the pixel size comes from a width, so that
        // the place of the label on the sheet does not change it.
        const long double pixelSize = PixelSizeForDpi(context.getResolution().X);
        DrawBarcodeOfType(Record.BarType, canvas, view, Record, Text, pixelSize, true);
        return;
    }
    const long double dpi = GetPrinterResolution().Dpi;
    const TRect frame = {0, 0, PrinterSpan(dpi, Box.Left, Box.Right), PrinterSpan(dpi, Box.Top, Box.Bottom)};
    if (frame.IsEmpty() || view.IsEmpty())
        return;
    const double sx = Ratio(view.Left, view.Right, frame.Right);
    const double sy = Ratio(view.Top, view.Bottom, frame.Bottom);
    canvas.SetWorldTransform(QTransform(sx, 0, 0, sy, view.Left, view.Top) * canvas.WorldTransform());
    DrawBarcodeOfType(Record.BarType, canvas, frame, Record, Text, PixelSizeForDpi(dpi), false, sx);
}
