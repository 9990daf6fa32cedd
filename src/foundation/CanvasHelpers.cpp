/*
 * Keeps two pieces of global state, the wait cursor count and the stack of saved canvas states,
 * and scales bitmaps. Both pieces rely on paired calls, and one stack serves every canvas, so
 * saves on different canvases must nest. The bitmap scalers draw into a 24 or 32 bit copy of the
 * destination and hand it back through SetImage, as pf24bit when the destination had some other
 * format. ReduceBitmap averages blocks of pixels itself, while plain stretching is left to
 * QPainter.
 */
#include "foundation/CanvasHelpers.h"

#include "platform/Rounding.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

int WaitCursorCount = 0;

void BeginWaitCursor()
{
    // The count moves even without a GUI application, so pairs stay balanced; nested calls add
    // just one entry to Qt's own stack of override cursors.
    if (WaitCursorCount++ == 0 && qGuiApp)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor()
{
    if (WaitCursorCount <= 0)
        return;
    if (--WaitCursorCount == 0 && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

namespace {

std::unique_ptr<TCanvasStack> g_canvasStack;

} // namespace

void PushCanvasState(TCanvas& canvas)
{
    auto state = std::make_unique<TCanvasStack>();
    state->Font = canvas.Font;
    state->Pen = canvas.Pen;
    state->Brush = canvas.Brush;
    state->CopyMode = canvas.CopyMode;
    state->PenPos = canvas.PenPos;
    // The new state takes ownership of the former top, so the whole chain hangs from
    // g_canvasStack.
    state->Next = std::move(g_canvasStack);
    g_canvasStack = std::move(state);
}

void PopCanvasState(TCanvas& canvas)
{
    if (!g_canvasStack)
        return;
    // The top state is unlinked first and freed when the call ends. Its values go to the canvas
    // passed in, even if they were saved from another one.
    std::unique_ptr<TCanvasStack> top = std::move(g_canvasStack);
    g_canvasStack = std::move(top->Next);
    canvas.Font = top->Font;
    canvas.Pen = top->Pen;
    canvas.Brush = top->Brush;
    canvas.CopyMode = top->CopyMode;
    canvas.PenPos = top->PenPos;
}

int CanvasStateDepth()
{
    int depth = 0;
    for (const TCanvasStack* s = g_canvasStack.get(); s; s = s->Next.get())
        ++depth;
    return depth;
}

const TPalette& GetSharedPalette()
{
    // Built once, at the first call: 6 x 7 x 5 = 210 mixed colours plus 5 fixed ones make 215.
    // Blue runs fastest, so red 51, green 43, blue 64 is entry 35 + 5 + 1 = 41.
    static const TPalette palette = [] {
        TPalette p;
        p.reserve(215);
        const int reds[] = {0, 51, 102, 153, 204, 255};
        const int greens[] = {0, 43, 85, 128, 171, 214, 255};
        const int blues[] = {0, 64, 128, 192, 255};
        for (int r : reds)
            for (int g : greens)
                for (int b : blues)
                    p.push_back(qRgb(r, g, b));
        p.push_back(qRgb(128, 0, 0));
        p.push_back(qRgb(128, 128, 0));
        p.push_back(qRgb(128, 0, 128));
        p.push_back(qRgb(192, 192, 192));
        p.push_back(qRgb(128, 128, 128));
        return p;
    }();
    return palette;
}

int32_t RoundHalfAway(long double x)
{
    // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3. The result must fit 32 bits.
    return static_cast<int32_t>(x >= 0 ? std::trunc(x + 0.5L) : std::trunc(x - 0.5L));
}

namespace {

// Byte layout of the 24 and 32 bits per pixel images the scaling works on.
bool IsDirectFormat(const QImage& image)
{
    const auto f = image.format();
    return f == QImage::Format_RGB888 || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

QImage AsDirect(const QImage& image)
{
    // Other formats become RGB32, which carries no transparency.
    return IsDirectFormat(image) ? image : image.convertToFormat(QImage::Format_RGB32);
}

struct TChannels {
    int r = 0, g = 0, b = 0, x = 0;
};

TChannels PixelAt(const uchar* line, int x, int bytes)
{
    const uchar* p = line + x * bytes;
    if (bytes == 3)
        return {p[0], p[1], p[2], 0}; // RGB888: R, G, B
    // This order holds on little-endian hosts, where the lowest byte of a pixel value is stored
    // first.
    return {p[2], p[1], p[0], p[3]};  // (A)RGB32 in memory: B, G, R, A
}

void SetPixelAt(uchar* line, int x, int bytes, const TChannels& c)
{
    uchar* p = line + x * bytes;
    if (bytes == 3) {
        p[0] = static_cast<uchar>(c.r);
        p[1] = static_cast<uchar>(c.g);
        p[2] = static_cast<uchar>(c.b);
    } else {
        p[0] = static_cast<uchar>(c.b);
        p[1] = static_cast<uchar>(c.g);
        p[2] = static_cast<uchar>(c.r);
        p[3] = static_cast<uchar>(c.x);
    }
}

void StretchInto(QImage& dest, const QImage& source, bool smooth)
{
    QPainter painter(&dest);
    // Source mode replaces the old pixels, alpha included, where the default mode would blend a
    // translucent source with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(QRect(0, 0, dest.width(), dest.height()), source);
}

} // namespace

void ReduceBitmap(TBitmap& dest, const TBitmap& source)
{
    if (dest.GetEmpty() || source.GetEmpty())
        return;
    const QImage src = AsDirect(source.Image());
    QImage out = AsDirect(dest.Image());
    const TPixelFormat outFormat = IsDirectFormat(dest.Image()) ? dest.GetPixelFormat() : TPixelFormat::pf24bit;
    const long double sx = static_cast<long double>(src.width()) / out.width();
    const long double sy = static_cast<long double>(src.height()) / out.height();
    // The ratios are source pixels per destination pixel. Exactly 1 still takes the averaging
    // path, with blocks one pixel wide or high.
    if (sx < 1 || sy < 1) {
        StretchInto(out, src, false);
        dest.SetImage(out, outFormat);
        return;
    }
    const int srcBytes = src.format() == QImage::Format_RGB888 ? 3 : 4;
    const int outBytes = out.format() == QImage::Format_RGB888 ? 3 : 4;
    const int lastX = src.width() - 1;
    const int lastY = src.height() - 1;
    for (int y = 0; y < out.height(); ++y) {
        // First and last source row for this destination row, both included. Shrinking 10 rows to
        // 4 gives sy = 2.5 and the blocks 0-2, 3-4, 5-7 and 8-9. The clamps keep a block inside
        // the source and at least one row high, so the pixel count n cannot be zero; columns work
        // the same way.
        const int y1 = std::min(RoundHalfAway(y * sy), lastY);
        const int y2 = std::max(y1, std::min(RoundHalfAway((y + 1) * sy - 1), lastY));
        uchar* outLine = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int x1 = std::min(RoundHalfAway(x * sx), lastX);
            const int x2 = std::max(x1, std::min(RoundHalfAway((x + 1) * sx - 1), lastX));
            // Sums are 64 bits wide because at 255 per pixel a 32-bit sum overflows beyond about
            // 8.4 million pixels in a block. The division later drops the fraction: 255 and 254
            // average to 254.
            int64_t r = 0, g = 0, b = 0, extra = 0;
            for (int yy = y1; yy <= y2; ++yy) {
                const uchar* line = src.constScanLine(yy);
                for (int xx = x1; xx <= x2; ++xx) {
                    const TChannels c = PixelAt(line, xx, srcBytes);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    extra += c.x;
                }
            }
            const int64_t n = int64_t(x2 - x1 + 1) * (y2 - y1 + 1);
            // A 3-byte source has no fourth byte; the destination's is then opaque, as the
            // image formats here take it as alpha.
            const int fourth = srcBytes == 4 ? static_cast<int>(extra / n) : 255;
            SetPixelAt(outLine, x, outBytes, {int(r / n), int(g / n), int(b / n), fourth});
        }
    }
    dest.SetImage(out, outFormat);
}

void SmoothStretchBitmap(TBitmap& dest, const TBitmap& source)
{
    if (dest.GetEmpty() || source.GetEmpty())
        return;
    QImage out = AsDirect(dest.Image());
    const TPixelFormat outFormat = IsDirectFormat(dest.Image()) ? dest.GetPixelFormat() : TPixelFormat::pf24bit;
    // The source goes in unconverted, since QPainter can read formats it cannot paint on; only the
    // image painted on has to be a direct one.
    StretchInto(out, source.Image(), true);
    dest.SetImage(out, outFormat);
}

void FitToSquare(int32_t& width, int32_t& height, int32_t box, int32_t imageWidth, int32_t imageHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0) {
        width = 0;
        height = 0;
        return;
    }
    // The longer side fills the box and the other follows: 400 x 300 in a box of 100 gives 100 x
    // 75. A very thin image can round to nothing: 1000 x 3 gives 100 x 0. A square takes the
    // second branch and fills the box both ways.
    if (imageWidth > imageHeight) {
        width = box;
        height = static_cast<int32_t>(Round(static_cast<long double>(imageHeight) / imageWidth * box));
    } else {
        height = box;
        width = static_cast<int32_t>(Round(static_cast<long double>(imageWidth) / imageHeight * box));
    }
}

int PixelFormatBits(TPixelFormat format, int defaultBits)
{
    switch (format) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf24bit: return 24;
    default: return defaultBits;
    }
}

void StretchBitmapToDC(TCanvas& canvas, const TBitmap& bitmap, const TRect& rect, TCopyMode rop)
{
    if (bitmap.GetEmpty())
        return;
    const QPaintDevice* device = canvas.Device();
    const int deviceBits = device ? device->depth() : 32;
    const int bitmapBits = PixelFormatBits(bitmap.GetPixelFormat(), 24);
    // HALFTONE is left for one case, a bitmap of more than 8 bits on a device of at most 8. A
    // canvas without a device counts as 32 bits deep and so gets COLORONCOLOR.
    canvas.SetStretchBltMode(deviceBits > 8 || bitmapBits <= 8 ? COLORONCOLOR : HALFTONE);
    canvas.StretchDIBits(rect, Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()), bitmap.Image(), rop);
}
