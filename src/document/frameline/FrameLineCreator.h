#pragma once
// The insert tool of ruled tables: after the drag the creation dialog asks for the columns,
// rows, rules and fill, and only a confirmed table reaches the face.

#include "document/DrawObjCreator.h"

#include <functional>

class TFrameLineProperty;
class TRectProperty;
struct TDrawObjClass;

// What table tools are lent: the class they create and the creation dialog of the document
// library's windows (above this one), which lays the table out over the rectangle and answers
// true on OK. Without a dialog a dragged table is never made.
struct TDrawFrameLinePlugins {
    const TDrawObjClass* FrameLineClass = nullptr;
    std::function<bool(TFrameLineProperty& table, const TRectProperty& rect)> ExecCreateFrameLineDlg;
};
// The process's plug-ins, made on first use with TDrawFrameLine as the class.
TDrawFrameLinePlugins& DrawFrameLinePlugins();

class TDrawFrameLineCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // Unless the drag is too small, a new table gets the dragged frame and goes to the
    // creation dialog; on OK it is added to the face as one undoable step, on cancel dropped.
    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};
