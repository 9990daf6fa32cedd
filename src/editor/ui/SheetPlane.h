#pragma once
// One label of the sheet view: a plane that shows the face printed there. Its coordinate
// system maps the label's full box (bleed included) onto its pixels from (0, 0); the plane
// itself covers the label less the bleed it shares with its neighbours, which the offset
// rectangle gives. It repaints when its face changes and only an object's box when an object
// changes, takes left presses as picks and drag starts, hands the rest of the mouse to the
// view, and takes drops of other controls through the view's drag-dropper.

#include "document/CardObject.h"
#include "editor/ui/DrawingPlane.h"
#include "platform/ui/ControlDragManager.h"

class TSheetEditor;
class TSheetPlane;

// The face's notifications as the plane takes them.
class TSheetPlane_CardAdapter : public TCardAdapter {
public:
    explicit TSheetPlane_CardAdapter(TSheetPlane& plane) : m_plane(plane) {}
    void CardChanged() override;
    void ObjectChanged(TDrawObject* object) override;

private:
    TSheetPlane& m_plane;
};

class TSheetPlane : public TDrawingPlane, public I_ControlDropTarget {
    Q_OBJECT
public:
    // A child of the view, showing nothing yet.
    explicit TSheetPlane(TSheetEditor* editor);
    // Leaves its face.
    ~TSheetPlane() override;

    TSheetEditor* Editor() const { return m_editor; }
    TCardObject* Card() const { return m_card; }
    // Leaves the old face and listens to the new one.
    void SetCard(TCardObject* card);

    int32_t LabelOrder = 0;
    // Where the label's full box lies relative to the plane, pixels:
    // (-left inset, -top inset, right inset, bottom inset).
    TRect OffsetRect;

    // Shows the drop feedback, or takes it away when it shows.
    void ToggleDropFeedback();
    bool DropFeedbackShown() const { return m_dropFeedback; }

    bool ControlDragOver(QWidget* source, const QPoint& pos, TDragState state) override;
    void ControlDragDrop(QWidget* source, const QPoint& pos) override;

protected:
    void Paint(TCanvas& canvas, const TRect& updateRect) override;

private:
    // The diagonal cross hatch inverting what lies under it.
    void PaintDropFeedback(TCanvas& canvas);

    TSheetEditor* m_editor;
    TCardObject* m_card = nullptr;
    TSheetPlane_CardAdapter m_adapter{*this};
    bool m_dropFeedback = false;
};
