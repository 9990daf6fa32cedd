/*
 * Turns a TGifSpec into the bytes of a single-frame GIF. Gif() writes the header, tables and
 * extensions in file order, and sends the pixels through StoredOrder, Lzw and SubBlocks in turn.
 * The encoder keeps a copy of the decoder's state beside its own dictionary, because the width of
 * a code depends on what the decoder has built so far. Some settings produce broken files on
 * purpose, for the error tests.
 */
#pragma once
// GIF files built by the tests: a real LZW encoder (with or without a clear code when the
// table fills), sub-blocks, graphic control extensions and interlaced row order.

#include "support/TestSupport.h"

#include <QRgb>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace giffix {

using ::Bytes;

// Pixels must hold Width * Height indices. For a decodable file each index is below 1 <<
// MinCodeSize, since larger values would collide with the clear and end codes.
struct TGifSpec {
    int Width = 4;
    int Height = 3;
    std::vector<uint8_t> Pixels; // row by row, top to bottom
    std::vector<QRgb> Table = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    bool LocalTable = false;
    // Suppresses the global table; a local one is still written if LocalTable is set.
    bool NoTable = false;
    bool Interlaced = false;
    int MinCodeSize = 2;
    int Transparent = -1;     // graphic control extension with this index
    int ControlDelays = -1;   // -1: one extension; else two extensions of 1 and this many 1/100 s
    bool ClearWhenFull = true;
    int FrozenCodes = -1;     // without ClearWhenFull: codes sent from the full table before a clear (-1: none)
    const char* Version = "GIF89a";
    bool BadControlBlock = false;
};

// Packs codes with the lowest bit first, as GIF requires. The 3-bit codes 4 and 5 become 4 | 5 <<
// 3 = 0x2C. Flush must follow the last Put, or the bits of an unfinished byte are lost; on a byte
// boundary it adds nothing.
class TBitWriter {
public:
    void Put(int code, int bits)
    {
        for (int k = 0; k < bits; ++k) {
            m_acc |= ((code >> k) & 1) << m_n;
            if (++m_n == 8) {
                Out.push_back(static_cast<uint8_t>(m_acc));
                m_acc = 0;
                m_n = 0;
            }
        }
    }
    void Flush()
    {
        if (m_n)
            Out.push_back(static_cast<uint8_t>(m_acc));
        m_acc = 0;
        m_n = 0;
    }
    Bytes Out;

private:
    int m_acc = 0;
    int m_n = 0;
};

// LZW codes for the pixels; code sizes follow the decoder exactly.
inline Bytes Lzw(const std::vector<uint8_t>& pixels, int minCodeSize, bool clearWhenFull, int frozenCodes = -1)
{
    // For a minimum code size of 2, clear is 4, end is 5, the first free code is 6 and codes start
    // 3 bits wide.
    const int clear = 1 << minCodeSize, end = clear + 1;
    TBitWriter w;
    // The decoder's state, to know the width of each code.
    int size = minCodeSize + 1, next = clear + 2, limit = 1 << size;
    bool first = true;
    auto sendCode = [&](int code) {
        w.Put(code, size);
        if (code == clear) {
            size = minCodeSize + 1;
            next = clear + 2;
            limit = 1 << size;
            first = true;
            return;
        }
        // The first code after a clear adds no entry in the decoder, so it runs one entry behind
        // the encoder. With 2-bit pixels, next goes 6, 6, 7, 8 over three codes, and the fourth is
        // the first sent with 4 bits. Twelve bits is the widest code.
        if (!first && next < 4096) {
            ++next;
            if (next >= limit && size < 12) {
                ++size;
                limit <<= 1;
            }
        }
        first = false;
    };
    std::map<std::pair<int, int>, int> dict;
    int encNext = clear + 2;
    int frozenSent = 0;
    sendCode(clear);
    int prefix = -1;
    for (uint8_t p : pixels) {
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        const auto it = dict.find({prefix, p});
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        // The string so far is known but not with this pixel added, so its code goes out and the
        // longer string takes the next free code.
        sendCode(prefix);
        if (encNext < 4096) {
            dict[{prefix, p}] = encNext++;
        } else {
            ++frozenSent;
        }
        // With the default frozenCodes of -1 the second condition never holds, as frozenSent
        // counts up from 0, and the full table is used to the end. The dictionary and the decoder
        // state must be reset together.
        if (encNext == 4096 && (clearWhenFull || frozenSent == frozenCodes)) {
            frozenSent = 0;
            sendCode(clear);
            dict.clear();
            encNext = clear + 2;
        }
        // The pixel that broke the match starts the next string, even across a clear.
        prefix = p;
    }
    if (prefix >= 0)
        sendCode(prefix);
    sendCode(end);
    w.Flush();
    return w.Out;
}

// Low byte first; bits above the sixteenth are dropped.
inline void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A length byte holds at most 255, so 600 bytes are split into 255, 255 and 90. The closing zero
// is written for empty data too.
inline Bytes SubBlocks(const Bytes& data)
{
    Bytes b;
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
    }
    b.push_back(0);
    return b;
}

// 4 colours give 1, 5 give 2 and 256 give 7.
inline int TableBits(size_t count)
{
    int bits = 0;
    while ((2u << bits) < count)
        ++bits;
    return bits; // 2^(bits+1) entries
}

// The table is taken by value because it is padded with black to the power of two that the
// header's size field promises.
inline void PutTable(Bytes& b, std::vector<QRgb> table)
{
    table.resize(size_t(2) << TableBits(table.size()), qRgb(0, 0, 0));
    for (QRgb c : table) {
        b.push_back(static_cast<uint8_t>(qRed(c)));
        b.push_back(static_cast<uint8_t>(qGreen(c)));
        b.push_back(static_cast<uint8_t>(qBlue(c)));
    }
}

inline void PutControl(Bytes& b, int delay, int transparent, bool bad)
{
    b.push_back(0x21);
    b.push_back(0xF9);
    // The bad variant announces five bytes while four still follow.
    b.push_back(bad ? 5 : 4);
    b.push_back(static_cast<uint8_t>((1 << 2) | (transparent >= 0 ? 1 : 0))); // disposal 1
    Put16(b, delay);
    b.push_back(static_cast<uint8_t>(transparent >= 0 ? transparent : 0));
    b.push_back(0);
}

// Rows in the order the file stores them.
inline std::vector<uint8_t> StoredOrder(const TGifSpec& s)
{
    if (!s.Interlaced)
        return s.Pixels;
    std::vector<uint8_t> out;
    // For 13 rows the passes store 0, 8, then 4, 12, then 2, 6, 10, then the odd rows. A pass that
    // starts beyond the height adds nothing.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < s.Height; y += steps[pass])
            out.insert(out.end(), s.Pixels.begin() + y * s.Width, s.Pixels.begin() + (y + 1) * s.Width);
    return out;
}

inline Bytes Gif(const TGifSpec& s)
{
    Bytes b(s.Version, s.Version + 6);
    Put16(b, s.Width);
    Put16(b, s.Height);
    const bool global = !s.LocalTable && !s.NoTable;
    b.push_back(static_cast<uint8_t>(global ? (0x80 | TableBits(s.Table.size())) : 0));
    b.push_back(0);
    b.push_back(0);
    if (global)
        PutTable(b, s.Table);
    // A comment extension, skipped by the reader.
    b.insert(b.end(), {0x21, 0xFE, 0x03, 'a', 'b', 'c', 0x00});
    // The two delays are meant to be summed by the reader. BadControlBlock has no effect on this
    // branch.
    if (s.ControlDelays >= 0) {
        PutControl(b, 1, -1, false);
        PutControl(b, s.ControlDelays, s.Transparent, false);
    } else if (s.Transparent >= 0 || s.BadControlBlock) {
        PutControl(b, 5, s.Transparent, s.BadControlBlock);
    }
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, s.Width);
    Put16(b, s.Height);
    uint8_t packed = s.Interlaced ? 0x40 : 0;
    if (s.LocalTable)
        packed |= static_cast<uint8_t>(0x80 | TableBits(s.Table.size()));
    b.push_back(packed);
    if (s.LocalTable)
        PutTable(b, s.Table);
    b.push_back(static_cast<uint8_t>(s.MinCodeSize));
    const Bytes blocks = SubBlocks(Lzw(StoredOrder(s), s.MinCodeSize, s.ClearWhenFull, s.FrozenCodes));
    b.insert(b.end(), blocks.begin(), blocks.end());
    b.push_back(0x3B);
    return b;
}

// Each row is shifted by three against the one above, so with 4 colours the rows begin 0123, 3012,
// 2301 and a mix-up of neighbouring rows shows. colours must be from 1 to 256.
inline std::vector<uint8_t> Ramp(int w, int h, int colours)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x + 3 * y) % colours);
    return p;
}

} // namespace giffix
