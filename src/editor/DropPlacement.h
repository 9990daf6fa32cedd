#pragma once
// Where objects arriving from the clipboard or a drop land on the face: centred on the point
// they were dropped at, pushed back inside the face (its far edges first, then its corner).

#include "platform/Types.h"

// The frame (1/100 mm) of one rectangle-framed object dropped at point with the size it is
// given; with a natural size it keeps that aspect, shrinking the side that is too long. A
// natural size with a side of 0 or less has no aspect to keep. A frame larger than the face
// is made smaller, keeping its proportions, to fit inside it.
TRect PlaceDroppedShape(const TPoint& point, const TPoint& faceSize, TPoint size, const TPoint* naturalSize);

// The move that brings a list of objects whose boxes span box to point, centred, inside the
// face.
TPoint PlaceDroppedList(const TPoint& point, const TRect& box, const TPoint& faceSize);
