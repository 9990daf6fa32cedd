#pragma once
// Raster images of a design (BMP, ICO, JPEG, GIF, TIFF). An image is decoded once and
// shared by every graphic copied from it; the file's bytes are kept for saving, and the
// decoded bitmap is dropped when no cache needs it and decoded again on the next drawing.
// Drawing goes through a cache per key colour holding the transparency mask and a
// screen-ready copy.

#include "document/illust/HyperGraphic.h"
#include "platform/image/Bitmap.h"

#include "platform/Stream.h"

#include <QImage>
#include <memory>
#include <vector>

class TImageCache;


RM_DECLARE_EXCEPTION(EHyperBitmapException, Exception);

// The key colour meaning "nothing transparent".
constexpr TColor NoKeyColor = clNone;

// True when the screen shows more than 256 colours. Qt draws every screen in true colour,
// so the palette-screen forms of the caches are never needed.
bool IsTrueColorScreen();

class THyperImage : public std::enable_shared_from_this<THyperImage> {
public:
    // Reads an image file (codes 2 to 6) at the stream's position. Every format but BMP
    // keeps all bytes from the start to the end of the stream, for saving them unchanged.
    static std::shared_ptr<THyperImage> CreateFromStream(TStream& stream);
    // Copies a platform bitmap, or draws any other graphic on a new 24-bit bitmap.
    static std::shared_ptr<THyperImage> CreateFromGraphic(const TGraphic& graphic);

    THyperImage(const THyperImage&) = delete;
    THyperImage& operator=(const THyperImage&) = delete;
    ~THyperImage();

    // The first cache for the key colour, or a new one.
    std::shared_ptr<TImageCache> GetCache(TColor color);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    void GetTransparency(TColor& color, bool& transparent) const;
    void SaveToStream(TStream& stream);
    uint8_t GetFormatCode() const { return m_formatCode; }
    // Only a platform bitmap destination: it receives a copy of the decoded bitmap.
    bool AssignTo(TGraphic& dest);

    // The decoded bitmap, decoded again from the stored bytes when it was dropped.
    TBitmap& NeedBitmap();
    // Raises "THyperImage.CacheRemoved" for a cache it does not list.
    void CacheRemoved(TImageCache* cache);

    // State, for views and tests.
    bool HasDecodedBitmap() const { return m_bitmap != nullptr; }
    bool HasStoredBytes() const { return m_stored != nullptr; }
    int CacheCount() const { return static_cast<int>(m_caches.size()); }
    int DecodeCount() const { return m_decodeCount; }
    const TBitmap* DecodedBitmap() const { return m_bitmap.get(); }

private:
    THyperImage() = default;
    std::unique_ptr<TBitmap> Decode();

    uint8_t m_formatCode = ImageFormatBMP;
    std::unique_ptr<TMemoryStream> m_stored;
    std::unique_ptr<TBitmap> m_bitmap;
    std::vector<TImageCache*> m_caches; // not owned; each holds a back reference
    int32_t m_width = 0;
    int32_t m_height = 0;
    TColor m_transparentColor = clWhite;
    bool m_transparent = false;
    int m_decodeCount = 0;
};

class TImageCache : public std::enable_shared_from_this<TImageCache> {
public:
    TImageCache(THyperImage* image, TColor keyColor);
    TImageCache(const TImageCache&) = delete;
    TImageCache& operator=(const TImageCache&) = delete;
    // Reports the removal to its image, unless the image went first.
    ~TImageCache();

    // Draws the image stretched into dest, painting only inside clip (and the canvas clip).
    void Draw(TCanvas& canvas, const TRect& dest, const TRect& clip);
    // The 1-bit mask: white (1) where the image shows the key colour; owned by the cache.
    const TBitmap& GetMask();

    TColor KeyColor() const { return m_keyColor; }
    bool HasScreenBitmap() const { return !m_screen.isNull(); }
    // The image with its key-colour pixels fully transparent, drawn by every path: a mask
    // ANDed and an image ORed give the same pixels on raster devices, and printers and PDF
    // pages only know alpha.
    QImage ComposedImage();

private:
    friend class THyperImage;
    enum class TPath { Printer, Screen, General };
    static TPath PathOf(TCanvas& canvas);
    void NeedMask();
    void NeedScreenBitmap();
    void StretchToCanvas(TCanvas& canvas, const TRect& dest, const QImage& image);

    THyperImage* m_image; // cleared when the image is destroyed first
    TColor m_keyColor;
    std::unique_ptr<TBitmap> m_mask;
    QImage m_screen;
    bool m_screenTrueColor = true;
    QImage m_composed; // for printers and other canvases
};

// The drawing that stands in when a stretch is refused: shrinking both ways samples one
// source pixel per canvas pixel of visible; enlarging both ways fills one cell per source
// pixel; shrinking one way and enlarging the other draws nothing. Pixels white in mask
// (when given) are skipped.
void DrawPixelFallback(TCanvas& canvas, const TRect& dest, const QImage& image, const QImage* mask,
                       const TRect& visible);

class THyperBitmap : public THyperGraphic {
public:
    THyperBitmap() = default;
    // The cache goes before the image it refers to.
    ~THyperBitmap() override;

    const char* ClassName() const override { return "THyperBitmap"; }

    bool GetEmpty() const override { return m_image == nullptr; }
    int32_t GetWidth() const override { return m_image ? m_image->GetWidth() : 0; }
    int32_t GetHeight() const override { return m_image ? m_image->GetHeight() : 0; }
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    void Assign(const TGraphic& source) override;
    bool AssignTo(TGraphic& dest) const override;

    // The program's shared 215-colour palette.
    TPalette GetPalette() const override;
    void SetPalette(const TPalette& palette) override;

    void SetTransparent(bool value) override;
    TColor GetTransparentColor() const override { return m_transparentColor; }
    void SetTransparentColor(TColor color);

    void ReleaseCache() override { m_cache.reset(); }
    void DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip) override;
    uint8_t GetFormatCode() const override;
    std::unique_ptr<TBitmap> CreateMask() override;

    const std::shared_ptr<THyperImage>& Image() const { return m_image; }
    const std::shared_ptr<TImageCache>& Cache() const { return m_cache; }

private:
    TColor KeyColor() const { return m_transparent ? m_transparentColor : NoKeyColor; }
    TImageCache& NeedCache();
    // Takes the cache of the new key colour before the old one goes, so the image never
    // sees an empty cache list in between.
    void RenewCache();
    void TookImage(std::shared_ptr<THyperImage> image);

    std::shared_ptr<THyperImage> m_image;
    std::shared_ptr<TImageCache> m_cache;
    TColor m_transparentColor = clWhite;
};
