/*
 * Shows images that several graphics can share, decoding them when needed and keeping the stored
 * file bytes for saving and decoding again. A THyperBitmap holds a shared image and its own
 * transparency settings, and gets from the image a cache for its key colour. The cache builds the
 * mask and the composed screen picture once and reuses them. Graphics own images and caches
 * through shared pointers, while images and caches know each other by plain pointers, which both
 * destructors keep in step. When its last cache goes, an image releases its decoded bitmap or
 * makes it dormant.
 */
#include "document/illust/HyperBitmap.h"

#include "document/illust/DecoderBitmaps.h"
#include "foundation/CanvasHelpers.h"
#include "platform/image/BmpCodec.h"
#include "platform/Stream.h"

#include <algorithm>

bool IsTrueColorScreen()
{
    return true;
}

// --- THyperImage

std::shared_ptr<THyperImage> THyperImage::CreateFromStream(TStream& stream)
{
    const int64_t start = stream.GetPosition();
    const uint8_t code = CheckImageFormat(stream);
    // Metafiles are turned away before the table is asked, so they raise the same error as a
    // format without a decoder.
    std::unique_ptr<TBitmap> decoder = code == ImageFormatWMF || code == ImageFormatEMF ? nullptr : NewImageDecoder(code);
    if (!decoder)
        throw EHyperBitmapException(Sjis("サポートしていない画像形式です"));
    decoder->LoadFromStream(stream);

    std::shared_ptr<THyperImage> image(new THyperImage);
    image->m_formatCode = code;
    // A BMP keeps no stored bytes: its bitmap is the one copy, and SaveToStream writes it out
    // anew.
    if (code != ImageFormatBMP) {
        // The copy runs from the start of the picture to the end of the stream, including whatever
        // follows the picture, and leaves the stream at its end.
        const int64_t end = stream.GetSize();
        std::vector<uint8_t> bytes(static_cast<size_t>(end - start));
        stream.SetPosition(start);
        stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        image->m_stored = std::make_unique<TMemoryStream>(std::move(bytes));
    }
    image->m_width = decoder->GetWidth();
    image->m_height = decoder->GetHeight();
    image->m_transparent = decoder->GetTransparentMode() == TTransparentMode::tmFixed;
    image->m_transparentColor = decoder->GetTransparentColor();
    image->m_bitmap = std::move(decoder);
    image->m_decodeCount = 1;
    return image;
}

THyperImage::~THyperImage()
{
    // Caches can outlive the image. With the pointer cleared, their destructors skip CacheRemoved
    // and their drawing methods throw instead of reaching a deleted image.
    for (TImageCache* cache : m_caches)
        cache->m_image = nullptr;
}

std::shared_ptr<TImageCache> THyperImage::GetCache(TColor color)
{
    // A listed cache is alive: it takes itself off the list when it goes.
    for (TImageCache* cache : m_caches)
        if (cache->m_keyColor == color)
            return cache->shared_from_this();
    auto cache = std::make_shared<TImageCache>(this, color);
    // The list does not own the cache. Users with the same key colour share it, and it is
    // destroyed when the last of them lets go.
    m_caches.push_back(cache.get());
    return cache;
}

void THyperImage::CacheRemoved(TImageCache* cache)
{
    const auto it = std::find(m_caches.begin(), m_caches.end(), cache);
    if (it == m_caches.end())
        throw EHyperBitmapException(AnsiString("THyperImage.CacheRemoved"));
    m_caches.erase(it);
    // Other caches may still need the decoded bitmap, so it is given up only when the list is
    // empty.
    if (!m_caches.empty() || !m_bitmap)
        return;
    if (m_stored)
        m_bitmap.reset(); // decoded again from the stored bytes when next needed
    else
        m_bitmap->Dormant();
}

void THyperImage::GetTransparency(TColor& color, bool& transparent) const
{
    color = m_transparentColor;
    transparent = m_transparent;
}

std::unique_ptr<TBitmap> THyperImage::Decode()
{
    std::unique_ptr<TBitmap> decoder = NewImageDecoder(m_formatCode);
    if (!decoder)
        throw EHyperBitmapException(Sjis("サポートしていない画像形式です"));
    // Callers must have checked that there are stored bytes, as NeedBitmap does. The position is
    // put back to 0 after success and failure alike.
    m_stored->SetPosition(0);
    try {
        decoder->LoadFromStream(*m_stored);
    } catch (...) {
        m_stored->SetPosition(0);
        throw;
    }
    m_stored->SetPosition(0);
    ++m_decodeCount;
    return decoder;
}

TBitmap& THyperImage::NeedBitmap()
{
    // The reference is good until the last cache goes, because CacheRemoved may then delete the
    // bitmap. After that, the next call decodes again.
    if (!m_bitmap) {
        if (!m_stored)
            throw EHyperBitmapException(AnsiString("NO BITMAP"));
        m_bitmap = Decode();
    }
    m_bitmap->HandleNeeded();
    return *m_bitmap;
}

void THyperImage::SaveToStream(TStream& stream)
{
    // Stored bytes are written unchanged, so saving a compressed picture loses no quality and
    // needs no decoding.
    if (m_stored) {
        const auto& bytes = m_stored->Bytes();
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        m_stored->SetPosition(0);
        return;
    }
    if (!m_bitmap)
        throw EHyperBitmapException(AnsiString("THyperImage.SaveToStream"));
    // 1, 4, 8 and 24 bits save as they are; every other pixel format as 24 bits.
    WriteBmp(stream, m_bitmap->Image(), m_bitmap->GetPixelFormat());
}

bool THyperImage::AssignTo(TGraphic& dest)
{
    auto* bitmap = dynamic_cast<TBitmap*>(&dest);
    if (!bitmap)
        return false;
    bitmap->Assign(NeedBitmap());
    return true;
}

// --- TImageCache

TImageCache::TImageCache(THyperImage* image, TColor keyColor) : m_image(image), m_keyColor(keyColor) {}

TImageCache::~TImageCache()
{
    // The pointer is null when the image went first, and then there is no list to leave.
    if (!m_image)
        return;
    try {
        m_image->CacheRemoved(this);
    } catch (...) {
        // never raised for a listed cache; a destructor must not pass it on anyway
    }
}

void TImageCache::NeedMask()
{
    if (m_mask)
        return;
    if (!m_image)
        throw EHyperBitmapException(AnsiString("THyperBitmap.DrawClipped"));
    const TBitmap& bitmap = m_image->NeedBitmap();
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    QImage mask(w, h, QImage::Format_Mono);
    if (mask.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // QImage does not clear new memory. Without a key colour this is the finished mask: all 0, no
    // pixel transparent.
    mask.fill(0);
    if (m_keyColor != NoKeyColor) {
        const TColor key = ColorToRGB(m_keyColor);
        const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
        // One 32-bit word per pixel lets any source format be compared in the same way; the top
        // byte is left out of the comparison.
        const QImage rgb = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* bits = mask.scanLine(y);
            // The leftmost pixel is the highest bit of its byte: pixel 10 sets 0x80 >> 2 = 0x20 in
            // byte 1.
            for (int x = 0; x < w; ++x)
                if ((line[x] & 0xFFFFFF) == (keyRgb & 0xFFFFFF))
                    bits[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    auto result = std::make_unique<TBitmap>();
    result->SetImage(mask, TPixelFormat::pf1bit);
    m_mask = std::move(result);
}

const TBitmap& TImageCache::GetMask()
{
    NeedMask();
    return *m_mask;
}

QImage TImageCache::ComposedImage()
{
    if (!m_image)
        throw EHyperBitmapException(AnsiString("THyperBitmap.DrawClipped"));
    const TBitmap& bitmap = m_image->NeedBitmap();
    if (m_keyColor == NoKeyColor)
        return bitmap.Image().convertToFormat(QImage::Format_RGB32);
    NeedMask();
    // The key pixels need an alpha channel to become transparent, which the RGB32 picture used
    // without a key colour does not have.
    QImage out = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = m_mask->Image();
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* bits = mask.constScanLine(y);
        for (int x = 0; x < out.width(); ++x)
            if (bits[x >> 3] & (0x80 >> (x & 7)))
                line[x] = 0; // transparent black, as the erase step leaves it
    }
    return out;
}

void TImageCache::NeedScreenBitmap()
{
    const bool trueColor = IsTrueColorScreen();
    if (!m_screen.isNull() && m_screenTrueColor == trueColor)
        return;
    // The old picture is dropped first, so both are not held at once; if composing throws, the
    // empty image makes the next call try again.
    m_screen = QImage();
    m_screen = ComposedImage();
    m_screenTrueColor = trueColor;
}

// --- THyperBitmap

THyperBitmap::~THyperBitmap()
{
    // The cache goes while m_image still holds the image, so it can take itself off the image's
    // list.
    m_cache.reset();
}

void THyperBitmap::TookImage(std::shared_ptr<THyperImage> image)
{
    // The cache belongs to the old image and must not be drawn for the new one. Callers set the
    // transparency members beforehand, so they already fit the new image when Changed is called.
    m_cache.reset();
    m_image = std::move(image);
    PaletteModified = !IsTrueColorScreen();
    Changed();
}

void THyperBitmap::LoadFromStream(TStream& stream)
{
    // If decoding throws, the current image and its transparency settings are still in place.
    auto image = THyperImage::CreateFromStream(stream);
    image->GetTransparency(m_transparentColor, m_transparent);
    TookImage(std::move(image));
}

void THyperBitmap::SaveToStream(TStream& stream)
{
    if (!m_image)
        throw EHyperBitmapException(AnsiString("THyperImage.SaveToStream"));
    m_image->SaveToStream(stream);
}

void THyperBitmap::Assign(const TGraphic& source)
{
    if (const auto* other = dynamic_cast<const THyperBitmap*>(&source)) {
        // Returning here keeps the cache, which TookImage would drop for nothing.
        if (other == this)
            return;
        m_transparent = other->m_transparent;
        m_transparentColor = other->m_transparentColor;
        // Both graphics now share one image without decoding it again; their transparency settings
        // remain separate.
        TookImage(other->m_image);
        return;
    }
    auto image = THyperImage::CreateFromGraphic(source);
    image->GetTransparency(m_transparentColor, m_transparent);
    TookImage(std::move(image));
}

bool THyperBitmap::AssignTo(TGraphic& dest) const
{
    if (m_image && dynamic_cast<TBitmap*>(&dest))
        return m_image->AssignTo(dest);
    return TGraphic::AssignTo(dest);
}

TPalette THyperBitmap::GetPalette() const
{
    return GetSharedPalette();
}

void THyperBitmap::SetPalette(const TPalette&)
{
    throw EHyperBitmapException(AnsiString("THyperBitmap.setPalette not supported"));
}

void THyperBitmap::RenewCache()
{
    // Without a cache there is nothing to renew: NeedCache makes one later with the key colour
    // valid by then.
    if (!m_cache || !m_image)
        return;
    // The new cache is fetched while the old one is still listed. Were the old one dropped first,
    // the list could become empty, and CacheRemoved would discard a bitmap that the new cache
    // needs.
    auto fresh = m_image->GetCache(KeyColor());
    m_cache = std::move(fresh); // the old cache goes only now
}

void THyperBitmap::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    RenewCache();
    Changed();
}

void THyperBitmap::SetTransparentColor(TColor color)
{
    if (color == m_transparentColor)
        return;
    m_transparentColor = color;
    RenewCache();
    Changed();
}

TImageCache& THyperBitmap::NeedCache()
{
    if (!m_image)
        throw EHyperBitmapException(AnsiString("THyperBitmap.DrawClipped"));
    // The cache is made at first use and kept until the image or the key colour changes.
    if (!m_cache)
        m_cache = m_image->GetCache(KeyColor());
    return *m_cache;
}

void THyperBitmap::DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip)
{
    // The cache keeps the image alive while it draws.
    std::shared_ptr<THyperImage> keep = m_image;
    NeedCache().Draw(canvas, dest, clip);
}

uint8_t THyperBitmap::GetFormatCode() const
{
    // Without an image the answer is the BMP code, so callers get a valid format code even then.
    return m_image ? m_image->GetFormatCode() : static_cast<uint8_t>(ImageFormatBMP);
}

std::unique_ptr<TBitmap> THyperBitmap::CreateMask()
{
    // The caller owns the new bitmap; the mask inside the cache stays there for further drawing.
    auto mask = std::make_unique<TBitmap>();
    mask->Assign(NeedCache().GetMask());
    return mask;
}
