/*
 * Joins one label face, its editing unit and a set of replaceable modules into a drawing widget.
 * Qt events come in at the end of the code: a press goes first to the selector's grab handles,
 * then to the base editor, and a gesture runs as the current mouse operator until it is ended or
 * cancelled. Commands pass to the module in their slot and do nothing, or use a plain fallback,
 * while that slot is empty. Changes to the face come back through two listeners, which repaint or
 * switch the face. A running gesture must be cancelled before a module or the face is exchanged.
 */
#include "editor/ui/CardEditor.h"

#include "document/DrawRectShape.h"
#include "document/SheetObject.h"
#include "editor/ArrowKeyMove.h"
#include "editor/DropPlacement.h"
#include "editor/ui/CardEdDrawModes.h"
#include "editor/ui/CardEdGuideManager.h"
#include "editor/ui/CardEdGuideSnapper.h"
#include "editor/ui/CardEdMouseController.h"
#include "editor/ui/CardEdPainter.h"
#include "editor/ui/CardEditorDropTarget.h"
#include "editor/ui/QtDragRunner.h"
#include "foundation/Environ.h"
#include "platform/Rounding.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <typeinfo>

// --- listeners

class TCardEditor::TCardListener : public TCardAdapter {
public:
    explicit TCardListener(TCardEditor& editor) : m_editor(editor) {}
    void CardChanged() override { m_editor.update(); }
    void ObjectChanged(TDrawObject* object) override
    {
        try {
            // The object's box is worked out with the current coordinate system, so a moved object
            // repaints just its own region instead of the plane.
            m_editor.InvalidateArea(object->GetRedrawBox(m_editor.CoordSystem()));
        } catch (const Exception&) {
            // A kind that cannot say where it lies: paint everything again.
            m_editor.update();
        }
    }
    void ClearSelection() override { m_editor.ClearSelection(); }
    void SelectObject(TDrawObject* object) override { m_editor.AddSelection(object); }
    void UpdateHandles() override { m_editor.RepositionHandles(); }
    void PropertiesChanged() override { m_editor.Changed(); }

private:
    TCardEditor& m_editor;
};

class TCardEditor::TUnitListener : public TEditingUnitAdapter {
public:
    explicit TUnitListener(TCardEditor& editor) : m_editor(editor) {}
    // The unit is going away by itself, so the pointer is just forgotten. SetEditingUnit and the
    // destructor then find null and do not call RemoveListener on a dead object.
    void UnitDestroyed() override { m_editor.m_unit = nullptr; }
    // This is how the unit hands the editor another face. SetCard then moves the card listener
    // over and lays the view out again.
    void CardChanged(TCardObject* card) override { m_editor.SetCard(card); }
    void ContextChanged() override { m_editor.update(); }

private:
    TCardEditor& m_editor;
};

// --- construction

TCardEditor::TCardEditor(QWidget* owner)
    : TDrawingEditor(owner, {VirtualSize, VirtualSize}), m_cardListener(std::make_unique<TCardListener>(*this)),
      m_unitListener(std::make_unique<TUnitListener>(*this)),
      m_moveOperator(std::make_unique<TMouseMoveOperator>(*this)),
      m_targetOperator(std::make_unique<TMouseTargetOperator>(*this)),
      m_gestureOperator(std::make_unique<TGestureOperator>(*this)),
      m_dragRunner(std::make_unique<TQtDragRunner>(this))
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The setters can run here because no operator is current yet, so none of them tries to cancel
    // a gesture. Draw modes, the command operator, the context menu and the in-process drag stay
    // empty, which is why their users test the slot first.
    SetPainter(std::make_unique<TCardEdPainter>());
    SetSelector(std::make_unique<TCardEdSelector>());
    SetGuideSnapper(std::make_unique<TCardEdGuideSnapper>());
    SetMouseController(std::make_unique<TCardEdMouseController>());
    SetGuideManager(std::make_unique<TCardEdGuideManager>());
}

TCardEditor::~TCardEditor()
{
    // Cleared first, because the current operator may be one that a module hands out, such as the
    // guide manager's GuideEditor(), and would dangle once that module is freed.
    m_currentOperator = nullptr;
    // The slot alone fixes the template type; the braces become an empty unique_ptr, so Install
    // detaches and frees the old module and attaches nothing.
    Install(m_drawModes, {});
    Install(m_painter, {});
    Install(m_operator, {});
    Install(m_selector, {});
    Install(m_guideSnapper, {});
    Install(m_popupMenu, {});
    Install(m_mouseController, {});
    Install(m_guideManager, {});
    Install(m_internalDragDrop, {});
    m_extensions.clear();
    // The listeners are members and die after this body, while the face and the unit are not owned
    // and may live on. Both must be unregistered here, or they would later call freed listeners.
    if (m_card)
        m_card->RemoveListener(m_cardListener.get());
    SetEditingUnit(nullptr);
}

template <class M>
void TCardEditor::Install(std::unique_ptr<M>& slot, std::unique_ptr<M> module)
{
    // The old module loses its editor while it still sits in the slot, and is freed by the
    // assignment. The new one is told its editor after it is in place, so code run from its
    // SetEditor already finds it through the editor's getters.
    if (slot)
        slot->SetEditor(nullptr);
    slot = std::move(module);
    if (slot)
        slot->SetEditor(this);
}

// A module that may be running the gesture under way is only replaced after it is aborted.
#define RM_SET_MODULE(Setter, Type, slot)            \
    void TCardEditor::Setter(std::unique_ptr<Type> module) \
    {                                                \
        if (m_currentOperator)                       \
            CancelMouseOperation();                  \
        Install(slot, std::move(module));            \
    }

// Cancelling comes before Install because CancelMouseOperation works through the mouse controller
// and the current operator, which may belong to the very module being replaced.
RM_SET_MODULE(SetDrawModes, TCardEdDrawModes, m_drawModes)
RM_SET_MODULE(SetPainter, TCardEdPainter, m_painter)
RM_SET_MODULE(SetOperator, TCardEdOperator, m_operator)
RM_SET_MODULE(SetSelector, TCardEdSelector, m_selector)
RM_SET_MODULE(SetEdPopupMenu, TCardEdPopupMenu, m_popupMenu)
RM_SET_MODULE(SetMouseController, TCardEdMouseController, m_mouseController)
RM_SET_MODULE(SetInternalDragDrop, TInternalDragDrop, m_internalDragDrop)
RM_SET_MODULE(SetGuideSnapper, TCardEdGuideSnapper, m_guideSnapper)
RM_SET_MODULE(SetGuideManager, TCardEdGuideManager, m_guideManager)
#undef RM_SET_MODULE

void TCardEditor::addExtension(std::unique_ptr<TCardEdExtension> extension)
{
    const TCardEdExtension& added = *extension;
    // typeid on the reference gives the object's real class. An extension that merely inherits
    // DeclaredClass() from its base therefore does not match and is refused.
    if (typeid(added) != extension->DeclaredClass())
        throw ECardEditorException("addExtension");
    // FindExtension returns the first match in list order, so an extension whose class an earlier
    // entry already satisfies could not be reached by its own type. Both throws come before the
    // list is touched; the refused extension is freed with the parameter.
    for (const auto& e : m_extensions)
        if (extension->IsClassOf(*e))
            throw ECardEditorException("addExtension");
    extension->SetEditor(this);
    m_extensions.push_back(std::move(extension));
}

// --- face, unit and view

void TCardEditor::SetEditingUnit(TEditingUnit* unit)
{
    // Leaving the old unit before joining the new one keeps the listener on one unit at a time,
    // also when the same unit is set again. The face is not changed here; it arrives through the
    // unit's CardChanged.
    if (m_unit)
        m_unit->RemoveListener(m_unitListener.get());
    m_unit = unit;
    if (m_unit)
        m_unit->AddListener(m_unitListener.get());
}

void TCardEditor::SetCard(TCardObject* card)
{
    // The gesture is cancelled while m_card is still the old face, so its operator can undo its
    // feedback on the face where it began.
    if (m_currentOperator)
        CancelMouseOperation();
    if (m_card)
        m_card->RemoveListener(m_cardListener.get());
    m_card = card;
    ResetSelection();
    // Old guide handles go even when the new face is null; they are rebuilt just when there is a
    // face to take guides from.
    if (m_guideManager)
        m_guideManager->ClearGuideHandles();
    if (m_card) {
        m_card->AddListener(m_cardListener.get());
        if (m_guideManager)
            m_guideManager->RebuildGuideHandles();
    }
    // The new face brings its own size, zoom and view centre, so the layout is redone. A face
    // whose zoom is still 0 gets its starting view in here.
    Relayout();
    update();
}

TSheetObject* TCardEditor::GetSheet() const
{
    // The cast gives null both for a face without an owner and for an owner that is no sheet, so
    // callers have to test the result.
    return m_card ? dynamic_cast<TSheetObject*>(m_card->Owner()) : nullptr;
}

TDrawingContext& TCardEditor::GetDrawingContext()
{
    // The reference changes with the unit: without one the editor's own context is used. Ask again
    // after SetEditingUnit rather than keeping it.
    return m_unit ? m_unit->GetDrawingContext() : m_ownContext;
}

int32_t TCardEditor::GetZoom(int32_t defaultZoom) const
{
    return m_card ? m_card->Zoom : defaultZoom;
}

void TCardEditor::SetZoom(int32_t zoom)
{
    if (!m_card)
        return;
    // The zoom is stored in the face before the layout, which reads it from there. A value of 0
    // does not survive: UpdateCoordSystem takes it for a view not yet set up, makes it 100 and
    // centres the face.
    m_card->Zoom = zoom;
    FrameResize();
    Changed();
}

void TCardEditor::CenterCard()
{
    if (!m_card)
        return;
    const TLabelGeometry g = m_card->GetGeometry();
    // The face's top-left corner lies in the middle of the plane, so half the face is added to
    // half the extent. With an extent of 100000 and a face of 9000 by 5000 the centre is {54500,
    // 52500}. This stores the centre but does not scroll.
    m_card->ViewCenter = {VirtualExtent().X / 2 + g.Width / 2, VirtualExtent().Y / 2 + g.Height / 2};
}

void TCardEditor::FocusKeepingScroll()
{
    QScrollBar* h = ScrollBox()->horizontalScrollBar();
    QScrollBar* v = ScrollBox()->verticalScrollBar();
    // A scroll box may move to reveal a child that gains the focus. Both positions are read before
    // setFocus and put back afterwards, so a click does not shift the plane under the mouse.
    const int x = h->value();
    const int y = v->value();
    setFocus(Qt::MouseFocusReason);
    h->setValue(x);
    v->setValue(y);
}

void TCardEditor::BringOwnerToFront()
{
    window()->raise();
    window()->activateWindow();
}

void TCardEditor::UpdateCoordSystem()
{
    if (!m_card)
        return;
    const TLabelGeometry g = m_card->GetGeometry();
    TCoordSystem& system = CoordSystem();
    system.UnitsX = g.Width;
    system.UnitsY = g.Height;
    // The face takes the same share of the plane's pixels as of its virtual extent. With a plane
    // 40000 pixels wide, an extent of 100000 and a face 60000 wide, this gives 24000 pixels. The
    // product of 2400000000 would overflow a 32-bit int, hence the long double.
    system.PixelsX = ClampToInt32(Round(static_cast<long double>(width()) * g.Width / VirtualExtent().X));
    system.PixelsY = ClampToInt32(Round(static_cast<long double>(height()) * g.Height / VirtualExtent().Y));
    // The origin of document coordinates is the middle of the plane, where the face's top-left
    // corner lies; objects to the left of or above the face have negative coordinates.
    system.OriginX = width() / 2;
    system.OriginY = height() / 2;
    // Zoom 0 marks a face that has no view yet. Setting 100 here also makes the centring happen
    // once, since later calls find a zoom other than 0.
    if (m_card->Zoom == 0) {
        m_card->Zoom = 100;
        CenterCard();
    }
}

// --- selection

const TDrawObjList& TCardEditor::GetSelection() const
{
    // The function returns a reference, so the empty answer must outlive the call; a static list
    // serves when there is no selector.
    static const TDrawObjList none;
    return m_selector ? m_selector->Selection() : none;
}

std::vector<TObjectModifier*> TCardEditor::GetModifiers() const
{
    return m_selector ? m_selector->Modifiers() : std::vector<TObjectModifier*>{};
}

void TCardEditor::AddSelection(TDrawObject* object)
{
    if (m_selector)
        m_selector->AddSelection(object);
}

void TCardEditor::RemoveSelection(TDrawObject* object)
{
    if (m_selector)
        m_selector->RemoveSelection(object);
}

void TCardEditor::ClearSelection()
{
    if (m_selector)
        m_selector->ClearSelection();
}

void TCardEditor::ResetSelection()
{
    if (m_selector)
        m_selector->ResetSelection();
}

void TCardEditor::SelectAll()
{
    if (m_selector)
        m_selector->SelectAll();
}

void TCardEditor::RepositionHandles()
{
    if (m_selector)
        m_selector->RepositionHandles();
}

TSelectionLockState TCardEditor::GetSelectionLockState() const
{
    return m_selector ? m_selector->LockState() : TSelectionLockState::Empty;
}

void TCardEditor::ModifierRetired(TObjectModifier* modifier)
{
    // BeginHandleOperation gave the gesture operator plain pointers to the modifiers, so it has to
    // hear of one that is about to be freed.
    m_gestureOperator->ModifierGone(modifier);
}

// --- tools and the rubber band

void TCardEditor::SelectNoTool()
{
    if (m_drawModes)
        m_drawModes->SelectNoTool();
}

void TCardEditor::SetIntersectSelect()
{
    // Choosing a rubber band mode also leaves the current draw mode. Without a draw modes module
    // just the band mode changes.
    SelectNoTool();
    m_rubberBandMode = TRubberBandMode::Intersect;
}

void TCardEditor::SetIncludedSelect()
{
    SelectNoTool();
    m_rubberBandMode = TRubberBandMode::Include;
}

// --- gestures

void TCardEditor::SetCurrentOperator(TMouseOperator* op)
{
    // Setting the operator that is already current does nothing, so GestureEnded is not called for
    // a guide drag that goes on.
    if (op == m_currentOperator)
        return;
    // The old operator is kept aside because m_currentOperator must already hold the new one when
    // GestureEnded runs. The test on old below keeps a null GuideEditor() from counting as a
    // finished guide drag.
    TMouseOperator* old = m_currentOperator;
    m_currentOperator = op;
    if (m_guideManager && old && old == m_guideManager->GuideEditor())
        m_guideManager->GestureEnded();
    GhostChanged();
}

void TCardEditor::BeginMouseOperation(TMouseOperator* op, TMouseButton button, TShiftState shift, int32_t x,
                                      int32_t y)
{
    // The operator becomes current before it gets the press, so a GhostChanged raised from its
    // MouseDown already asks the right operator for its bounds. A null operator just clears the
    // current one.
    SetCurrentOperator(op);
    if (op && !op->MouseDown(button, shift, x, y))
        EndMouseOperation();
}

void TCardEditor::BeginHandleOperation(TObjectModifier& modifier, int handle, TMouseButton button,
                                       TShiftState shift, int32_t x, int32_t y)
{
    // A gesture under way is not replaced by a press on a handle; the press is dropped.
    if (m_currentOperator)
        return;
    FocusKeepingScroll();
    // The operator must know its handle and modifiers before BeginMouseOperation sends it the
    // press on the next line.
    m_gestureOperator->RunHandle(modifier, handle, GetModifiers());
    BeginMouseOperation(m_gestureOperator.get(), button, shift, x, y);
}

void TCardEditor::OperationMouseMove(TShiftState shift, int32_t x, int32_t y)
{
    // Moves pass through the mouse controller, not straight to the operator, so without a
    // controller a gesture gets neither moves nor a release.
    if (m_mouseController)
        m_mouseController->DoMouseMove(shift, x, y);
}

void TCardEditor::OperationMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    if (m_mouseController)
        m_mouseController->DoMouseUp(button, shift, x, y);
}

void TCardEditor::EndMouseOperation()
{
    // The controller has state of its own to close and is left to end the operation. Without one,
    // clearing the operator is the whole job.
    if (m_mouseController)
        m_mouseController->EndOperation();
    else
        SetCurrentOperator(nullptr);
}

void TCardEditor::CancelMouseOperation()
{
    // Cancel runs while the operator is still current, and the operation is ended after it. With
    // no operator the rest still runs, so leftover controller and drag state is reset as well.
    if (m_currentOperator)
        m_currentOperator->Cancel();
    EndMouseOperation();
    TMouseController::ResetDrag();
}

void TCardEditor::StopAutoScroll()
{
    if (m_mouseController)
        m_mouseController->StopAutoScroll();
}

void TCardEditor::GhostChanged()
{
    // The area covered last time is repainted first, to wipe the old feedback, and then the new
    // one. An operator that cannot give its bounds yields no value, and the whole plane is taken;
    // with no operator the area becomes empty, so feedback that has ended is erased once.
    InvalidateArea(m_ghostArea);
    std::optional<TRect> area = m_currentOperator ? m_currentOperator->GhostBounds() : TRect{};
    m_ghostArea = area ? *area : TRect{0, 0, width(), height()};
    InvalidateArea(m_ghostArea);
}

void TCardEditor::ShowRulerMarkers(const TPoint& point, TRulerMarkers markers)
{
    ShowMousePosition(point, markers);
}

// --- snapping, grid and guides

void TCardEditor::SnapPoint(const TPoint& pixel, bool raw, TPoint& document, TPoint& snappedPixel)
{
    if (m_guideSnapper) {
        m_guideSnapper->SnapPoint(pixel, raw, document, snappedPixel);
        return;
    }
    // Without a snapper the pixel comes back unchanged and the document point is its plain
    // conversion; raw then makes no difference. FromDevice gets true for a position, while
    // DropRectShape passes false for a size.
    snappedPixel = pixel;
    CoordSystem().FromDevice(pixel, true, document);
}

TPoint TCardEditor::SnapRect(const TRect& documentBox, const TRect& movedPixelBox, const TPoint& rawOffset)
{
    // Without a snapper the offset is returned as it came, so the move follows the mouse exactly.
    return m_guideSnapper ? m_guideSnapper->SnapRect(documentBox, movedPixelBox, rawOffset) : rawOffset;
}

bool TCardEditor::GetGridSnap() const
{
    return m_guideSnapper && m_guideSnapper->GetGridSnap();
}

void TCardEditor::SetGridSnap(bool snap)
{
    if (m_guideSnapper)
        m_guideSnapper->SetGridSnap(snap);
}

bool TCardEditor::GetGuideSnap() const
{
    return m_guideSnapper && m_guideSnapper->GetGuideSnap();
}

void TCardEditor::SetGuideSnap(bool snap)
{
    if (m_guideSnapper)
        m_guideSnapper->SetGuideSnap(snap);
}

void TCardEditor::ToggleGridSnap()
{
    SetGridSnap(!GetGridSnap());
    Changed();
}

void TCardEditor::ToggleGuideSnap()
{
    SetGuideSnap(!GetGuideSnap());
    Changed();
}

bool TCardEditor::GetGridVisible() const
{
    const TSheetObject* sheet = GetSheet();
    // Grid visibility belongs to the sheet, not to the editor or the face, so other faces of the
    // same sheet share it.
    return sheet && sheet->GridVisible;
}

void TCardEditor::ToggleGridVisible()
{
    TSheetObject* sheet = GetSheet();
    if (!sheet)
        return;
    sheet->GridVisible = !sheet->GridVisible;
    // m_card needs no test here: GetSheet found the sheet through it. The notice goes out through
    // the face so that its other listeners hear of it too.
    m_card->NotifyCardChanged();
}

bool TCardEditor::GetObjectFrameVisible() const
{
    return AppEnviron && AppEnviron->EtcSetting().VisibleObjFrame;
}

void TCardEditor::ToggleObjectFrame(bool fromAction)
{
    // The setting is application-wide. With fromAction false it is left as it is, and the call
    // just passes on a change made elsewhere; flipping it again would undo that change.
    if (fromAction && AppEnviron)
        AppEnviron->EtcSetting().VisibleObjFrame = !AppEnviron->EtcSetting().VisibleObjFrame;
    if (m_card)
        m_card->NotifyCardChanged();
    Changed();
}

void TCardEditor::ExecGridSettings()
{
    if (m_guideSnapper)
        m_guideSnapper->ExecGridSettings();
}

void TCardEditor::ExecGuideSettings()
{
    if (m_guideSnapper)
        m_guideSnapper->ExecGuideSettings();
}

void TCardEditor::AddGuide(bool vertical, int32_t position)
{
    if (m_guideManager)
        m_guideManager->AddGuide(vertical, position);
}

// --- editing commands

#define RM_FORWARD(Name)          \
    void TCardEditor::Name()      \
    {                             \
        if (m_operator)           \
            m_operator->Name();   \
    }
// Used for the four Up and Down commands: after the module has run, the editor itself tells the
// unit of the change. Without a module the macro returns before Changed, so nothing is reported.
#define RM_FORWARD_CHANGED(Name)  \
    void TCardEditor::Name()      \
    {                             \
        if (!m_operator)          \
            return;               \
        m_operator->Name();       \
        Changed();                \
    }
// An empty slot answers false, so a command that would do nothing is also shown as unavailable.
#define RM_FORWARD_TEST(Name)                        \
    bool TCardEditor::Name() const                   \
    {                                                \
        return m_operator && m_operator->Name();     \
    }

RM_FORWARD(Cut)
RM_FORWARD(Copy)
RM_FORWARD(Paste)
RM_FORWARD(PasteSpecial)
RM_FORWARD_CHANGED(UpObject)
RM_FORWARD_CHANGED(DownObject)
RM_FORWARD_CHANGED(MustUpObject)
RM_FORWARD_CHANGED(MustDownObject)
RM_FORWARD(Lock)
RM_FORWARD(Unlock)
RM_FORWARD(Grouping)
RM_FORWARD(UnGrouping)
RM_FORWARD(BackSet)
RM_FORWARD_TEST(CanCut)
RM_FORWARD_TEST(CanCopy)
RM_FORWARD_TEST(CanPaste)
RM_FORWARD_TEST(CanUpObject)
RM_FORWARD_TEST(CanDownObject)
RM_FORWARD_TEST(CanMustUpObject)
RM_FORWARD_TEST(CanMustDownObject)
RM_FORWARD_TEST(CanLock)
RM_FORWARD_TEST(CanUnlock)
RM_FORWARD_TEST(CanArrange)
RM_FORWARD_TEST(CanCentering)
RM_FORWARD_TEST(CanGrouping)
RM_FORWARD_TEST(CanUnGrouping)
#undef RM_FORWARD
#undef RM_FORWARD_CHANGED
#undef RM_FORWARD_TEST

void TCardEditor::Arrange(int kind)
{
    if (m_operator)
        m_operator->Arrange(kind);
}

void TCardEditor::Centering(int flags)
{
    if (m_operator)
        m_operator->Centering(flags);
}

void TCardEditor::Clear()
{
    if (m_operator) {
        m_operator->Clear();
        return;
    }
    // The fallback without an operator module deletes straight through the face.
    if (!m_card || GetSelection().Empty())
        return;
    // GetSelection returns a reference to the selector's own list, which can shrink while its
    // objects are deleted. The face therefore works on a copy.
    TDrawObjList selection;
    selection.AssignList(GetSelection());
    m_card->DeleteObjects(selection);
}

void TCardEditor::Undo()
{
    if (!m_card)
        return;
    m_card->Performer().Undo();
    Changed();
}

void TCardEditor::Redo()
{
    if (!m_card)
        return;
    m_card->Performer().Redo();
    Changed();
}

bool TCardEditor::CanUndo() const
{
    return m_card && m_card->Performer().CanUndo();
}

bool TCardEditor::CanRedo() const
{
    return m_card && m_card->Performer().CanRedo();
}

void TCardEditor::UpdateClassDefaults()
{
    if (GetSelection().Empty())
        return;
    // The first selected object is the source, not the object that was changed, so callers must
    // apply their change to the face first; otherwise the defaults would take the old values. A
    // class without a default object is skipped.
    const TDrawObject* first = GetSelection()[0];
    if (TDrawObject* defaults = DrawObjManager().GetDefaultObject(first->ClassType()))
        defaults->Assign(*first, true);
}

void TCardEditor::ChangeProperties(TDrawObject* object, const std::vector<const TObjProperty*>& properties)
{
    if (!m_card)
        return;
    m_card->ChangeProperties(object, properties);
    UpdateClassDefaults();
}

void TCardEditor::ChangeOneProperty(const TDrawObjList& list, const TObjProperty& templ,
                                    const std::vector<AnsiString>& fields)
{
    if (!m_card)
        return;
    m_card->ChangeOneProperty(list, templ, fields);
    UpdateClassDefaults();
}

void TCardEditor::SameChangeProperties(const TDrawObjList& list, const std::vector<const TObjProperty*>& properties)
{
    if (!m_card)
        return;
    m_card->SameChangeProperties(list, properties);
    UpdateClassDefaults();
}

// --- arriving objects

bool TCardEditor::IsInView(const QPoint& point) const
{
    // The plane's bounds are half open: with a width of 800, x = 799 is inside and x = 800 is not.
    if (point.x() < 0 || point.y() < 0 || point.x() >= width() || point.y() >= height())
        return false;
    const QWidget* viewport = ScrollBox()->viewport();
    // The scroll box shows a part of the plane, so its viewport is mapped into plane coordinates.
    // Scrolled 300 pixels to the right, the visible rectangle starts at x = 300, and a point at x
    // = 200 is out of view.
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).contains(point);
}

void TCardEditor::DropRectShape(std::unique_ptr<TDrawRectShape> object, const TPoint& point, const TPoint& ownSize)
{
    // The shape is owned by the parameter, so it is freed when there is no face to take it.
    if (!m_card || !object)
        return;
    TPoint at;
    CoordSystem().FromDevice(point, true, at);
    const TLabelGeometry g = m_card->GetGeometry();
    TPoint size = ownSize;
    // Both sides must be positive for the given size to count; one side of 0 or less discards the
    // pair.
    if (size.X <= 0 || size.Y <= 0) {
        const QWidget* viewport = ScrollBox()->viewport();
        // The plane can be smaller than the viewport, so the viewport is cut to the plane's own
        // rectangle. If 900 by 600 pixels are visible, the shape gets 600 by 400, converted to
        // document units as a size without the origin.
        const QRect visible = rect() & QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        CoordSystem().FromDevice({visible.width() * 2 / 3, visible.height() * 2 / 3}, false, size);
    }
    TPoint natural;
    // KeepsAspect fills natural with the proportions to hold. A null pointer tells the placement
    // that the shape may take any proportions.
    const bool keeps = object->KeepsAspect(natural);
    const TRect frame = PlaceDroppedShape(at, {g.Width, g.Height}, size, keeps ? &natural : nullptr);
    object->Frame() = TCoordRect(frame.Left, frame.Top, frame.Right, frame.Bottom);
    m_card->AddObject(std::move(object));
}

void TCardEditor::DropObjectList(std::vector<std::unique_ptr<TDrawObject>> objects, const TPoint& point)
{
    if (!m_card || objects.empty())
        return;
    TDrawObjList list;
    // The list borrows the objects just to get their common box; the vector still owns them until
    // AddObjects takes it over at the end.
    for (const auto& object : objects)
        list.Add(object.get());
    TPoint at;
    CoordSystem().FromDevice(point, true, at);
    const TLabelGeometry g = m_card->GetGeometry();
    // One offset is worked out for the common box and applied to each object, so the objects keep
    // their places relative to one another.
    const TPoint delta = PlaceDroppedList(at, list.GetCoordBox(), {g.Width, g.Height});
    for (const auto& object : objects)
        object->MoveBy(delta);
    m_card->AddObjects(std::move(objects));
}

void TCardEditor::InstallDropTarget(QWidget* window)
{
    // The previous target is deleted before a new one is made, so the editor has at most one.
    // Passing a null window just removes it.
    delete m_dropTarget;
    m_dropTarget = window ? new TCardEditorDropTarget(this, window) : nullptr;
}

// --- the drawing editor

void TCardEditor::PaintPlaneFrame(TCanvas& canvas)
{
    if (m_painter)
        m_painter->PaintFrame(canvas);
    else
        TDrawingEditor::PaintPlaneFrame(canvas);
}

void TCardEditor::InvalidateRulers()
{
    TDrawingEditor::InvalidateRulers();
    // The guide handles sit on the rulers and have to follow when the rulers are drawn anew.
    if (m_guideManager)
        m_guideManager->RepositionGuideHandles();
}

void TCardEditor::Changed()
{
    if (m_unit)
        m_unit->Changed();
}

void TCardEditor::FrameResize()
{
    // The first call gives the base layout the new face's units and a zoom other than 0. The
    // layout can change the plane's size, so the second call works out the pixels and the origin
    // again from the new width and height. Handles are placed last, because their positions depend
    // on that result.
    UpdateCoordSystem();
    TDrawingEditor::FrameResize();
    UpdateCoordSystem();
    RepositionHandles();
    if (m_guideManager)
        m_guideManager->RepositionGuideHandles();
}

TPoint TCardEditor::GetPageSize() const
{
    if (!m_card)
        return {};
    const TLabelGeometry g = m_card->GetGeometry();
    return {g.Width, g.Height};
}

TPoint TCardEditor::GetPageOrigin() const
{
    if (!m_card)
        return {};
    const TLabelGeometry g = m_card->GetGeometry();
    return {g.BleedX, g.BleedY};
}

TPoint TCardEditor::GetStoredViewCenter() const
{
    // View centre and zoom are kept in the face, so each face comes back with the view it was left
    // in. Without a face the getters give a zero point or the caller's default, and the stores do
    // nothing.
    return m_card ? m_card->ViewCenter : TPoint{};
}

void TCardEditor::StoreViewCenter(const TPoint& centre)
{
    if (m_card)
        m_card->ViewCenter = centre;
}

int32_t TCardEditor::GetStoredZoom(int32_t defaultZoom) const
{
    return m_card ? m_card->Zoom : defaultZoom;
}

void TCardEditor::StoreZoom(int32_t zoom)
{
    if (m_card)
        m_card->Zoom = zoom;
}

void TCardEditor::ScrollLines(int32_t n)
{
    // While the plane is being dragged to scroll, the wheel's lines are ignored, so the two do not
    // pull the view in different directions.
    if (!m_mouseController || !m_mouseController->IsGrabScrolling())
        TDrawingEditor::ScrollLines(n);
}

void TCardEditor::Paint(TCanvas& canvas, const TRect& updateRect)
{
    // During grab scrolling the scroller may take the update over for later; then nothing is drawn
    // now, neither handles nor feedback.
    if (m_mouseController && m_mouseController->IsGrabScrolling() &&
        m_mouseController->GrabScroller()->DeferPaint(this, updateRect.ToQRect()))
        return;
    if (m_painter)
        m_painter->Paint(canvas, updateRect, GetDrawingContext());
    else
        TDrawingEditor::Paint(canvas, updateRect);
    if (m_selector)
        m_selector->PaintHandles(canvas, updateRect.ToQRect());
    // The feedback is drawn from the operator's state at paint time. An operator that changes its
    // look must call GhostChanged, or the region is not repainted.
    if (m_currentOperator)
        m_currentOperator->DrawGhost(canvas);
}

// --- keys and the mouse around the plane

namespace {

bool ArrowKeyOf(int key, TArrowKey& arrow)
{
    switch (key) {
    case Qt::Key_Left:
        arrow = TArrowKey::Left;
        return true;
    case Qt::Key_Up:
        arrow = TArrowKey::Up;
        return true;
    case Qt::Key_Right:
        arrow = TArrowKey::Right;
        return true;
    case Qt::Key_Down:
        arrow = TArrowKey::Down;
        return true;
    default:
        return false;
    }
}

} // namespace

bool TCardEditor::ArrowKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    TArrowKey arrow{};
    if (!ArrowKeyOf(key, arrow))
        return false;
    // The answer is true although nothing moves: the key still counts as used, which keeps it from
    // scrolling the plane.
    if (!m_card || GetSelection().Empty())
        return true;
    // The limits are those of the plane around the face's corner, -50000 to 50000 on both axes, so
    // the box of the whole selection is what gets tested, not single objects.
    const int32_t half = VirtualSize / 2;
    const int32_t step = (modifiers & Qt::ShiftModifier) ? ArrowFineStep : ArrowStep;
    const TPoint delta = ArrowKeyDelta(GetSelection().GetCoordBox(), {-half, -half, half, half}, arrow, step);
    // A zero offset means there is no room in that direction. The face is then left alone and no
    // change is reported.
    if (delta == TPoint{})
        return true;
    TDrawObjList selection;
    selection.AssignList(GetSelection());
    m_card->MoveObjects(selection, delta, true);
    Changed();
    return true;
}

void TCardEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken just while a gesture runs; otherwise it goes on to the base class.
    if (event->key() == Qt::Key_Escape && m_currentOperator) {
        CancelMouseOperation();
        event->accept();
        return;
    }
    // Arrows never reach the scroll box, which would scroll.
    if (ArrowKeyPressed(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    TDrawingEditor::keyPressEvent(event);
}

// A grab handle takes the mouse as a child control would: a press on a shown handle is the
// handle's, and so is everything up to the release of the last button; only the left button
// on an active handle starts its modifier's gesture, whose moves and release go to the
// operation. A move with no button held over a handle is the handle's too.
bool TCardEditor::HandleMousePress(QMouseEvent* event)
{
    // The first button down: a grab whose release never came is over.
    if (event->buttons() == event->button())
        m_handleGrab = m_handlePressed = false;
    const QPoint p = event->position().toPoint();
    const TGrabHandle* handle = m_selector ? m_selector->HandleAt(p) : nullptr;
    // Without a grab, a press beside the handles belongs to the plane. With one, a second button
    // pressed elsewhere is still swallowed.
    if (!handle && !m_handleGrab)
        return false;
    m_handleGrab = true;
    // These presses are taken but start nothing: one off the handles during a grab, one with
    // another button, one on an inactive handle, and a left press while a handle gesture already
    // runs.
    if (!handle || event->button() != Qt::LeftButton || handle->State() != THandleState::Active || m_handlePressed)
        return true;
    m_handlePressed = true;
    BeginHandleOperation(handle->Modifier(), handle->Index(), TMouseButton::mbLeft,
                         ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
    return true;
}

bool TCardEditor::HandleMouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Moves go to the operation just after a left press on an active handle; under any other grab
    // they are swallowed below, so the plane does not see half a gesture.
    if (m_handlePressed) {
        OperationMouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
        return true;
    }
    if (m_handleGrab)
        return true;
    // While a button is held the pointer enters no handle.
    return event->buttons() == Qt::NoButton && m_selector && m_selector->HoverAt(p);
}

bool TCardEditor::HandleMouseRelease(QMouseEvent* event)
{
    if (!m_handleGrab)
        return false;
    const QPoint p = event->position().toPoint();
    // On a release, buttons() holds the buttons still down. With left and right held, releasing
    // left ends the gesture but keeps the grab, as right remains; releasing right then ends the
    // grab.
    const bool last = event->buttons() == Qt::NoButton;
    if (last)
        m_handleGrab = false;
    if (m_handlePressed && event->button() == Qt::LeftButton) {
        // Cleared before the release is passed on, so code that runs from it already finds the
        // handle gesture over.
        m_handlePressed = false;
        OperationMouseUp(TMouseButton::mbLeft, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
    // The grab over, the pointer is over whatever lies under it now.
    if (last && m_selector)
        m_selector->HoverAt(p);
    return true;
}

void TCardEditor::mousePressEvent(QMouseEvent* event)
{
    if (!HandleMousePress(event))
        TDrawingEditor::mousePressEvent(event);
}

void TCardEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!HandleMouseMove(event))
        TDrawingEditor::mouseMoveEvent(event);
}

void TCardEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (!HandleMouseRelease(event))
        TDrawingEditor::mouseReleaseEvent(event);
}

// A double click on a handle is another press of it.
void TCardEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!HandleMousePress(event))
        TDrawingEditor::mouseDoubleClickEvent(event);
}

void TCardEditor::leaveEvent(QEvent* event)
{
    // The grab handles are not widgets and get no leave event of their own, so the plane ends
    // their hover for them.
    if (m_selector)
        m_selector->EndHover();
    HideMousePosition();
    TDrawingEditor::leaveEvent(event);
}

void TCardEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu opens, so that the event does not travel on to a parent widget.
    event->accept();
    // No menu during a gesture.
    if (m_currentOperator || !m_popupMenu)
        return;
    // popup returns at once instead of waiting for a choice, so the menu must outlive this call;
    // it stays with its module.
    if (QMenu* menu = m_popupMenu->Menu())
        menu->popup(event->globalPos());
}

bool TCardEditor::RulerMouseEvent(QEvent* event)
{
    // The types are sorted out first because the cast to QMouseEvent below is valid for these four
    // alone.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (!m_guideManager)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    const TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
    TMouseButton button{};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A button without a counterpart in TMouseButton is not passed on, yet the event is still
        // consumed. A double click counts as another press.
        if (MouseButtonOf(mouse->button(), button))
            m_guideManager->RulerMouseDown(button, shift, p.x(), p.y());
        return true;
    case QEvent::MouseMove:
        m_guideManager->RulerMouseMove(shift, p.x(), p.y());
        return true;
    case QEvent::MouseButtonRelease:
        if (MouseButtonOf(mouse->button(), button))
            m_guideManager->RulerMouseUp(button, shift, p.x(), p.y());
        return true;
    default:
        return false;
    }
}

bool TCardEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse events of the outer panel go to the guides first. Its other events, and those of other
    // watched objects, stay with the base class.
    if (watched == OuterPanel() && RulerMouseEvent(event))
        return true;
    return TDrawingEditor::eventFilter(watched, event);
}

bool TCardEditor::event(QEvent* event)
{
    // A window that loses the mouse in the middle of a guide drag gives the guide back.
    if (event->type() == QEvent::WindowDeactivate && m_guideManager &&
        m_currentOperator == m_guideManager->GuideEditor())
        CancelMouseOperation();
    return TDrawingEditor::event(event);
}
