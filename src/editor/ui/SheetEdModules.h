#pragma once
// The replaceable parts of the sheet view: the painter paints each label's plane and decides
// what picking a label does; the drag-dropper decides which planes may be dragged, what may be
// dropped where and what a drop does. The program installs product modules that add merge
// records and the label library; these are the plain ones.

#include "platform/Canvas.h"
#include "platform/Types.h"
#include "platform/ui/ControlDragManager.h"

class QWidget;
class TDrawingContext;
class TSheetEditor;
class TSheetPlane;

class TSheetEdModule {
public:
    virtual ~TSheetEdModule() = default;

    // Set by the editor when it takes the module.
    TSheetEditor* Editor = nullptr;
};

class TSheetEdPainter : public TSheetEdModule {
public:
    // The plane's face becomes the current one (nothing when it is already): the planes of
    // both faces repaint, the editing unit and the main window hear of it.
    virtual void SelectCard(TSheetPlane* plane);
    // The whole plane's look inside its paint event: the label with its face's background,
    // objects and outline, a dotted silver frame, and a red one round the current label of a
    // design with a face per label. Nothing while a grab scroll defers the paint.
    virtual void PaintPlane(TSheetPlane* plane, TCanvas& canvas, const TRect& updateRect, TDrawingContext& context);

protected:
    // While a grab scroll runs the paint waits for its end: true when it was put off.
    bool PaintPutOff(TSheetPlane* plane, const TRect& updateRect);
    // The empty label: the plane colour over the whole plane.
    void FillPlane(TSheetPlane* plane, TCanvas& canvas);
    // The label with its face drawn for the context's record.
    void PaintLabel(TSheetPlane* plane, TCanvas& canvas, const TRect& updateRect, TDrawingContext& context);
};

class TSheetEdDragDropper : public TSheetEdModule {
public:
    // Only labels with faces of their own can be copied.
    virtual bool CanDrag(TSheetPlane* plane);
    // Takes another plane of the view; feedback shows on the target while such a drag is
    // over it.
    virtual void DragOver(TSheetPlane* target, QWidget* source, TDragState state, bool& accept);
    // The target's face takes a copy of the source plane's design (one undoable step, after a
    // confirmation when the target is not empty), then the target is selected.
    virtual void DragDrop(TSheetPlane* target, QWidget* source);
    // Shows the drop feedback on the plane, or takes it away again: a second call restores
    // the plane.
    virtual void DrawDropFeedback(TSheetPlane* plane);
};
