#pragma once
// Resizing several selected objects at once through one handle of one of them (the leader):
// every object is scaled about the fixed side of the whole selection by the factor that
// brings the leader's dragged edge to the pointer. The release is one undoable step.

#include "document/ObjectModifier.h"

#include <vector>

class TMultiModifier : public TObjectGesture {
public:
    // selection: one modifier per selected object; leader: the one whose handle was pressed.
    TMultiModifier(I_ObjectGestureSite& site, std::vector<TObjectModifier*> selection, TObjectModifier& leader);

    // Refused while any selected object is locked.
    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseMove(const TGesturePoint& point, bool shift) override;
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    // The feedback of every selected modifier.
    void DrawGhost(TCanvas& canvas) const override;

    // The scaling the pointer at the document point gives (Shift: a corner keeps the
    // selection's proportions, any other handle changes nothing).
    TBoxScale ScaleFor(const TPoint& point, bool shift) const;

private:
    TRect SelectionBox() const;

    std::vector<TObjectModifier*> m_selection;
    TObjectModifier& m_leader;
};
