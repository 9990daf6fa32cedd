#pragma once
// Snapping of points and moved boxes to the grid, the guide bars and the face's edges, with
// the switches and lists of the face's sheet, and the grid and guide dialogs.

#include "editor/GuideSnapping.h"
#include "editor/ui/CardEdModule.h"
#include "platform/Types.h"

class TCardEdGuideSnapper : public TCardEdModule {
public:
    // Raw: the pixel point as it is, converted.
    virtual void SnapPoint(const TPoint& pixel, bool raw, TPoint& document, TPoint& snappedPixel) const;
    // The move (1/100 mm) of a box of documentBox that the pointer moved by rawOffset to
    // movedPixelBox, each axis snapped by the edge that needs the smaller correction.
    virtual TPoint SnapRect(const TRect& documentBox, const TRect& movedPixelBox, const TPoint& rawOffset) const;
    // The editor's axis (X or Y) with the sheet's guides of that axis.
    TSnapAxis Axis(bool x) const;
    TSnapSwitches Switches() const;

    bool GetGridSnap() const;
    void SetGridSnap(bool snap);
    bool GetGuideSnap() const;
    void SetGuideSnap(bool snap);

    // Through the editor's guide dialogs; nothing without them.
    virtual void ExecGridSettings();
    virtual void ExecGuideSettings();
};
