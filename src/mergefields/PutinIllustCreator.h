#pragma once
// Creating merge images: by dragging their frame (the property dialog decides whether the
// object stays), or bound to a chosen field without dragging.

#include "document/DrawObjCreator.h"
#include "platform/AnsiString.h"
#include "platform/Types.h"

class TCardObject;
class TDrawPutinIllust;
struct TDrawObjClass;

// Where the merge image tools find the class they create; alive to the end of the program.
struct TDrawPutinIllustPlugins {
    const TDrawObjClass* IllustClass;
};
TDrawPutinIllustPlugins& DrawPutinIllustPlugins();

class TDrawPutinIllustCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // The dragged frame becomes a merge image whose property dialog is shown; confirmed, it is
    // added to the face as one undoable step, else dropped.
    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};

// A merge image bound to the field: a square of a third of the page's smaller side (1/100 mm)
// centred on the view's stored centre less half the work area, added as one undoable step.
TDrawPutinIllust* InsertPutinIllustObject(TCardObject& card, const TPoint& pageSize, const TPoint& viewCenter,
                                          const TPoint& workAreaSize, const AnsiString& fieldName);
