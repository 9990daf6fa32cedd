#pragma once
// TCardEditor: the editor of one label face, where the user draws, selects, moves and resizes
// the face's objects. Its plane stands for a virtual area of 1 m square (100000 x 100000 in
// 1/100 mm) with the face's top-left corner in the middle, so objects can lie beside the
// face. The editor is a shell: its behaviour sits in replaceable modules (painter, selector,
// draw modes, mouse controller, guide snapper, guide manager, and the slots of the editing
// commands, the context menu and the in-process drag), in per-object-kind extensions, and in
// the mouse operators of its gestures. It shares the editing unit with the sheet view: the
// unit hands it the face, and it reports its changes back.
//
// Drawing happens in paint events only: the grab handles of the selection are drawn after the
// face, and the feedback of a gesture, its operator's state, after them. The grab handles have
// no window of their own: the editor hands them the mouse over them. The guide handles are
// small child controls of the rulers.

#include "editor/CardEditorSite.h"
#include "editor/DragRunner.h"
#include "editor/GestureOperator.h"
#include "editor/GuideEditor.h"
#include "editor/MouseMoveOperator.h"
#include "editor/ObjectTransfer.h"
#include "editor/ui/CardEdModule.h"
#include "editor/ui/CardEdSelector.h"
#include "editor/ui/DrawingEditor.h"

#include "document/CardObject.h"
#include "document/DrawingContext.h"

#include <memory>
#include <vector>

class TCardEdDrawModes;
class TCardEdGuideManager;
class TCardEdGuideSnapper;
class TCardEdMouseController;
class TCardEdPainter;
class TCardEditorDropTarget;
class I_GuideDialogs;

RM_DECLARE_EXCEPTION(ECardEditorException, Exception);

class TCardEditor : public TDrawingEditor, public I_CardEditorSite {
    Q_OBJECT
public:
    static constexpr int32_t VirtualSize = 100000;

    // The editor's view becomes a child of owner; drops anywhere on owner's window reach the
    // editor once InstallDropTarget has run.
    explicit TCardEditor(QWidget* owner);
    ~TCardEditor() override;

    // --- modules (each setter detaches and frees the old one; none empties the slot)
    void SetDrawModes(std::unique_ptr<TCardEdDrawModes> module);
    void SetPainter(std::unique_ptr<TCardEdPainter> module);
    void SetOperator(std::unique_ptr<TCardEdOperator> module);
    void SetSelector(std::unique_ptr<TCardEdSelector> module);
    void SetEdPopupMenu(std::unique_ptr<TCardEdPopupMenu> module);
    void SetMouseController(std::unique_ptr<TCardEdMouseController> module);
    void SetInternalDragDrop(std::unique_ptr<TInternalDragDrop> module);
    void SetGuideSnapper(std::unique_ptr<TCardEdGuideSnapper> module);
    void SetGuideManager(std::unique_ptr<TCardEdGuideManager> module);
    TCardEdDrawModes* DrawModes() const { return m_drawModes.get(); }
    TCardEdPainter* Painter() const { return m_painter.get(); }
    TCardEdOperator* Operator() const { return m_operator.get(); }
    TCardEdSelector* Selector() const { return m_selector.get(); }
    TCardEdPopupMenu* EdPopupMenu() const { return m_popupMenu.get(); }
    TCardEdMouseController* MouseController() const { return m_mouseController.get(); }
    TInternalDragDrop* InternalDragDrop() const { return m_internalDragDrop.get(); }
    TCardEdGuideSnapper* GuideSnapper() const { return m_guideSnapper.get(); }
    TCardEdGuideManager* GuideManager() const { return m_guideManager.get(); }

    // The editor owns the extension. One whose class an extension already registered is an
    // instance of raises ECardEditorException "addExtension".
    void addExtension(std::unique_ptr<TCardEdExtension> extension);
    template <class T>
    T* FindExtension() const
    {
        for (const auto& e : m_extensions)
            if (auto* found = dynamic_cast<T*>(e.get()))
                return found;
        return nullptr;
    }

    // --- face, unit and view
    void SetEditingUnit(TEditingUnit* unit);
    TEditingUnit* GetEditingUnit() const { return m_unit; }
    // Empties the selection, rebuilds the guide handles, lays the view out.
    void SetCard(TCardObject* card);
    TCardObject* GetCard() const override { return m_card; }
    // The sheet of the face; none without a face.
    TSheetObject* GetSheet() const;
    void Relayout() { FrameResize(); }
    TDrawingContext& GetDrawingContext();
    int32_t GetZoom(int32_t defaultZoom) const;
    void SetZoom(int32_t zoom);
    // The view centre on the middle of the face.
    void CenterCard();
    // Takes the focus without scrolling the plane into view.
    void FocusKeepingScroll();
    void BringOwnerToFront();

    // --- selection
    const TDrawObjList& GetSelection() const override;
    std::vector<TObjectModifier*> GetModifiers() const;
    void AddSelection(TDrawObject* object) override;
    void RemoveSelection(TDrawObject* object) override;
    void ClearSelection() override;
    void ResetSelection() override;
    void SelectAll();
    void RepositionHandles();
    TSelectionLockState GetSelectionLockState() const;

    // --- insert tools and the rubber band
    void SelectNoTool();
    void SetIntersectSelect();
    void SetIncludedSelect();
    TRubberBandMode GetRubberBandMode() const override { return m_rubberBandMode; }

    // --- gestures
    // Makes the operator current and gives it the press; a refusal ends the operation.
    void BeginMouseOperation(TMouseOperator* op, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    // A press on a grab handle: with several objects selected the whole selection resizes.
    void BeginHandleOperation(TObjectModifier& modifier, int handle, TMouseButton button, TShiftState shift,
                              int32_t x, int32_t y);
    void OperationMouseMove(TShiftState shift, int32_t x, int32_t y);
    void OperationMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void EndMouseOperation();
    void CancelMouseOperation();
    void CancelOperation() override { CancelMouseOperation(); }
    void StopAutoScroll();
    TMouseOperator* CurrentOperator() const { return m_currentOperator; }
    // The controller's own: sets the current operator without any other step.
    void SetCurrentOperator(TMouseOperator* op);
    TMouseMoveOperator& MoveOperator() { return *m_moveOperator; }
    TMouseTargetOperator& TargetOperator() { return *m_targetOperator; }
    TGestureOperator& GestureOperator() { return *m_gestureOperator; }
    // The selector frees a modifier after the event: a gesture running in it stops.
    void ModifierRetired(TObjectModifier* modifier);

    // --- snapping, grid and guides
    void SnapPoint(const TPoint& pixel, bool raw, TPoint& document, TPoint& snappedPixel) override;
    TPoint SnapRect(const TRect& documentBox, const TRect& movedPixelBox, const TPoint& rawOffset) override;
    bool GetGridSnap() const override;
    void SetGridSnap(bool snap);
    bool GetGuideSnap() const override;
    void SetGuideSnap(bool snap);
    void ToggleGridSnap();
    void ToggleGuideSnap();
    bool GetGridVisible() const;
    void ToggleGridVisible();
    bool GetObjectFrameVisible() const;
    // Flips the user setting only when an action asks.
    void ToggleObjectFrame(bool fromAction);
    void ExecGridSettings();
    void ExecGuideSettings();
    void AddGuide(bool vertical, int32_t position) override;
    void SetGuideDialogs(I_GuideDialogs* dialogs) { m_guideDialogs = dialogs; }
    I_GuideDialogs* GuideDialogs() const { return m_guideDialogs; }

    // --- editing commands (through the operator module; nothing while its slot is empty)
    void Cut();
    void Copy();
    void Paste();
    void PasteSpecial();
    // Also deletes the selection without an operator module.
    void Clear() override;
    void UpObject();
    void DownObject();
    void MustUpObject();
    void MustDownObject();
    void Lock();
    void Unlock();
    void Grouping();
    void UnGrouping();
    void ShiftLeft() { Arrange(0); }
    void ShiftRight() { Arrange(1); }
    void ShiftTop() { Arrange(2); }
    void ShiftBottom() { Arrange(3); }
    void HorizontalSpacing() { Arrange(4); }
    void VerticalSpacing() { Arrange(5); }
    void VerArrange() { Arrange(6); }
    void HorArrange() { Arrange(7); }
    void VerCenter() { Centering(1); }
    void HorCenter() { Centering(2); }
    void VerHorCenter() { Centering(3); }
    // Kinds 0 .. 7 and flags 1 .. 3 as the operator module takes them.
    void Arrange(int kind);
    void Centering(int flags);
    void BackSet();
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanUpObject() const;
    bool CanDownObject() const;
    bool CanMustUpObject() const;
    bool CanMustDownObject() const;
    bool CanLock() const;
    bool CanUnlock() const;
    bool CanArrange() const;
    bool CanCentering() const;
    bool CanGrouping() const;
    bool CanUnGrouping() const;
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // Property changes as one undoable step each; the class defaults of the first selected
    // object then take its editable properties.
    void ChangeProperties(TDrawObject* object, const std::vector<const TObjProperty*>& properties);
    void ChangeOneProperty(const TDrawObjList& list, const TObjProperty& templ, const std::vector<AnsiString>& fields);
    void SameChangeProperties(const TDrawObjList& list, const std::vector<const TObjProperty*>& properties);

    // --- arriving objects (pixel points of the client area)
    // The shape gets its own size (1/100 mm) when one is given, else two thirds of the view;
    // either is made smaller to fit inside the face.
    void DropRectShape(std::unique_ptr<TDrawRectShape> object, const TPoint& point, const TPoint& ownSize = {});
    void DropObjectList(std::vector<std::unique_ptr<TDrawObject>> objects, const TPoint& point);
    // Drops anywhere on window (the owner's) reach the editor's drop target.
    void InstallDropTarget(QWidget* window);
    // The client point lies in the part of the plane the scroll box shows.
    bool IsInView(const QPoint& point) const;

    // --- drags out
    void SetDragRunner(std::unique_ptr<I_DragRunner> runner) { m_dragRunner = std::move(runner); }
    I_DragRunner* GetDragRunner() const override { return m_dragRunner.get(); }
    void SetObjectTransfer(I_ObjectTransfer* transfer) { m_transfer = transfer; }
    I_ObjectTransfer* GetObjectTransfer() const override { return m_transfer; }

    // --- the site of the operators
    const TCoordSystem& GetCoordSystem() const override { return CoordSystem(); }
    void ShowRulerMarkers(const TPoint& point, TRulerMarkers markers) override;
    void GhostChanged() override;
    TPoint GetClientSize() const override { return {width(), height()}; }
    TPoint GetVirtualExtent() const override { return VirtualExtent(); }
    void HideMousePosition() override { TDrawingEditor::HideMousePosition(); }

    // --- the drawing editor
    void PaintPlaneFrame(TCanvas& canvas) override;
    void InvalidateRulers() override;
    void Changed() override;
    void FrameResize() override;
    TPoint GetPageSize() const override;
    TPoint GetPageOrigin() const override;
    TPoint GetStoredViewCenter() const override;
    void StoreViewCenter(const TPoint& centre) override;
    int32_t GetStoredZoom(int32_t defaultZoom) const override;
    void StoreZoom(int32_t zoom) override;
    void ScrollLines(int32_t n) override;

protected:
    void Paint(TCanvas& canvas, const TRect& updateRect) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    class TCardListener;
    class TUnitListener;

    template <class M>
    void Install(std::unique_ptr<M>& slot, std::unique_ptr<M> module);
    void UpdateCoordSystem();
    // Moves the selection by one arrow key press; false for other keys.
    bool ArrowKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The defaults of the first selected object's class take its editable properties.
    void UpdateClassDefaults();
    bool RulerMouseEvent(QEvent* event);
    // Each answers whether a grab handle takes the event; false for the editor's own.
    bool HandleMousePress(QMouseEvent* event);
    bool HandleMouseMove(QMouseEvent* event);
    bool HandleMouseRelease(QMouseEvent* event);

    TEditingUnit* m_unit = nullptr;
    TCardObject* m_card = nullptr;
    std::unique_ptr<TCardListener> m_cardListener;
    std::unique_ptr<TUnitListener> m_unitListener;
    TDrawingContext m_ownContext;
    TRubberBandMode m_rubberBandMode = TRubberBandMode::Intersect;

    TMouseOperator* m_currentOperator = nullptr;
    std::unique_ptr<TMouseMoveOperator> m_moveOperator;
    std::unique_ptr<TMouseTargetOperator> m_targetOperator;
    std::unique_ptr<TGestureOperator> m_gestureOperator;
    // The pixels the feedback covered when it last changed.
    TRect m_ghostArea;
    // A press went to a grab handle: the mouse is the handle's until the last button is up.
    bool m_handleGrab = false;
    // That press was the left button's on an active handle: its gesture runs.
    bool m_handlePressed = false;

    std::unique_ptr<TCardEdDrawModes> m_drawModes;
    std::unique_ptr<TCardEdPainter> m_painter;
    std::unique_ptr<TCardEdOperator> m_operator;
    std::unique_ptr<TCardEdSelector> m_selector;
    std::unique_ptr<TCardEdGuideSnapper> m_guideSnapper;
    std::unique_ptr<TCardEdPopupMenu> m_popupMenu;
    std::unique_ptr<TCardEdMouseController> m_mouseController;
    std::unique_ptr<TCardEdGuideManager> m_guideManager;
    std::unique_ptr<TInternalDragDrop> m_internalDragDrop;
    std::vector<std::unique_ptr<TCardEdExtension>> m_extensions;

    std::unique_ptr<I_DragRunner> m_dragRunner;
    I_ObjectTransfer* m_transfer = nullptr;
    I_GuideDialogs* m_guideDialogs = nullptr;
    TCardEditorDropTarget* m_dropTarget = nullptr;
};
