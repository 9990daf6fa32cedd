/*
 * Parses metafile bytes into a TData with a checked record table, answers questions about it and
 * writes it back. LoadFromStream works out how many bytes to read and hands them to ParseBytes,
 * which tells placeable WMF from EMF by the first four bytes and lets ParseWmf or ParseEmf walk
 * the records. Bare WMF bits come in through FromWindowsMetafileBits instead, as they carry no
 * size of their own. Malformed input ends in Invalid, which throws, so a TWinMetafile holds either
 * nothing or a fully parsed picture. No method here alters a TData once it is parsed.
 */
#include "platform/metafile/WinMetafile.h"

#include "platform/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Body starts at the metafile's own header, without the placeable one, and record offsets count
// from there. MMWidth and MMHeight are in hundredths of a millimetre.
struct TWinMetafile::TData {
    bool Enhanced = false;
    TByteBuffer Body;
    TByteBuffer Placeable; // the placeable header as read; empty when built from bits
    std::vector<TMetafileRecord> Records;
    TEmfHeaderInfo Emf;
    TWmfHeaderInfo Wmf;
    int MMWidth = 0, MMHeight = 0;
};

namespace {

[[noreturn]] void Invalid()
{
    throw EMetafileError(InvalidMetafileMessage());
}

// Reads without a bounds check; the parsers compare sizes before each call.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Where the header's own fields end: its record size, unless the description or the pixel
// format begins before that (writers put the description at 88, in place of the extensions).
uint32_t EmfHeaderFieldsEnd(const TRecordView& head, uint32_t headerSize)
{
    // With a header size of 108 and a description at 88, the end becomes 88. The pixel format
    // fields would then lie inside the description's text, so they are read only if the end is
    // still at 100 or beyond.
    uint32_t end = headerSize;
    const auto cut = [&](uint32_t count, uint32_t offset) {
        if (count > 0 && offset < end)
            end = offset;
    };
    cut(head.U32(60), head.U32(64)); // nDescription, offDescription
    if (end >= 100)
        cut(head.U32(88), head.U32(92)); // cbPixelFormat, offPixelFormat
    return end;
}

// Walks the records of an EMF body of exactly body.size() bytes.
void ParseEmf(TWinMetafile::TData& d)
{
    const TByteBuffer& b = d.Body;
    TRecordView head(b.data(), b.size());
    const uint32_t headerSize = head.U32(4);
    // From here on the header is known to be at least 88 bytes and inside the body, which covers
    // the fixed fields read below. The size field must match the body exactly, so the caller cuts
    // the body to that size first.
    if (head.U32(0) != emf::EMR_HEADER || headerSize < 88 || headerSize > b.size() ||
        head.U32(40) != emf::Signature || head.U32(48) != b.size())
        Invalid();
    TEmfHeaderInfo& h = d.Emf;
    h.HeaderSize = headerSize;
    h.Bounds = QRect(QPoint(head.I32(8), head.I32(12)), QPoint(head.I32(16), head.I32(20)));
    h.FrameLeft = head.I32(24);
    h.FrameTop = head.I32(28);
    h.FrameRight = head.I32(32);
    h.FrameBottom = head.I32(36);
    h.Handles = head.U16(56);
    h.DeviceWidth = head.I32(72);
    h.DeviceHeight = head.I32(76);
    h.DeviceMmWidth = head.I32(80);
    h.DeviceMmHeight = head.I32(84);
    // The finer size in micrometres counts only if the header really reaches past it: 320000
    // becomes 320 mm and replaces the whole millimetres.
    if (EmfHeaderFieldsEnd(head, headerSize) >= 108 && head.I32(100) > 0 && head.I32(104) > 0) {
        h.DeviceMmWidth = head.I32(100) / 1000.0;
        h.DeviceMmHeight = head.I32(104) / 1000.0;
    }
    if (h.DeviceWidth <= 0 || h.DeviceHeight <= 0 || h.DeviceMmWidth <= 0 || h.DeviceMmHeight <= 0) {
        // A header without a usable reference device: take the screen's.
        h.DeviceWidth = 1920;
        h.DeviceHeight = 1080;
        h.DeviceMmWidth = 1920 * 25.4 / MetafileScreenDpi;
        h.DeviceMmHeight = 1080 * 25.4 / MetafileScreenDpi;
    }
    if (h.Handles == 0)
        h.Handles = 1; // index 0 stands for the file itself

    size_t offset = 0;
    bool sawEof = false;
    while (offset < b.size()) {
        if (b.size() - offset < 8)
            Invalid();
        const uint32_t type = Le32(&b[offset]);
        const uint32_t size = Le32(&b[offset + 4]);
        // A size of at least 8 also makes the loop advance. Comparing with the bytes left, rather
        // than adding size to offset, avoids overflow.
        if (size < 8 || size % 4 != 0 || size > b.size() - offset)
            Invalid();
        // The header is record 0 and no other; RewriteEmf relies on this when it patches the
        // header and inserts behind the first record.
        if (offset > 0 && type == emf::EMR_HEADER)
            Invalid();
        d.Records.push_back({type, uint32_t(offset), size});
        offset += size;
        if (type == emf::EMR_EOF) {
            sawEof = true;
            break;
        }
    }
    // Trailing bytes after the end record stay part of the stored file but are not played.
    (void)sawEof;
    // The frame is in hundredths of a millimetre. Two 32-bit corners can lie further apart than 32
    // bits hold, so the difference is taken in 64. An empty frame passes, a reversed one does not.
    const int64_t mmWidth = int64_t(h.FrameRight) - h.FrameLeft;
    const int64_t mmHeight = int64_t(h.FrameBottom) - h.FrameTop;
    if (mmWidth < 0 || mmHeight < 0 || mmWidth > INT32_MAX || mmHeight > INT32_MAX)
        Invalid();
    d.MMWidth = static_cast<int32_t>(mmWidth);
    d.MMHeight = static_cast<int32_t>(mmHeight);
}

// Walks WMF records of body (from the 18-byte header). Answers the bytes the metafile
// uses: its own size when that is believable, else up to the end record.
size_t ParseWmf(TWinMetafile::TData& d, std::span<const uint8_t> body)
{
    if (body.size() < size_t(wmf::HeaderSize))
        Invalid();
    const uint16_t type = Le16(&body[0]);
    const uint16_t headerWords = Le16(&body[2]);
    if ((type != 1 && type != 2) || headerWords != 9)
        Invalid();
    d.Wmf.Objects = Le16(&body[10]);
    // The size field counts words, and doubling it could overflow 32 bits.
    const uint64_t declared = uint64_t(Le32(&body[6])) * 2;
    const bool declaredFits = declared >= uint64_t(wmf::HeaderSize) && declared <= body.size();
    const size_t limit = declaredFits ? size_t(declared) : body.size();

    size_t offset = wmf::HeaderSize;
    bool sawEof = false;
    while (offset < limit) {
        // Fewer than six bytes cannot hold a record head, so such a remainder ends the walk
        // without an error.
        if (limit - offset < 6)
            break;
        const uint64_t size = uint64_t(Le32(&body[offset])) * 2;
        const uint16_t function = Le16(&body[offset + 4]);
        // The smallest record is three words; the lower limit also keeps a size of zero from
        // looping forever.
        if (size < 6 || size > limit - offset)
            Invalid();
        d.Records.push_back({function, uint32_t(offset), uint32_t(size)});
        offset += size_t(size);
        if (function == wmf::META_EOF) {
            sawEof = true;
            break;
        }
    }
    if (!declaredFits && !sawEof)
        Invalid(); // truncated: neither the declared size nor an end record is there
    // A believable declared size is kept whole, with whatever follows the end record. Without one
    // the picture stops right after its end record.
    const size_t used = declaredFits ? limit : offset;
    d.Body.assign(body.begin(), body.begin() + used);
    return used;
}

// The box is in units of which Inch make an inch: 1000 units at 500 per inch are two inches, or
// 5080. The corners may be swapped, hence abs.
void SetWmfSize(TWinMetafile::TData& d)
{
    const TWmfHeaderInfo& w = d.Wmf;
    d.MMWidth = MetafileMulDiv(std::abs(int(w.Right) - int(w.Left)), 2540, w.Inch);
    d.MMHeight = MetafileMulDiv(std::abs(int(w.Bottom) - int(w.Top)), 2540, w.Inch);
}

// Throws on anything but the two known beginnings, bare WMF bits included. On success consumed
// gets the number of bytes that belong to the picture, which can be fewer than were passed in.
std::shared_ptr<TWinMetafile::TData> ParseBytes(std::span<const uint8_t> bytes, size_t* consumed)
{
    auto d = std::make_shared<TWinMetafile::TData>();
    if (bytes.size() >= 4 && Le32(bytes.data()) == wmf::PlaceableKey) {
        if (bytes.size() < size_t(wmf::PlaceableHeaderSize))
            Invalid();
        d->Placeable.assign(bytes.begin(), bytes.begin() + wmf::PlaceableHeaderSize);
        TWmfHeaderInfo& w = d->Wmf;
        w.Placeable = true;
        w.Left = int16_t(Le16(&bytes[6]));
        w.Top = int16_t(Le16(&bytes[8]));
        w.Right = int16_t(Le16(&bytes[10]));
        w.Bottom = int16_t(Le16(&bytes[12]));
        w.Inch = Le16(&bytes[14]);
        // Inch is the divisor for the picture's size, so zero is refused here.
        if (w.Inch == 0)
            Invalid();
        const size_t used = ParseWmf(*d, bytes.subspan(wmf::PlaceableHeaderSize));
        SetWmfSize(*d);
        if (consumed)
            *consumed = wmf::PlaceableHeaderSize + used;
        return d;
    }
    if (bytes.size() >= 88 && Le32(bytes.data()) == emf::EMR_HEADER) {
        // The declared total is checked before the copy, so it can neither read past the input nor
        // exceed the size limit.
        const uint32_t total = Le32(&bytes[48]);
        if (total > bytes.size() || total > MaxMetafileBytes)
            Invalid();
        d->Enhanced = true;
        d->Body.assign(bytes.begin(), bytes.begin() + total);
        ParseEmf(*d);
        if (consumed)
            *consumed = total;
        return d;
    }
    Invalid();
}

} // namespace

AnsiString InvalidMetafileMessage()
{
    return Sjis("メタファイルが不正です");
}

// Answers a * b / c with halves rounded away from zero, so 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives
// -3. Results beyond 32 bits stop at the nearest limit, and a zero divisor gives 0.
int32_t MetafileMulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    const long double q = static_cast<long double>(a) * b / c;
    const long double r = q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L);
    if (r > 2147483647.0L)
        return 2147483647;
    if (r < -2147483648.0L)
        return -2147483647 - 1;
    return static_cast<int32_t>(r);
}

TWinMetafile::TWinMetafile() = default;

bool TWinMetafile::Empty() const
{
    return !m_data;
}

bool TWinMetafile::Enhanced() const
{
    return m_data && m_data->Enhanced;
}

TWinMetafile TWinMetafile::FromBytes(std::span<const uint8_t> bytes, size_t* consumed)
{
    return TWinMetafile(ParseBytes(bytes, consumed));
}

TWinMetafile TWinMetafile::FromWindowsMetafileBits(std::span<const uint8_t> bits, int mapMode, int xExt,
                                             int yExt)
{
    if (mapMode != 8)
        Invalid();
    // The extents become the size unchanged, so they are taken as hundredths of a millimetre, with
    // their signs ignored.
    auto d = std::make_shared<TData>();
    ParseWmf(*d, bits);
    // In 64 bits: the extents come from a file and may be INT_MIN.
    d->MMWidth = int(std::min<int64_t>(std::abs(int64_t(xExt)), INT32_MAX));
    d->MMHeight = int(std::min<int64_t>(std::abs(int64_t(yExt)), INT32_MAX));
    // Keep the picture as a placeable WMF: choose the finest unit whose box fits 16 bits.
    static const uint16_t inches[] = {2540, 1440, 1000, 576, 254, 96, 72, 24, 1};
    // For a width of 100000, the units 2540, 1440 and 1000 give boxes above 32767, while 576 gives
    // 22677 and is taken if the height fits too. If no unit fits, 1 remains and the box is capped
    // below.
    uint16_t inch = 1;
    for (uint16_t candidate : inches) {
        if (MetafileMulDiv(d->MMWidth, candidate, 2540) <= 32767 &&
            MetafileMulDiv(d->MMHeight, candidate, 2540) <= 32767) {
            inch = candidate;
            break;
        }
    }
    TWmfHeaderInfo& w = d->Wmf;
    // The Placeable bytes stay empty, so SavedBytes builds that header from this box. Rounding to
    // whole units can shift the size slightly on reading back: 22677 at 576 per inch gives 99999.
    w.Placeable = false;
    w.Inch = inch;
    w.Right = int16_t(std::min(32767, MetafileMulDiv(d->MMWidth, inch, 2540)));
    w.Bottom = int16_t(std::min(32767, MetafileMulDiv(d->MMHeight, inch, 2540)));
    return TWinMetafile(std::move(d));
}

void TWinMetafile::LoadFromStream(TStream& stream)
{
    // The head is only peeked at to find the length; later the stream goes back to start and the
    // whole picture is read in one piece.
    const int64_t start = stream.GetPosition();
    const int64_t left = stream.Remaining();
    uint8_t head[wmf::PlaceableHeaderSize + wmf::HeaderSize] = {};
    if (left < 4)
        Invalid();
    stream.ReadBuffer(head, 4);
    int64_t length = 0;
    if (Le32(head) == wmf::PlaceableKey) {
        if (left < int64_t(sizeof head))
            Invalid();
        stream.ReadBuffer(head + 4, sizeof head - 4);
        const int64_t declared = int64_t(Le32(head + wmf::PlaceableHeaderSize + 6)) * 2;
        // A believable size is read as it is; otherwise the records decide (up to the end
        // record), so the rest of the stream is looked at but not consumed.
        length = declared >= wmf::HeaderSize && declared <= left - wmf::PlaceableHeaderSize
                     ? wmf::PlaceableHeaderSize + declared
                     : left;
    } else if (Le32(head) == emf::EMR_HEADER) {
        if (left < 88)
            Invalid();
        uint8_t emfHead[88];
        std::memcpy(emfHead, head, 4);
        stream.ReadBuffer(emfHead + 4, 84);
        length = Le32(emfHead + 48);
        if (length < 88 || length > left || uint64_t(length) > MaxMetafileBytes)
            Invalid();
    } else {
        Invalid();
    }
    // The limit has to be tested before the buffer is allocated; the WMF branch has not done so
    // yet.
    if (uint64_t(length) > MaxMetafileBytes)
        Invalid();
    TByteBuffer bytes(static_cast<size_t>(length));
    stream.SetPosition(start);
    stream.ReadBuffer(bytes.data(), length);
    size_t consumed = 0;
    try {
        // m_data is assigned only after parsing succeeds, so on failure the object keeps its
        // former picture and the stream returns to where it began.
        m_data = ParseBytes(bytes, &consumed);
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
    // The buffer may have taken in the rest of the stream. Starting at 100 with 3000 bytes used,
    // the next reader continues at 3100.
    stream.SetPosition(start + int64_t(consumed));
}

TByteBuffer TWinMetafile::SavedBytes() const
{
    TByteBuffer out;
    if (!m_data)
        return out;
    // An EMF body is the complete file, with no header in front.
    if (m_data->Enhanced)
        return m_data->Body;
    // A header that was read is written back byte for byte, its checksum included.
    if (!m_data->Placeable.empty()) {
        out = m_data->Placeable;
    } else {
        const TWmfHeaderInfo& w = m_data->Wmf;
        PutU32(out, wmf::PlaceableKey);
        PutU16(out, 0);
        PutU16(out, uint16_t(w.Left));
        PutU16(out, uint16_t(w.Top));
        PutU16(out, uint16_t(w.Right));
        PutU16(out, uint16_t(w.Bottom));
        PutU16(out, w.Inch);
        PutU32(out, 0);
        // The checksum is the XOR of the ten words before it, that is, the 20 bytes written so
        // far.
        uint16_t sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= Le16(&out[i * 2]);
        PutU16(out, sum);
    }
    out.insert(out.end(), m_data->Body.begin(), m_data->Body.end());
    return out;
}

void TWinMetafile::SaveToStream(TStream& stream) const
{
    const TByteBuffer bytes = SavedBytes();
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

int TWinMetafile::MMWidth() const
{
    return m_data ? m_data->MMWidth : 0;
}

int TWinMetafile::MMHeight() const
{
    return m_data ? m_data->MMHeight : 0;
}

// There are 2540 hundredths of a millimetre to the inch, so a size of 2540 gives exactly
// MetafileScreenDpi pixels.
int TWinMetafile::Width() const
{
    return MetafileMulDiv(MMWidth(), MetafileScreenDpi, 2540);
}

int TWinMetafile::Height() const
{
    return MetafileMulDiv(MMHeight(), MetafileScreenDpi, 2540);
}

// A view into the shared data, not a copy: it must not be used after that data is gone.
std::span<const uint8_t> TWinMetafile::Body() const
{
    if (!m_data)
        return {};
    return m_data->Body;
}

const std::vector<TMetafileRecord>& TWinMetafile::Records() const
{
    // Static, so that an empty metafile can also answer a reference that stays valid.
    static const std::vector<TMetafileRecord> none;
    return m_data ? m_data->Records : none;
}

// Needs a non-empty metafile and a record from its own list, as neither is checked here.
TRecordView TWinMetafile::RecordView(const TMetafileRecord& record) const
{
    return TRecordView(m_data->Body.data() + record.Offset, record.Size);
}

const TEmfHeaderInfo& TWinMetafile::EmfHeader() const
{
    static const TEmfHeaderInfo none;
    return m_data ? m_data->Emf : none;
}

const TWmfHeaderInfo& TWinMetafile::WmfHeader() const
{
    static const TWmfHeaderInfo none;
    return m_data ? m_data->Wmf : none;
}
