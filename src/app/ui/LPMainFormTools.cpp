// The main window's tool buttons and the commands around the object tabs: the tool-tab
// switch, the insert modes' reach into the panels, the merge insert and conversion menus,
// the paper change, the site links and the commands of parts the program does not have.

#include "app/EnvSiteLinks.h"
#include "app/MainWindowRules.h"
#include "app/ui/CharacterPanel.h"
#include "app/ui/LPMainForm.h"
#include "app/ui/MainActions.h"
#include "app/ui/MergeConversionItem.h"
#include "app/ui/NumberingPanel.h"
#include "app/ui/V3CardEdOperator.h"
#include "app/ui/V3DrawModes.h"
#include "document/SheetObject.h"
#include "document/SheetPaperChange.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/ui/SheetPaperDialogs.h"
#include "editor/ui/CardEdContextMenu.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "editor/ui/SheetEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/HintDlg.h"

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace {

// The merge kinds of the two merge menus: the insert tool's index is each entry's tag.
struct TPutinMenuEntry {
    const char* InsertAction;
    const char* ConvertAction;
    int Tag;
    bool ImagesOnly;
};
// The row order matters: ConversionEntryOf answers with a position in this table, and
// FillPutinMenus pairs the menus' entries with the rows by position. A further row also needs a
// larger convertible array and a higher loop limit there.
const TPutinMenuEntry PutinMenuEntries[] = {
    {"ActionPutinChar", "ActionConvPutinChar", 8, false},
    {"ActionPutinBarcode", "ActionConvPutinBarcode", 9, false},
    {"ActionPutinIllust", "ActionConvPutinIllust", 13, true},
};

bool IsBarcode(const TDrawObject& object)
{
    // An object without a kind is simply no barcode; the optional is tested before it is read.
    const std::optional<int> kind = ObjectKindOf(object);
    return kind && (*kind == 9 || *kind == 10);
}

// The conversion entry a selected object can use: 0 text, 1 barcode, 2 image, -1 none.
int ConversionEntryOf(const TDrawObject& object)
{
    // The kind is tested before the classes, so an object of kind 9 or 10 counts as a barcode even
    // if it also passes one of the casts below.
    if (IsBarcode(object))
        return 1;
    if (dynamic_cast<const TDrawIllust*>(&object))
        return 2;
    if (dynamic_cast<const TDrawCharacter*>(&object))
        return 0;
    return -1;
}

bool HasBinding(const TSheetObject* sheet)
{
    // The hook takes a reference, so the sheet is tested first. A program that registered no hook
    // has no bindings at all, and the answer is false.
    return sheet && DesignMergeInfo().HasBinding && DesignMergeInfo().HasBinding(*sheet);
}

} // namespace

// A paper change of the current design goes through the main control, which lets go of the
// faces the new paper drops; other designs change directly.
class TLPMainForm::TPaperChange : public I_PaperChangeControl {
public:
    // Constructing the object is what registers it, so it has to stay alive for as long as paper
    // changes should reach this window.
    explicit TPaperChange(TMainControl& control) : m_control(control) { SetPaperChangeControl(this); }
    ~TPaperChange() override
    {
        // A control registered later by someone else is left in place; the pointer is cleared only
        // while it still points here, so it never dangles after this object is gone.
        if (PaperChangeControl() == this)
            SetPaperChangeControl(nullptr);
    }
    // A copy would not be the registered control, and the address test in the destructor would
    // mean nothing for it.
    TPaperChange(const TPaperChange&) = delete;
    TPaperChange& operator=(const TPaperChange&) = delete;

    void ChangePaper(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout) override
    {
        // Designs are compared by address, not by content. Either branch takes over the ownership
        // of the paper, so it must not be used after this.
        if (&sheet == m_control.GetCurrentSheet())
            m_control.ChangePaper(std::move(paper), layout);
        else
            ApplyPaperChange(sheet, std::move(paper), layout);
    }

private:
    TMainControl& m_control;
};

// Expects the page control, the sheet editor, the face editor and the named actions to exist
// already. The tool buttons made here are what the tab and state methods below press and enable,
// so none of those may run before it.
void TLPMainForm::BuildMainTools()
{
    addToolBarBreak();
    QToolBar* bar = addToolBar(QStringLiteral("ツール"));
    bar->setObjectName(QStringLiteral("MainToolBtnBar"));
    auto* tabButtons = new QButtonGroup(bar);
    tabButtons->setExclusive(true);
    for (int i = 0; i < MainToolCount; ++i) {
        const TMainToolRow& row = MainToolRow(static_cast<TMainTool>(i));
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(row.Name));
        button->setText(QString::fromUtf8(row.Caption));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Rows without a tab (a negative Tab) stay plain push buttons outside the exclusive group.
        // Clicking one of them therefore does not take the pressed look from the button of the
        // showing tab.
        if (row.Tab >= 0) {
            button->setCheckable(true);
            tabButtons->addButton(button);
        }
        bar->addWidget(button);
        m_mainTools[static_cast<size_t>(i)] = button;
        const TMainTool tool = row.Tool;
        // The signal is clicked and not toggled: the setChecked calls in PressToolOfShowingTab and
        // PageChanging move the press without coming back into ChangeMainToolBtns.
        connect(button, &QToolButton::clicked, this, [this, tool] { ChangeMainToolBtns(tool, false); });
    }
    // The event hands over the page itself, while MainToolOfTab works with indexes, so the page is
    // searched for first. The bool argument is left as it came; this handler does not object to a
    // change.
    m_objPageControl->OnPageChanging = [this](TExPageControl* control, TExTabSheet* page, bool&) {
        for (int tab = 0; tab < control->PageCount(); ++tab)
            if (control->GetPage(tab) == page)
                PageChanging(tab);
    };
    m_objPageControl->OnPageChanged = [this](TExPageControl*) { PageChanged(); };
    m_sheetEditor->OnPlaneDblClick = [this](TSheetEditor*) { FaceDoubleClicked(); };
    BindContextMenu();
    m_paperChange = std::make_unique<TPaperChange>(*this);
}

// The face editor's context menu shares the window's actions by item tag. "既定値に設定",
// "削除" and the two sub-menus' own items keep their captions and commands.
void TLPMainForm::BindContextMenu()
{
    // With a menu of another class, or none, nothing is bound and the menu keeps whatever it does
    // by itself.
    auto* menu = dynamic_cast<TCardEdContextMenu*>(m_cardEditor->EdPopupMenu());
    if (!menu)
        return;
    // The pairs are found by tag, so their order here is free. Tags 11 and 12 are left out, which
    // means that the menu gets no window action for them.
    static const std::pair<int32_t, const char*> bindings[] = {
        {2, "ActionCut"},          {3, "ActionCopy"},         {4, "ActionPaste"},       {5, "ActionGroup"},
        {6, "ActionUngroup"},      {7, "ActionLock"},         {8, "ActionUnLock"},      {9, "ActionUp"},
        {10, "ActionDown"},        {24, "ActionMustUp"},      {25, "ActionMustDown"},   {13, "ActionShiftLeft"},
        {14, "ActionShiftRight"},  {15, "ActionShiftTop"},    {16, "ActionShiftBottom"}, {17, "ActionHorizontal"},
        {18, "ActionVertical"},    {19, "ActionVerArrange"},  {20, "ActionHorArrange"}, {21, "ActionVerCenter"},
        {22, "ActionHorCenter"},   {23, "ActionVerHorCenter"},
    };
    // The two lists run in parallel: the action at a position belongs to the tag at the same
    // position, so both must grow together.
    std::vector<int32_t> tags;
    std::vector<QAction*> actions;
    for (const auto& [tag, name] : bindings) {
        tags.push_back(tag);
        actions.push_back(Action(QString::fromLatin1(name)));
    }
    menu->SetPopupActions(tags, actions);
    // ActionClear takes the delete key whenever the face editor has the focus.
    menu->LeaveDeleteKeyToWindow();
}

// The merge tab's two menu buttons and the binding button above its notebook; the object
// menu's merge entries share the two menus.
void TLPMainForm::BuildPutinMenus()
{
    auto* page = m_putinNotebook->parentWidget();
    // Two buttons a row: the three captions side by side are wider than the tab.
    auto* buttons = new QGridLayout;
    const auto menuButton = [page, buttons](const char* name, const QString& caption) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        // The count is read before the button is added, which makes it the button's own place: 0
        // goes to row 0, column 0; 1 to row 0, column 1; 2 to row 1, column 0.
        const int place = buttons->count();
        buttons->addWidget(button, place / 2, place % 2, Qt::AlignLeft);
        return button;
    };
    m_insertPutinButton = menuButton("InsertPutinBtn", QStringLiteral("差込項目を挿入"));
    m_convertPutinButton = menuButton("ConvertPutinBtn", QStringLiteral("差込項目に変換"));
    QToolButton* bindButton = menuButton("PI_PutinSetBtn", QStringLiteral("差込ﾌｧｲﾙ読み込み"));
    // Column 2 holds no button. It takes the spare width, so the two button columns stay together
    // at the left.
    buttons->setColumnStretch(2, 1);
    // The cast is not checked at run time: the page has to carry a vertical box layout already.
    // Position 0 puts the buttons above the notebook.
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(0, buttons);

    m_putinInsertMenu = new QMenu(this);
    m_putinInsertMenu->setObjectName(QStringLiteral("PutinPopupMenu"));
    m_putinConvertMenu = new QMenu(this);
    m_putinConvertMenu->setObjectName(QStringLiteral("ConvertPutinPopupMenu"));
    // Both menus get their sub-menus in table order, which FillPutinMenus relies on. The captions
    // are copied from the actions now, so the actions must exist and have their texts.
    for (const TPutinMenuEntry& entry : PutinMenuEntries) {
        m_putinInsertMenu->addMenu(Action(QString::fromLatin1(entry.InsertAction))->text())->menuAction()->setData(entry.Tag);
        m_putinConvertMenu->addMenu(Action(QString::fromLatin1(entry.ConvertAction))->text())->menuAction()->setData(entry.Tag);
    }
    Action(QStringLiteral("ActionPutin"))->setMenu(m_putinInsertMenu);
    Action(QStringLiteral("ActionConvPutin"))->setMenu(m_putinConvertMenu);
    // The fields are filled at every opening, so a changed binding or selection needs no notice to
    // the menus. This also covers openings through the two actions, which do not pass through
    // ShowPutinMenu and so do not ask for a binding.
    connect(m_putinInsertMenu, &QMenu::aboutToShow, this, [this] { FillPutinMenus(false); });
    connect(m_putinConvertMenu, &QMenu::aboutToShow, this, [this] { FillPutinMenus(true); });
    connect(m_insertPutinButton, &QToolButton::clicked, this, [this] { ShowPutinMenu(m_insertPutinButton, false); });
    connect(m_convertPutinButton, &QToolButton::clicked, this, [this] { ShowPutinMenu(m_convertPutinButton, true); });
    // The panel is looked up at the click, not now, so one that is hosted later is still found;
    // without one the button does nothing.
    connect(bindButton, &QToolButton::clicked, this, [this, bindButton] {
        if (I_MainPanel* popup = HostedPanel(TMainPanelPlace::MergePopup))
            popup->Popup(bindButton->mapToGlobal(QPoint(bindButton->width(), 0)));
    });
}

// Each entry's fields come from the data grid; a conversion item binds the selection to its
// field through the program's object conversion (disabled without it).
void TLPMainForm::FillPutinMenus(bool convert)
{
    QMenu* menu = convert ? m_putinConvertMenu : m_putinInsertMenu;
    I_MainPanel* grid = HostedPanel(TMainPanelPlace::DataGrid);
    // One flag for each table row, set when the selection holds at least one object of that sort.
    // Outside one-face editing all stay false and every conversion entry is grey.
    bool convertible[3] = {};
    if (convert && GetEditorState() == TEditorState::OneFace) {
        const TDrawObjList& selection = m_cardEditor->GetSelection();
        for (int i = 0; i < selection.Count(); ++i)
            if (const int entry = ConversionEntryOf(*selection[i]); entry >= 0)
                convertible[entry] = true;
    }
    const QList<QAction*> entries = menu->actions();
    for (int i = 0; i < entries.size() && i < 3; ++i) {
        QMenu* fields = entries[i]->menu();
        // Clearing deletes the items the menu owns together with their connections, so a field
        // does not trigger once more for every earlier opening.
        fields->clear();
        if (grid)
            grid->FillFieldMenu(*fields, PutinMenuEntries[i].Tag, PutinMenuEntries[i].ImagesOnly);
        // Insertion depends on there being fields to offer, conversion on the selection. With a
        // text and a barcode selected, convertible is true, true, false, and the image entry is
        // grey even if image fields exist.
        entries[i]->setEnabled(convert ? convertible[i] : !fields->isEmpty());
        for (QAction* item : fields->actions()) {
            if (convert) {
                item->setEnabled(bool(ObjectConversion().ConvertToPutin));
                connect(item, &QAction::triggered, this, [this, item] { ConvertSelectionToField(*item); });
                continue;
            }
            connect(item, &QAction::triggered, this, [this, item] {
                // The state is tested again when the item is triggered, and the draw modes may be
                // absent; in both cases the choice has no effect beyond the refresh below.
                RunShowingErrors([this, item] {
                    if (GetEditorState() == TEditorState::OneFace && m_cardEditor->DrawModes())
                        m_cardEditor->DrawModes()->SelectTool(item);
                });
                UpdateMainWindow(0);
            });
        }
    }
}

// "項目の加工..." converts without a field, then opens the field processing.
void TLPMainForm::ConvertSelectionToField(const QAction& item)
{
    RunShowingErrors([&] {
        // The item's number and text are all that is known of the choice; an item they do not
        // explain gives no request and converts nothing.
        const auto request = MergeConversionOf(item.data().toInt(), item.text());
        if (!request || GetEditorState() != TEditorState::OneFace || !ObjectConversion().ConvertToPutin)
            return;
        ObjectConversion().ConvertToPutin(*m_cardEditor, request->Kind, request->Field);
        // The field processing opens after the conversion has run, and needs a hosted data grid;
        // without one the conversion still stands.
        if (I_MainPanel* grid = HostedPanel(TMainPanelPlace::DataGrid); grid && request->FieldProcessing)
            grid->EditFieldProcessing();
    });
    // Stands outside the lambda, so the early return above does not skip the refresh.
    UpdateMainWindow(0);
}

// The data grid's new-object command, where the merge menu could insert: the merge tool's
// next drag makes the object.
void TLPMainForm::StartMergeTool(const std::string& field)
{
    RunShowingErrors([&] {
        // The merge drag belongs to this class of draw modes; with other modes, or none, the cast
        // gives null and the command does nothing.
        auto* modes = dynamic_cast<TV3DrawModes*>(m_cardEditor->DrawModes());
        // The action's enabled state stands in for the full test: UpdateMergeActions sets it from
        // the design's numbering permission and its binding.
        if (modes && GetEditorState() == TEditorState::OneFace && Action(QStringLiteral("ActionPutin"))->isEnabled())
            modes->StartMergeDrag(field);
    });
    UpdateMainWindow(0);
}

// Without a binding the one-time hint explains where the fields come from; once it is switched
// off, the binding pop-up opens beside the menu instead.
bool TLPMainForm::AskForBinding()
{
    // The result tells ShowPutinMenu whether to open its menu: false without a design or when the
    // hint was shown, true in the remaining cases.
    TSheetObject* sheet = GetCurrentSheet();
    if (!sheet)
        return false;
    if (HasBinding(sheet))
        return true;
    if (AppEnviron && ShowHintOnce(*AppEnviron, "HINT_PUTIN_NO_SET_DB", this))
        return false;
    I_MainPanel* popup = HostedPanel(TMainPanelPlace::MergePopup);
    // A binding pop-up that is already visible stays where it is instead of being opened again.
    QWidget* shown = popup ? popup->Widget() : nullptr;
    if (popup && !(shown && shown->isVisible()))
        popup->Popup(m_insertPutinButton->mapToGlobal(QPoint(m_insertPutinButton->width(), 0)));
    // True although nothing is bound yet: the menu opens all the same, next to the pop-up.
    return true;
}

void TLPMainForm::ShowPutinMenu(QToolButton* button, bool convert)
{
    if (!AskForBinding())
        return;
    QMenu* menu = convert ? m_putinConvertMenu : m_putinInsertMenu;
    // popup emits aboutToShow before the menu appears, and that is where FillPutinMenus runs; the
    // menu needs no filling here.
    menu->popup(button->mapToGlobal(QPoint(button->width(), 0)));
}

// The callbacks capture the window and look up sheet and panels when called. The host must
// therefore not be used after the window is gone, but it stays valid across a change of design.
TInsertModeHost TLPMainForm::InsertModeHost()
{
    TInsertModeHost host;
    host.TurnPanelPage = [this](const char* control, int page) { TurnPanelPage(control, page); };
    host.ShowHint = [this](const char* hint) {
        if (AppEnviron)
            ShowHintOnce(*AppEnviron, hint, this);
    };
    // No design, no binding, no name hook and an empty name all come out as nullopt, so a caller
    // has a single case to handle.
    host.BoundFieldName = [this](int index) -> std::optional<QString> {
        const TSheetObject* sheet = GetCurrentSheet();
        if (!HasBinding(sheet) || !DesignMergeInfo().FieldName)
            return std::nullopt;
        const std::string name = DesignMergeInfo().FieldName(*sheet, index);
        return name.empty() ? std::nullopt : std::optional<QString>(SjisToQString(name));
    };
    // The tab is turned first, then the panel takes over the current selection, and last its text
    // page is shown.
    host.TextInserted = [this] {
        m_objPageControl->SetTabIndex(static_cast<int>(TObjectTab::Char));
        m_characterPanel->Refresh(&m_cardEditor->GetSelection());
        m_characterPanel->ShowTextPage();
    };
    host.EditFieldProcessing = [this] {
        if (I_MainPanel* grid = HostedPanel(TMainPanelPlace::DataGrid))
            grid->EditFieldProcessing();
    };
    host.InsertNumbering = [this] { return m_numberingPanel->InsertAtViewCentre() != nullptr; };
    return host;
}

// The panels' own page controls, whatever widget each panel chose for it.
void TLPMainForm::TurnPanelPage(const char* control, int page)
{
    // Searches the whole tree below the window. A name that is not found gives null, all three
    // casts fail, and the call does nothing.
    QWidget* found = findChild<QWidget*>(QString::fromLatin1(control));
    if (auto* tabs = qobject_cast<QTabWidget*>(found))
        tabs->setCurrentIndex(page);
    else if (auto* stack = qobject_cast<QStackedWidget*>(found))
        stack->setCurrentIndex(page);
    else if (auto* pages = qobject_cast<TExPageControl*>(found))
        pages->SetTabIndex(page);
}

void TLPMainForm::ChangeMainToolBtns(TMainTool tool, bool fromAction)
{
    // The returns inside leave the lambda and not the method, so the refresh at the end also
    // follows a save, a paper change or a refused print tab.
    RunShowingErrors([&] {
        switch (tool) {
        case TMainTool::Save:
            SaveCurrentSheet();
            UpdateMainWindow(0);
            return;
        case TMainTool::AppExit:
            CloseMainWindow();
            return;
        case TMainTool::PaperSet:
            ChangePaperOfCurrentSheet();
            return;
        default:
            break;
        }
        // A clicked button is already pressed by the time this runs. When the print panel refuses
        // the design, the press goes back to the tool of the tab that is still showing.
        if (tool == TMainTool::Print && !PrintPanelAccepts()) {
            PressToolOfShowingTab();
            return;
        }
        const TMainToolRow& row = MainToolRow(tool);
        // The editor changes over before the tab turns, because PageChanging finds the button from
        // the tab and the editor state together. With no design open neither switch is made.
        const TEditorState state = GetEditorState();
        if (state != TEditorState::None && row.State == TEditorState::WholeSheet && state != TEditorState::WholeSheet)
            EditWholeSheet();
        else if (row.State == TEditorState::OneFace && state == TEditorState::WholeSheet)
            EditOneFace();
        // The button's enabled state goes into the choice, so a tool the design does not allow can
        // lead to another tab than its own. UpdateMainTools must have brought the buttons up to
        // date before.
        const int tab = TabOfMainTool(tool, MainToolButton(tool)->isEnabled());
        if (m_objPageControl->TabIndex() != tab)
            m_objPageControl->SetTabIndex(tab);
        // A menu command presses no button by itself, and no page event follows if the tab was
        // already showing, so the press is set here.
        if (fromAction)
            PressToolOfShowingTab();
    });
    // The flag is up just for the length of this refresh, as in PageChanged.
    m_keepTab = true;
    UpdateMainWindow(0);
    m_keepTab = false;
}

// The merge, numbering and print tabs are chosen again for another design: one that does not
// allow them turns to the face tab, the print tab takes the new design.
void TLPMainForm::CurrentSheetChanged(TSheetObject* sheet)
{
    if (m_filling || !sheet)
        return;
    // Filled by the three cases that go on; the others return, so it can be read without a test at
    // the end.
    std::optional<TMainTool> tool;
    switch (static_cast<TObjectTab>(m_objPageControl->TabIndex())) {
    case TObjectTab::Edit:
        UpdateStatusBar();
        return;
    case TObjectTab::Putin: tool = TMainTool::Putin; break;
    case TObjectTab::Numbering: tool = TMainTool::Numbering; break;
    case TObjectTab::Print: tool = TMainTool::Print; break;
    default: return;
    }
    // The buttons tell whether the new design allows the tab.
    UpdateMainTools(GetEditorState());
    // With the numbering tab showing and a new design that does not allow it, the button is
    // disabled by now, and the tool is resolved to a tab as a disabled one.
    ChangeMainToolBtns(*tool, false);
}

bool TLPMainForm::PrintPanelAccepts()
{
    I_MainPanel* print = HostedPanel(TMainPanelPlace::PrintTab);
    // More than a question: the panel is handed the current design here, so call it just before
    // the print tab is to show. Without a hosted panel the tab is accepted.
    return !print || print->BindBeforeShowing(GetCurrentSheet());
}

// The paper dialog's change; the view starts again at 100 % on the new faces.
void TLPMainForm::ChangePaperOfCurrentSheet()
{
    TSheetObject* sheet = GetCurrentSheet();
    // A false answer from the dialog means no change, and view and tabs stay as they are.
    if (!sheet || !ShowChangePaperDialog(*sheet))
        return;
    ResetMagnification();
    // The same design counts as a new one here, because another paper can alter what the merge,
    // numbering and print tabs allow.
    CurrentSheetChanged(GetCurrentSheet());
    UpdateMainWindow(0);
}

void TLPMainForm::ResetMagnification()
{
    // With no design open there is no view to reset, and neither branch runs.
    if (GetEditorState() == TEditorState::OneFace) {
        m_cardEditor->CenterCard();
        m_cardEditor->SetZoom(100);
        m_cardEditor->Relayout();
    } else if (GetEditorState() == TEditorState::WholeSheet) {
        m_sheetEditor->SetZoom(100);
    }
}

// The sheet view has made the face current and opened it: the face tab in one-face editing.
void TLPMainForm::FaceDoubleClicked()
{
    // setChecked sends no click, so the tool has to be run explicitly. It runs as if clicked,
    // which expects the button to be pressed already.
    MainToolButton(TMainTool::CardEdit)->setChecked(true);
    ChangeMainToolBtns(TMainTool::CardEdit, false);
}

void TLPMainForm::PressToolOfShowingTab()
{
    // Reads the tab that shows now, so it follows a finished change; PageChanging gets the coming
    // tab as its argument instead.
    MainToolButton(MainToolOfTab(m_objPageControl->TabIndex(), GetEditorState()))->setChecked(true);
}

void TLPMainForm::PageChanging(int newTab)
{
    MainToolButton(MainToolOfTab(newTab, GetEditorState()))->setChecked(true);
}

void TLPMainForm::PageChanged()
{
    // A tab turned while the window is refreshing must not start a second refresh from inside the
    // first.
    if (m_refreshing || GetEditorState() != TEditorState::OneFace)
        return;
    m_keepTab = true;
    UpdateMainWindow(0);
    m_keepTab = false;
}

void TLPMainForm::OpenSiteLink(const AnsiString& address)
{
    // An empty address is caught before the system is asked; a failed opening ends in the same
    // notice.
    if (address.empty() || !QDesktopServices::openUrl(QUrl(SjisToQString(address))))
        ShowSiteInPreparation();
}

void TLPMainForm::BindOtherCommands()
{
    Bind("ActionPrint", [this] { ChangeMainToolBtns(TMainTool::Print, true); });
    Bind("ActionPaperSet", [this] { ChangeMainToolBtns(TMainTool::PaperSet, true); });
    // AppEnviron has to be set up by now. The addresses are read when a command runs, not here, so
    // the extension must live as long as the two commands.
    auto* links = AppEnviron->GetExtension<TEnvSiteLinks>();
    Bind("ActionSiteLinkRM", [this, links] { OpenSiteLink(links->DeveloperSite); });
    Bind("ActionSiteLinkVarnek", [this, links] { OpenSiteLink(links->MakerSite); });
    for (const char* name : {"ActionSiteLinkTopics", "ActionSiteLinkUpdate", "ActionSupport"})
        Bind(name, [] { ShowSiteInPreparation(); });
    BindPanelButtons();
}

// The buttons of the tabs' panels the window answers for; a panel not in the program yet
// has none of them.
void TLPMainForm::BindPanelButtons()
{
    auto* templatePage = m_objPageControl->GetPage(static_cast<int>(TObjectTab::Template));
    // The template page may come without a layout; a new one made with the page as parent installs
    // itself there.
    auto* templateColumn = templatePage->layout() ? templatePage->layout() : new QVBoxLayout(templatePage);
    auto* download = new QToolButton(templatePage);
    download->setObjectName(QStringLiteral("TemplateDownloadBtn"));
    download->setText(QStringLiteral("テンプレートのダウンロード"));
    templateColumn->addWidget(download);
    auto* position = new QToolButton(m_sidePanel);
    position->setObjectName(QStringLiteral("PositionWidthSizeBtn"));
    position->setText(QStringLiteral("数値指定"));
    connect(position, &QToolButton::clicked, this, [this, position] { m_positionForm->ShowBy(*m_sidePanel, *position); });
    m_sidePanel->layout()->addWidget(position);
    // Runs after the download button above was made, since the search finds existing widgets only.
    // A panel that brings an ImageDownloadBtn must likewise be built before this; a missing name
    // is skipped.
    for (const char* name : {"TemplateDownloadBtn", "ImageDownloadBtn"})
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(button, &QAbstractButton::clicked, this, [] { ShowSiteInPreparation(); });
}

void TLPMainForm::UpdateMainTools(TEditorState state)
{
    const TSheetObject* sheet = GetCurrentSheet();
    const bool document = state != TEditorState::None;
    // The general rule comes first and the exceptions below overwrite it, so the order must stay.
    for (int i = 0; i < MainToolCount; ++i)
        m_mainTools[static_cast<size_t>(i)]->setEnabled(document);
    // Leaving the program has to work without a design too.
    MainToolButton(TMainTool::AppExit)->setEnabled(true);
    const bool numbering = document && CanInsertNumbering(sheet);
    MainToolButton(TMainTool::Putin)->setEnabled(numbering);
    MainToolButton(TMainTool::Numbering)->setEnabled(numbering);
    // Replaces the general rule: an open design without changes leaves the button grey, and so
    // does a missing one.
    MainToolButton(TMainTool::Save)->setEnabled(sheet && sheet->IsModified());
    PressToolOfShowingTab();
}

// The merge and numbering commands, the tools of libraries the program may lack, and the
// commands of parts it does not have yet (the numeric position pop-up, object conversion).
void TLPMainForm::UpdateMergeActions(TEditorState state)
{
    const TSheetObject* sheet = GetCurrentSheet();
    const bool oneFace = state == TEditorState::OneFace;
    const bool numbering = oneFace && CanInsertNumbering(sheet);
    // One convertible object is enough, so the loop stops at the first. Which kinds can be
    // converted is sorted out later by FillPutinMenus.
    bool convertible = false;
    if (oneFace) {
        const TDrawObjList& selection = m_cardEditor->GetSelection();
        for (int i = 0; i < selection.Count() && !convertible; ++i)
            convertible = ConversionEntryOf(*selection[i]) >= 0;
    }
    // A tool counts as present if the draw modes can create its object or a registered tool can
    // insert at the centre. The draw modes are used untested, so the callers put oneFace or
    // numbering first and the lambda does not run outside one-face editing.
    const auto tool = [this](int index) {
        const TMainInsertTool& registered = RegisteredInsertTool(index);
        return m_cardEditor->DrawModes()->Creator(index) || registered.InsertAtCentre;
    };
    Action(QStringLiteral("ActionNumbering"))->setEnabled(numbering && tool(7));
    Action(QStringLiteral("ActionPutin"))->setEnabled(numbering && HasBinding(sheet));
    Action(QStringLiteral("ActionConvPutin"))->setEnabled(numbering && convertible);
    // The numbers are the same tool indexes as the tags in PutinMenuEntries, and the two places
    // must agree.
    for (const auto& [name, index] : {std::pair{"ActionPutinChar", 8}, std::pair{"ActionPutinBarcode", 9},
                                      std::pair{"ActionPutinIllust", 13}})
        Action(QString::fromLatin1(name))->setEnabled(numbering && tool(index));
    Action(QStringLiteral("ActionBarcode"))->setEnabled(oneFace && tool(10));
    Action(QStringLiteral("ActionAutoShape"))->setEnabled(oneFace && tool(4));
    Action(QStringLiteral("ActionImage"))->setEnabled(oneFace);
    // Unlike ActionPutin, the buttons stay usable without a binding, because a click on them leads
    // through AskForBinding, which helps to get one.
    m_insertPutinButton->setEnabled(oneFace);
    m_convertPutinButton->setEnabled(oneFace);
    EnableNamed({"ActionPrint", "ActionPaperSet"}, state != TEditorState::None);
    Action(QStringLiteral("ActionBackSet"))->setEnabled(oneFace && FaceBackgroundBrowser());
    const TObjectConversionHooks& conversion = ObjectConversion();
    // The order guards the call: CanConvert is tested for being set before it is asked about the
    // selection, and neither is reached outside one-face editing.
    Action(QStringLiteral("ActionObjConv"))
        ->setEnabled(oneFace && conversion.ShowDialog && conversion.CanConvert && conversion.CanConvert(*m_cardEditor));
    for (const char* name : {"ActionConvPutinChar", "ActionConvPutinBarcode", "ActionConvPutinIllust"})
        Action(QString::fromLatin1(name))->setEnabled(numbering && convertible && conversion.ConvertToPutin);
}
