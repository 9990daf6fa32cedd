#pragma once
// The insert tools of rectangles and ellipses: drag the frame.

#include "document/DrawObjCreator.h"

class TDrawRectangleCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};

class TDrawEllipseCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};
