/*
 * Supplies the empty rectangle or ellipse that the shared frame-dragging tool works on; the caller
 * owns the result.
 */
#include "document/shape/ShapeCreators.h"

#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"

std::unique_ptr<TDrawRectShape> TDrawRectangleCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawRectangle>();
}

std::unique_ptr<TDrawRectShape> TDrawEllipseCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawEllipse>();
}
