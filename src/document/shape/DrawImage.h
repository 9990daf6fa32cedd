#pragma once
// The base of the kinds that show a picture (images, embedded documents, registered shapes):
// their grab handles can keep the picture's natural aspect.

#include "document/DrawRectShape.h"

#include <memory>

class TDrawImage : public TDrawRectShape {
public:
    // Whether resizing keeps the natural aspect.
    virtual bool KeepAspectFlag() const = 0;
    // The picture's natural size (any unit; only the ratio counts).
    virtual TPoint NaturalSize() const = 0;

    // True, with the natural size.
    bool KeepsAspect(TPoint& naturalSize) const override;
    // TImageModifier.
    const TDrawObjModifierClass* ModifierClass() const override;

    // A resize to frame that no longer matches the flag answers a copy of the kind's picture
    // property with the flag changed, for the same undoable step; none when nothing changes.
    virtual std::unique_ptr<TObjProperty> AspectFlagChangeFor(const TCoordRect& frame) const;
};
