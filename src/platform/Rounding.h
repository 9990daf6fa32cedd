#pragma once
// Round is rounding to nearest with halves to even (the FPU's default mode); Trunc drops
// the fraction. Both work in long double, the extended precision the arithmetic is
// specified in, and saturate instead of invoking undefined behaviour on NaN or overflow.

#include <cmath>
#include <cstdint>
#include <limits>

namespace rm_detail {
inline int64_t SaturateToInt64(long double v)
{
    if (std::isnan(v))
        return 0;
    constexpr long double hi = static_cast<long double>(std::numeric_limits<int64_t>::max());
    constexpr long double lo = static_cast<long double>(std::numeric_limits<int64_t>::min());
    if (v >= hi)
        return std::numeric_limits<int64_t>::max();
    if (v <= lo)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Within this range a long double converts to the nearest int64_t exactly.
inline constexpr long double kConvertsExactly = 0x1p62L;
} // namespace rm_detail

inline int64_t Round(long double v)
{
    // Within this range the conversion rounds as nearbyintl does, in the same mode, without
    // saving and restoring the floating-point environment around it: ten times faster, and
    // every drawn coordinate passes here.
    if (v > -rm_detail::kConvertsExactly && v < rm_detail::kConvertsExactly)
        return std::llrintl(v);
    return rm_detail::SaturateToInt64(std::nearbyintl(v));
}

inline int64_t Trunc(long double v)
{
    // The nearest integer, stepped back toward zero where it lies beyond v: the same integer
    // as truncl's, without switching the FPU's rounding mode there and back, which stalls it.
    if (v > -rm_detail::kConvertsExactly && v < rm_detail::kConvertsExactly) {
        const int64_t nearest = std::llrintl(v);
        const auto back = static_cast<long double>(nearest);
        if (v >= 0)
            return back > v ? nearest - 1 : nearest;
        return back < v ? nearest + 1 : nearest;
    }
    return rm_detail::SaturateToInt64(std::truncl(v));
}

// Narrows to a 32-bit integer, saturating.
inline int32_t ClampToInt32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
