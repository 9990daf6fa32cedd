#pragma once
// Gradient fills of a metafile (GradientFill): rectangles shaded from one edge to the other
// and triangles shaded between the colours of their corners.

#include "platform/metafile/MetafilePlayback.h"

#include <QRgb>

// A rectangle between two logical corners, shaded across (horizontal) or down from the first
// corner's colour to the second's.
void FillGradientRect(TMetafilePlayback& playback, QPointF first, QRgb firstColor, QPointF second, QRgb secondColor,
                      bool vertical);

struct TShadedCorner {
    QPointF Point; // logical units
    QRgb Color;
};
// A triangle shaded between its corners' colours. The shading is worked out per device pixel,
// within a budget for the whole playback beyond which triangles are filled in their mean colour.
void FillGradientTriangle(TMetafilePlayback& playback, const TShadedCorner (&corners)[3]);
