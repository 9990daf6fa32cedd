#include "platform/Utf16Units.h"

#include <array>
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif
#include <cstring>

namespace utf16_detail {

#if defined(__SSE2__)
namespace {

// The two ways whole text is put. LastUnits reads the last count (fewer than eight) units of text
// of size bytes as lanes of eight padded with zero units, their bytes at last; Put puts the forms
// of the first count of a block's eight units, which all read alone and are not all ASCII, while
// each has one of its own, at out with room for sixteen bytes, and gives the units put.
//
// One unit after another, with SSE2 alone:
struct TFormsOneByOne {
    template <bool BigEndian>
    static __m128i LastUnits(const unsigned char* bytes, size_t size, size_t count, unsigned char* last)
    {
        std::memset(last, 0, 16);
        std::memcpy(last, bytes + size - 2 * count, 2 * count);
        return EightUnitsAt<BigEndian>(last);
    }

    template <bool BigEndian>
    static size_t Put(const unsigned char* bytes, __m128i, size_t count, char*& out)
    {
        return PutOwnFormsOfUnits<BigEndian>(bytes, count, out);
    }
};

#if defined(__x86_64__)
// For each set of the eight lanes whose forms take two bytes, the order of the lanes' bytes that
// puts the forms one after another, a two-byte form's high byte first, and zeros after them.
constexpr std::array<std::array<unsigned char, 16>, 256> FormOrders()
{
    std::array<std::array<unsigned char, 16>, 256> orders{};
    for (unsigned twoBytes = 0; twoBytes < 256; ++twoBytes) {
        size_t at = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if (twoBytes & (1u << lane))
                orders[twoBytes][at++] = static_cast<unsigned char>(2 * lane + 1);
            orders[twoBytes][at++] = static_cast<unsigned char>(2 * lane);
        }
        while (at < 16)
            orders[twoBytes][at++] = 0x80;
    }
    return orders;
}
alignas(16) constexpr std::array<std::array<unsigned char, 16>, 256> kFormOrders = FormOrders();

// How many bits each byte has set.
constexpr std::array<unsigned char, 256> BitCounts()
{
    std::array<unsigned char, 256> counts{};
    for (unsigned bits = 1; bits < 256; ++bits)
        counts[bits] = static_cast<unsigned char>((bits & 1) + counts[bits >> 1]);
    return counts;
}
constexpr std::array<unsigned char, 256> kBitCounts = BitCounts();

// Sixteen bytes from at: shuffled by them, bytes move down by at and zeros come in above.
alignas(16) constexpr unsigned char kMoveDown[32] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                     0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                                     0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// All eight forms looked up at once and put by one shuffle (SSSE3); the last units moved down out
// of the text's last sixteen bytes, where a load of a copy just written would wait for the copy.
struct TFormsShuffled {
    template <bool BigEndian>
    [[gnu::target("ssse3")]] static __m128i LastUnits(const unsigned char* bytes, size_t size, size_t count,
                                                      unsigned char* last)
    {
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size - 16));
        const __m128i moveDown = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMoveDown + 16 - 2 * count));
        const __m128i moved = _mm_shuffle_epi8(tail, moveDown);
        _mm_store_si128(reinterpret_cast<__m128i*>(last), moved);
        return InUnitOrder<BigEndian>(moved);
    }

    template <bool BigEndian>
    [[gnu::target("ssse3")]] static size_t Put(const unsigned char* bytes, __m128i units, size_t count, char*& out)
    {
        const auto kept = [bytes](int lane) {
            return static_cast<int>(g_sjisBmpForms[UnitAt<BigEndian>(bytes + 2 * lane)].load(std::memory_order_relaxed));
        };
        // Two halves, so that their inserts run side by side.
        __m128i low = _mm_cvtsi32_si128(kept(0));
        __m128i high = _mm_cvtsi32_si128(kept(4));
        low = _mm_insert_epi16(low, kept(1), 1);
        high = _mm_insert_epi16(high, kept(5), 1);
        low = _mm_insert_epi16(low, kept(2), 2);
        high = _mm_insert_epi16(high, kept(6), 2);
        low = _mm_insert_epi16(low, kept(3), 3);
        high = _mm_insert_epi16(high, kept(7), 3);
        const __m128i looked = _mm_unpacklo_epi64(low, high);
        const __m128i ascii = UnitsUpTo(units, 0x7F);
        const __m128i forms = _mm_or_si128(_mm_and_si128(ascii, units), _mm_andnot_si128(ascii, looked));
        // Not met yet, or changed: the reading unit by unit puts it.
        const __m128i noOwnForm =
            _mm_andnot_si128(ascii, _mm_or_si128(_mm_cmpeq_epi16(looked, _mm_setzero_si128()), UnitsWhere(looked, 0xFF00, 0x0100)));
        count = static_cast<size_t>(__builtin_ctz(LaneBits(noOwnForm) | 1u << count));
        const unsigned twoBytes = ~LaneBits(UnitsUpTo(forms, 0xFF)) & 0xFF;
        const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kFormOrders[twoBytes].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(forms, order));
        out += count + kBitCounts[twoBytes & ((1u << count) - 1)];
        return count;
    }
};

bool CanShuffleBytes()
{
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}
#endif

// Whole text of eight units or more from its first unit while no unit is read with others
// (UnitsReadWithOthers) and each has a form of its own, eight units at a time; outAt has room for
// sixteen bytes beyond the forms. The bytes read, at the start of a unit.
template <bool BigEndian, class TForms>
[[gnu::always_inline]] inline size_t PutBlocksOfOwnForms(const unsigned char* bytes, size_t size, char*& outAt)
{
    char* out = outAt;
    size_t at = 0;
    alignas(16) unsigned char last[16];
    for (;;) {
        const unsigned char* block = bytes + at;
        size_t count = 8;
        __m128i units;
        if (size - at >= 16) {
            units = EightUnitsAt<BigEndian>(block);
        } else {
            count = (size - at) / 2;
            if (count == 0)
                break;
            units = TForms::template LastUnits<BigEndian>(bytes, at + 2 * count, count, last);
            block = last;
        }
        const auto alone = static_cast<size_t>(__builtin_ctz(LaneBits(UnitsReadWithOthers<BigEndian>(units)) | 1u << count));
        size_t put = alone;
        if ((LaneBits(UnitsUpTo(units, 0x7F)) | ~0u << alone) == ~0u) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
            out += alone;
        } else {
            put = TForms::template Put<BigEndian>(block, units, alone, out);
        }
        // The next block's place does not wait for this one's look-ups.
        if (put != 8) {
            at += 2 * put;
            break;
        }
        at += 16;
    }
    outAt = out;
    return at;
}

#if defined(__x86_64__)
template <bool BigEndian>
[[gnu::target("ssse3")]] size_t PutBlocksShuffled(const unsigned char* bytes, size_t size, char*& out)
{
    return PutBlocksOfOwnForms<BigEndian, TFormsShuffled>(bytes, size, out);
}
#endif

template <bool BigEndian>
size_t PutOnThisProcessor(const unsigned char* bytes, size_t size, char*& out)
{
#if defined(__x86_64__)
    if (CanShuffleBytes())
        return PutBlocksShuffled<BigEndian>(bytes, size, out);
#endif
    return PutBlocksOfOwnForms<BigEndian, TFormsOneByOne>(bytes, size, out);
}

} // namespace
#endif

size_t PutTextOfOwnForms(const unsigned char* bytes, size_t size, bool bigEndian, char*& out)
{
#if defined(__SSE2__)
    return bigEndian ? PutOnThisProcessor<true>(bytes, size, out) : PutOnThisProcessor<false>(bytes, size, out);
#else
    (void)bytes;
    (void)size;
    (void)bigEndian;
    (void)out;
    return 0;
#endif
}

} // namespace utf16_detail
