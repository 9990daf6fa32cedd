/*
 * Turns a packed DIB into a complete BMP file in memory so that the ordinary BMP reader can decode
 * it. PixelOffset works out from the header where the pixels start, BmpFileFromPackedDIB writes
 * that into a new file header, and LoadBitmapFromDIB decodes the result. The target bitmap is set
 * last, after the checks and the decoding.
 */
#include "foundation/DibUtils.h"

#include "platform/Exceptions.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/LittleEndian.h"

#include <vector>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;

// Writes the low byte first whatever the byte order of the machine.
void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

[[noreturn]] void Malformed()
{
    throw EInvalidGraphic(Sjis("ビットマップが不正です"));
}

// Bytes from the start of the DIB to its pixels.
uint64_t PixelOffset(const uint8_t* dib, size_t size)
{
    if (size < 4)
        Malformed();
    const uint32_t headerSize = LittleEndian32(dib);
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize)
        Malformed();
    // The fields read below all lie inside the header, so this check covers those reads.
    if (headerSize > size)
        Malformed();
    if (headerSize == kCoreHeaderSize) {
        const uint16_t bits = LittleEndian16(dib + 10);
        // Entries here take three bytes: 8 bits per pixel gives 12 + 256 * 3 = 780.
        const uint64_t colours = bits <= 8 ? (uint64_t(1) << bits) : 0;
        return headerSize + colours * 3;
    }
    const uint16_t bits = LittleEndian16(dib + 14);
    const uint32_t compression = LittleEndian32(dib + 16);
    const uint32_t used = LittleEndian32(dib + 32);
    if (bits <= 8 && used > (uint32_t(1) << bits))
        Malformed();
    // A count of 0 means the full table: 8 bits per pixel gives 40 + 256 * 4 = 1064.
    const uint64_t colours = used != 0 ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0);
    // A 40-byte header keeps its bit masks after it; larger headers hold them inside.
    const uint64_t masks = (headerSize == kInfoHeaderSize && compression == kBitFields) ? 12 : 0;
    return headerSize + masks + colours * 4;
}

} // namespace

std::vector<uint8_t> BmpFileFromPackedDIB(const uint8_t* dib, size_t size)
{
    if (!dib || size == 0)
        throw Exception("Could not get DIB memory");
    const uint64_t offset = PixelOffset(dib, size);
    // The second test keeps the total file size within its 32-bit field.
    if (offset > size || size > UINT32_MAX - kFileHeaderSize)
        Malformed();
    std::vector<uint8_t> file(kFileHeaderSize + size, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(&file[2], static_cast<uint32_t>(file.size()));
    // Counted from the start of the file, hence the added 14: a 40-byte header without table or
    // masks gives 54.
    PutU32(&file[10], static_cast<uint32_t>(kFileHeaderSize + offset));
    std::copy(dib, dib + size, file.begin() + kFileHeaderSize);
    return file;
}

void LoadBitmapFromDIB(TBitmap& bitmap, const uint8_t* dib, size_t size)
{
    const std::vector<uint8_t> file = BmpFileFromPackedDIB(dib, size);
    const TDecodedBitmap decoded = ReadBmp(file.data(), file.size());
    bitmap.SetImage(decoded.Image, decoded.Format);
}
