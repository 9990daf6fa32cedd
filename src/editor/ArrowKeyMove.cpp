#include "editor/ArrowKeyMove.h"

namespace {

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The distance (negative) from an edge to the next multiple below it, not past the limit.
int32_t StepDown(int32_t edge, int32_t limit, int32_t step)
{
    if (limit >= edge)
        return 0;
    const int64_t target = FloorDiv(int64_t{edge} - 1, step) * step;
    return static_cast<int32_t>(target < limit ? int64_t{limit} - edge : target - edge);
}

// The distance from an edge to the next multiple above it, not past the limit.
int32_t StepUp(int32_t edge, int32_t limit, int32_t step)
{
    if (edge >= limit)
        return 0;
    const int64_t target = (FloorDiv(edge, step) + 1) * step;
    return static_cast<int32_t>(target > limit ? int64_t{limit} - edge : target - edge);
}

} // namespace

TPoint ArrowKeyDelta(const TRect& box, const TRect& limit, TArrowKey key, int32_t step)
{
    if (step <= 0)
        return {};
    switch (key) {
    case TArrowKey::Left:
        return {StepDown(box.Left, limit.Left, step), 0};
    case TArrowKey::Up:
        return {0, StepDown(box.Top, limit.Top, step)};
    case TArrowKey::Right:
        return {StepUp(box.Right, limit.Right, step), 0};
    case TArrowKey::Down:
        return {0, StepUp(box.Bottom, limit.Bottom, step)};
    }
    return {};
}
