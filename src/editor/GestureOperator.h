#pragma once
// Runs a gesture of the object tools (an insert tool's creator, a grab handle's modifier, or
// several selected objects resized together through one handle) as a mouse operator: the
// points are clamped and snapped here and handed on; the gesture changes the face.

#include "editor/MouseOperator.h"

#include <memory>
#include <vector>

class TMultiModifier;
class TObjectGesture;
class TObjectModifier;

class TGestureOperator : public TMouseOperator {
public:
    explicit TGestureOperator(I_CardEditorSite& site);
    ~TGestureOperator() override;

    // The next press starts the gesture (not owned).
    void Run(TObjectGesture& gesture);
    // The next press is on a handle of modifier. With more than one modifier in selection
    // (one per selected object, modifier among them) the press resizes them all.
    void RunHandle(TObjectModifier& modifier, int handle, const std::vector<TObjectModifier*>& selection);
    // The gesture the next or present press runs; none after it ended.
    TObjectGesture* Gesture() const { return m_gesture; }
    // The modifier is going: a gesture that uses it takes no further part. What it ran stays
    // alive until the next gesture, since the call that removed it may be running in it.
    void ModifierGone(const TObjectModifier* modifier);

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void Cancel() override;
    void DrawGhost(TCanvas& canvas) const override;

private:
    void Forget();

    TObjectGesture* m_gesture = nullptr;
    TObjectModifier* m_handleModifier = nullptr;
    int m_handle = -1;
    std::vector<TObjectModifier*> m_selection;
    std::unique_ptr<TMultiModifier> m_multi;
    std::unique_ptr<TMultiModifier> m_retiredMulti;
};
