// Drawing a paper's labels: on the editors' previews, the catalogue preview and the test
// sheet.
#include "paper/PaperType.h"

#include "foundation/CanvasHelpers.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "platform/image/Bitmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Supersampling of labels with pictures, for smooth edges after the reduction.
constexpr int Supersampling = 3;
// Work bitmaps stay below this side; a larger label is drawn at a lower resolution and
// stretched, rather than asking for gigabytes at printer resolution.
constexpr int MaxWorkSide = 8192;

// Not owned: whoever installs a printer keeps it alive, or sets null before it goes.
I_PaperPrinter* g_paperPrinter = nullptr;

// Accepts 191 to 193 in each channel, so a picture whose silver is off by one after drawing still
// counts.
bool IsSilver(QRgb pixel)
{
    return std::abs(qRed(pixel) - 192) <= 1 && std::abs(qGreen(pixel) - 192) <= 1 &&
           std::abs(qBlue(pixel) - 192) <= 1;
}

// The picture drawn over a white bitmap of the given size, turned when rotated.
QImage PictureBitmap(const TPaperPicture& picture, int width, int height, bool rotated)
{
    // TurnQuarter exchanges the sides, so a rotated picture is first drawn with them swapped: for
    // a target of 300 x 200 it is drawn at 200 x 300 and then turned.
    const QSize drawn = rotated ? QSize(height, width) : QSize(width, height);
    QImage image(drawn, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned or returned.
        QPainter painter(&image);
        PaperPictureRenderer().Draw(picture, painter, QRect(QPoint(0, 0), drawn));
    }
    return rotated ? TurnQuarter(image) : image;
}

QPainterPath ClipPath(uint8_t shape, const QSize& size, double cornerX, double cornerY)
{
    // The corner values are full diameters, as RoundRect takes them, while addRoundedRect wants
    // radii; hence the halves.
    QPainterPath path;
    const QRectF all(0, 0, size.width(), size.height());
    if (shape == lsEllipse)
        path.addEllipse(all);
    else if (shape == lsRoundRect)
        path.addRoundedRect(all, cornerX / 2, cornerY / 2);
    else
        path.addRect(all);
    return path;
}

// A label larger than any bitmap (a size typed far beyond the sheet) goes straight onto the
// canvas: white with its outline, without pictures, which could not be drawn at that size.
void DrawPlainLabel(TCanvas& canvas, const TRect& r, const TLabelShapeData& shape, int32_t cornerX, int32_t cornerY,
                    bool printerCanvas)
{
    canvas.Pen = TPen{printerCanvas ? clBlack : TColor(0xAFAFAF), printerCanvas ? 2 : 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsSolid};
    if (shape.Shape == lsEllipse)
        canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    else if (shape.Shape == lsRoundRect)
        canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, cornerX, cornerY);
    else
        canvas.Rectangle(r);
}

} // namespace

QImage TurnQuarter(const QImage& image)
{
    // Counter-clockwise on the screen: the top row becomes the left column, read upwards.
    return image.transformed(QTransform().rotate(270));
}

TPaperType::TLabelFace TPaperType::GetLabelFace(int32_t index, bool rotated, bool mirror) const
{
    // The geometry includes the bleed on both sides, which is taken off here: X 100, Width 600 and
    // BleedX 20 give a face from 120 to 680. The cast yields null for a paper that carries no
    // shape data itself, and DrawLabels then uses a default shape.
    TLabelGeometry g;
    GetLabelGeometry(index, rotated, mirror, 0, g);
    return {TCoordRect(g.X + g.BleedX, g.Y + g.BleedY, g.X + g.Width - g.BleedX, g.Y + g.Height - g.BleedY),
            dynamic_cast<const TLabelShapeData*>(this)};
}

TPaperType::TLabelFace TFreePaperType::GetLabelFace(int32_t index, bool rotated, bool mirror) const
{
    // The rectangle comes from the common geometry, but each label of a free layout has its own
    // shape and pictures.
    TLabelFace face = TPaperType::GetLabelFace(index, rotated, mirror);
    face.Shape = &GetLabel(index);
    return face;
}

TPaperType::TLabelFace TOnePaperType::GetLabelFace(int32_t, bool rotated, bool mirror) const
{
    return {TransformRect(LabelRect, rotated, mirror), this};
}

// Each label is composed in a work bitmap and then copied to the canvas. The order of the layers
// matters: the guide picture lies on white, the outline goes over it, and the shape picture comes
// last because it decides which parts of the guide remain visible.
void TPaperType::DrawLabels(TCanvas& canvas, const TPoint& origin, double scaleX, double scaleY, bool rotated,
                            bool mirror, bool printerCanvas) const
{
    for (int32_t i = 0; i < GetLabelCount(); ++i) {
        const TLabelFace face = GetLabelFace(i, rotated, mirror);
        const TLabelShapeData none;
        const TLabelShapeData& shape = face.Shape ? *face.Shape : none;
        // Each edge is rounded by itself instead of rounding a width, so labels that share an edge
        // on the sheet also share it in pixels. At scale 0.1, edges 101 and 302 become 10 and 30,
        // plus the origin.
        const TRect r{ClampToInt32(Round(face.Rect.Left() * static_cast<long double>(scaleX)) + origin.X),
                      ClampToInt32(Round(face.Rect.Top() * static_cast<long double>(scaleY)) + origin.Y),
                      ClampToInt32(Round(face.Rect.Right() * static_cast<long double>(scaleX)) + origin.X),
                      ClampToInt32(Round(face.Rect.Bottom() * static_cast<long double>(scaleY)) + origin.Y)};
        // An empty or inverted rectangle (margins larger than the sheet) draws nothing.
        if (r.Width() <= 0 || r.Height() <= 0)
            continue;
        if (!BitmapSizeFits(r.Width(), r.Height())) {
            DrawPlainLabel(canvas, r, shape, ClampToInt32(Round(2.0L * shape.CornerRadius.Value * scaleX)),
                           ClampToInt32(Round(2.0L * shape.CornerRadius.Value * scaleY)), printerCanvas);
            continue;
        }

        // The mirrored view shows the back of the sheet and so takes the back picture.
        const TPaperPictureRef& guide = mirror ? shape.BackImage : shape.FrontImage;
        const bool shapePicture = shape.Shape == lsShapeImage && shape.ShapeImage;
        const bool supersample = shape.Shape == lsShapeImage || guide;
        double factor = supersample ? Supersampling : 1;
        const int longest = std::max(r.Width(), r.Height());
        // A label 4096 pixels long with a picture would need 12288 at factor 3, so the factor
        // drops to 2 and the bitmap is 8192 long. Above 8192 pixels it falls below 1, with or
        // without pictures, and the result is stretched up; the lower bound of 1 then keeps a thin
        // side from becoming 0.
        if (longest * factor > MaxWorkSide)
            factor = static_cast<double>(MaxWorkSide) / longest;
        const QSize size(std::max(1, static_cast<int>(r.Width() * factor)),
                         std::max(1, static_cast<int>(r.Height() * factor)));
        // Corner diameters grow with the work bitmap, so they keep their proportion after the
        // reduction.
        const double cornerX = static_cast<double>(Round(2.0L * shape.CornerRadius.Value * factor * scaleX));
        const double cornerY = static_cast<double>(Round(2.0L * shape.CornerRadius.Value * factor * scaleY));

        QImage work(size, QImage::Format_RGB32);
        work.fill(Qt::white);
        if (guide) {
            const QImage picture = PictureBitmap(*guide, size.width(), size.height(), rotated);
            QPainter painter(&work);
            // Only these two outlines leave corners that the guide must not cover. A rectangle
            // needs no clip, and a shape picture does its own masking below.
            if (shape.Shape == lsEllipse || shape.Shape == lsRoundRect) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setClipPath(ClipPath(shape.Shape, size, cornerX, cornerY));
            }
            painter.drawImage(0, 0, picture);
        }
        {
            TCanvas workCanvas(&work);
            // At factor 3 the two-pixel black line shrinks to about two thirds of a pixel, so on
            // the screen it ends up as a thin grey line.
            const bool black = supersample || printerCanvas;
            workCanvas.Pen.Color = black ? clBlack : TColor(0xAFAFAF);
            workCanvas.Pen.Width = black ? 2 : 1;
            workCanvas.Pen.Style = psSolid;
            workCanvas.Pen.Mode = pmCopy;
            // Without a clear brush the outline's interior would paint over the guide picture.
            workCanvas.Brush.Style = bsClear;
            const int w = size.width(), h = size.height();
            if (shape.Shape == lsRectangle)
                workCanvas.Rectangle(0, 0, w, h);
            else if (shape.Shape == lsEllipse)
                workCanvas.Ellipse(0, 0, w, h);
            else if (shape.Shape == lsRoundRect)
                workCanvas.RoundRect(0, 0, w, h, static_cast<int32_t>(cornerX), static_cast<int32_t>(cornerY));
        }
        if (shapePicture) {
            QImage mask = PictureBitmap(*shape.ShapeImage, size.width(), size.height(), rotated);
            // The same shape picture serves both sides, so it is flipped for the back; the guide
            // is not, as the back has its own.
            if (mirror)
                mask = mask.mirrored(true, false);
            for (int y = 0; y < size.height(); ++y) {
                auto* target = reinterpret_cast<QRgb*>(work.scanLine(y));
                const auto* source = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
                for (int x = 0; x < size.width(); ++x) {
                    // The top byte is forced to opaque so that the comparison with white depends
                    // on the colour alone. White pixels of the shape picture blank out the guide,
                    // silver ones leave it visible, and other colours, such as a drawn contour,
                    // are copied over it.
                    const QRgb m = source[x] | 0xFF000000u;
                    if (m == 0xFFFFFFFFu)
                        target[x] = m;
                    else if (!IsSilver(m))
                        target[x] = m;
                }
            }
        }
        // At factor 1 the bitmap already has the label's size and is copied without resampling.
        if (work.size() != QSize(r.Width(), r.Height())) {
            TBitmap source;
            source.SetImage(work);
            TBitmap reduced(r.Width(), r.Height());
            SmoothStretchBitmap(reduced, source);
            work = reduced.Image();
        }
        if (printerCanvas)
            canvas.StretchDIBits(r, Rect(0, 0, work.width(), work.height()), work);
        else
            canvas.Draw(r.Left, r.Top, work);
    }
}

I_PaperPrinter* PaperPrinter()
{
    return g_paperPrinter;
}

void SetPaperPrinter(I_PaperPrinter* printer)
{
    g_paperPrinter = printer;
}

bool TPaperType::PrintTestSheet(const AnsiString& title) const
{
    I_PaperPrinter* printer = PaperPrinter();
    // Sizes are kept in 1/100 mm and passed on in millimetres: 21000 becomes 210.0. No installed
    // printer and a declined confirmation both answer false.
    if (!printer || !printer->ConfirmPaper(Size.X.Value / 100.0, Size.Y.Value / 100.0))
        return false;
    const TPrinterResolution resolution = GetPrinterResolution();
    const long double pixelsPerMm = resolution.Dpi / MillimetersPerInch;
    // The sheet is shifted back by the printer's offset: 5 mm at 300 dpi is 59.06 pixels, so the
    // origin becomes -59.
    const TPoint origin{ClampToInt32(-Round(resolution.OffsetXMillimeters * pixelsPerMm)),
                        ClampToInt32(-Round(resolution.OffsetYMillimeters * pixelsPerMm))};
    // DrawLabels needs pixels per 1/100 mm. At 300 dpi this is about 0.118, so a width of 21000
    // comes to about 2480 pixels.
    const double scale = static_cast<double>(pixelsPerMm / 100);
    // The lambda refers to local variables, so PrintPage has to call it before returning.
    return printer->PrintPage(title, [&](TCanvas& canvas) {
        DrawLabels(canvas, origin, scale, scale, false, false, true);
    });
}
