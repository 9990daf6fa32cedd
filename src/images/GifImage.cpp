/*
 * Turns a GIF stream into bitmaps and keeps a copy of its bytes. The TGifData constructor walks
 * the blocks behind the header: control extensions set delay, disposal and transparent index for
 * the image that follows, and ReadImage decodes that image. There the codes flow from TCodeReader
 * through the string table of TDictionary into TDIB, whose finished block ReadBmp turns into the
 * frame's bitmap; all three are built afresh for each image. TGifImage shares parsed data between
 * copies, and TGifBitmap takes over the first frame alone.
 */
#include "images/GifImage.h"

#include "platform/image/BmpCodec.h"

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void DataError()
{
    throw EGifException(AnsiString("Data Error"));
}

// Low byte first: the bytes 2C 01 give 300.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::vector<QRgb> ReadColorTable(TStream& stream, uint8_t packed)
{
    // The low three bits hold the exponent less one: 0 gives 2 entries, 7 gives 256.
    const int count = 1 << ((packed & 7) + 1);
    std::vector<uint8_t> rgb(static_cast<size_t>(count) * 3);
    stream.ReadBuffer(rgb.data(), static_cast<int64_t>(rgb.size()));
    std::vector<QRgb> table(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        table[k] = qRgb(rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]);
    return table;
}

// Skips data sub-blocks up to their terminator.
void SkipSubBlocks(TStream& stream)
{
    for (;;) {
        uint8_t length = 0;
        stream.ReadBuffer(&length, 1);
        if (length == 0)
            return;
        // A sub-block that claims more bytes than are left counts as a read error, instead of a
        // seek beyond the end.
        if (length > stream.Remaining())
            throw EReadError(AnsiString("Stream read error"));
        stream.Seek(length, TSeekOrigin::soCurrent);
    }
}

// LSB-first codes from the image's data sub-blocks.
class TCodeReader {
public:
    explicit TCodeReader(TStream& stream) : m_stream(stream) {}

    // A code may span bytes and sub-blocks, its low bits coming first. With 3-bit codes the byte
    // 8C (binary 10001100) gives 4, then 1, then the two low bits of a third code, whose top bit
    // is the lowest bit of the next byte.
    int Read(int bits)
    {
        int code = 0;
        for (int k = 0; k < bits; ++k) {
            if (m_bitsLeft == 0) {
                m_byte = NextByte();
                m_bitsLeft = 8;
            }
            code |= (m_byte & 1) << k;
            m_byte >>= 1;
            --m_bitsLeft;
        }
        return code;
    }

    // Skips what is left of the image's sub-blocks, terminator included.
    void SkipRest()
    {
        // Once the terminator has been read, skipping again would swallow the blocks that follow
        // the image.
        if (m_ended)
            return;
        m_ended = true;
        if (m_position < m_length)
            m_stream.Seek(m_length - m_position, TSeekOrigin::soCurrent);
        SkipSubBlocks(m_stream);
    }

private:
    uint8_t NextByte()
    {
        if (m_position == m_length) {
            if (m_ended)
                throw EGifException(AnsiString("Unexpected END OF BLOCK"));
            uint8_t length = 0;
            m_stream.ReadBuffer(&length, 1);
            if (length == 0) {
                m_ended = true; // the terminator is read: nothing left to skip
                throw EGifException(AnsiString("Unexpected END OF BLOCK"));
            }
            m_length = length;
            m_position = 0;
            // A cut file still delivers the bytes it has; the read error comes only when none are
            // left.
            if (m_length > m_stream.Remaining())
                m_length = static_cast<int>(m_stream.Remaining());
            m_stream.ReadBuffer(m_block, m_length);
            if (m_length == 0)
                throw EReadError(AnsiString("Stream read error"));
        }
        return m_block[m_position++];
    }

    TStream& m_stream;
    uint8_t m_block[255] = {};
    int m_length = 0;
    int m_position = 0;
    uint8_t m_byte = 0;
    int m_bitsLeft = 0;
    bool m_ended = false;
};

// The LZW string table.
class TDictionary {
public:
    // Codes below m_clear stand for single pixels, m_clear and m_end are reserved, and strings are
    // numbered from m_clear + 2. With a minCodeSize of 2 the pixels are 0 to 3, clear is 4, end is
    // 5, the first string is 6 and codes start 3 bits wide.
    explicit TDictionary(int minCodeSize) : m_minCodeSize(minCodeSize), m_clear(1 << minCodeSize), m_end(m_clear + 1)
    {
        for (int k = 0; k < m_clear; ++k) {
            m_prefix[k] = 0xFFFF;
            m_suffix[k] = static_cast<uint8_t>(k);
        }
        Reset();
    }

    void Reset()
    {
        // Old strings stay in the arrays; m_next alone tells which codes are defined, and Add
        // overwrites the old entries one by one.
        m_codeSize = m_minCodeSize + 1;
        m_next = m_clear + 2;
        m_limit = 1 << m_codeSize;
    }

    int Clear() const { return m_clear; }
    int End() const { return m_end; }
    int Next() const { return m_next; }
    int CodeSize() const { return m_codeSize; }
    bool Full() const { return m_next >= 4096; }

    void Add(int prefix, uint8_t suffix)
    {
        if (Full())
            DataError();
        m_prefix[m_next] = static_cast<uint16_t>(prefix);
        m_suffix[m_next] = suffix;
        ++m_next;
        // The width grows as soon as the next free code needs another bit, but not beyond 12. With
        // a minCodeSize of 2, adding string 7 makes m_next 8, so the next code is read with 4
        // bits. Widening earlier or later would put the reader out of step with the data.
        if (m_next >= m_limit && m_codeSize < 12) {
            ++m_codeSize;
            m_limit <<= 1;
        }
    }

    // The string of a code, written backwards into out; answers its length.
    int Expand(int code, uint8_t* out) const
    {
        int n = 0;
        while (code >= m_clear) {
            // At most 4096 suffixes pass this test, and the single pixel stored after the loop
            // makes 4097, the size of the caller's array.
            if (code > 4095 || n >= 4096)
                DataError();
            out[n++] = m_suffix[code];
            code = m_prefix[code];
        }
        out[n++] = m_suffix[code];
        return n;
    }

    uint8_t First(int code) const
    {
        // The prefix of a string is a lower code than its own, so the walk ends at a single pixel.
        while (code >= m_clear)
            code = m_prefix[code];
        return m_suffix[code];
    }

private:
    // The order of these three matters: the constructor derives m_clear and m_end in its
    // initialiser list, m_end from m_clear.
    int m_minCodeSize;
    int m_clear;
    int m_end;
    int m_codeSize = 0;
    int m_next = 0;
    int m_limit = 0;
    uint16_t m_prefix[4096] = {};
    uint8_t m_suffix[4096] = {};
};

// An 8-bit bottom-up DIB in one block (40-byte header, 256-entry table, rows padded to 4
// bytes), with the row writer of GIF images, interlaced or not.
class TDIB {
public:
    static void CheckSize(int width, int height)
    {
        if (width <= 0 || height <= 0)
            throw EGifException(Sjis("DIBをアロケートできません"));
        // Widened before multiplying, because 65535 by 65535 does not fit a 32-bit int.
        if (int64_t(width) * height > MaxBitmapPixels)
            throw EGifException(Sjis("DIBのメモリを取得できません"));
    }
    TDIB(int width, int height, const std::vector<QRgb>& table, bool interlaced)
        : m_width(width), m_height(height), m_interlaced(interlaced)
    {
        CheckSize(width, height);
        // A width of 5 gives a stride of 8.
        m_stride = (width + 3) / 4 * 4;
        const size_t imageSize = static_cast<size_t>(m_stride) * height;
        // Zero-filled: pixels the codes do not reach keep index 0, and header fields not set below
        // stay 0.
        m_block.assign(14 + 40 + 1024 + imageSize, 0);
        uint8_t* file = m_block.data();
        file[0] = 'B';
        file[1] = 'M';
        uint8_t* h = file + 14;
        Put32(h, 40);
        Put32(h + 4, static_cast<uint32_t>(width));
        Put32(h + 8, static_cast<uint32_t>(height));
        h[12] = 1;
        h[14] = 8;
        Put32(h + 20, static_cast<uint32_t>(imageSize));
        Put32(h + 24, 143);
        Put32(h + 28, 143);
        Put32(h + 32, 256);
        uint8_t* colors = h + 40;
        // Entries are stored blue, green, red and a zero byte; a table with fewer than 256 colours
        // leaves the rest black.
        for (size_t k = 0; k < table.size() && k < 256; ++k) {
            colors[4 * k] = static_cast<uint8_t>(qBlue(table[k]));
            colors[4 * k + 1] = static_cast<uint8_t>(qGreen(table[k]));
            colors[4 * k + 2] = static_cast<uint8_t>(qRed(table[k]));
        }
        m_pixels = colors + 1024;
        m_left = width;
    }

    void Put(uint8_t index)
    {
        if (m_row >= m_height)
            return; // beyond the last row of the last pass
        // m_left counts the pixels the current row still takes. In a 5 by 3 image the first pixel
        // goes to byte 2 * 8 + 0 = 16, the start of the last stored row, because the rows lie
        // bottom up.
        m_pixels[static_cast<size_t>(m_height - 1 - m_row) * m_stride + (m_width - m_left)] = index;
        if (--m_left == 0) {
            m_left = m_width;
            NextRow();
        }
    }

    const std::vector<uint8_t>& Block() const { return m_block; }

private:
    static void Put32(uint8_t* p, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            p[k] = static_cast<uint8_t>(v >> (8 * k));
    }

    void NextRow()
    {
        if (!m_interlaced) {
            ++m_row;
            return;
        }
        static const int starts[4] = {0, 4, 2, 1};
        static const int steps[4] = {8, 8, 4, 2};
        m_row += steps[m_pass];
        // A loop, since a small image can miss whole passes. With height 5 the rows come as 0, 4,
        // 2, 1, 3; with height 1 the passes run out at row 1, and Put drops what follows.
        while (m_row >= m_height && m_pass < 3) {
            ++m_pass;
            m_row = starts[m_pass];
        }
    }

    int m_width;
    int m_height;
    int m_stride = 0;
    bool m_interlaced;
    int m_pass = 0;
    int m_row = 0;
    int m_left = 0;
    uint8_t* m_pixels = nullptr;
    std::vector<uint8_t> m_block;
};

// Runs until the end code; missing data or an impossible code leaves by an exception, which
// ReadImage catches. Each code after the first one since a clear defines one new string, the
// previous string plus the first pixel of the current one, until the table is full.
void DecodeLzw(TCodeReader& codes, TDictionary& table, TDIB& dib)
{
    uint8_t string[4097];
    int previous = -1;
    for (;;) {
        int code = codes.Read(table.CodeSize());
        if (code == table.Clear()) {
            table.Reset();
            previous = -1;
            continue;
        }
        if (code == table.End())
            return;
        if (previous < 0) {
            // The first code after a clear is a pixel of its own.
            if (code >= table.Next())
                code = 0;
            dib.Put(static_cast<uint8_t>(table.First(code)));
            previous = code;
            continue;
        }
        if (code < table.Next()) {
            // Expand stores the last pixel at index 0, so the string is put out from n - 1 down,
            // and string[n - 1] is the first pixel that completes the new entry.
            const int n = table.Expand(code, string);
            for (int k = n - 1; k >= 0; --k)
                dib.Put(string[k]);
            // A full table stays as it is until the next clear code (a "deferred clear").
            if (!table.Full())
                table.Add(previous, string[n - 1]);
        } else if (code == table.Next()) {
            // The code names the string that is only now being defined, so its last pixel must
            // equal its first. With a minCodeSize of 2, the codes 4, 1, 6 mean clear, pixel 1,
            // then string 6 made of 1 and 1: three pixels of index 1.
            table.Add(previous, table.First(previous));
            const int n = table.Expand(code, string);
            for (int k = n - 1; k >= 0; --k)
                dib.Put(string[k]);
        } else {
            DataError();
        }
        previous = code;
    }
}

} // namespace

// --- TGifData

TGifData::TGifData(TStream& stream)
{
    const int64_t start = stream.GetPosition();
    uint8_t header[6] = {};
    // Only the first three bytes are compared; the version behind them is read but not examined.
    if (stream.Read(header, 6) != 6 || std::memcmp(header, "GIF", 3) != 0)
        throw EGifException(AnsiString("NOT GIF FILE"));
    uint8_t screen[7];
    stream.ReadBuffer(screen, 7);
    m_screenWidth = Word(screen);
    m_screenHeight = Word(screen + 2);
    std::vector<QRgb> globalTable;
    if (screen[4] & 0x80)
        globalTable = ReadColorTable(stream, screen[4]);

    // These three collect what the extensions say until an image takes them, and are then reset.
    // Delays add up: extensions of 5 and 10 hundredths of a second before one image give 150 ms.
    int32_t delay = 0;
    int transparent = -1;
    uint8_t disposal = 0;
    for (;;) {
        uint8_t kind = 0;
        if (stream.Read(&kind, 1) != 1)
            break;
        if (kind == 0x21) {
            uint8_t label = 0;
            stream.ReadBuffer(&label, 1);
            if (label == 0xF9) {
                uint8_t control[6];
                stream.ReadBuffer(control, 6);
                // The six bytes are the block size, the flags, the delay in two bytes, the
                // transparent index and the terminator, so the first must be 4 and the last 0.
                if (control[0] != 4 || control[5] != 0)
                    DataError();
                // Flags of 09 give disposal 2 and, through the lowest bit, a valid transparent
                // index.
                disposal = (control[1] >> 2) & 7;
                delay += Word(control + 2) * 10;
                transparent = (control[1] & 1) ? control[4] : -1;
            } else {
                try {
                    SkipSubBlocks(stream);
                } catch (const EStreamError&) {
                    // an unreadable extension is no reason to refuse the pictures
                }
            }
        } else if (kind == 0x2C) {
            // Frames beyond the pixel budget are not decoded; only the first is ever shown.
            if (m_decodedPixels > MaxBitmapPixels || !ReadImage(stream, globalTable, transparent))
                break;
            m_frames.back().Delay = delay;
            m_frames.back().Disposal = disposal;
            delay = 0;
            disposal = 0;
            transparent = -1;
        } else {
            // The trailer byte 3B ends the parse, and so does a byte that starts no known block;
            // the frames read so far stay.
            break;
        }
    }
    (void)start;
    stream.SetPosition(0);
    m_bytes.CopyFrom(stream, 0);
    m_bytes.SetPosition(0);
}

bool TGifData::ReadImage(TStream& stream, const std::vector<QRgb>& globalTable, int transparentIndex)
{
    uint8_t descriptor[9];
    stream.ReadBuffer(descriptor, 9);
    const int left = Word(descriptor), top = Word(descriptor + 2);
    const int width = Word(descriptor + 4), height = Word(descriptor + 6);
    const uint8_t packed = descriptor[8];
    std::vector<QRgb> localTable;
    if (packed & 0x80)
        localTable = ReadColorTable(stream, packed);
    // A colour table of the image's own replaces the global one for this image only.
    const std::vector<QRgb>& table = (packed & 0x80) ? localTable : globalTable;
    if (table.empty())
        throw EGifException(AnsiString("No ColorTable"));
    TDIB::CheckSize(width, height);
    // One LZW code of at least three bits yields at most 4096 pixels: a frame the bytes left
    // cannot fill even so is refused before its bitmap is allocated, and a later frame that
    // would take the frames together beyond what the whole file could fill ends the reading.
    const int64_t pixels = int64_t(width) * height;
    // 30 bytes hold 80 codes of three bits, which gives 327680 pixels at most.
    const auto fillable = [](int64_t bytes) { return bytes * 8 / 3 * 4096; };
    if (pixels > int64_t(UnquestionedPixels) && pixels > fillable(stream.Remaining()))
        DataError();
    if (!m_frames.empty() && m_decodedPixels + pixels > int64_t(UnquestionedPixels) + fillable(stream.GetSize()))
        return false;
    TDIB dib(width, height, table, (packed & 0x40) != 0);
    // Counted in full even if the codes run out early, since the bitmap takes its full size
    // anyway.
    m_decodedPixels += int64_t(width) * height;
    uint8_t minCodeSize = 0;
    stream.ReadBuffer(&minCodeSize, 1);
    // Outside the try block below, so a bad code size refuses the whole file, while a fault in the
    // codes only cuts this picture short.
    if (minCodeSize < 2 || minCodeSize > 9)
        DataError();

    TCodeReader codes(stream);
    try {
        TDictionary dictionary(minCodeSize);
        DecodeLzw(codes, dictionary, dib);
    } catch (const Exception&) {
        // the picture stays as far as it was decoded
    }
    // Runs after a decoding fault too, so that the stream stands behind the image's terminator and
    // the next block can be read.
    try {
        codes.SkipRest();
    } catch (const EStreamError&) {
        // a cut file: the next read ends the parse
    }

    TGifFrame frame;
    frame.Left = left;
    frame.Top = top;
    // The block is laid out as a BMP file in memory, so the BMP reader can build the bitmap from
    // it.
    TDecodedBitmap decoded = ReadBmp(dib.Block().data(), dib.Block().size());
    frame.Bitmap = std::make_unique<TBitmap>();
    frame.Bitmap->SetImage(decoded.Image, decoded.Format);
    if (transparentIndex >= 0) {
        // The bitmap is given a colour, not an index. An index beyond the table, such as 200 with
        // 16 entries, falls back on black.
        const QRgb c = static_cast<size_t>(transparentIndex) < table.size() ? table[transparentIndex] : qRgb(0, 0, 0);
        frame.Bitmap->SetTransparentColor(RGBColor(qRed(c), qGreen(c), qBlue(c)));
    }
    m_frames.push_back(std::move(frame));
    return true;
}

void TGifData::SaveToStream(TStream& stream) const
{
    const auto& bytes = m_bytes.Bytes();
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TGifData::GetScreenSize(int32_t& width, int32_t& height) const
{
    width = m_screenWidth;
    height = m_screenHeight;
}

const TGifFrame& TGifData::Frame(int index) const
{
    if (index < 0 || index >= GetFrameCount())
        throw EListError(AnsiString("List index out of bounds"));
    return m_frames[static_cast<size_t>(index)];
}

const TBitmap& TGifData::GetFrameBitmap(int index) const
{
    // The reference points into a frame owned by this object and must not outlive it.
    return *Frame(index).Bitmap;
}

const TBitmap& TGifData::GetFrameBitmap(int index, int32_t& left, int32_t& top) const
{
    const TGifFrame& frame = Frame(index);
    left = frame.Left;
    top = frame.Top;
    return *frame.Bitmap;
}

// --- TGifImage

void TGifImage::LoadFromStream(TStream& stream)
{
    // The new data is complete before the old pointer is replaced: a file that fails to parse
    // leaves the held data as it was and OnChange uncalled, and copies sharing the old data keep
    // it.
    m_data = std::make_shared<TGifData>(stream);
    if (OnChange)
        OnChange(*this);
}

void TGifImage::SaveToStream(TStream& stream) const
{
    if (m_data)
        m_data->SaveToStream(stream);
}

void TGifImage::Assign(const TGifImage& source)
{
    // Sharing works because I_GifData offers only const operations, so no holder can change the
    // data under another.
    m_data = source.m_data;
    if (OnChange)
        OnChange(*this);
}

// --- TGifBitmap

void TGifBitmap::LoadFromStream(TStream& stream)
{
    TGifImage gif;
    gif.LoadFromStream(stream);
    // Tested before Assign, so a GIF without images leaves this bitmap as it was.
    if (gif.Data()->GetFrameCount() == 0)
        throw EGifException(Sjis("GIFファイルに画像がありません"));
    Assign(gif.Data()->GetFrameBitmap(0));
}
