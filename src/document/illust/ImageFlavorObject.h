#pragma once
// A picture travelling between drawing objects and other programs as pixels (the clipboard's
// picture flavour reads and renders it).

#include "document/DrawObject.h"

#include <QImage>

class TImageFlavorObject : public TFlavorObject {
public:
    QImage Image;
};
