#pragma once
// The picture of drawing objects that other programs get on a copy: the objects as the
// coordinate system shows them, on white, the first of the list on top.

#include "foundation/Coordinate.h"

#include <QImage>

class TDrawObjList;

// The longest side a picture is given; larger ones are drawn smaller, so a copy at a high
// zoom cannot ask for gigabytes.
inline constexpr int ObjectPictureMaxSide = 4096;

// A null image when the list is empty or the picture cannot be allocated.
QImage RenderObjectsPicture(const TDrawObjList& objects, const TCoordSystem& system);
