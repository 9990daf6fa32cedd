/*
 * Works out where a ruler's ticks, labels and page band fall, converting 1/100 mm to pixels by the
 * ratio Extent / Virtual. RulerTicks takes the major step first and derives the minor step from
 * it, then walks the page in minor steps, so that major ticks fall on the walk. An empty axis
 * gives a step of 0 and no ticks.
 */
#include "editor/RulerTicks.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace {

// Whether step lengths of the virtual length span at least pixels on the plane's extent.
bool Spans(int64_t step, int32_t extent, int32_t virtualLength, int32_t pixels)
{
    return static_cast<int64_t>(extent) * step >= static_cast<int64_t>(pixels) * virtualLength;
}

int32_t PixelAt(int64_t length, const TRulerAxis& axis)
{
    return ClampToInt32(Round(static_cast<long double>(length) * axis.Extent / axis.Virtual));
}

} // namespace

int64_t RulerMajorStep(int32_t extent, int32_t virtualLength)
{
    if (extent <= 0 || virtualLength <= 0)
        return 0;
    // With 800 pixels for 21000 units, 100 gives 80000 against the 420000 needed and 1000 gives
    // 800000, so the step is 1000. RulerMinorStep then rejects 100 (80000 against 105000) and
    // takes 200.
    int64_t step = 10;
    while (!Spans(step, extent, virtualLength, 20))
        step *= 10;
    return step;
}

int64_t RulerMinorStep(int64_t major, int32_t extent, int32_t virtualLength)
{
    for (const int64_t step : {major / 10, major / 5, major / 2})
        if (step > 0 && Spans(step, extent, virtualLength, 5))
            return step;
    return major;
}

int32_t RulerFontSize(int32_t planeWidth, int32_t pageWidth)
{
    if (pageWidth <= 0)
        return 1;
    return ClampToInt32(Trunc(2.0L * planeWidth / (pageWidth * 100.0L)) + 1);
}

int32_t RulerLabelSize(int32_t fontSize)
{
    return std::clamp(fontSize, 7, 9);
}

std::vector<TRulerTick> RulerTicks(const TRulerAxis& axis, int32_t fontSize, int32_t visibleEnd)
{
    std::vector<TRulerTick> ticks;
    const int64_t major = RulerMajorStep(axis.Extent, axis.Virtual);
    if (major == 0)
        return ticks;
    const int64_t minor = RulerMinorStep(major, axis.Extent, axis.Virtual);
    const bool large = fontSize > 7;
    // Positions count from Origin: page 21000 and origin 300 give 20400, which lies at 20700 on
    // the page.
    const int64_t last = static_cast<int64_t>(axis.Page) - 2 * static_cast<int64_t>(axis.Origin);
    for (int64_t pos = 0; pos <= last; pos += minor) {
        const int32_t at = axis.Start + PixelAt(pos + axis.Origin, axis) + axis.SystemOrigin;
        // Positions never decrease along the walk, so nothing later can be visible. Ticks under
        // the corner square are only skipped, as later ones may lie beyond it.
        if (at > visibleEnd)
            break;
        if (at <= RulerBand)
            continue;
        TRulerTick tick;
        tick.Position = at;
        const bool isMajor = pos % major == 0;
        tick.Length = large ? (isMajor ? 6 : 8) : (isMajor ? 8 : 6);
        tick.PenWidth = isMajor && large ? 2 : 1;
        tick.Labelled = isMajor && pos != 0;
        tick.Millimetres = static_cast<int32_t>(pos / 100);
        ticks.push_back(tick);
    }
    return ticks;
}

void RulerBandSpan(const TRulerAxis& axis, int32_t& first, int32_t& last)
{
    const int32_t base = axis.Start + axis.SystemOrigin;
    // PixelAt divides by Virtual, so an empty axis must leave before it is called.
    if (axis.Virtual <= 0) {
        first = last = base;
        return;
    }
    first = base + PixelAt(axis.Origin, axis);
    last = base + PixelAt(static_cast<int64_t>(axis.Page) - axis.Origin, axis);
}
