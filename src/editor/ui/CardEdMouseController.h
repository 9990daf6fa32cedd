#pragma once
// Routes the face editor's mouse to its operators: a press on an object goes to the move
// operator, on empty space to the rubber band, with an insert tool chosen to its creator; the
// middle button scrolls by dragging; while a gesture leaves the visible area the view scrolls
// by itself, faster the longer it runs; a double click selects the text object under it, and
// opens the dialog of an arc text.

#include "editor/MouseController.h"
#include "editor/MouseSelectionOperator.h"
#include "editor/ui/GrabScroller.h"

#include <QTimer>
#include <memory>

class TCardEditor;

class TCardEdMouseController : public TMouseController {
public:
    // The first auto-scroll step waits this long, the following ones come this often.
    static constexpr int FirstScrollDelay = 400;
    static constexpr int ScrollInterval = 100;
    // The base step of auto-scrolling, pixels.
    static constexpr int ScrollStep = 5;

    TCardEdMouseController();
    ~TCardEdMouseController() override;

    void SetEditor(TCardEditor* editor);
    TCardEditor* Editor() const { return m_editor; }
    TMouseSelectionOperator* RubberBand() const { return m_rubberBand.get(); }

    // Stops the timer, makes no operator current, leaves any insert tool and tells the
    // editor's views.
    void EndOperation();
    void StopAutoScroll();
    bool IsGrabScrolling() const { return m_grabScroller != nullptr; }
    TGrabScroller* GrabScroller() const { return m_grabScroller.get(); }

    // The editor's operation calls reach these directly, past the dead zone.
    void DoMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DoMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    void DoMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DoDblClick(int32_t x, int32_t y) override;

    // One event of the auto-scroll timer.
    void AutoScrollTimer();
    bool AutoScrolling() const { return m_timer.isActive(); }
    int AutoScrollInterval() const { return m_timer.interval(); }
    TPoint AutoScrollDirection() const { return {m_directionX, m_directionY}; }

private:
    // Starts or stops auto-scrolling for the pointer at a client point of the editor.
    void CheckAutoScroll(int32_t x, int32_t y);
    // The press of a left button with no gesture under way: a tool, an object or the band.
    void StartGesture(TMouseButton button, TShiftState shift, int32_t x, int32_t y);

    TCardEditor* m_editor = nullptr;
    std::unique_ptr<TGrabScroller> m_grabScroller;
    QTimer m_timer;
    int32_t m_ticks = 0;
    int32_t m_directionX = 0;
    int32_t m_directionY = 0;
    std::unique_ptr<TMouseSelectionOperator> m_rubberBand;
};
