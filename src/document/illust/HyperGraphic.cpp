/*
 * Recognises an image by its first four bytes and extracts pictures wrapped in database OLE-object
 * fields. Detection only peeks: it puts the stream back, so whichever loader is chosen next starts
 * at the same bytes. Heads that match no file format can still be one of three field layouts,
 * which ReadOleFieldImage tells apart from the same four bytes. The two layouts with nested
 * lengths are read through TFieldReader, and their malformed data ends in a null result instead of
 * an exception.
 */
#include "document/illust/HyperGraphic.h"

#include "platform/Stream.h"
#include "platform/image/Bitmap.h"
#include "platform/metafile/Metafile.h"

#include <cstring>
#include <vector>

uint8_t ImageFormatOfHead(const TImageHead& b)
{
    switch (b[0]) {
    case 0xD7:
        return (b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) ? ImageFormatWMF : ImageFormatUnknown;
    // Only 01 00 00 00 is an EMF. The heads 01 00 00 01 and 01 00 00 02 must stay unknown here,
    // because that answer is what sends CreateFromStream on to ReadOleFieldImage.
    case 0x01:
        return (b[1] == 0 && b[2] == 0 && b[3] == 0) ? ImageFormatEMF : ImageFormatUnknown;
    case 0x42:
        return b[1] == 0x4D ? ImageFormatBMP : ImageFormatUnknown;
    // The third byte may be 0 or 1, so four zero bytes are also taken for an icon.
    case 0x00:
        return (b[1] == 0 && (b[2] == 0 || b[2] == 1) && b[3] == 0) ? ImageFormatICO : ImageFormatUnknown;
    case 0xFF:
        return b[1] == 0xD8 ? ImageFormatJPEG : ImageFormatUnknown;
    case 0x47:
        return (b[1] == 0x49 && b[2] == 0x46) ? ImageFormatGIF : ImageFormatUnknown;
    // TIFF comes in two byte orders: II with a little-endian 42 here, MM with a big-endian 42 in
    // the next case.
    case 0x49:
        return (b[1] == 0x49 && b[2] == 0x2A && b[3] == 0) ? ImageFormatTIFF : ImageFormatUnknown;
    case 0x4D:
        return (b[1] == 0x4D && b[2] == 0 && b[3] == 0x2A) ? ImageFormatTIFF : ImageFormatUnknown;
    default:
        return ImageFormatUnknown;
    }
}

uint8_t DetectImageFormat(TStream& stream, TImageHead& head)
{
    const int64_t start = stream.GetPosition();
    if (start >= stream.GetSize())
        throw EHyperGraphicException(Sjis("ファイルが空です"));
    head = {0, 0, 0, 0};
    // A stream with fewer than four bytes left holds no image of any known kind.
    const int64_t got = stream.Read(head.data(), 4);
    // Restored before the length test, so a short read leaves the position unchanged as well.
    stream.SetPosition(start);
    // Without this exit the zero fill could pass for data: a lone 00 byte would read as 00 00 00
    // 00 and be reported as an icon.
    if (got < 4)
        return ImageFormatUnknown;
    return ImageFormatOfHead(head);
}

uint8_t CheckImageFormat(TStream& stream)
{
    TImageHead head;
    const uint8_t code = DetectImageFormat(stream, head);
    if (code == ImageFormatUnknown)
        throw EHyperGraphicException(Sjis("サポートしていない画像形式です"));
    return code;
}

// --- Images from database OLE-object fields

namespace {

// Reads from a stream that may end anywhere; every length is checked against what is left.
class TFieldReader {
public:
    explicit TFieldReader(TStream& stream) : m_stream(stream) {}

    bool Skip(int64_t n)
    {
        // The check comes before the seek, so a refused skip leaves the position where it was.
        if (n < 0 || n > m_stream.Remaining())
            return false;
        m_stream.Seek(n, TSeekOrigin::soCurrent);
        return true;
    }
    bool Bytes(void* out, int64_t n)
    {
        // The length is compared first, so an oversized request reads nothing and leaves out
        // untouched.
        return n >= 0 && n <= m_stream.Remaining() && m_stream.Read(out, n) == n;
    }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        // Little-endian. Each byte is widened before shifting, since a plain uint8_t becomes a
        // signed int and a high byte of 0x80 or more would not fit after a shift by 24.
        v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
            (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    TStream& Stream() { return m_stream; }

private:
    TStream& m_stream;
};

// Little-endian: the bytes 15 1C give 0x1C15.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// An 8-byte picture header (mapping mode, extents, one unused word) and s - 8 bytes of
// old-style metafile bits; only mapping mode 8 converts.
std::unique_ptr<TGraphic> ReadMetafilePict(TFieldReader& in, uint32_t size)
{
    // The lower bound keeps size - 8 from wrapping to a huge unsigned number; the upper bound
    // stops a false length from causing a large allocation.
    if (size < 8 || size > static_cast<uint64_t>(in.Stream().Remaining()))
        return nullptr;
    uint8_t header[8];
    if (!in.Bytes(header, 8) || Word(header) != 8)
        return nullptr;
    std::vector<uint8_t> bits(size - 8);
    if (!in.Bytes(bits.data(), static_cast<int64_t>(bits.size())))
        return nullptr;
    // The extents are signed 16-bit values, so FF FF has to become -1 and not 65535.
    const int32_t xExt = static_cast<int16_t>(Word(header + 2));
    const int32_t yExt = static_cast<int16_t>(Word(header + 4));
    // A failed conversion answers null like any other mismatch, which lets the Access reader go on
    // to its next entry.
    try {
        return TMetafile::FromWinMetaFileBits(bits.data(), bits.size(), xExt, yExt);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<TGraphic> ReadPrefixedMetafileImage(TStream& stream)
{
    try {
        TFieldReader in(stream);
        uint32_t magic = 0, count = 0, n = 0;
        // The head bytes 01 00 00 02 read as 0x02000001. The count must match exactly what follows
        // it: a field with 1000 bytes from the magic on needs a count of 992.
        if (!in.U32(magic) || magic != 0x02000001 || !in.U32(count) || count != stream.Remaining())
            return nullptr;
        if (!in.Skip(250))
            return nullptr;
        // Two runs of variable length, each with its own length in front and 8 fixed bytes behind.
        for (int k = 0; k < 2; ++k)
            if (!in.U32(n) || !in.Skip(n) || !in.Skip(8))
                return nullptr;
        char name[13];
        // The length 13 is the twelve letters plus the closing NUL, which the comparison includes.
        if (!in.U32(n) || n != 13 || !in.Bytes(name, 13) || std::memcmp(name, "METAFILEPICT", 13) != 0)
            return nullptr;
        uint32_t size = 0;
        if (!in.Skip(8) || !in.U32(size))
            return nullptr;
        return ReadMetafilePict(in, size);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<TGraphic> ReadAccessOleObjectImage(TStream& stream)
{
    // Entries are bounded by the bytes left; the count cap only stops a pathological field.
    constexpr int MaxEntries = 4096;
    try {
        TFieldReader in(stream);
        const int64_t start = stream.GetPosition();
        uint8_t header[24];
        if (!in.Bytes(header, 24) || Word(header) != 0x1C15)
            return nullptr;
        // The header length counts from the field's own start, not the stream's.
        const uint16_t headerLength = Word(header + 2);
        if (headerLength > stream.GetSize() - start)
            return nullptr;
        stream.SetPosition(start + headerLength);
        for (int entry = 0; entry < MaxEntries; ++entry) {
            uint32_t version = 0, nameLength = 0, size = 0;
            if (!in.U32(version) || version != 0x00000501 || !in.Skip(4) || !in.U32(nameLength))
                return nullptr;
            // The cap and the zeroed buffer of 1025 belong together: even a name of 1024 bytes
            // without a NUL stays terminated when it becomes a std::string.
            if (nameLength > 1024)
                return nullptr;
            char name[1025] = {};
            if (!in.Bytes(name, nameLength) || !in.Skip(8) || !in.U32(size))
                return nullptr;
            // Checked before the vector below is sized from this number.
            if (size > static_cast<uint64_t>(stream.Remaining()))
                return nullptr;
            const int64_t dataStart = stream.GetPosition();
            const std::string className(name); // up to the NUL
            if (className == "PBrush") {
                std::vector<uint8_t> bytes(size);
                if (!in.Bytes(bytes.data(), size))
                    return nullptr;
                try {
                    // The entry is copied to a stream of its own, so the bitmap loader cannot read
                    // on into the next entry.
                    TMemoryStream data(std::move(bytes));
                    auto bitmap = std::make_unique<TBitmap>();
                    bitmap->LoadFromStream(data);
                    return bitmap;
                } catch (const std::exception&) {
                    // not a readable bitmap: go on with the next entry
                }
            } else if (className == "METAFILEPICT") {
                if (auto metafile = ReadMetafilePict(in, size))
                    return metafile;
            }
            // The next entry is found from the recorded start, not from wherever a reader stopped.
            // Unknown classes and pictures that failed to load are stepped over in the same way.
            stream.SetPosition(dataStart + size);
        }
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

std::unique_ptr<TGraphic> ReadOleFieldImage(TStream& stream, const TImageHead& b)
{
    if (b[0] == 0x01 && b[1] == 0 && b[2] == 0 && b[3] == 0x01) {
        // The 8 bytes skipped include the four already seen in the head, because detection moved
        // the stream back.
        if (stream.Remaining() < 8)
            throw EReadError(AnsiString("Stream read error"));
        stream.Seek(8, TSeekOrigin::soCurrent);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->LoadFromStream(stream);
        return bitmap;
    }
    if (b[0] == 0x01 && b[1] == 0 && b[2] == 0 && b[3] == 0x02)
        return ReadPrefixedMetafileImage(stream);
    if (b[0] == 0x15 && b[1] == 0x1C)
        return ReadAccessOleObjectImage(stream);
    // Null means "no image"; CreateFromStream turns it into its unsupported-format exception.
    return nullptr;
}
