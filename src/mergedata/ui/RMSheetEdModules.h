#pragma once
// The product's modules of the sheet view. The painter shows each label of a repeated face on
// a grid paper with the merge record of its own label, the page being the one that holds the
// current record, and leaves the labels beyond the last record empty; picking a label makes
// its record the current one. The drag-dropper copies faces between labels as the plain one
// does, except for faces linked to the label library and in label-face merge mode.

#include "app/ui/MainPanels.h"
#include "editor/ui/SheetEdModules.h"

#include <cstdint>

class TSheetObject;

class TRMSheetEdPainter : public TSheetEdPainter {
public:
    void SelectCard(TSheetPlane* plane) override;
    void PaintPlane(TSheetPlane* plane, TCanvas& canvas, const TRect& updateRect, TDrawingContext& context) override;

    // The merge label the plane shows when the current one is current: on a grid paper with a
    // repeated face, the first label of current's page plus the plane's place in the label
    // order; otherwise current itself.
    int64_t PlaneLabel(const TSheetPlane& plane, int32_t current) const;

private:
    // Once for each page the view comes to show, not for each label: a binding whose data
    // file changed since it read it reads it again after the paint (which shows no message),
    // and the view follows.
    void CheckPageSource(int32_t current);

    const TSheetObject* m_checkedSheet = nullptr; // compared only, never followed
    int64_t m_checkedPage = -1;
};

class TRMSheetEdDragDropper : public TSheetEdDragDropper {
public:
    // A face linked to the label library stays where it is.
    bool CanDrag(TSheetPlane* plane) override;
    // Nothing is dropped in label-face merge mode, where the data chooses every face.
    void DragOver(TSheetPlane* target, QWidget* source, TDragState state, bool& accept) override;
};

// The two, for the main window's sheet view.
TSheetViewModules MergeSheetViewModules();
