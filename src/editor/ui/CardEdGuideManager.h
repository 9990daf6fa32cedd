#pragma once
// The guide bars of the face editor: dragged out of the rulers (the top ruler gives vertical
// guides, the left one horizontal ones), shown by handles on the rulers that mirror the
// sheet's two guide lists, and moved, removed or edited through those handles. Every change
// of the lists marks the design modified.

#include "editor/GuideEditor.h"
#include "editor/MouseController.h"
#include "editor/ui/CardEdModule.h"

#include <QPointer>
#include <memory>
#include <vector>

class TGuideHandle;
class TGuideLineList;

class TCardEdGuideManager : public TCardEdModule {
public:
    TCardEdGuideManager();
    ~TCardEdGuideManager() override;

    // Makes the guide editor for the editor and wires the rulers' mouse to this manager.
    void SetEditor(TCardEditor* editor) override;
    TGuideEditor* GuideEditor() const { return m_guideEditor.get(); }
    bool GuideDragging() const { return m_guideEditor && m_guideEditor->Dragging(); }

    // The rulers' mouse, in the outer panel's client coordinates.
    void RulerMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void RulerMouseMove(TShiftState shift, int32_t x, int32_t y);
    void RulerMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);

    // Appends the guide to the sheet's list of its axis, with a handle.
    void AddGuide(bool vertical, int32_t position);
    // Takes the guide at index off the sheet; its handle leaves the list and is discarded.
    void RemoveGuide(bool vertical, int index);
    // Picks the guide of handle up for a drag: it leaves the sheet; the handle carries the
    // gesture and is discarded when it ends.
    void PickUp(TGuideHandle* handle, TShiftState shift, const QPoint& inEditor);
    // The guide of handle through the single-guide dialog: moved, kept or removed.
    void EditGuide(TGuideHandle* handle, const QPoint& screenPoint);
    // The one-pixel line of the guide across the editor is painted again.
    void InvalidateGuide(bool vertical, int32_t position);

    void ClearGuideHandles();
    // One handle per guide of the sheet, in list order.
    void RebuildGuideHandles();
    void RepositionGuideHandles();
    // The gesture of the guide editor ended: picked-up handles go.
    void GestureEnded();

    std::vector<TGuideHandle*> Handles(bool vertical) const;
    int IndexOf(const TGuideHandle* handle) const;

private:
    TGuideLineList* Guides(bool vertical) const;
    TGuideHandle* NewHandle(bool vertical, int32_t position);
    void Discard(TGuideHandle* handle);
    QPoint InEditor(int32_t x, int32_t y) const;

    std::unique_ptr<TGuideEditor> m_guideEditor;
    std::vector<QPointer<TGuideHandle>>& List(bool vertical) { return vertical ? m_vertical : m_horizontal; }

    std::vector<QPointer<TGuideHandle>> m_vertical;
    std::vector<QPointer<TGuideHandle>> m_horizontal;
    std::vector<QPointer<TGuideHandle>> m_pickedUp;
};
