#pragma once
// What the ruled-table tests share: the cell the creation dialog makes from its start values
// and the sizes of a size list as numbers.

#include "document/frameline/FrameLineProperty.h"

#include <vector>

// Ruled 0.01 mm solid black right and below, not filled.
inline const TFrameCell kThinCell = TFrameCells::MakeCell(1, psSolid, clBlack, 1, psSolid, clBlack, clNone);

inline std::vector<int32_t> Values(const TFrameSizes& sizes)
{
    std::vector<int32_t> values;
    for (const TCoordValue& size : sizes.Items)
        values.push_back(size.Value);
    return values;
}
