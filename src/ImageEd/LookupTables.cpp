/*
 * Precomputes linear ramps and a smooth-step curve in pure integer arithmetic, so that equal
 * arguments give equal tables.
 */
#include "ImageEd/LookupTables.h"

#include "ImageEd/ImageEdAssert.h"

#include <algorithm>

namespace {

int64_t RampEntry(int32_t k, int32_t start, int32_t numerator, int32_t denominator)
{
    // Widened before multiplying so that the product cannot overflow.
    return start + int64_t(k) * numerator / denominator;
}

} // namespace

TByteTable MakeByteRamp(int32_t start, int32_t numerator, int32_t denominator)
{
    IMAGEED_ASSERT(denominator != 0);
    TByteTable table;
    for (int32_t k = 0; k < 256; ++k)
        table[k] = static_cast<uint8_t>(std::clamp<int64_t>(RampEntry(k, start, numerator, denominator), 0, 255));
    return table;
}

TWordTable MakeWordRamp(int32_t start, int32_t numerator, int32_t denominator)
{
    IMAGEED_ASSERT(denominator != 0);
    TWordTable table;
    for (int32_t k = 0; k < 256; ++k)
        table[k] = static_cast<int16_t>(RampEntry(k, start, numerator, denominator));
    return table;
}

std::vector<uint8_t> MakeSmoothStepTable(int32_t n, int32_t height)
{
    IMAGEED_ASSERT(n >= 0 && n <= 255);
    // Returns early because n^3 would be a zero divisor below.
    if (n == 0)
        return {0};
    std::vector<uint8_t> table(n + 1);
    // 64 bits are needed: with n, k and height all 255 the numerator reaches 255^4 =
    // 4,228,250,625, beyond 32 bits.
    const int64_t cube = int64_t(n) * n * n;
    for (int64_t k = 0; k <= n; ++k)
        table[k] = static_cast<uint8_t>(height * (3 * n * k * k - 2 * k * k * k) / cube);
    return table;
}
