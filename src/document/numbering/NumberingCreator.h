#pragma once
// The insert tool of numbering objects: after the drag the numbering dialog asks for the
// settings, and only a confirmed object reaches the face; the numbering panel's one-click
// insertion puts an object with the panel's settings in the middle of the view.

#include "document/DrawObjCreator.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>

class TCardObject;
class TDrawNumbering;
class TNumbering;
class TNumberingProperty;
struct TDrawObjClass;

// What numbering tools are lent: the class they create and the settings dialog of the
// document library's windows (above this one), which answers true on OK with the settings
// stored back. Without a dialog a dragged numbering object is never made.
struct TDrawNumberingPlugins {
    const TDrawObjClass* NumberingClass = nullptr;
    std::function<bool(TNumberingProperty& settings)> EditSettings;
};
// The process's plug-ins, made on first use with TDrawNumbering as the class.
TDrawNumberingPlugins& DrawNumberingPlugins();

class TDrawNumberingCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // Unless the drag is too small, a new numbering object is offered to the settings dialog;
    // on OK it gets the dragged frame and is added to the face as one undoable step, on
    // cancel it is dropped and nothing is recorded.
    void CreateObject() override;

    // A numbering object a third of the smaller side of the visible area (1/100 mm) wide and
    // a quarter of it high, centred on the view centre, with the engine's format and
    // full-width flag and the initial value and step given; added to the face as one
    // undoable step, it stays the face's.
    static TDrawNumbering* InsertAtCenter(TCardObject& card, const TPoint& visibleArea, const TNumbering& engine,
                                          int32_t initialValue, int32_t step);

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};
