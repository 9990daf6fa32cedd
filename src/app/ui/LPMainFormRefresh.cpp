// The main window's refresh (every action's state, the object tab, the status bar and the
// face tab) and the face copy, paste and clear commands it enables.

#include "app/FaceCommands.h"
#include "app/MainWindowRules.h"
#include "app/ui/CharacterPanel.h"
#include "app/ui/LPMainForm.h"

#include "app/ui/IllustPanel.h"
#include "app/ui/MainActions.h"
#include "app/ui/NumberingPanel.h"
#include "app/ui/OpenSheetWidgets.h"
#include "app/ui/ShapePanel.h"
#include "document/SheetObject.h"
#include "platform/ModelPath.h"
#include "editor/DrawingLayout.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "editor/ui/SheetEditor.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "paper/PaperType.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Sets the flag for its lifetime; it is reset however the work ends.
class TFlagScope {
public:
    // The flag is raised here and always drops to false at the end of the scope, not back to its
    // earlier value. Two scopes on the same flag must therefore not be nested, since the end of
    // the inner one would lift the guard while the outer work still runs.
    explicit TFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TFlagScope() { m_flag = false; }
    // A copy would lower the flag when it died, while the first object still stood for running
    // work, so copying is ruled out.
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    // Held by reference, so the flag must outlive the scope object; here it is a member of the
    // window.
    bool& m_flag;
};

} // namespace

// The test is a hook in the design merge info. Without a sheet, or while no hook is set, the
// answer is false and the design counts as one whose faces may be edited.
bool TLPMainForm::IsLabelFacePlacement(const TSheetObject* sheet)
{
    return sheet && DesignMergeInfo().LabelFacePlacement && DesignMergeInfo().LabelFacePlacement(*sheet);
}

// Each name goes through Action(), so a name in these lists must match an action of the window
// exactly.
void TLPMainForm::EnableNamed(std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names)
        Action(QString::fromLatin1(name))->setEnabled(enabled);
}

// The one refresh that the commands here end with. It reads the state afresh and sets every
// control from it, so callers need not say what changed; the flag argument is ignored.
void TLPMainForm::UpdateMainWindow(int)
{
    // A face command in progress raises m_filling, so the refreshes it sets off are dropped.
    // RunFaceCommand lowers the flag and then asks for a single refresh of the finished result.
    if (m_filling)
        return;
    const TEditorState state = GetEditorState();
    TSheetObject* sheet = GetCurrentSheet();
    // The panels show the selection only while one face is edited.
    const TDrawObjList* selection = state == TEditorState::OneFace ? &m_cardEditor->GetSelection() : nullptr;
    // The earlier value is kept and put back because a refresh can start inside another one;
    // simply clearing the flag would end the outer refresh's protection too early.
    const bool nested = m_refreshing;
    m_refreshing = true;
    // An error ends the remaining steps of this block and is shown to the user, but does not leave
    // the function. The flag is thus restored below, and the hosted panels and mode ticks are
    // still updated.
    RunShowingErrors([&] {
        UpdateStatusBar();
        FillSheetCombo(*OpenSheetList(), state, *m_openSheetCombo);
        m_windowMenu->Fill(*OpenSheetList(), state);
        const QString app = SjisToQString(AppName);
        setWindowTitle(sheet ? ModelPathToDisplay(sheet->GetTitle()) + QStringLiteral(" - ") + app : app);
        // Runs before the copied face's panel is shown or hidden, so a forgotten face has already
        // left its viewer by then.
        UpdateFaceCopyActions();
        m_copiedFacePanel->setVisible(state != TEditorState::None && CopiedFace());
        ShowFaceInViewer(state);
        if (state == TEditorState::WholeSheet)
            UpdateWholeSheet();
        else if (state == TEditorState::OneFace)
            UpdateOneFace();
        else
            UpdateNoDocument();
        UpdateMainTools(state);
        UpdateMergeActions(state);
        // Has to follow the state's own update, because the one-face update may turn the object
        // tab to suit the selection, and this step looks at the tab that results.
        CloseMergePopupOffMergeTab();
        // The panels get a null selection unless one face is being edited, so they must accept
        // null as "nothing to show".
        m_characterPanel->Refresh(selection);
        m_numberingPanel->Refresh(selection);
        m_shapePanel->Refresh(selection);
        m_illustPanel->Refresh(selection);
        m_positionForm->UpdateFromSelection();
    });
    m_refreshing = nested;
    // Stands outside the block above, so a failed step there does not keep the hosted panels on
    // the previous design or selection.
    m_hosted.Refresh(sheet, selection);
    // After the panels, so the record navigation sees the data grid bound to this design.
    if (state == TEditorState::OneFace)
        RunShowingErrors([this] { UpdateCardNavigation(); });
    UpdateModeChecks();
}

// Last, so the ticks name the tab and state that the refresh leaves: the one-face update may
// turn to the tab of the selection, and a failing step must not leave the last refresh's ticks.
void TLPMainForm::UpdateModeChecks()
{
    const TEditorState state = GetEditorState();
    const bool faceTab = m_objPageControl->TabIndex() == static_cast<int>(TObjectTab::Edit);
    Action(QStringLiteral("ActionSheetMode"))->setChecked(faceTab && state == TEditorState::WholeSheet);
    Action(QStringLiteral("ActionDesignMode"))->setChecked(faceTab && state == TEditorState::OneFace);
}

// The viewer at the top right shows the face being edited, as it is after every change.
void TLPMainForm::ShowFaceInViewer(TEditorState state)
{
    // On the whole sheet the face comes from the editing unit; in the other states it is the one
    // held by the face editor.
    TCardObject* face = state == TEditorState::WholeSheet ? EditingUnit().GetCard() : m_cardEditor->GetCard();
    m_cardViewer->SetCard(face);
    m_cardViewer->Panel()->update();
}

// The binding pop-up belongs to the merge tab.
void TLPMainForm::CloseMergePopupOffMergeTab()
{
    // The place may have no panel, when no factory was registered for it, so both the panel and
    // its widget are checked before use.
    I_MainPanel* popup = HostedPanel(TMainPanelPlace::MergePopup);
    QWidget* window = popup ? popup->Widget() : nullptr;
    // The pop-up is only ever hidden here, never shown; returning to the merge tab does not bring
    // it back by itself.
    if (window && window->isVisible() && m_objPageControl->TabIndex() != static_cast<int>(TObjectTab::Putin))
        window->hide();
}

void TLPMainForm::UpdateStatusBar()
{
    const TSheetObject* sheet = GetCurrentSheet();
    const TPaperType* paper = sheet ? sheet->GetPaperType() : nullptr;
    // A missing sheet and a sheet without a paper type are treated alike: the status panels and
    // the paper texts are all emptied.
    if (!paper) {
        // With no design there is no mouse position either.
        for (QLabel* panel : m_panels)
            panel->clear();
        for (QLabel* label : m_paperLabels)
            label->clear();
        return;
    }
    const QString size = SjisToQString(PaperSizeText(*paper));
    // Only panels 0 and 2 are written. Panel 1 belongs to the mouse position and must keep its
    // text through a refresh.
    m_panels[0]->setText(QStringLiteral("品番：") + SjisToQString(paper->Name));
    m_panels[2]->setText(QStringLiteral("面サイズ：") + size);
    m_paperLabels[0]->setText(SjisToQString(paper->Name));
    m_paperLabels[1]->setText(size);
    // The orientation comes from the layout's rotation, not from the paper's measurements: rotated
    // gives 横 (landscape), otherwise 縦 (portrait).
    m_paperLabels[2]->setText(sheet->Layout.Rotated ? QStringLiteral("横") : QStringLiteral("縦"));
    m_paperLabels[3]->setText(SjisToQString(LabelCountText(*paper)));
    m_paperLabels[4]->setText(SjisToQString(DesignKindText(*sheet)));
}

void TLPMainForm::UpdateFaceCopyActions()
{
    const TEditorState state = GetEditorState();
    const TSheetObject* sheet = GetCurrentSheet();
    // Faces of a label-face merge design come from the data; pasting or clearing them is refused.
    const bool placed = IsLabelFacePlacement(sheet);
    // The base condition for commands that change several faces: the state must allow work on
    // faces, and the faces must not be laid out from merge data.
    const bool faces = CanWorkOnFaces(sheet, state) && !placed;
    const bool copied = CopiedFace() != nullptr;
    const TCardObject* current = CurrentFace();
    // Copying changes nothing in the design, so it needs only a document and a current face and
    // stays available for label-face merge designs too.
    m_copyFaceButton->setEnabled(state != TEditorState::None && current);
    // Besides a target and a copied face, this asks that the face in the editor is not the copied
    // one itself, as pasting a face onto itself would have no use.
    Action(QStringLiteral("ActionCardViewerPasteOne"))
        ->setEnabled(state != TEditorState::None && !placed && copied && current &&
                     m_cardEditor->GetCard() != CopiedFace());
    EnableNamed({"ActionCardViewerPaste", "ActionCardViewerPasteAll", "ActionCardViewerPasteVert",
                 "ActionCardViewerPasteHorz"},
                faces && copied);
    // These need a current face that holds something. The line and whole-sheet clears below are
    // offered without looking at the content, since other faces than the current one may be
    // filled.
    EnableNamed({"ActionCardViewerClear", "ActionCardViewerClearOne"}, faces && current && current->HasContent());
    EnableNamed({"ActionCardViewerClearVert", "ActionCardViewerClearHorz", "ActionCardViewerClearAll"}, faces);
    // When RunFaceCommand has forgotten the copied face, this is where its viewer lets go of it as
    // well.
    if (!copied)
        m_copiedFaceViewer->Show(nullptr);
}

// With allowed false everything here is disabled and both lock ticks are removed, whatever the
// editor answers; the whole-sheet and no-document states use it that way. With true, each action
// follows the editor's own rule for the present selection.
void TLPMainForm::UpdateArrangeActions(bool allowed)
{
    const TCardEditor& e = *m_cardEditor;
    EnableNamed({"ActionIncludedSelect", "ActionIntersectSelect"}, allowed);
    const std::pair<const char*, bool> rules[] = {
        {"ActionGroup", e.CanGrouping()},      {"ActionUngroup", e.CanUnGrouping()},
        {"ActionLock", e.CanLock()},           {"ActionUnLock", e.CanUnlock()},
        {"ActionUp", e.CanUpObject()},         {"ActionMustUp", e.CanMustUpObject()},
        {"ActionDown", e.CanDownObject()},     {"ActionMustDown", e.CanMustDownObject()},
        {"ActionShiftLeft", e.CanArrange()},   {"ActionShiftRight", e.CanArrange()},
        {"ActionShiftTop", e.CanArrange()},    {"ActionShiftBottom", e.CanArrange()},
        {"ActionHorizontal", e.CanArrange()},  {"ActionVertical", e.CanArrange()},
        {"ActionVerArrange", e.CanArrange()},  {"ActionHorArrange", e.CanArrange()},
        {"ActionVerCenter", e.CanCentering()}, {"ActionHorCenter", e.CanCentering()},
        {"ActionVerHorCenter", e.CanCentering()},
    };
    for (const auto& [name, can] : rules)
        Action(QString::fromLatin1(name))->setEnabled(allowed && can);
    // The two ticks report the selection's state, so at most one is set. A lock state that is
    // neither AllLocked nor NoneLocked leaves both unticked.
    const TSelectionLockState lock = e.GetSelectionLockState();
    Action(QStringLiteral("ActionLock"))->setChecked(allowed && lock == TSelectionLockState::AllLocked);
    Action(QStringLiteral("ActionUnLock"))->setChecked(allowed && lock == TSelectionLockState::NoneLocked);
}

void TLPMainForm::ChooseObjectTabForSelection()
{
    // Set by commands that should leave the user on the present tab, such as copying a face or
    // pasting to all faces.
    if (m_keepTab)
        return;
    const std::optional<TTabChoice> choice = ChooseObjectTab(m_cardEditor->GetSelection());
    // No choice means the selection does not call for a certain tab, and the one showing stays.
    if (!choice)
        return;
    // A negative page means the choice does not concern the merge notebook, whose page is then
    // left alone. The page is turned before the tab, so the merge tab opens on the right one.
    if (choice->PutinPage >= 0)
        m_putinNotebook->setCurrentIndex(choice->PutinPage);
    // The tab is set only when it differs. This happens while m_refreshing is raised, so the
    // change of tab does not ask for another refresh.
    if (m_objPageControl->TabIndex() != static_cast<int>(choice->Tab))
        m_objPageControl->SetTabIndex(static_cast<int>(choice->Tab));
}

void TLPMainForm::UpdateOneFace()
{
    // Pages 1 to 6 work on objects of a face and are switched on before the selection may turn to
    // one of them. Page 0 is not touched in any state.
    for (int tab = 1; tab <= 6; ++tab)
        m_objPageControl->GetPage(tab)->setEnabled(true);
    m_objPageControl->setEnabled(true);
    UpdateArrangeActions(true);
    ChooseObjectTabForSelection();
    const TSheetObject* sheet = GetCurrentSheet();
    const TCardEditor& e = *m_cardEditor;
    // What is always possible while a face is open; the actions that depend on the face, the
    // clipboard or the undo list are set one by one below.
    EnableNamed({"ActionCloseFile", "ActionSaveAsFile", "ActionDuplicateFile", "ActionSaveAllFile", "ActionCloseAllFile",
                 "ActionBackSet", "ActionChar", "ActionLine", "ActionRectangle", "ActionEllipse", "ActionGridVisible",
                 "ActionGridSnap", "ActionGuideSnap", "ActionGridSet", "ActionGuideSet", "ActionVisibleCharFrame",
                 "ActionDesignMode", "ActionSheetMode"},
                true);
    UpdateViewChecks();
    // Offered only when an output for a single card has been provided.
    Action(QStringLiteral("ActionOneCard"))->setEnabled(static_cast<bool>(OneCardOutput()));
    // Saving follows the modified mark, while "save as" in the list above stays available for an
    // unchanged design.
    Action(QStringLiteral("ActionSaveFile"))->setEnabled(sheet && sheet->IsModified());
    EnableNamed({"ActionPaste", "ActionPasteSpecial"}, e.CanPaste());
    Action(QStringLiteral("ActionUndo"))->setEnabled(e.CanUndo());
    Action(QStringLiteral("ActionRedo"))->setEnabled(e.CanRedo());
    const bool selected = e.GetSelection().Count() > 0;
    EnableNamed({"ActionCut", "ActionCopy", "ActionClear"}, selected);
    // Tests the face's objects rather than the selection: a face with objects but nothing selected
    // can still select all, an empty one cannot.
    Action(QStringLiteral("ActionSelectAll"))->setEnabled(e.GetCard() && !e.GetCard()->Objects.Empty());
    UpdateZoomActions();
}

// The view menu's ticks say what the face editor does now.
void TLPMainForm::UpdateViewChecks()
{
    const TCardEditor& e = *m_cardEditor;
    // Both selection actions are compared with the same rubber band mode, so they can never be
    // ticked together.
    const std::pair<const char*, bool> checks[] = {
        {"ActionGridVisible", e.GetGridVisible()},
        {"ActionGridSnap", e.GetGridSnap()},
        {"ActionGuideSnap", e.GetGuideSnap()},
        {"ActionVisibleCharFrame", e.GetObjectFrameVisible()},
        {"ActionIncludedSelect", e.GetRubberBandMode() == TRubberBandMode::Include},
        {"ActionIntersectSelect", e.GetRubberBandMode() == TRubberBandMode::Intersect},
    };
    for (const auto& [name, checked] : checks)
        Action(QString::fromLatin1(name))->setChecked(checked);
}

// Object work is off here because no single face is open in the editor. Copy, paste and clear
// stay, but act on whole faces, as EditCopy, EditPaste and EditClear do in this state.
void TLPMainForm::UpdateWholeSheet()
{
    UpdateArrangeActions(false);
    for (int tab = 1; tab <= 6; ++tab)
        m_objPageControl->GetPage(tab)->setEnabled(false);
    EnableNamed({"ActionCut", "ActionPasteSpecial", "ActionUp", "ActionDown", "ActionMustUp", "ActionMustDown",
                 "ActionSelectAll", "ActionOneCard", "ActionLock", "ActionUnLock", "ActionGridVisible", "ActionGridSnap",
                 "ActionGuideSnap", "ActionGridSet", "ActionGuideSet", "ActionChar", "ActionLine", "ActionRectangle",
                 "ActionEllipse"},
                false);
    EnableNamed({"ActionVisibleCharFrame", "ActionCloseFile", "ActionSaveAsFile", "ActionDuplicateFile",
                 "ActionSaveAllFile", "ActionCloseAllFile", "ActionDesignMode", "ActionSheetMode"},
                true);
    // UpdateViewChecks belongs to the one-face update and does not run here, so the one view
    // action that stays enabled gets its tick separately.
    Action(QStringLiteral("ActionVisibleCharFrame"))->setChecked(m_cardEditor->GetObjectFrameVisible());
    const TSheetObject* sheet = GetCurrentSheet();
    Action(QStringLiteral("ActionSaveFile"))->setEnabled(sheet && sheet->IsModified());
    Action(QStringLiteral("ActionUndo"))->setEnabled(m_cardEditor->CanUndo());
    Action(QStringLiteral("ActionRedo"))->setEnabled(m_cardEditor->CanRedo());
    // Whole faces can be copied, pasted or cleared from the edit menu only if each label has its
    // own design and the faces do not come from merge data.
    const bool perLabel = sheet && sheet->Layout.PerLabelDesigns && !IsLabelFacePlacement(sheet);
    const TCardObject* current = CurrentFace();
    EnableNamed({"ActionCopy", "ActionClear"}, perLabel && current && current->HasContent());
    // Needs only the design kind and a copied face; EditPaste checks for a target face itself
    // before it does anything.
    Action(QStringLiteral("ActionPaste"))->setEnabled(perLabel && CopiedFace());
    UpdateZoomActions();
    // Stepping through faces or records belongs to one-face editing. ChangeCardOperation refuses
    // other states too, so buttons and command agree.
    m_prevCardButton->setEnabled(false);
    m_nextCardButton->setEnabled(false);
    m_cardIndexCombo->setEnabled(false);
}

void TLPMainForm::UpdateNoDocument()
{
    UpdateArrangeActions(false);
    // Turns to the edit tab first, so that the user is not left on one of the object pages
    // disabled next.
    m_objPageControl->SetTabIndex(static_cast<int>(TObjectTab::Edit));
    for (int tab = 1; tab <= 6; ++tab)
        m_objPageControl->GetPage(tab)->setEnabled(false);
    // With nothing open, creating and opening are the ways on, so they are enabled explicitly.
    EnableNamed({"ActionNewFile", "ActionNew", "ActionOpenFile"}, true);
    EnableNamed({"ActionCloseFile", "ActionCloseAllFile", "ActionSaveFile", "ActionSaveAsFile", "ActionSaveAllFile",
                 "ActionDuplicateFile", "ActionDesignMode", "ActionSheetMode", "ActionUndo", "ActionRedo", "ActionCut",
                 "ActionCopy", "ActionPaste", "ActionPasteSpecial", "ActionClear", "ActionSelectAll", "ActionOneCard",
                 "ActionGridVisible",
                 "ActionGridSnap", "ActionGuideSnap", "ActionGridSet", "ActionGuideSet", "ActionVisibleCharFrame",
                 "ActionBackSet", "ActionChar", "ActionLine", "ActionRectangle", "ActionEllipse", "ActionZoomIn",
                 "ActionZoomOut", "ActionMag100", "ActionMagNarrow", "ActionMagWidth", "ActionMagHeight"},
                false);
    m_prevCardButton->setEnabled(false);
    m_nextCardButton->setEnabled(false);
    m_cardIndexCombo->setEnabled(false);
}

void TLPMainForm::UpdateZoomActions()
{
    const TEditorState state = GetEditorState();
    // Values of 0 and below name a fitting mode instead of a percentage. Without a document, -9999
    // is used because it equals none of the marks, so no magnification is ticked.
    const int32_t zoom = state == TEditorState::OneFace      ? m_cardEditor->GetZoom(100)
                         : state == TEditorState::WholeSheet ? m_sheetEditor->GetZoom(100)
                                                             : -9999;
    // The same numbers are handed to SetZoom in BindFaceActions; the two tables must agree, or the
    // tick would land on the wrong action.
    const std::pair<const char*, int32_t> marks[] = {
        {"ActionMag100", 100}, {"ActionMagNarrow", 0}, {"ActionMagWidth", -1}, {"ActionMagHeight", -2}};
    for (const auto& [name, value] : marks) {
        Action(QString::fromLatin1(name))->setEnabled(state != TEditorState::None);
        Action(QString::fromLatin1(name))->setChecked(zoom == value);
    }
    for (const auto& [name, direction] : {std::pair{"ActionZoomIn", +1}, std::pair{"ActionZoomOut", -1}}) {
        // A result of 0 or less means there is no further step in that direction. For one face the
        // editor must also accept the new zoom; on the whole sheet the step alone decides, and
        // without a document both actions are off.
        const int32_t next = NextZoomStep(zoom, direction);
        const bool can = state == TEditorState::OneFace ? next > 0 && m_cardEditor->CanZoom(next)
                                                        : state == TEditorState::WholeSheet && next > 0;
        Action(QString::fromLatin1(name))->setEnabled(can);
    }
}

// Per-label designs step through their faces; other designs through the records of their
// open binding, as the data grid's record buttons allow.
void TLPMainForm::UpdateCardNavigation()
{
    const TSheetObject* sheet = GetCurrentSheet();
    const TCardObject* face = m_cardEditor->GetCard();
    if (sheet && sheet->Layout.PerLabelDesigns && face) {
        const int index = sheet->FrontCards().IndexOf(face);
        const int count = sheet->FrontCards().Count();
        // The ends of the row stop the buttons. With 10 faces, index 0 allows only forward (0 < 9)
        // and index 9 only back; a face not found, at -1, allows neither.
        ShowNavigation(index > 0, index >= 0 && index < count - 1, count, index);
        return;
    }
    I_MainPanel* grid = sheet ? HostedPanel(TMainPanelPlace::DataGrid) : nullptr;
    // The grid gives no records without an open binding. Then, as without a grid or sheet, control
    // falls through to the lines that disable all three controls.
    if (const std::optional<TRecordNavigation> records = grid ? grid->Records() : std::nullopt) {
        ShowNavigation(records->CanStepUp, records->CanStepDown, records->Rows, records->Current);
        return;
    }
    m_prevCardButton->setEnabled(false);
    m_nextCardButton->setEnabled(false);
    m_cardIndexCombo->setEnabled(false);
}

void TLPMainForm::ShowNavigation(bool back, bool forward, int count, int current)
{
    m_prevCardButton->setEnabled(back);
    m_nextCardButton->setEnabled(forward);
    // Holds back the combo's signals until the function returns, so filling in the numbers and the
    // current one is not taken for a change by anyone listening.
    const QSignalBlocker quiet(m_cardIndexCombo);
    m_cardIndexCombo->ShowNumbers(count, current);
    m_cardIndexCombo->setEnabled(true);
}

// On the whole sheet the face picked in the sheet editor wins, with the face editor's card as
// fallback when none is picked. The result can be null, so callers check it before use.
TCardObject* TLPMainForm::CurrentFace() const
{
    if (GetEditorState() == TEditorState::WholeSheet)
        return m_sheetEditor->CurrentCard() ? m_sheetEditor->CurrentCard() : m_cardEditor->GetCard();
    return m_cardEditor->GetCard();
}

void TLPMainForm::CopyCurrentFace()
{
    TCardObject* face = CurrentFace();
    if (!face)
        return;
    // The face must be set before the refresh, which decides from CopiedFace() whether the paste
    // actions and the copied face's panel are available.
    SetCopiedFace(face);
    m_copiedFaceViewer->Show(face);
    // Copying should not move the user, so the refresh is told not to turn to the selection's tab.
    // The flag applies to this one refresh only.
    m_keepTab = true;
    UpdateMainWindow(0);
    m_keepTab = false;
}

// The command returns whether it was carried out. If it returns false or raises an error, the
// copied face is kept, but the editor is still repainted and the window refreshed.
void TLPMainForm::RunFaceCommand(const std::function<bool()>& command, bool keepTab, bool forgetCopiedFace)
{
    bool done = false;
    {
        // The inner block ends before UpdateMainWindow is called below; with the flag still
        // raised, that refresh would return at once.
        TFlagScope filling(m_filling);
        // Done before the command, which may remove or replace objects of the face, so that the
        // selection does not go on naming objects that are gone.
        m_cardEditor->ClearSelection();
        RunShowingErrors([&] { done = command(); });
    }
    // Must come before the refresh, which then empties the copied face's viewer and disables the
    // paste actions.
    if (done && forgetCopiedFace)
        SetCopiedFace(nullptr);
    // Only the editor for the present state is repainted.
    if (GetEditorState() == TEditorState::WholeSheet)
        m_sheetEditor->update();
    else
        m_cardEditor->update();
    m_keepTab = keepTab;
    UpdateMainWindow(0);
    m_keepTab = false;
}

void TLPMainForm::BindFaceActions()
{
    connect(m_copyFaceButton, &QToolButton::clicked, this, [this] { CopyCurrentFace(); });
    // These three look up their object when a command runs, not when it is bound, so the actions
    // follow the current sheet and face. They dereference without checking; the handler below
    // makes sure beforehand that none is null.
    const auto sheet = [this]() -> TSheetObject& { return *GetCurrentSheet(); };
    const auto face = [this]() -> TCardObject& { return *CurrentFace(); };
    const auto copied = [this]() -> TCardObject& { return *CopiedFace(); };
    const struct {
        const char* Action;
        std::function<bool()> Command;
        // Marks commands that read the copied face, so the handler refuses them when there is
        // none.
        bool Pastes;
        // Passed to RunFaceCommand as keepTab: pasting to several faces leaves the object tab as
        // it is, while the other commands let the selection choose it.
        bool KeepTab;
        // Forgets the copied face: always, or only when it is the current face.
        bool Forget;
        bool ForgetWhenCurrent;
    } commands[] = {
        {"ActionCardViewerPasteOne", [=] { face().CopyObjectsFrom(copied(), nullptr); return true; }, true, false, false, false},
        {"ActionCardViewerPasteAll", [=] { return PasteFaceToAll(sheet(), copied()); }, true, true, false, false},
        {"ActionCardViewerPasteVert", [=] { return PasteFaceToLine(sheet(), copied(), face(), TFaceLine::Column); }, true, true, false, false},
        {"ActionCardViewerPasteHorz", [=] { return PasteFaceToLine(sheet(), copied(), face(), TFaceLine::Row); }, true, true, false, false},
        {"ActionCardViewerClearOne", [=] { return ClearOneFace(face()); }, false, false, false, true},
        {"ActionCardViewerClearAll", [=] { return ClearAllFaces(sheet()); }, false, false, true, false},
        {"ActionCardViewerClearVert", [=] { return ClearFaceLine(sheet(), face(), TFaceLine::Column); }, false, false, true, false},
        {"ActionCardViewerClearHorz", [=] { return ClearFaceLine(sheet(), face(), TFaceLine::Row); }, false, false, true, false},
    };
    for (const auto& c : commands) {
        // The table is local to this function, so the handler captures its own copy of the entry;
        // a reference would dangle once the binding is done.
        connect(Action(QString::fromLatin1(c.Action)), &QAction::triggered, this, [=, this] {
            // Checked again at the press, although the refresh disables most of these cases,
            // because the state may have changed since then.
            if (!GetCurrentSheet() || !CurrentFace() || (c.Pastes && !CopiedFace()))
                return;
            // Worked out before the command runs. The commands that clear a line or the whole
            // sheet always forget the copied face, as it may be among those cleared; clearing one
            // face forgets it only if it is that very face.
            const bool forget = c.Forget || (c.ForgetWhenCurrent && CurrentFace() == CopiedFace());
            RunFaceCommand(c.Command, c.KeepTab, forget);
        });
    }
    // The buttons give a direction and an unused index of -1; the combo below gives direction 0
    // and the chosen index. ChangeCardOperation tells the two cases apart by the direction.
    connect(m_prevCardButton, &QToolButton::clicked, this, [this] { ChangeCardOperation(-1, -1); });
    connect(m_nextCardButton, &QToolButton::clicked, this, [this] { ChangeCardOperation(+1, -1); });
    connect(m_cardIndexCombo, &QComboBox::activated, this, [this](int index) { ChangeCardOperation(0, index); });
    Bind("ActionZoomIn", [this] { Zoom(+1); });
    Bind("ActionZoomOut", [this] { Zoom(-1); });
    // 100 is a percentage, while 0, -1 and -2 select the fitting modes that UpdateZoomActions
    // compares against.
    for (const auto& [name, value] : {std::pair{"ActionMag100", 100}, std::pair{"ActionMagNarrow", 0},
                                      std::pair{"ActionMagWidth", -1}, std::pair{"ActionMagHeight", -2}})
        Bind(name, [this, value = value] {
            // The face editor is centred before the zoom is set and laid out again after it; the
            // sheet editor only takes the value. Without a document only the refresh runs.
            if (GetEditorState() == TEditorState::OneFace) {
                if (value < 1 || value == 100)
                    m_cardEditor->CenterCard();
                m_cardEditor->SetZoom(value);
                m_cardEditor->Relayout();
            } else if (GetEditorState() == TEditorState::WholeSheet)
                m_sheetEditor->SetZoom(value);
            UpdateMainWindow(0);
        });
}

// On the whole sheet this is the same as the copy-face button, while in one face it copies the
// selected objects. Without a document nothing happens.
void TLPMainForm::EditCopy()
{
    if (GetEditorState() == TEditorState::WholeSheet)
        CopyCurrentFace();
    else if (GetEditorState() == TEditorState::OneFace)
        m_cardEditor->Copy();
}

void TLPMainForm::EditPaste()
{
    if (GetEditorState() == TEditorState::WholeSheet) {
        // Both faces are checked here because the command dereferences them. The copied face is
        // kept, so it can be pasted again onto other faces.
        if (CopiedFace() && CurrentFace())
            RunFaceCommand([this] { CurrentFace()->CopyObjectsFrom(*CopiedFace(), nullptr); return true; }, false,
                           false);
    } else if (GetEditorState() == TEditorState::OneFace) {
        m_cardEditor->Paste();
    }
}

void TLPMainForm::EditClear()
{
    if (GetEditorState() == TEditorState::WholeSheet) {
        TCardObject* face = CurrentFace();
        // The pointer is taken once, so the face that is cleared is also the one compared with the
        // copied face.
        if (face)
            RunFaceCommand([face] { return ClearOneFace(*face); }, false, face == CopiedFace());
    } else if (GetEditorState() == TEditorState::OneFace) {
        m_cardEditor->Clear();
    }
}

void TLPMainForm::ChangeCardOperation(int direction, int index)
{
    TSheetObject* sheet = GetCurrentSheet();
    if (!sheet || GetEditorState() != TEditorState::OneFace)
        return;
    // Without a design per label there is only the data to step through, so the request goes to
    // the data grid's records.
    if (!sheet->Layout.PerLabelDesigns) {
        ChangeRecord(direction, index);
        return;
    }
    const int current = sheet->FrontCards().IndexOf(m_cardEditor->GetCard());
    // A direction moves from the present face and ignores the index; direction 0 jumps to the
    // index. From face 0, -1 gives -1, which the range check below rejects, and the face stays.
    const int target = direction != 0 ? current + direction : index;
    if (target >= 0 && target < sheet->FrontCards().Count())
        m_cardEditor->SetCard(sheet->FrontCards().GetItem(target));
    // Runs even when the target was rejected, which sets the combo back to the face really shown.
    UpdateMainWindow(0);
}

// Only with an open binding: the buttons press the data grid's record buttons, the combo's
// row becomes the grid's current record.
void TLPMainForm::ChangeRecord(int direction, int index)
{
    I_MainPanel* grid = HostedPanel(TMainPanelPlace::DataGrid);
    // The grid must exist and have records open; otherwise the request is dropped without a
    // refresh.
    if (!grid || !grid->Records())
        return;
    if (direction != 0)
        grid->StepRecord(direction);
    else
        grid->GoToRecord(index);
    UpdateMainWindow(0);
}

void TLPMainForm::Zoom(int direction)
{
    const TEditorState state = GetEditorState();
    if (state == TEditorState::None)
        return;
    // The state here is one face or whole sheet, as the case without a document has already
    // returned.
    const int32_t zoom = state == TEditorState::OneFace ? m_cardEditor->GetZoom(100) : m_sheetEditor->GetZoom(100);
    const int32_t next = NextZoomStep(zoom, direction);
    // The same limit that UpdateZoomActions uses to disable the actions, so the zoom stays put at
    // either end.
    if (next <= 0)
        return;
    if (state == TEditorState::OneFace)
        m_cardEditor->SetZoom(next);
    else
        m_sheetEditor->SetZoom(next);
    UpdateMainWindow(0);
}
