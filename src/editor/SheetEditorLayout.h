#pragma once
// The sheet view's arithmetic: which face each label's plane shows, where the plane lies on
// the view and how the label maps onto it, and the bands that hatch what the printer cannot
// reach. Pure functions; the sheet view places its widgets by them.

#include "document/SheetObject.h"
#include "foundation/Coordinate.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <vector>

// What one plane shows.
struct TSheetPlaneSlot {
    int32_t CardIndex = 0;  // in the sheet's front list
    // The position's print order among the labels that take successive records; 0 where a
    // sheet shares one.
    int32_t LabelOrder = 0;

    friend bool operator==(const TSheetPlaneSlot&, const TSheetPlaneSlot&) = default;
};

// With one face per label: a plane per front face, in list order. Otherwise a plane per label
// position, every one showing face 0, so that a free-layout paper shows its repeated face on
// every label too. None without a paper or faces.
std::vector<TSheetPlaneSlot> SheetPlaneSlots(const TSheetObject& sheet);

// The paper's size, turned with the layout: the sheet view's page and virtual extent. (0, 0)
// without a paper.
TPoint SheetPageSize(const TSheetObject& sheet);

// Label i's geometry on the sheet as the view shows it: turned with the layout, mirrored for
// back-side printing, with the sheet's object offset as the bleed.
TLabelGeometry SheetLabelGeometry(const TSheetObject& sheet, int32_t index);

struct TSheetPlaneGeometry {
    // In the view's pixels: the label less the bleed it shares with its neighbours.
    TRect Bounds;
    // Where the label's full box lies relative to the plane:
    // (-left inset, -top inset, right inset, bottom inset) in pixels.
    TRect Offset;
    // The label's full box onto its pixels, origin (0, 0).
    TCoordSystem System;

    friend bool operator==(const TSheetPlaneGeometry&, const TSheetPlaneGeometry&) = default;
};

// fx, fy: the view's pixels per 1/100 mm.
TSheetPlaneGeometry SheetPlaneGeometry(const TLabelGeometry& g, float fx, float fy);

struct TPrintableAreaBands {
    // The printable area in the overlay's pixels.
    TRect Area;
    // Above, below, left of and right of it, over the overlay's client rectangle.
    std::array<TRect, 4> Bands;
};

// areaMM: the printable area in millimetres from the paper's corner; sx, sy: the overlay's
// pixels per 1/100 mm.
TPrintableAreaBands PrintableAreaBands(const TRect& client, const TFloatRect& areaMM, long double sx, long double sy);
