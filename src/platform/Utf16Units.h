#pragma once
// The units of UTF-16 text as the decoder (Utf16Text.h) reads them: one at a time, eight at once
// where the processor has SSE2, and whole text whose units each read alone, which takes the
// fewest steps. For the decoder's own files only.

#include "platform/SjisForms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>

namespace utf16_detail {

template <bool BigEndian>
char16_t UnitAt(const unsigned char* bytes)
{
    return BigEndian ? static_cast<char16_t>(bytes[0] << 8 | bytes[1]) : static_cast<char16_t>(bytes[1] << 8 | bytes[0]);
}

// Whether a line break can begin one byte into a unit: in little-endian order its high byte must
// be the break's 0x0A or 0x0D, in big-endian order its low byte the break's zero. Most units are
// neither, so that one test spares reading the unit one byte on.
template <bool BigEndian>
[[gnu::always_inline]] inline bool MayBeforeBreakOneByteOn(char16_t unit)
{
    if (BigEndian)
        return (unit & 0xFF) == 0;
    const unsigned high = unit >> 8;
    return high == 0x0A || high == 0x0D;
}

#if defined(__SSE2__)
template <bool BigEndian>
[[gnu::always_inline]] inline __m128i InUnitOrder(__m128i bytes)
{
    return BigEndian ? _mm_or_si128(_mm_slli_epi16(bytes, 8), _mm_srli_epi16(bytes, 8)) : bytes;
}

template <bool BigEndian>
[[gnu::always_inline]] inline __m128i EightUnitsAt(const unsigned char* bytes)
{
    return InUnitOrder<BigEndian>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Of each of the units, 0xFFFF where (unit & mask) == value.
[[gnu::always_inline]] inline __m128i UnitsWhere(__m128i units, int mask, int value)
{
    return _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(mask))),
                           _mm_set1_epi16(static_cast<short>(value)));
}

// Of each of the units, 0xFFFF where it is at most limit.
[[gnu::always_inline]] inline __m128i UnitsUpTo(__m128i units, int limit)
{
    return _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(static_cast<short>(limit))), _mm_setzero_si128());
}

// Of each of the units, 0xFFFF where it is a surrogate or one a line break one byte on can begin
// in (MayBeforeBreakOneByteOn, in little-endian order all of U+0800 to U+0FFF, which one test
// finds): the units whose reading needs the units beside them.
template <bool BigEndian>
[[gnu::always_inline]] inline __m128i UnitsReadWithOthers(__m128i units)
{
    const __m128i block = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xF800)));
    const __m128i beforeBreak = BigEndian ? UnitsWhere(units, 0xFF, 0) : _mm_cmpeq_epi16(block, _mm_set1_epi16(0x0800));
    return _mm_or_si128(beforeBreak, _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(0xD800))));
}

// Bit i set where unit i of lanes is 0xFFFF.
[[gnu::always_inline]] inline unsigned LaneBits(__m128i lanes)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lanes, lanes))) & 0xFF;
}
#endif

// Of the eight units at bytes, how many from the first need no more than their form: none is a
// control character up to CR or read with others (UnitsReadWithOthers); ascii: all eight are
// ASCII.
template <bool BigEndian>
[[gnu::always_inline]] inline size_t PlainUnitsOfEight(const unsigned char* bytes, bool& ascii)
{
#if defined(__SSE2__)
    const __m128i units = EightUnitsAt<BigEndian>(bytes);
    const __m128i others = _mm_or_si128(UnitsUpTo(units, '\r'), UnitsReadWithOthers<BigEndian>(units));
    const auto othersMask = static_cast<unsigned>(_mm_movemask_epi8(others));
    if (othersMask != 0)
        return static_cast<size_t>(__builtin_ctz(othersMask)) / 2;
    ascii = _mm_movemask_epi8(UnitsUpTo(units, 0x7F)) == 0xFFFF;
    return 8;
#else
    (void)bytes;
    (void)ascii;
    return 0;
#endif
}

// Puts eight ASCII units at out at once.
template <bool BigEndian>
[[gnu::always_inline]] inline void PutEightAsciiUnits(const unsigned char* bytes, char*& out)
{
#if defined(__SSE2__)
    const __m128i units = EightUnitsAt<BigEndian>(bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    out += 8;
#else
    (void)bytes;
    (void)out;
#endif
}

// Puts the forms of count units that need no more than their form while each has one of its
// own (ASCII, or a kept form that did not change it); the units put.
template <bool BigEndian>
[[gnu::always_inline]] inline size_t PutOwnFormsOfUnits(const unsigned char* bytes, size_t count, char*& out)
{
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = UnitAt<BigEndian>(bytes + 2 * i);
        if (unit < 0x80)
            *out++ = static_cast<char>(unit);
        else if (!PutKeptOwnFormOf(unit, out))
            return i;
    }
    return count;
}

// Whole text of eight units or more from its first unit while no unit is read with others
// (UnitsReadWithOthers) and each has a form of its own (PutOwnFormsOfUnits), put at out, which
// has room for sixteen bytes beyond the forms; the bytes read, at the start of a unit. None where
// the processor has no SSE2.
size_t PutTextOfOwnForms(const unsigned char* bytes, size_t size, bool bigEndian, char*& out);

} // namespace utf16_detail
