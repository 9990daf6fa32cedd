#pragma once
// Where the creation tools of merge objects find the object classes they create.

#include "platform/AnsiString.h"

#include <functional>

class TDrawObject;
struct TDrawObjClass;

struct TDrawPutinPlugins {
    const TDrawObjClass* PutinClass;
    // The hint shown instead of the data grid's field menus for a merge object those menus
    // cannot bind (merge barcodes of some types); empty for none. Set by the library of the
    // object's kind.
    std::function<AnsiString(const TDrawObject& object)> SelectionHint;
};
// Merge text objects; created on first use, alive to the end of the program.
TDrawPutinPlugins& DrawPutinPlugins();
