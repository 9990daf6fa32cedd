// Drawing of raster images through the platform canvas.

#include "document/illust/HyperBitmap.h"
#include "platform/Stream.h"
#include "platform/Canvas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>

namespace {

TRect Intersect(const TRect& a, const TRect& b)
{
    // Disjoint inputs cross over: spans 0..10 and 20..30 give Left 20 and Right 10. The empty test
    // below turns such a result into a default rectangle, so callers need only ask IsEmpty.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

// Narrows the canvas clip for one drawing and puts the previous clip back.
class TClipNarrowing {
public:
    // GetClipRgn fills m_saved while m_hadClip is being initialised. Members are built in
    // declaration order, so m_saved has to stay declared before m_hadClip.
    TClipNarrowing(TCanvas& canvas, const TRect& clip) : m_canvas(canvas), m_hadClip(canvas.GetClipRgn(m_saved))
    {
        m_canvas.IntersectClipRect(clip);
    }
    // A canvas that had no clip gets a null region back, which is different from selecting an
    // empty saved one.
    ~TClipNarrowing() { m_canvas.SelectClipRgn(m_hadClip ? &m_saved : nullptr); }
    TClipNarrowing(const TClipNarrowing&) = delete;
    TClipNarrowing& operator=(const TClipNarrowing&) = delete;

private:
    TCanvas& m_canvas;
    QRegion m_saved;
    bool m_hadClip;
};

} // namespace

std::shared_ptr<THyperImage> THyperImage::CreateFromGraphic(const TGraphic& graphic)
{
    std::unique_ptr<TBitmap> copy = std::make_unique<TBitmap>();
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) {
        copy->Assign(*bitmap);
    } else {
        const int32_t w = graphic.GetWidth(), h = graphic.GetHeight();
        // The size is checked before the pixel buffer is allocated.
        CheckBitmapSize(w, h);
        QImage pixels(w, h, QImage::Format_RGB32);
        if (pixels.isNull())
            throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
        // A new QImage holds undefined pixels; the fill makes everything the graphic leaves
        // unpainted come out white.
        pixels.fill(Qt::white);
        {
            TCanvas canvas(&pixels);
            // Drawing leaves the source as it was; the platform's Draw is not const.
            const_cast<TGraphic&>(graphic).Draw(canvas, TRect{0, 0, w, h});
        }
        // The block above has ended, so the canvas no longer paints on pixels when they are handed
        // over.
        copy->SetImage(pixels, TPixelFormat::pf24bit);
    }
    if (copy->GetEmpty())
        throw EHyperBitmapException(AnsiString("THyperBitmap.DrawClipped"));
    // The constructor is private, which rules out std::make_shared. m_stored stays null on this
    // route, so m_bitmap is the only source of the pixels.
    std::shared_ptr<THyperImage> image(new THyperImage);
    image->m_formatCode = ImageFormatBMP;
    image->m_width = copy->GetWidth();
    image->m_height = copy->GetHeight();
    // The flag comes from the source graphic but the colour from the copy, because a general
    // TGraphic is only asked for the flag.
    image->m_transparent = graphic.GetTransparent();
    image->m_transparentColor = copy->GetTransparentColor();
    image->m_bitmap = std::move(copy);
    return image;
}

// The order of the tests decides: a printer is known by its device, a PDF page by its paint engine
// whatever device it reports, and only then is a widget looked for. A canvas on a QImage matches
// none of them and takes the General path.
TImageCache::TPath TImageCache::PathOf(TCanvas& canvas)
{
    QPaintDevice* device = canvas.Device();
    if (device && device->devType() == QInternal::Printer)
        return TPath::Printer;
    QPainter* painter = canvas.Painter();
    if (painter && painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf)
        return TPath::Printer;
    if (device && device->devType() == QInternal::Widget)
        return TPath::Screen;
    return TPath::General;
}

void TImageCache::StretchToCanvas(TCanvas& canvas, const TRect& dest, const QImage& image)
{
    // The mode belongs to the canvas, so the caller's value is put back after the stretch.
    // COLORONCOLOR drops surplus pixels instead of averaging neighbours, which keeps key-colour
    // edges from blending into the picture.
    const int oldMode = canvas.GetStretchBltMode();
    canvas.SetStretchBltMode(COLORONCOLOR);
    canvas.StretchDIBits(dest, TRect{0, 0, image.width(), image.height()}, image, cmSrcCopy);
    canvas.SetStretchBltMode(oldMode);
}

void TImageCache::Draw(TCanvas& canvas, const TRect& dest, const TRect& clip)
{
    if (!m_image)
        throw EHyperBitmapException(AnsiString("THyperBitmap.DrawClipped"));
    // Holds the image until the drawing ends, so m_image cannot be cleared by its destruction
    // halfway through.
    const std::shared_ptr<THyperImage> keep = m_image->shared_from_this();
    TRect box;
    canvas.GetClipBox(box);
    // Testing before the clip is narrowed and before a path is chosen means an invisible picture
    // costs no decoding and builds no cached copy.
    if (Intersect(box, clip).IsEmpty() || dest.IsEmpty())
        return;
    TClipNarrowing narrowing(canvas, clip);
    switch (PathOf(canvas)) {
    case TPath::Screen:
        NeedScreenBitmap();
        StretchToCanvas(canvas, dest, m_screen);
        break;
    case TPath::Printer:
    case TPath::General:
        // Without a key colour the decoded pixels go as they are; no copy is made. With one,
        // the composed image is made once and kept, so that a picture printed on many labels
        // is one image each time (a PDF then holds it once).
        if (m_keyColor == NoKeyColor) {
            StretchToCanvas(canvas, dest, m_image->NeedBitmap().Image());
        } else {
            if (m_composed.isNull())
                m_composed = ComposedImage();
            StretchToCanvas(canvas, dest, m_composed);
        }
        break;
    }
}

void DrawPixelFallback(TCanvas& canvas, const TRect& dest, const QImage& image, const QImage* mask,
                       const TRect& visible)
{
    const int64_t W = image.width(), H = image.height();
    const int64_t w = dest.Width(), h = dest.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || visible.IsEmpty())
        return;
    // QImage::pixel returns alpha in the top byte, so only the lower 24 bits tell white from
    // black. A source position outside the mask counts as painted.
    auto masked = [&](int64_t sx, int64_t sy) {
        return mask && mask->valid(static_cast<int>(sx), static_cast<int>(sy)) &&
               (mask->pixel(static_cast<int>(sx), static_cast<int>(sy)) & 0xFFFFFF) != 0;
    };
    auto colorAt = [&](int64_t sx, int64_t sy) {
        const QRgb c = image.pixel(static_cast<int>(sx), static_cast<int>(sy));
        return RGBColor(qRed(c), qGreen(c), qBlue(c));
    };
    // Walks the canvas pixels and looks up a source pixel for each. With W = 100 and w = 50, the
    // canvas column 10 to the right of dest.Left samples source column 20.
    if (w < W && h < H) {
        for (int32_t y = visible.Top; y < visible.Bottom; ++y) {
            const int64_t sy = H * (y - dest.Top) / h;
            // visible may reach outside dest. Because H > h here, even an offset of -1 gives a row
            // of -1 or less, so truncation towards zero cannot fold outside rows onto row 0.
            if (sy < 0 || sy >= H)
                continue;
            for (int32_t x = visible.Left; x < visible.Right; ++x) {
                const int64_t sx = W * (x - dest.Left) / w;
                if (sx < 0 || sx >= W || masked(sx, sy))
                    continue;
                canvas.SetPixel(x, y, colorAt(sx, sy));
            }
        }
        return;
    }
    if (!(w > W && h > H))
        return; // shrinking one way and enlarging the other: nothing is drawn
    // Only source cells touching visible are walked. With H = 10, h = 100 and visible covering
    // offsets 25 to 60, firstRow is 2 and lastRow is 7; the extra row covers a partly visible
    // cell, and the bounds hold both ends within 0 to H - 1.
    const int64_t firstRow = std::max<int64_t>(0, H * (visible.Top - dest.Top) / h);
    const int64_t lastRow = std::min<int64_t>(H * (visible.Bottom - dest.Top) / h + 1, H - 1);
    const int64_t firstCol = std::max<int64_t>(0, W * (visible.Left - dest.Left) / w);
    const int64_t lastCol = std::min<int64_t>(W * (visible.Right - dest.Left) / w + 1, W - 1);
    const TBrush oldBrush = canvas.Brush;
    int32_t top = visible.Top;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        // Each edge is computed from the whole height, not by adding a rounded cell height, so no
        // error builds up: H = 3 and h = 10 give edges at 3, 6 and 10, and the cells meet without
        // gaps.
        const int32_t bottom = static_cast<int32_t>(dest.Top + h * (row + 1) / H);
        int32_t left = visible.Left;
        for (int64_t col = firstCol; col <= lastCol; ++col) {
            const int32_t right = static_cast<int32_t>(dest.Left + w * (col + 1) / W);
            if (!masked(col, row)) {
                canvas.Brush.Color = colorAt(col, row);
                canvas.Brush.Style = bsSolid;
                canvas.FillRect(TRect{left, top, right, bottom});
            }
            // Moves on for masked cells too; otherwise the next painted cell would stretch back
            // over the skipped one.
            left = right;
        }
        top = bottom;
    }
    canvas.Brush = oldBrush;
}
