#pragma once
// For every pixel of a mask, the vector to the nearest pixel of the cut-away area (the
// mask's black pixels, the features), by eight-neighbour propagation in raster passes.
// The editor's fade mask is made from it (TGrayScaleMap::FromDistanceMap).

#include <cmath>
#include <cstdint>
#include <memory>

class TBitmap1;

struct TDistanceCell {
    int16_t Dx;               // this pixel's x minus the nearest feature's
    int16_t Dy;
    uint32_t SquaredDistance; // Dx^2 + Dy^2
    uint16_t CachedDistance;  // round(sqrt(SquaredDistance)) once Cached is set
    uint8_t Cached;           // cleared by every build
    uint8_t Spare;

    // The rounded distance, worked out on first use.
    uint16_t Distance()
    {
        if (!Cached) {
            CachedDistance = static_cast<uint16_t>(std::lround(std::sqrt(double(SquaredDistance))));
            Cached = 1;
        }
        return CachedDistance;
    }
};
static_assert(sizeof(TDistanceCell) == 12);

// How the area beyond the image counts.
enum class TOutsideMode {
    // The image border is a row or column of features just outside the image.
    BorderIsCut,
    // Only the mask's features count; beyond the image is infinitely far.
    OutsideIsFar,
};

class TDistanceMap {
public:
    TDistanceMap(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    TDistanceCell* Row(int32_t y) { return m_cells.get() + size_t(y) * size_t(m_width); }
    const TDistanceCell* Row(int32_t y) const { return m_cells.get() + size_t(y) * size_t(m_width); }
    const TDistanceCell& Cell(int32_t x, int32_t y) const { return Row(y)[x]; }

    // Fills the map from a mask of its size (at least 1 x 1; anything else is an
    // assertion). A candidate replaces a cell's vector only when it is strictly nearer.
    void Build(const TBitmap1& mask, TOutsideMode outside);

private:
    void ForwardFirstRow(const TBitmap1& mask, bool far);
    void ForwardRows(const TBitmap1& mask, bool far);
    void BackwardLastRow(bool far);
    void BackwardRows(bool far);
    void LowerLeftPass();
    void UpperRightPass();

    int32_t m_width;
    int32_t m_height;
    std::unique_ptr<TDistanceCell[]> m_cells;
};
