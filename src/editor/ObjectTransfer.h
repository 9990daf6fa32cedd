#pragma once
// The formats in which drawing objects leave the face editor by a drag and arrive from drops:
// what the clipboard's transfer manager provides to the editor. The editor asks it for the
// data of a drag and for the objects foreign data holds.

#include "platform/Types.h"

#include <QMimeData>
#include <memory>
#include <vector>

class TCoordSystem;
class TDrawObject;
class TDrawObjList;
class TDrawRectShape;

// What dropped data holds: one object to be sized and placed at the drop point (a text or a
// picture from another program), or objects that keep their sizes.
struct TDroppedObjects {
    std::unique_ptr<TDrawRectShape> Shape;
    // The shape's own size in 1/100 mm (a picture at its resolution); (0, 0) lets the editor
    // size it to the view.
    TPoint Size;
    std::vector<std::unique_ptr<TDrawObject>> Objects;
};

class I_ObjectTransfer {
public:
    virtual ~I_ObjectTransfer() = default;
    // The data of a drag of these objects (face order) as the system shows them.
    virtual std::unique_ptr<QMimeData> MakeData(const TDrawObjList& objects, const TCoordSystem& system) = 0;
    // Whether some format can read data.
    virtual bool CanRead(const QMimeData& data) const = 0;
    // The objects data holds; nothing when it holds none. May raise on bad data.
    virtual TDroppedObjects Read(const QMimeData& data) = 0;
};
