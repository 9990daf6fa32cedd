/*
 * Feeds mouse events to one gesture at a time. Run or RunHandle chooses it before the press;
 * without one the mouse methods return false. A refused press, a release that ends the gesture,
 * and Cancel all finish in Forget.
 */
#include "editor/GestureOperator.h"

#include "document/MultiModifier.h"
#include "document/ObjectModifier.h"

#include <algorithm>

TGestureOperator::TGestureOperator(I_CardEditorSite& site) : TMouseOperator(site) {}

TGestureOperator::~TGestureOperator() = default;

void TGestureOperator::Run(TObjectGesture& gesture)
{
    Forget();
    m_gesture = &gesture;
}

void TGestureOperator::RunHandle(TObjectModifier& modifier, int handle, const std::vector<TObjectModifier*>& selection)
{
    Forget();
    m_handleModifier = &modifier;
    m_handle = handle;
    m_selection = selection;
    // Several selected objects are led by a TMultiModifier owned here, with m_gesture pointing
    // into it; otherwise the modifier is itself the gesture.
    if (selection.size() > 1) {
        m_multi = std::make_unique<TMultiModifier>(Site, selection, modifier);
        m_gesture = m_multi.get();
    } else {
        m_gesture = &modifier;
    }
}

void TGestureOperator::Forget()
{
    m_gesture = nullptr;
    m_handleModifier = nullptr;
    m_handle = -1;
    m_selection.clear();
    // The multi-object gesture may be the caller: it goes with the next gesture.
    m_retiredMulti = std::move(m_multi);
}

void TGestureOperator::ModifierGone(const TObjectModifier* modifier)
{
    // Only the pointers are compared, so the modifier is not accessed. Losing any one of the
    // selection ends the gesture for all.
    const bool used = m_handleModifier == modifier ||
                      std::find(m_selection.begin(), m_selection.end(), modifier) != m_selection.end();
    if (used)
        Forget();
}

bool TGestureOperator::MouseDown(TMouseButton, TShiftState shift, int32_t x, int32_t y)
{
    if (!m_gesture)
        return false;
    Snapping = m_gesture->Snapping;
    TrackStart(x, y);
    bool accepted = false;
    // The grabbed modifier must learn its handle before the multi-object gesture starts, whereas
    // PressHandle takes handle and press together. A gesture given to Run has no handle.
    if (m_multi) {
        m_handleModifier->EnterHandle(m_handle);
        accepted = m_multi->MouseDown(CurrentPoint(), HasShift(shift));
    } else if (m_handleModifier) {
        accepted = m_handleModifier->PressHandle(m_handle, CurrentPoint(), HasShift(shift));
    } else {
        accepted = m_gesture->MouseDown(CurrentPoint(), HasShift(shift));
    }
    if (!accepted)
        Forget();
    return accepted;
}

bool TGestureOperator::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    if (!m_gesture)
        return false;
    TrackMove(x, y);
    return m_gesture->MouseMove(CurrentPoint(), HasShift(shift));
}

bool TGestureOperator::MouseUp(TMouseButton, TShiftState shift, int32_t x, int32_t y)
{
    if (!m_gesture)
        return false;
    TrackPoint(x, y);
    // The gesture may call back into Forget during this call, so only the returned value is used
    // afterwards. True keeps the gesture for further mouse events.
    const bool goesOn = m_gesture->MouseUp(CurrentPoint(), HasShift(shift));
    if (!goesOn)
        Forget();
    return goesOn;
}

void TGestureOperator::Cancel()
{
    if (m_gesture)
        m_gesture->Cancel();
    Forget();
}

void TGestureOperator::DrawGhost(TCanvas& canvas) const
{
    if (m_gesture && m_gesture->GhostShown())
        m_gesture->DrawGhost(canvas);
}
