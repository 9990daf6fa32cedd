#pragma once
// Snapping in the face editor, one axis at a time: a pixel position goes to the nearest grid
// point, face edge or guide bar (in 1/100 mm, face coordinates: 0 is the face's top-left
// corner, bleed included), and a moved box goes where the edge with the smaller correction
// lands. Pure functions of the axis's geometry and the sheet's switches.

#include <cstdint>
#include <vector>

// One axis of the editor.
struct TSnapAxis {
    int32_t Virtual = 100000; // the lengths the editor's size stands for
    int32_t Pixels = 0;       // the editor's size on this axis
    int32_t Origin = 0;       // the coordinate system's origin, pixels
    int32_t PageOrigin = 0;   // the trim edge's distance from the face's edge (the bleed)
    int32_t PageSize = 0;     // the face's size, bleed included
    std::vector<int32_t> Guides;
};

// The sheet's switches.
struct TSnapSwitches {
    bool Grid = false;
    bool Guides = false;
    // Steps below the grid dialog's least one count as that one.
    int32_t GridStep = 500;
};

struct TAxisSnap {
    int32_t Document = 0;
    int32_t Pixel = 0;
    bool Snapped = false;
    friend bool operator==(const TAxisSnap&, const TAxisSnap&) = default;
};

// A guide is caught without the grid only closer than this many pixels.
constexpr int32_t GuideCatchPixels = 20;

// The document value under a pixel, unsnapped: Round((pixel - origin) x virtual / pixels).
int32_t AxisDocument(const TSnapAxis& axis, int32_t pixel);
// The pixel of a document value: Round(value x pixels / virtual) + origin.
int32_t AxisPixel(const TSnapAxis& axis, int32_t document);

// With the grid: the nearest grid point (grid points lie at the trim edge plus whole steps; a
// half step rounds away from it), unless a face edge (0, the far trim edge, the far edge) is
// strictly nearer, unless a guide is strictly nearer still. Without the grid: the nearest
// guide closer than GuideCatchPixels, or the point itself unsnapped.
TAxisSnap SnapAxis(const TSnapAxis& axis, const TSnapSwitches& switches, int32_t pixel);

// The nearest of the face's edge lines 0, the trim edges and the far edge, at any distance.
int32_t EdgeCatch(const TSnapAxis& axis, int32_t pixel);

// The move on this axis of a box whose edges lay at before1 and before2 and now, moved by
// rawOffset, lie at the pixels pixel1 and pixel2: the edge whose snap needs the smaller
// correction decides (equal corrections go to the second edge); a guide caught by one edge
// without the grid lets the other edge compete with its nearest edge line; the raw offset
// when neither edge snaps.
int32_t SnapEdges(const TSnapAxis& axis, const TSnapSwitches& switches, int32_t pixel1, int32_t pixel2,
                  int32_t before1, int32_t before2, int32_t rawOffset);
