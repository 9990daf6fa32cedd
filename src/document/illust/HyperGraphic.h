#pragma once
// The document's image graphic and the detection of an image file's format from its
// first bytes. THyperGraphic has two kinds: THyperBitmap (raster images, HyperBitmap.h) and
// THyperMetafile (WMF and EMF, HyperMetafile.h).

#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/image/Graphic.h"

#include <array>
#include <cstdint>
#include <memory>

class TBitmap;
class TStream;

RM_DECLARE_EXCEPTION(EHyperGraphicException, Exception);

// Format codes: the first word of the image block and GetFormatCode.
enum : uint8_t {
    ImageFormatWMF = 0,
    ImageFormatEMF = 1,
    ImageFormatBMP = 2,
    ImageFormatICO = 3,
    ImageFormatJPEG = 4,
    ImageFormatGIF = 5,
    ImageFormatTIFF = 6,
    ImageFormatUnknown = 255,
};

using TImageHead = std::array<uint8_t, 4>;

// The format code of the four bytes at the stream's position; the position is unchanged
// afterwards. Raises EHyperGraphicException "ファイルが空です" at the end of the stream;
// fewer than four bytes left answer 255.
uint8_t DetectImageFormat(TStream& stream, TImageHead& head);
// The format code of four bytes (255 for an unknown format).
uint8_t ImageFormatOfHead(const TImageHead& head);
// DetectImageFormat, raising "サポートしていない画像形式です" for an unknown format.
uint8_t CheckImageFormat(TStream& stream);

class THyperGraphic : public TGraphic {
public:
    // The colour that counts as transparent when the image is drawn transparently.
    virtual TColor GetTransparentColor() const = 0;
    // Drops screen caches.
    virtual void ReleaseCache() {}
    // Draws the image stretched into dest, painting only inside clip.
    virtual void DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip) = 0;
    virtual uint8_t GetFormatCode() const = 0;
    // A new 1-bit bitmap of the image's pixel size: white where the image is transparent,
    // black where it paints.
    virtual std::unique_ptr<TBitmap> CreateMask() = 0;

    void Draw(TCanvas& canvas, const TRect& rect) override { DrawClipped(canvas, rect, rect); }

    // A new graphic loaded from the stream at its position: a metafile for codes 0 and 1, a
    // bitmap for codes 2 to 6, else an image as a database stores it in an OLE-object field.
    // Raises "サポートされていない画像形式です" for anything else.
    static std::unique_ptr<THyperGraphic> CreateFromStream(TStream& stream);
    // A new graphic copying the given one: bitmaps give a THyperBitmap, metafiles a
    // THyperMetafile; other graphics raise "サポートされていないグラフィックタイプです".
    static std::unique_ptr<THyperGraphic> CreateFromGraphic(const TGraphic& graphic);
};

// Images as databases store them in OLE-object fields, recognised by the four bytes
// DetectImageFormat read (the stream is still at them). Answers a platform bitmap or a
// platform metafile, or nullptr for no image. The first form passes a BMP read error on;
// the other two never raise.
std::unique_ptr<TGraphic> ReadOleFieldImage(TStream& stream, const TImageHead& head);
