/*
 * Sends a page's recording to the printer, either replayed whole on the printer's canvas or drawn
 * band by band into a bitmap. For bitmaps the constructor fixes the page height and the band size
 * from the paper; each page is then cut into bands that are cleared, replayed, flipped where
 * needed and sent. Flipping works on finished pixels, so the position adjustment is negated
 * beforehand on each axis that ends up reversed.
 */
#include "printing/PrintingStrategy.h"

#include "platform/Exceptions.h"
#include "printing/PrintCommander.h"
#include "printing/PrinterControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float MillimetresPerInch = 25.3999f;
constexpr double BandBytes = 1000000.0;

int BytesPerPixel(const QImage& image, const char* operation)
{
    switch (image.depth()) {
    case 8:
    case 16:
    case 24:
    case 32:
        return image.depth() / 8;
    default:
        throw Exception(operation);
    }
}

void SwapPixels(uchar* a, uchar* b, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::swap(a[i], b[i]);
}

void ReverseRow(uchar* row, int width, int bytes)
{
    for (int left = 0, right = width - 1; left < right; ++left, --right)
        SwapPixels(row + left * bytes, row + right * bytes, bytes);
}

// The printer's paper in mm as the job lays it out, or none when it reports no size.
TFloatPoint PrinterPaperMM()
{
    TCurrentPrinter* printer = CurrentPrinter();
    if (!printer)
        return {};
    // Sizes arrive in tenths of a millimetre: 2100 by 2970 becomes 210 by 297, and 297 by 210 for
    // landscape.
    const TPoint tenths = printer->GetPaperSize();
    TFloatPoint size{tenths.X / 10.0f, tenths.Y / 10.0f};
    if (PlatformPrinter().Orientation() == TPaperOrientation::Landscape)
        std::swap(size.X, size.Y);
    return size;
}

} // namespace

// --- TPrintingStrategy

TPrintingStrategy::TPrintingStrategy(TPrintCommander& commander, TFloatPoint origin) : m_commander(commander)
{
    const TPrinterResolution printer = GetPrinterResolution();
    m_dpi = printer.Dpi;
    m_origin = {origin.X - static_cast<float>(printer.OffsetXMillimeters),
                origin.Y - static_cast<float>(printer.OffsetYMillimeters)};
}

void TNormalPrintingStrategy::PrintPage(const I_GraphicsRecorder& graphic, int32_t, bool)
{
    const float dpi = static_cast<float>(m_dpi);
    graphic.ReplayAll(m_commander.Printer().Canvas(), {dpi, dpi}, m_origin);
}

// --- bands

std::vector<TBand> PageBands(int32_t pageRows, int32_t bandRows)
{
    std::vector<TBand> bands;
    // With a step of 0 the loop would not end. Cutting 1000 rows by 300 gives the tops 0, 300, 600
    // and 900, the last band with 100 rows.
    bandRows = std::max(1, bandRows);
    for (int32_t top = 0; top < pageRows; top += bandRows)
        bands.push_back({top, std::min(bandRows, pageRows - top)});
    return bands;
}

int32_t BandRowsFor(int32_t widthPixels, int32_t pageRows)
{
    // At a width of 2480 pixels a row takes 7440 bytes, so a band gets 134 rows, or fewer when the
    // page itself is shorter.
    const double rows = std::round(BandBytes / (3.0 * std::max(1, widthPixels)));
    return std::max(1, static_cast<int32_t>(std::min<double>(std::max(1, pageRows), rows)));
}

// --- TBitmapPrintingStrategy

TBitmapPrintingStrategy::TBitmapPrintingStrategy(TPrintCommander& commander, TFloatPoint origin,
                                                 TFloatPoint pageSizeMM)
    : TPrintingStrategy(commander, origin)
{
    TFloatPoint paper = PrinterPaperMM();
    // A printer that reports no paper prints the design's page.
    if (paper.X <= 0 || paper.Y <= 0)
        paper = pageSizeMM;
    m_pageHeight = static_cast<int32_t>(paper.Y / MillimetresPerInch * m_dpi);
    const int32_t width = std::max(1, static_cast<int32_t>(std::lround(m_dpi * paper.X / MillimetresPerInch)));
    // Three bytes a pixel, as BandRowsFor reckons.
    m_band = QImage(width, BandRowsFor(width, m_pageHeight), QImage::Format_RGB888);
}

void TBitmapPrintingStrategy::PrintPage(const I_GraphicsRecorder& graphic, int32_t, bool)
{
    const int32_t fullRows = m_band.height();
    for (const TBand& band : PageBands(m_pageHeight, fullRows)) {
        // SendBand draws the whole image, so a shorter last band needs an image of its own height.
        if (band.Rows != m_band.height())
            m_band = QImage(m_band.width(), band.Rows, m_band.format());
        DrawBand(graphic, band.Top, TRect{0, 0, m_band.width(), band.Rows});
        if (UpsideDown) {
            VertMirrorBandBitmap(m_band);
            // The turned page is filled from the bottom: with 1000 rows, the 300-row band from top
            // 0 goes to y 700, and the last 100 rows, from top 900, go to 0.
            SendBand(0, m_pageHeight - band.Top - band.Rows);
        } else {
            SendBand(0, band.Top);
        }
        m_commander.BitmapProgress(static_cast<int32_t>(std::lround((band.Top + band.Rows) * 100.0 / m_pageHeight)));
    }
    // The next page takes its band height from this image, so the full height is restored after a
    // shorter last band.
    if (m_band.height() != fullRows)
        m_band = QImage(m_band.width(), fullRows, m_band.format());
}

float TBitmapPrintingStrategy::BandTopMM(int32_t bandTop) const
{
    return bandTop * MillimetresPerInch / m_dpi;
}

void TBitmapPrintingStrategy::ReplayOnBand(const I_GraphicsRecorder& graphic, const TRect& bandRect, TFloatPoint offset)
{
    ClearBandBitmap(m_band);
    TCanvas canvas(&m_band);
    canvas.SetOutputCanvas(true);
    const float dpi = static_cast<float>(m_dpi);
    graphic.ReplayAll(canvas, {dpi, dpi}, offset, bandRect);
}

void TBitmapPrintingStrategy::DrawBand(const I_GraphicsRecorder& graphic, int32_t bandTop, const TRect& bandRect)
{
    const float top = BandTopMM(bandTop);
    // Subtracting the band's top brings its first row to row 0 of the image. Upside down, the half
    // turn that follows reverses both axes, so an adjustment of 2 mm to the right is drawn 2 mm to
    // the left.
    ReplayOnBand(graphic, bandRect,
                 UpsideDown ? TFloatPoint{-m_origin.X, -m_origin.Y - top} : TFloatPoint{m_origin.X, m_origin.Y - top});
}

void TBitmapPrintingStrategy::SendBand(int32_t x, int32_t y)
{
    m_commander.Printer().Canvas().Painter()->drawImage(QPoint(x, y), m_band);
}

void TMirrorPrintingStrategy::DrawBand(const I_GraphicsRecorder& graphic, int32_t bandTop, const TRect& bandRect)
{
    const float top = BandTopMM(bandTop);
    // Reversing the rows flips X, so X is negated. Upside down, the later half turn flips X a
    // second time and Y once, which leaves only Y to negate.
    ReplayOnBand(graphic, bandRect,
                 UpsideDown ? TFloatPoint{m_origin.X, -m_origin.Y - top} : TFloatPoint{-m_origin.X, m_origin.Y - top});
    MirrorBandBitmap(m_band);
}

// --- pixels

void ClearBandBitmap(QImage& image)
{
    BytesPerPixel(image, "MirrorBitmap");
    for (int y = 0; y < image.height(); ++y)
        std::memset(image.scanLine(y), 255, static_cast<size_t>(image.bytesPerLine()));
}

void MirrorBandBitmap(QImage& image)
{
    const int bytes = BytesPerPixel(image, "MirrorBitmap");
    for (int y = 0; y < image.height(); ++y)
        ReverseRow(image.scanLine(y), image.width(), bytes);
}

// Gives the picture a half turn: the pixel at column c, row r trades places with the one at column
// w - 1 - c, row h - 1 - r.
void VertMirrorBandBitmap(QImage& image)
{
    const int bytes = BytesPerPixel(image, "VertMirrorBitmap");
    const int w = image.width();
    const int h = image.height();
    for (int r = 0; r < h / 2; ++r) {
        uchar* upper = image.scanLine(r);
        uchar* lower = image.scanLine(h - 1 - r);
        for (int c = 0; c < w; ++c)
            SwapPixels(upper + c * bytes, lower + (w - 1 - c) * bytes, bytes);
    }
    // With an odd height the middle row has no partner and is reversed in place.
    if (h % 2 == 1)
        ReverseRow(image.scanLine(h / 2), w, bytes);
}
