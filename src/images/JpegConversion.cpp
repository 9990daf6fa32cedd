/*
 * Encodes bitmaps as JPEG files in memory, and finds a BMP file's size by saving into a stream
 * that only counts.
 */
#include "images/JpegConversion.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/JpegQuality.h"
#include "images/NullStream.h"
#include "platform/image/JpegCodec.h"

TJpegCompression CompressJpeg(const TBitmap& bitmap, int quality)
{
    TMemoryStream file(EncodeJpeg(bitmap.Image(), quality));
    TJpegCompression compressed;
    compressed.Size = file.GetSize();
    compressed.Image = NewIllust();
    // The holder is filled from the encoded file, so its picture shows the JPEG losses, unlike the
    // bitmap.
    compressed.Image->LoadFromStream(file);
    return compressed;
}

std::shared_ptr<I_Illust> BitmapToJpegIllust(const TBitmap& bitmap)
{
    TWaitCursorGuard wait;
    return CompressJpeg(bitmap, GetJpegQuality()).Image;
}

int64_t BitmapFileSize(TBitmap& bitmap)
{
    TNullStream counter;
    bitmap.SaveToStream(counter);
    return counter.Count();
}
