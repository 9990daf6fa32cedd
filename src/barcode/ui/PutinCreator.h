#pragma once
// The merge tool of the face editor: after the frame is dragged, "差込項目選択" decides which
// merge object is made and what it shows.

#include "document/DrawObjCreator.h"
#include "platform/AnsiString.h"

class TDrawPutinCreator : public TDrawRectShapeCreator {
public:
    // presetField: the field the new object's binding starts with (empty: none).
    explicit TDrawPutinCreator(I_ObjectGestureSite& site, AnsiString presetField = {});

    // Unless the drag is too small, the chooser runs; the object of the chosen class takes
    // the edited properties and the dragged frame and is added to the face as one undoable
    // step. Cancelled, nothing changes.
    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;

private:
    AnsiString m_presetField;
};

// The merge text tool of the main window.
class TDrawPutinCharCreator : public TDrawPutinCreator {
public:
    using TDrawPutinCreator::TDrawPutinCreator;
};
