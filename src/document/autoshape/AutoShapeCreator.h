#pragma once
// The insert tool of registered shapes: after the drag, a shape without a picture, which the
// user then picks in the shape grid; the one-click insertion puts one in the middle of the
// view.

#include "document/DrawObjCreator.h"
#include "document/illust/Illust.h"

class TCardObject;
class TDrawAutoShape;

class TDrawAutoShapeCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // As the image tool's: the view-centre square, added to the face with image (or none).
    static TDrawAutoShape* InsertAtCenter(TCardObject& card, std::shared_ptr<I_Illust> image);

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};
