/*
 * Holds a WMF or EMF picture, plays it onto a canvas and works out which of its pixels are
 * transparent. THyperMetafile is a thin handle on a shared TMetafileImage: assigning one handle to
 * another shares the image, while loading or assigning a platform metafile makes a new one. An
 * image read from a stream also keeps its original bytes, and saving writes those back unchanged.
 */
#include "document/illust/HyperMetafile.h"

#include "platform/Canvas.h"
#include "platform/image/Bitmap.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/metafile/MetafilePlayer.h"

#include <QPainter>

namespace {

// CreateMask works in tiles of this size, so each of its two 32-bit buffers takes 160 x 200 x 4 =
// 128,000 bytes however large the picture is.
constexpr int TileWidth = 160;
constexpr int TileHeight = 200;

// Restores a canvas's clip and stretch mode when drawing ends, however it ends.
class TClipAndStretchGuard {
public:
    // m_clip must stay declared before m_hadClip, whose initialiser fills it.
    explicit TClipAndStretchGuard(TCanvas& canvas)
        : m_canvas(canvas), m_hadClip(canvas.GetClipRgn(m_clip)), m_stretch(canvas.GetStretchBltMode())
    {
    }
    ~TClipAndStretchGuard()
    {
        // An exception leaving a destructor would end the program, so a failed restore is
        // swallowed.
        try {
            m_canvas.SelectClipRgn(m_hadClip ? &m_clip : nullptr);
            m_canvas.SetStretchBltMode(m_stretch);
        } catch (...) {
        }
    }

private:
    TCanvas& m_canvas;
    QRegion m_clip;
    bool m_hadClip;
    int m_stretch;
};

} // namespace

std::shared_ptr<TMetafileImage> TMetafileImage::CreateFromStream(TStream& stream)
{
    std::shared_ptr<TMetafileImage> image(new TMetafileImage);
    const int64_t start = stream.GetPosition();
    // Loading comes first because only the position it stops at tells how long the picture is. The
    // same range is then read again as raw bytes, so data behind the picture is not stored.
    image->m_metafile.LoadFromStream(stream);
    const int64_t end = stream.GetPosition();
    std::vector<uint8_t> bytes(static_cast<size_t>(end - start));
    stream.SetPosition(start);
    stream.ReadBuffer(bytes.data(), end - start);
    image->m_stored = std::make_unique<TMemoryStream>(std::move(bytes));
    return image;
}

std::shared_ptr<TMetafileImage> TMetafileImage::CreateFromGraphic(const TGraphic& graphic)
{
    const auto* metafile = dynamic_cast<const TMetafile*>(&graphic);
    if (!metafile)
        throw EInvalidCast(AnsiString("Invalid class typecast"));
    // m_stored stays null here, so SaveToStream has the metafile write itself.
    std::shared_ptr<TMetafileImage> image(new TMetafileImage);
    image->m_metafile.Assign(*metafile);
    return image;
}

void TMetafileImage::SaveToStream(TStream& stream)
{
    if (m_stored) {
        const auto& bytes = m_stored->Bytes();
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        return;
    }
    m_metafile.SaveToStream(stream);
}

void TMetafileImage::DrawClipped(TCanvas& canvas, const TRect& dest, const TRect&)
{
    TClipAndStretchGuard guard(canvas);
    // A canvas that records into an EMF gets no added clip; on others the picture is confined to
    // dest.
    if (!dynamic_cast<TEmfPaintDevice*>(canvas.Device())) {
        try {
            canvas.IntersectClipRect(dest);
        } catch (const Exception&) {
            // Drawing unclipped is better than not drawing.
        }
    }
    canvas.SetStretchBltMode(HALFTONE);
    m_metafile.Draw(canvas, dest);
}

// Plays the picture over black and over white and compares. A pixel that stays black on black and
// white on white was not painted. Red is red on both and counts as painted, and so does
// half-transparent black, which turns the white tile grey.
std::unique_ptr<TBitmap> TMetafileImage::CreateMask()
{
    const int32_t width = GetWidth(), height = GetHeight();
    CheckBitmapSize(width, height);
    QImage mask(width, height, QImage::Format_Mono);
    // Index 1 is white, so a set bit means transparent.
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(0);
    QImage tileA(TileWidth, TileHeight, QImage::Format_RGB32), tileB(TileWidth, TileHeight, QImage::Format_RGB32);
    const TWinMetafile& picture = m_metafile.Picture();
    for (int y = 0; y < height; y += TileHeight) {
        for (int x = 0; x < width; x += TileWidth) {
            tileA.fill(Qt::black);
            tileB.fill(Qt::white);
            for (QImage* tile : {&tileA, &tileB}) {
                QPainter painter(tile);
                // The picture keeps its full size and is shifted so that the tile shows its own
                // part. A 300 x 250 picture takes four tiles, the second column drawn at -160 with
                // only its first 140 columns used.
                PlayMetafile(painter, picture, QRectF(-x, -y, width, height));
            }
            for (int r = 0; r < TileHeight && y + r < height; ++r) {
                const QRgb* a = reinterpret_cast<const QRgb*>(tileA.constScanLine(r));
                const QRgb* b = reinterpret_cast<const QRgb*>(tileB.constScanLine(r));
                uchar* row = mask.scanLine(y + r);
                for (int c = 0; c < TileWidth && x + c < width; ++c) {
                    const int px = x + c;
                    // Format_Mono stores the leftmost pixel in the highest bit: px = 10 is byte 1,
                    // bit 0x20.
                    const uchar bit = uchar(0x80 >> (px % 8));
                    if ((a[c] & 0xFFFFFF) == 0 && (b[c] & 0xFFFFFF) == 0xFFFFFF)
                        row[px / 8] |= bit;
                    else
                        row[px / 8] &= uchar(~bit);
                }
            }
        }
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(mask, TPixelFormat::pf1bit);
    return bitmap;
}

bool TMetafileImage::AssignTo(TGraphic& dest) const
{
    if (auto* metafile = dynamic_cast<TMetafile*>(&dest)) {
        metafile->Assign(m_metafile);
        return true;
    }
    return false;
}

void THyperMetafile::LoadFromStream(TStream& stream)
{
    // Assigned only once loading has succeeded, so an exception leaves the previous image in
    // place.
    m_image = TMetafileImage::CreateFromStream(stream);
    Changed();
}

void THyperMetafile::SaveToStream(TStream& stream)
{
    if (!m_image)
        throw EHyperGraphicException(AnsiString("THyperMetafile.SaveToStream"));
    m_image->SaveToStream(stream);
}

void THyperMetafile::Assign(const TGraphic& source)
{
    if (const auto* other = dynamic_cast<const THyperMetafile*>(&source)) {
        m_image = other->m_image;
    } else {
        // Anything but a platform metafile raises a cast error here, before m_image changes.
        m_image = TMetafileImage::CreateFromGraphic(source);
    }
    Changed();
}

bool THyperMetafile::AssignTo(TGraphic& dest) const
{
    if (m_image && dynamic_cast<TMetafile*>(&dest))
        return m_image->AssignTo(dest);
    return TGraphic::AssignTo(dest);
}

void THyperMetafile::DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip)
{
    // An opaque metafile needs its own white ground, since playing it leaves unpainted places as
    // they were. The ground is drawn even when there is no image.
    if (!GetTransparent()) {
        const TBrush saved = canvas.Brush;
        canvas.Brush.Color = clWhite;
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(dest);
        canvas.Brush = saved;
    }
    if (m_image)
        m_image->DrawClipped(canvas, dest, clip);
}

uint8_t THyperMetafile::GetFormatCode() const
{
    // Without an image the answer is WMF.
    return m_image && m_image->IsEnhanced() ? ImageFormatEMF : ImageFormatWMF;
}

std::unique_ptr<TBitmap> THyperMetafile::CreateMask()
{
    if (!m_image)
        throw EHyperGraphicException(AnsiString("THyperMetafile.CreateMask"));
    return m_image->CreateMask();
}
