/*
 * Decodes and encodes JPEG data in memory through libjpeg, keeping its longjmp error handling
 * apart from the C++ code. The public functions fill a job record and hand it to RunDecode or
 * RunEncode, which make the libjpeg calls and report failure by their return value. Only after
 * those have returned are exceptions thrown, from the result and the message in the job. The
 * stream overload reads the remaining bytes and uses the memory one.
 */
#include "platform/image/JpegCodec.h"

#include "platform/Stream.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

// libjpeg reports errors through a callback that must not return; it jumps back to the
// decoding function, whose frame holds only plain data so nothing is skipped.
struct TJpegError {
    // Must stay the first member: JpegErrorExit casts libjpeg's pointer to the manager back to the
    // whole TJpegError.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// Replaces libjpeg's default, which prints warnings to stderr.
extern "C" void JpegOutputMessage(j_common_ptr) {}

enum class TJobResult { Ok, Error, TooLarge, NoMemory, HeaderOnly };

// Carries input and results across RunDecode. It belongs to the caller, so Message and Image
// outlive a jump out of libjpeg.
struct TDecodeJob {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    int Denominator = 1;
    bool HeaderOnly = false;
    // Out:
    int Width = 0;
    int Height = 0;
    int Components = 0;
    J_COLOR_SPACE Space = JCS_UNKNOWN;
    size_t Consumed = 0;
    char Message[JMSG_LENGTH_MAX] = {};
    QImage* Image = nullptr;
};

// Called between header and pixels; it returns before libjpeg can raise again.
uchar* AllocateImage(TDecodeJob& job, int width, int height, bool grey)
{
    // An exception passing through RunDecode would skip jpeg_destroy_decompress, so a refused size
    // becomes a null pointer instead.
    try {
        CheckBitmapSize(width, height);
    } catch (const EInvalidGraphic&) {
        return nullptr;
    }
    *job.Image = QImage(width, height, grey ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (job.Image->isNull())
        return nullptr;
    if (grey) {
        // Indexed8 pixels are table indexes, so entry k has to be grey level k for the decoded
        // samples to show unchanged.
        QVector<QRgb> table(256);
        for (int k = 0; k < 256; ++k)
            table[k] = qRgb(k, k, k);
        job.Image->setColorTable(table);
    }
    return job.Image->bits();
}

TJobResult RunDecode(TDecodeJob& job)
{
    jpeg_decompress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.output_message = JpegOutputMessage;
    // setjmp answers 0 at first, and control comes back here with 1 when a later libjpeg call
    // fails. A jump runs no destructors, so keep objects that need one out of this function. Every
    // exit path destroys info.
    if (setjmp(error.Jump)) {
        std::memcpy(job.Message, error.Message, sizeof job.Message);
        jpeg_destroy_decompress(&info);
        return TJobResult::Error;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job.Data, static_cast<unsigned long>(job.Size));
    jpeg_read_header(&info, TRUE);
    job.Width = static_cast<int>(info.image_width);
    job.Height = static_cast<int>(info.image_height);
    job.Components = info.num_components;
    job.Space = info.jpeg_color_space;
    // Leaves before the size checks, so ReadJpegSize also answers sizes that DecodeJpeg would
    // refuse.
    if (job.HeaderOnly) {
        jpeg_destroy_decompress(&info);
        return TJobResult::HeaderOnly;
    }
    const int64_t pixels = int64_t(job.Width) * job.Height;
    // Tests the stored size, not the scaled one: an oversized picture is refused even at an
    // eighth.
    if (!BitmapSizeFits(job.Width, job.Height)) {
        jpeg_destroy_decompress(&info);
        return TJobResult::TooLarge;
    }
    // libjpeg fills a picture its data runs short of, so a few bytes could claim millions of pixels.
    if (!CompressedDataJustifies(uint64_t(pixels), job.Size)) {
        std::snprintf(job.Message, sizeof job.Message, "image data shorter than its size");
        jpeg_destroy_decompress(&info);
        return TJobResult::Error;
    }
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(job.Denominator);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK or YCCK to RGB, so these are taken as CMYK and converted in
    // the loop below.
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // Fixes output_width and output_height with the scale applied (1000 pixels at denominator 8
    // give 125), so the image can be allocated only after it.
    jpeg_start_decompress(&info);
    uchar* bits = AllocateImage(job, static_cast<int>(info.output_width), static_cast<int>(info.output_height), grey);
    if (!bits) {
        jpeg_destroy_decompress(&info);
        return TJobResult::NoMemory;
    }
    const size_t stride = static_cast<size_t>(job.Image->bytesPerLine());
    // CMYK needs four bytes a pixel where the image row has three, hence a separate row. It comes
    // from libjpeg's pool and is freed with it.
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        // Computed before the read, because jpeg_read_scanlines advances output_scanline, which
        // also ends the loop.
        uchar* line = bits + stride * info.output_scanline;
        if (!cmyk) {
            JSAMPROW row = line;
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, cmykRow, 1);
        const uint8_t* p = cmykRow[0];
        // Adobe writes CMYK inverted: each stored value is 255 minus the ink.
        for (JDIMENSION x = 0; x < info.output_width; ++x, p += 4) {
            // Inverted values multiply directly into RGB: a stored 255 (no cyan) with a stored 128
            // for black gives red 255 * 128 / 255 = 128.
            line[3 * x] = static_cast<uchar>(p[0] * p[3] / 255);
            line[3 * x + 1] = static_cast<uchar>(p[1] * p[3] / 255);
            line[3 * x + 2] = static_cast<uchar>(p[2] * p[3] / 255);
        }
    }
    jpeg_finish_decompress(&info);
    // Has to be read before the destroy, which frees info.src. With 1000 bytes given and 200 left
    // unread, 800 were consumed.
    job.Consumed = job.Size - info.src->bytes_in_buffer;
    jpeg_destroy_decompress(&info);
    return TJobResult::Ok;
}

struct TEncodeJob {
    const QImage* Image = nullptr;
    int Quality = 75;
    // The buffer is allocated by libjpeg through jpeg_mem_dest; EncodeJpeg releases it.
    unsigned char* Output = nullptr;
    unsigned long OutputSize = 0;
    char Message[JMSG_LENGTH_MAX] = {};
};

bool RunEncode(TEncodeJob& job)
{
    jpeg_compress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.output_message = JpegOutputMessage;
    if (setjmp(error.Jump)) {
        std::memcpy(job.Message, error.Message, sizeof job.Message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job.Output, &job.OutputSize);
    info.image_width = static_cast<JDIMENSION>(job.Image->width());
    info.image_height = static_cast<JDIMENSION>(job.Image->height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation values to the range baseline JPEG allows, which matters at low
    // qualities.
    jpeg_set_quality(&info, job.Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but the compressor only reads the row.
        JSAMPROW row = const_cast<uchar*>(job.Image->constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

[[noreturn]] void RaiseJpegError(const char* libraryText)
{
    AnsiString text = Sjis("JPEGファイルが不正です");
    if (libraryText && *libraryText) {
        // libjpeg's texts are ASCII; anything else is dropped so the message stays valid.
        AnsiString detail;
        for (const char* p = libraryText; *p; ++p)
            if (*p >= 0x20 && *p < 0x7F)
                detail += *p;
        text += " (" + detail + ")";
    }
    throw EInvalidGraphic(text);
}

} // namespace

TDecodedBitmap DecodeJpeg(const uint8_t* data, size_t size, int scaleDenominator, size_t* consumed)
{
    // Other values fall back to full size: 3 decodes like 1.
    if (scaleDenominator != 1 && scaleDenominator != 2 && scaleDenominator != 4 && scaleDenominator != 8)
        scaleDenominator = 1;
    TDecodedBitmap result;
    TDecodeJob job;
    job.Data = data;
    job.Size = size;
    job.Denominator = scaleDenominator;
    job.Image = &result.Image;
    if (size == 0)
        RaiseJpegError(nullptr);
    switch (RunDecode(job)) {
    case TJobResult::Ok:
        break;
    case TJobResult::TooLarge:
        throw EImageTooLarge();
    case TJobResult::NoMemory:
        result.Image = QImage();
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    default:
        // Drops a partly filled picture when the error came after its allocation.
        result.Image = QImage();
        RaiseJpegError(job.Message);
    }
    result.Format = result.Image.format() == QImage::Format_Indexed8 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
    if (consumed)
        *consumed = job.Consumed;
    return result;
}

TDecodedBitmap DecodeJpeg(TStream& stream, int scaleDenominator)
{
    const int64_t start = stream.GetPosition();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(0, stream.Remaining())));
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    size_t consumed = 0;
    TDecodedBitmap result = DecodeJpeg(bytes.data(), bytes.size(), scaleDenominator, &consumed);
    // The read above took everything left in the stream, so the position is moved back to just
    // after the JPEG: start 100 and 800 consumed give 900.
    stream.SetPosition(start + static_cast<int64_t>(consumed));
    return result;
}

bool ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height)
{
    if (size == 0)
        return false;
    TDecodeJob job;
    job.Data = data;
    job.Size = size;
    job.HeaderOnly = true;
    // On failure width and height keep the caller's values.
    if (RunDecode(job) != TJobResult::HeaderOnly)
        return false;
    width = job.Width;
    height = job.Height;
    return true;
}

std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        throw EInvalidGraphic(Sjis("画像が空です"));
    // RunEncode declares three RGB bytes a pixel, so other formats are converted first. The job
    // only points to this copy, which must live until RunEncode returns.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TEncodeJob job;
    job.Image = &rgb;
    // Out-of-range qualities are moved to the nearest limit: 0 becomes 1 and 150 becomes 100.
    job.Quality = std::clamp(quality, 1, 100);
    const bool ok = RunEncode(job);
    std::vector<uint8_t> out;
    if (job.Output) {
        if (ok)
            out.assign(job.Output, job.Output + job.OutputSize);
        // libjpeg allocates with malloc, so free is the matching call; it comes before the raise
        // below, which would skip it.
        std::free(job.Output);
    }
    if (!ok)
        RaiseJpegError(job.Message);
    return out;
}
