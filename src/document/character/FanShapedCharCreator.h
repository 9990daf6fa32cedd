#pragma once
// The insert tool of text on an arc: after the frame is dragged, the creation dialog asks for
// the text and the base angle, and only a confirmed object reaches the face.

#include "document/DrawObjCreator.h"

#include <functional>

class TFanShapedCharProperty;
class TStrListProperty;
struct TDrawObjClass;

// What the arc text tool is lent: the class it creates and the creation dialog of the
// document library's windows (above this one), which answers true on OK with the lines and
// the base angle stored. Without a dialog a dragged arc text is never made.
struct TDrawFanShapedCharPlugins {
    const TDrawObjClass* FanShapedCharClass = nullptr;
    std::function<bool(TFanShapedCharProperty& arc, TStrListProperty& text)> EditNew;
};
// The process's plug-ins, made on first use with TDrawFanShapedChar as the class.
TDrawFanShapedCharPlugins& DrawFanShapedCharPlugins();

class TDrawFanShapedCharCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // Unless the drag is too small, a new arc text is offered to the creation dialog; on OK
    // it gets the dragged frame and is added to the face as one undoable step, on cancel it
    // is dropped and nothing is recorded.
    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};
