/*
 * Answers the resize questions for picture kinds: the natural size is offered, and no flag change
 * unless a kind overrides that.
 */
#include "document/shape/DrawImage.h"

#include "document/shape/ShapeModifiers.h"

bool TDrawImage::KeepsAspect(TPoint& naturalSize) const
{
    naturalSize = NaturalSize();
    return true;
}

const TDrawObjModifierClass* TDrawImage::ModifierClass() const
{
    return &TImageModifier::ClassInfo();
}

std::unique_ptr<TObjProperty> TDrawImage::AspectFlagChangeFor(const TCoordRect&) const
{
    return nullptr;
}
