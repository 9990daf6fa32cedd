#pragma once
// The thumbnail and the shown name of a grid's entry, made the first time its cell is
// painted, for a box of side pixels: a folder shows the icon theme's folder icon (with its
// alpha), a design its first face, an image or a shape its picture fitted into the box
// (with alpha where the picture is transparent). An entry whose picture cannot be made
// keeps a null thumbnail; nothing raises.

#include "images/ThumbValueList.h"

void MakeThumbValue(TThumbValue& value, int side);
