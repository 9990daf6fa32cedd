#include "platform/image/TiffCodec.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

struct TMemoryFile {
    const uint8_t* Data = nullptr;
    toff_t Size = 0;
    toff_t Position = 0;
    std::string Error;
};

tsize_t ReadProc(thandle_t h, tdata_t buffer, tsize_t count)
{
    auto* f = static_cast<TMemoryFile*>(h);
    if (count <= 0 || f->Position >= f->Size)
        return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), f->Size - f->Position);
    std::memcpy(buffer, f->Data + f->Position, n);
    f->Position += n;
    return static_cast<tsize_t>(n);
}

tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<TMemoryFile*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = f->Position;
    else if (whence == SEEK_END)
        base = f->Size;
    f->Position = base + offset;
    return f->Position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<TMemoryFile*>(h)->Size; }
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

int ErrorHandler(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    auto* f = static_cast<TMemoryFile*>(user);
    if (f->Error.empty()) {
        char text[1024];
        std::vsnprintf(text, sizeof text, format, args);
        // Keep printable ASCII only: the text may quote bytes of the file.
        std::string clean;
        for (const char* p = text; *p; ++p)
            if (*p >= 0x20 && *p < 0x7F)
                clean += *p;
        f->Error = (module && *module) ? std::string(module) + ": " + clean : clean;
    }
    return 1;
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
struct TOptionsFreer {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

[[noreturn]] void Raise(const std::string& error)
{
    AnsiString text = Sjis("TIFFファイルが不正です");
    if (!error.empty())
        text += " (" + error + ")";
    throw EInvalidGraphic(text);
}

// Whether the picture is a bilevel CCITT (fax) page, whose blank rows cost a bit or two each.
bool BilevelFax(uint16_t compression, uint16_t bits, uint16_t samples)
{
    const bool ccitt = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
                       compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTRLEW;
    return ccitt && bits == 1 && samples == 1;
}

// Refuses a picture larger than its data in the file can carry. Uncompressed data must be
// present in full (one row of slack); compressed data within a generous ratio. The size is
// weighed by its decoded samples too, since a strip of a picture with many samples per pixel
// is large however few its pixels. Fax pages are bound by their decoded size alone (the
// program's pixel limit), as no ratio of bytes to pixels holds for them.
void CheckDataJustifiesSize(TIFF* tiff, const TMemoryFile& file, uint32_t width, uint32_t height)
{
    uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (BilevelFax(compression, bits, samples))
        return;
    const uint64_t rowBytes = (uint64_t(width) * bits * samples + 7) / 8;
    // As many pixels as the decoded data would fill at four bytes each, when that is more.
    const uint64_t weight = std::max(uint64_t(width) * height, rowBytes * height / 4);
    if (weight <= UnquestionedPixels)
        return;
    const uint32_t striles = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t present = 0;
    for (uint32_t i = 0; i < striles; ++i) {
        const uint64_t offset = TIFFGetStrileOffset(tiff, i);
        const uint64_t count = TIFFGetStrileByteCount(tiff, i);
        if (offset < file.Size)
            present += std::min<uint64_t>(count, file.Size - offset);
    }
    const bool justified = compression == COMPRESSION_NONE ? present + rowBytes >= rowBytes * height
                                                           : CompressedDataJustifies(weight, present);
    if (!justified)
        Raise("image data shorter than its size");
}

} // namespace

TDecodedBitmap DecodeTiff(const uint8_t* data, size_t size)
{
    TMemoryFile file;
    file.Data = data;
    file.Size = size;
    std::unique_ptr<TIFFOpenOptions, TOptionsFreer> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ErrorHandler, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), WarningHandler, &file);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MaxBitmapPixels * 4 + 1024);
    std::unique_ptr<TIFF, TTiffCloser> tiff(TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc,
                                                              CloseProc, SizeProc, MapProc, UnmapProc,
                                                              options.get()));
    if (!tiff)
        Raise(file.Error);
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    CheckBitmapSize(width, height);
    CheckDataJustifiesSize(tiff.get(), file, width, height);
    char why[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), why))
        Raise(file.Error.empty() ? std::string(why) : file.Error);
    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
        Raise(file.Error);

    TDecodedBitmap result;
    result.Format = TPixelFormat::pf24bit;
    result.Image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    if (result.Image.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    for (uint32_t y = 0; y < height; ++y) {
        uchar* line = result.Image.scanLine(static_cast<int>(y));
        const uint32_t* src = raster.data() + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            // RGBA comes premultiplied; adding the uncovered part of white lays it on white.
            const uint32_t rest = 255 - TIFFGetA(p);
            line[3 * x] = static_cast<uchar>(std::min<uint32_t>(255, TIFFGetR(p) + rest));
            line[3 * x + 1] = static_cast<uchar>(std::min<uint32_t>(255, TIFFGetG(p) + rest));
            line[3 * x + 2] = static_cast<uchar>(std::min<uint32_t>(255, TIFFGetB(p) + rest));
        }
    }
    return result;
}
