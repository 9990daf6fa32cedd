#include "document/autoshape/AutoShapeElement.h"

#include "foundation/Gradient.h"
#include "foundation/GraphicsContext.h"
#include "platform/image/Bitmap.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileRewrite.h"

namespace {

// The picture of the holder as a metafile; false for no picture or one of another kind.
bool MetafileOf(const TIllustProperty& illust, TMetafile& metafile)
{
    THyperGraphic* graphic = illust.HasIllust() ? illust.GetIllust()->GetGraphic() : nullptr;
    return graphic && graphic->AssignTo(metafile) && !metafile.GetEmpty();
}

TMetafile Silhouette(const TMetafile& shape, TColor color, TBrushStyle style)
{
    return TMetafile(RewriteMetafile(shape.Picture(), SilhouetteRecolor(ColorToRGB(color), style)));
}

// The gradient where the silhouette (black on white) paints, transparent elsewhere: what
// masking with SRCAND and painting with SRCPAINT give, also on devices without raster
// operations. Grey edges of the silhouette blend.
QImage MaskedGradient(const QImage& silhouette, const QImage& gradient)
{
    QImage out(silhouette.size(), QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        const auto* shape = reinterpret_cast<const QRgb*>(silhouette.constScanLine(y));
        const auto* colour = reinterpret_cast<const QRgb*>(gradient.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            target[x] = qRgba(qRed(colour[x]), qGreen(colour[x]), qBlue(colour[x]), 255 - qGray(shape[x]));
    }
    return out;
}

} // namespace

TAutoShapeElement::TAutoShapeElement(const TFloatRect& rect, const TIllustProperty& illust, const TLineProperty& line,
                                     const TFillProperty& fill, bool recording)
    : TShapeElement(rect, line, fill, recording)
{
    m_illust.Assign(illust);
}

void TAutoShapeElement::drawOn(I_GraphicsContext& context)
{
    TRect device;
    if (!Prepare(context, device))
        return;
    TMetafile shape;
    if (!MetafileOf(m_illust, shape))
        return;
    // Nothing is reported while drawing. A picture whose frame claims more pixels than a
    // bitmap may have draws nothing rather than allocating; so does one that cannot be
    // recoloured.
    try {
        CheckBitmapSize(shape.GetWidth(), shape.GetHeight());
        if (m_fill.FillMode == TFillMode::Gradient)
            DrawGradient(context.getCanvas(), device, shape);
        else
            DrawPlain(context.getCanvas(), device, shape);
    } catch (const Exception&) {
    }
}

void TAutoShapeElement::DrawPlain(TCanvas& canvas, const TRect& device, const TMetafile& shape) const
{
    // A clear brush paints nothing; its colour does not matter.
    const TColor color = m_fill.BrushStyle == bsClear ? clSilver : m_fill.Color;
    TMetafile silhouette = Silhouette(shape, color, m_fill.BrushStyle);
    silhouette.Draw(canvas, device);
}

void TAutoShapeElement::DrawGradient(TCanvas& canvas, const TRect& device, const TMetafile& shape) const
{
    // At the size the shape takes on the device: the picture's own frame may claim far more
    // pixels than the few millimetres it is drawn into.
    const TRect whole{0, 0, device.Width(), device.Height()};
    if (whole.Width() <= 0 || whole.Height() <= 0)
        return;
    CheckBitmapSize(whole.Width(), whole.Height());
    QImage silhouette(whole.Width(), whole.Height(), QImage::Format_RGB32);
    QImage gradient(whole.Width(), whole.Height(), QImage::Format_RGB32);
    if (silhouette.isNull() || gradient.isNull())
        return;
    silhouette.fill(Qt::white);
    gradient.fill(Qt::white); // stays so where a gradient is too large to paint
    {
        TCanvas on(&silhouette);
        Silhouette(shape, clBlack, bsSolid).Draw(on, whole);
    }
    {
        TCanvas on(&gradient);
        on.Pen.Style = psClear;
        on.Brush = TBrush{clWhite, bsSolid};
        FillGradientRect(on, whole, GradientFill());
    }
    const QImage masked = MaskedGradient(silhouette, gradient);
    if (masked.isNull())
        return;
    const int stretch = canvas.GetStretchBltMode();
    canvas.SetStretchBltMode(COLORONCOLOR);
    canvas.StretchDIBits(device, whole, masked, cmSrcCopy);
    canvas.SetStretchBltMode(stretch);
}
