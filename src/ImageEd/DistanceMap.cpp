/*
 * Finds for each pixel the vector from the nearest zero bit of the mask, with its squared length.
 * Build first runs forward, giving every cell a value from the neighbours above and to the left,
 * then backward from below and the right, and last along the two diagonals those passes leave out.
 * After the forward passes a cell is only replaced by a nearer candidate, so they must come first;
 * they read no old cells, and a map can be built again.
 */
#include "ImageEd/DistanceMap.h"

#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/MyBitmap.h"

#include <new>

namespace {

// Equals 2 x 16384 x 16384, the squared length of the far vectors below.
constexpr uint32_t FarSquaredDistance = 0x20000000;
// What lies beyond the image when it is infinitely far, going forward and going backward.
constexpr TDistanceCell FarForward{16384, 16384, FarSquaredDistance, 0, 0, 0};
// The signs are negative because the backward passes add negative steps, which must make the
// vector longer, not shorter.
constexpr TDistanceCell FarBackward{-16384, -16384, FarSquaredDistance, 0, 0, 0};
constexpr TDistanceCell FeatureCell{0, 0, 0, 0, 0, 0};

// A feature one step beyond the image border.
constexpr TDistanceCell BorderCell(int16_t dx, int16_t dy)
{
    return {dx, dy, 1, 0, 0, 0};
}

// The neighbour's vector plus the step from the neighbour to this pixel.
inline TDistanceCell Candidate(const TDistanceCell& neighbour, int32_t stepX, int32_t stepY)
{
    const int32_t dx = neighbour.Dx + stepX;
    const int32_t dy = neighbour.Dy + stepY;
    // The square is formed anew from the vector, as squared distances do not add up: (3, 0) with
    // the step (1, 1) gives (4, 1) and 17.
    return {static_cast<int16_t>(dx), static_cast<int16_t>(dy),
            static_cast<uint32_t>(int64_t(dx) * dx + int64_t(dy) * dy), 0, 0, 0};
}

inline void KeepNearer(TDistanceCell& cell, const TDistanceCell& candidate)
{
    // On a tie the earlier vector stays, so the order of the passes decides which of two equally
    // near features is kept.
    if (candidate.SquaredDistance < cell.SquaredDistance)
        cell = candidate;
}

inline bool IsFeature(const uint8_t* maskRow, int32_t x)
{
    // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
    return ((maskRow[x >> 3] >> (7 - (x & 7))) & 1) == 0;
}

} // namespace

TDistanceMap::TDistanceMap(int32_t width, int32_t height) : m_width(width), m_height(height)
{
    IMAGEED_ASSERT(width >= 1 && height >= 1);
    m_cells.reset(new (std::nothrow) TDistanceCell[size_t(width) * size_t(height)]);
    if (!m_cells)
        throw std::bad_alloc();
}

void TDistanceMap::Build(const TBitmap1& mask, TOutsideMode outside)
{
    IMAGEED_ASSERT(mask.Width() == m_width && m_width >= 1);
    IMAGEED_ASSERT(mask.Height() == m_height && m_height >= 1);
    const bool far = outside == TOutsideMode::OutsideIsFar;
    ForwardFirstRow(mask, far);
    ForwardRows(mask, far);
    BackwardLastRow(far);
    BackwardRows(far);
    LowerLeftPass();
    UpperRightPass();
}

void TDistanceMap::ForwardFirstRow(const TBitmap1& mask, bool far)
{
    const uint8_t* bits = mask.Row(0);
    TDistanceCell* row = Row(0);
    for (int32_t x = 0; x < m_width; ++x) {
        if (IsFeature(bits, x))
            row[x] = FeatureCell;
        else if (!far)
            row[x] = BorderCell(0, 1);
        else
            row[x] = x == 0 ? FarForward : Candidate(row[x - 1], 1, 0);
    }
}

void TDistanceMap::ForwardRows(const TBitmap1& mask, bool far)
{
    for (int32_t y = 1; y < m_height; ++y) {
        const uint8_t* bits = mask.Row(y);
        TDistanceCell* row = Row(y);
        const TDistanceCell* up = Row(y - 1);
        if (IsFeature(bits, 0))
            row[0] = FeatureCell;
        else
            row[0] = far ? Candidate(up[0], 0, 1) : BorderCell(1, 0);
        for (int32_t x = 1; x < m_width; ++x) {
            if (IsFeature(bits, x)) {
                row[x] = FeatureCell;
                continue;
            }
            // The upper right neighbour is not looked at here; UpperRightPass makes up for it.
            TDistanceCell best = Candidate(up[x - 1], 1, 1);
            KeepNearer(best, Candidate(up[x], 0, 1));
            KeepNearer(best, Candidate(row[x - 1], 1, 0));
            row[x] = best;
        }
    }
}

void TDistanceMap::BackwardLastRow(bool far)
{
    TDistanceCell* row = Row(m_height - 1);
    const int32_t last = m_width - 1;
    KeepNearer(row[last], far ? FarBackward : BorderCell(0, -1));
    for (int32_t x = last - 1; x >= 0; --x)
        KeepNearer(row[x], far ? Candidate(row[x + 1], -1, 0) : BorderCell(0, -1));
}

void TDistanceMap::BackwardRows(bool far)
{
    const int32_t last = m_width - 1;
    // Runs upwards because each row needs the finished one below; an image of one row skips the
    // loop.
    for (int32_t y = m_height - 2; y >= 0; --y) {
        TDistanceCell* row = Row(y);
        const TDistanceCell* down = Row(y + 1);
        KeepNearer(row[last], far ? Candidate(down[last], 0, -1) : BorderCell(-1, 0));
        for (int32_t x = last - 1; x >= 0; --x) {
            KeepNearer(row[x], Candidate(down[x + 1], -1, -1));
            KeepNearer(row[x], Candidate(down[x], 0, -1));
            KeepNearer(row[x], Candidate(row[x + 1], -1, 0));
        }
    }
}

void TDistanceMap::LowerLeftPass()
{
    for (int32_t y = m_height - 2; y >= 0; --y) {
        TDistanceCell* row = Row(y);
        const TDistanceCell* down = Row(y + 1);
        // Column 0 has no lower left neighbour. Only the row below is read, so the direction along
        // x does not matter.
        for (int32_t x = 1; x < m_width; ++x)
            KeepNearer(row[x], Candidate(down[x - 1], 1, -1));
    }
}

void TDistanceMap::UpperRightPass()
{
    // Runs downwards so that a vector improved in one row can travel on to the lower left in the
    // next.
    for (int32_t y = 1; y < m_height; ++y) {
        TDistanceCell* row = Row(y);
        const TDistanceCell* up = Row(y - 1);
        for (int32_t x = m_width - 2; x >= 0; --x)
            KeepNearer(row[x], Candidate(up[x + 1], -1, 1));
    }
}
