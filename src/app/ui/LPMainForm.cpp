/*
 * Builds the main window and ties the global editing unit, the editors, the tab panels and the
 * menu actions together. The constructor works in a fixed order, since later steps use the
 * actions, pages, settings and editors that earlier ones made. Menu commands run through Bind,
 * which shows exceptions as messages, or through BindEditor, which also requires an open face and
 * refreshes the window afterwards. Dropped files are collected by the drag handlers and passed on
 * once the drop is over. The destructor detaches the global objects from the window's parts before
 * those go.
 */
#include "app/ui/LPMainForm.h"

#include "app/EnvSiteLinks.h"
#include "app/ui/CharacterPanel.h"
#include "app/ui/FileOpenForm.h"
#include "app/ui/IllustPanel.h"
#include "app/ui/LBLIllustSelection.h"
#include "app/ui/LPCardEdPopupMenu.h"
#include "app/ui/MainActions.h"
#include "app/ui/NumberingPanel.h"
#include "app/ui/OpenSheetWidgets.h"
#include "app/ui/ShapePanel.h"
#include "app/ui/StartDlg.h"
#include "app/ui/V3CardEdOperator.h"
#include "app/ui/V3DrawModes.h"
#include "app/ui/V3SystemState.h"
#include "document/illust/DrawIllust.h"
#include "document/SheetPaperChange.h"
#include "document/illust/IllustCreator.h"
#include "document/ole/DrawOleObject.h"
#include "document/ui/SheetPaperDialogs.h"
#include "editor/ObjectTransferManager.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdCommands.h"
#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEdNumberingExt.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/CardViewer.h"
#include "editor/ui/GuideDialogs.h"
#include "editor/ui/RMEditPropertyDelegate.h"
#include "editor/ui/SheetEditor.h"
#include "foundation/EnvironPreviewer.h"
#include "foundation/FileHistory.h"
#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/DesktopOpener.h"
#include "foundation/ui/EnvironWindowPlacement.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "paper/EnvPaperExt.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The object tabs in their fixed order; the tab index of each is its place here.
struct TObjectTabPage {
    // Name becomes the page's object name; Caption serves as both its tab text and its hint.
    const char* Name;
    const char* Caption;
};
const TObjectTabPage ObjectTabs[] = {
    {"TabSheetEdit", "編集"},    {"TabSheetChar", "文字"},           {"TabSheetShape", "図形"},
    {"TabSheetImage", "画像"},   {"TabSheetPutin", "差込"},          {"TabSheetNumbering", "ナンバリング"},
    {"TabSheetBarcode", "バーコード"}, {"TabSheetTWB", "テンプレート"}, {"TabSheetPrint", "印刷"},
};
// These numbers must follow the order of ObjectTabs: "TabSheetShape" is the third entry and
// therefore index 2. An entry inserted in the middle shifts each constant after it. The edit page
// is index 0 and is fetched with a plain 0.
constexpr int TextTab = 1;
constexpr int ShapeTab = 2;
constexpr int ImageTab = 3;
constexpr int PutinTab = 4;
constexpr int NumberingTab = 5;
constexpr int BarcodeTab = 6;
constexpr int TemplateTab = 7;
constexpr int PrintTab = 8;

QWidget* NamedPanel(const char* name, QWidget* parent)
{
    // The parent owns the panel and deletes it.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

// Lets the mouse position display write into a status bar label, converting its Shift-JIS text on
// the way. It does not own the label.
class TLPMainForm::TPanelText : public I_StatusPanel {
public:
    explicit TPanelText(QLabel* label) : m_label(label) {}
    void SetText(const AnsiString& text) override { m_label->setText(SjisToQString(text)); }

private:
    QLabel* m_label;
};

TLPMainForm::TLPMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("LPMainForm"));
    // The flag stays on until the whole window is built and is dropped just before the first full
    // refresh.
    m_filling = true;
    // The window appears from transparent once the command line has been handled.
    setWindowOpacity(0.0);
    // The actions come before the rest because BuildPanels adds the sheet list to their tool bar
    // and the later steps look actions up by name.
    m_actions = std::make_unique<TMainActions>(*this);
    BuildPanels();
    BuildPutinMenus();
    m_objPageControl->SetTabIndex(TemplateTab);
    setWindowTitle(SjisToQString(AppTitle));
    // The settings have to be loaded before BuildEditors, which dereferences AppEnviron for the
    // property delegate and the character panel.
    LoadSettings();
    BuildEditors();
    BuildMainTools();
    auto procedure = std::make_unique<TV3WindowProcedure>();
    procedure->RunStartDialog = [] { return RunStartDialog(); };
    SetWindowProcedure(std::move(procedure));
    // The hooks capture the window and run later. The folder hook reaches m_illustPanel, which
    // BuildEditors has already made at this point.
    auto systemState = std::make_unique<TV3SystemState>(this);
    systemState->Hooks().RefreshMainWindow = [this] { UpdateMainWindow(0); };
    systemState->Hooks().ImageLibraryFolderChanged = [this](const AnsiString& folder) {
        m_illustPanel->SetLibraryFolder(ModelPathToDisplay(folder));
    };
    SetSystemState(std::move(systemState));
    // The minimum size is asked of the window procedure installed above, so this cannot move ahead
    // of SetWindowProcedure.
    const TPoint minimum = WindowProcedure()->MinimumTrackSize();
    setMinimumSize(minimum.X, minimum.Y);
    BuildStatusBar();
    // These actions are hidden, not removed, so looking them up by name still works.
    for (const char* hidden : {"ActionFrameLine", "ActionEffectChar", "ActionOLE"})
        Action(QString::fromLatin1(hidden))->setVisible(false);
    DocumentDialogs().NewSheet = [] { return ShowNewSheetDialog(); };
    InstallDesignFileDialogs(this);
    BindDocumentActions();
    BindEditorActions();
    BindFaceActions();
    // The hosted panels need the editor as well as the pages, so they come after BuildPanels and
    // BuildEditors.
    BuildHostedPanels();
    BindOtherCommands();
    QueryFlushClipboard = [] { return ObjectTransferManager().QueryFlushClipboard(); };
    // The drop hook comes last, once everything it reaches is there.
    SetAppMessage(std::make_unique<TV3AppMessage>());
    m_filling = false;
    UpdateMainWindow(0);
}

TLPMainForm::~TLPMainForm()
{
    // The hosted panels go first: they may hold the design and the editor.
    m_hosted.Clear();
    // The position display holds a bare pointer to m_mousePanel, which is destroyed together with
    // the window's members.
    MousePosition()->SetPanel(nullptr);
    // The designs go before the editors that show them.
    if (OpenSheetList())
        OpenSheetList()->CloseAll(true);
    // The editing unit is not owned by the window, so its pointers to the editors are cleared
    // before the editors go.
    EditingUnit().SetCardEditor(nullptr);
    EditingUnit().SetSheetEditor(nullptr);
    // The delegate was built over the face editor, the settings and this window, so it is released
    // while they still exist.
    DrawObjManager().PropertyEditor.reset();
    // The face editor is a child widget, and Qt deletes children only after the members of this
    // class are gone. Without this step it would still point to m_guideDialogs, a member destroyed
    // before it.
    if (m_cardEditor) {
        m_cardEditor->SetEditingUnit(nullptr);
        m_cardEditor->SetGuideDialogs(nullptr);
    }
    m_cardViewer.reset();
    // The dialog hooks are global and would otherwise outlive the window they were set up for.
    DocumentDialogs().NewSheet = nullptr;
    DocumentDialogs().OpenDesignFile = nullptr;
    DocumentDialogs().SaveDesignFile = nullptr;
}

void TLPMainForm::LoadSettings()
{
    AppEnviron = std::make_unique<TLBLEnviron>();
    // Extensions are added before Load so that they are present when the settings are read.
    // ApplyToForm comes last and puts the loaded main settings on the window; StoreWindowPlacement
    // goes the opposite way.
    AppEnviron->AddExtension(std::make_unique<TEnvPreviewerExt>());
    AppEnviron->AddExtension(std::make_unique<TEnvPaperExt>());
    AppEnviron->AddExtension(std::make_unique<TEnvSiteLinks>());
    AppEnviron->Load();
    ApplyToForm(AppEnviron->MainSetting(), *this);
}

// The object tabs at the left, the editors in the middle, the face viewer and the side
// panel at the right; the pages of parts still to come are empty.
void TLPMainForm::BuildPanels()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_toolsPanel = NamedPanel("ToolsPanel", central);
    auto* tools = new QVBoxLayout(m_toolsPanel);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    m_objPageControl = new TExPageControl(m_toolsPanel);
    m_objPageControl->setObjectName(QStringLiteral("ObjPageControl"));
    // Pages are created in the order of the table, and that is what makes a table position usable
    // as a page index.
    for (const TObjectTabPage& tab : ObjectTabs) {
        auto* page = new TExTabSheet(m_objPageControl);
        page->setObjectName(QString::fromLatin1(tab.Name));
        page->SetCaption(QString::fromUtf8(tab.Caption));
        page->SetHint(QString::fromUtf8(tab.Caption));
    }
    tools->addWidget(m_objPageControl);
    // As narrow as the form made it, wider where a page's controls need more at this font.
    tools->addSpacerItem(new QSpacerItem(260 - 32, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    // With the fixed policy the row gives the panel its size hint, and the spacer of zero height
    // above keeps that hint at 260 - 32 = 228 pixels or more.
    m_toolsPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(m_toolsPanel);

    auto* textPage = m_objPageControl->GetPage(TextTab);
    // The layout stays empty for now; BuildEditors adds the character panel to it through the
    // page's layout().
    auto* textColumn = new QVBoxLayout(textPage);
    textColumn->setContentsMargins(m_objPageControl->PageClientRect().left(), 4, 4, 4);

    // The merge tab's notebook: merge text, merge barcode, merge image.
    auto* putinPage = m_objPageControl->GetPage(PutinTab);
    auto* putinColumn = new QVBoxLayout(putinPage);
    putinColumn->setContentsMargins(m_objPageControl->PageClientRect().left(), 0, 0, 0);
    m_putinNotebook = new QStackedWidget(putinPage);
    m_putinNotebook->setObjectName(QStringLiteral("PI_Notebook"));
    for (const char* name : {"PI_CharPanel", "PI_BarcodePanel", "PI_IllustPanel"})
        m_putinNotebook->addWidget(NamedPanel(name, m_putinNotebook));
    putinColumn->addWidget(m_putinNotebook);
    // The notebook's pages are fetched by position, so the order of the names in the loop above
    // decides which merge panel gets which page.
    Place(TMainPanelPlace::MergeText) = m_putinNotebook->widget(0);
    Place(TMainPanelPlace::MergeBarcode) = m_putinNotebook->widget(1);
    Place(TMainPanelPlace::MergeImage) = m_putinNotebook->widget(2);
    Place(TMainPanelPlace::Barcode) = m_objPageControl->GetPage(BarcodeTab);
    Place(TMainPanelPlace::Template) = m_objPageControl->GetPage(TemplateTab);
    Place(TMainPanelPlace::PrintTab) = m_objPageControl->GetPage(PrintTab);

    m_editorFullPanel = NamedPanel("EditorFullPanel", central);
    auto* editorRow = new QHBoxLayout(m_editorFullPanel);
    editorRow->setContentsMargins(0, 0, 0, 0);
    // The face editor above, the merge data below.
    auto* splitter = new QSplitter(Qt::Vertical, m_editorFullPanel);
    splitter->setObjectName(QStringLiteral("EditorPanelSplitter"));
    m_editorPanel = NamedPanel("EditorPanel", splitter);
    splitter->addWidget(m_editorPanel);
    Place(TMainPanelPlace::DataGrid) = NamedPanel("PutinPanel", splitter);
    splitter->addWidget(Place(TMainPanelPlace::DataGrid));
    // Extra height goes to the editor panel, because the data panel below keeps the default
    // stretch of 0.
    splitter->setStretchFactor(0, 1);
    editorRow->addWidget(splitter, 1);
    // The merge popup has no page of its own, so the window itself is recorded as its place.
    Place(TMainPanelPlace::MergePopup) = this;
    m_sidePanel = NamedPanel("SidePanel", m_editorFullPanel);
    auto* side = new QVBoxLayout(m_sidePanel);
    // Only the frame is made here; BuildEditors puts the face viewer into it.
    m_sheetViewerPanel = NamedPanel("SheetViewerPanel", m_sidePanel);
    m_sheetViewerPanel->setFixedSize(180, 140);
    side->addWidget(m_sheetViewerPanel);
    side->addStretch();
    editorRow->addWidget(m_sidePanel);
    // The editor side takes the spare width, as the tools panel has a fixed size policy.
    row->addWidget(m_editorFullPanel, 1);

    m_openSheetCombo = new QComboBox(this);
    m_openSheetCombo->setObjectName(QStringLiteral("OpenSheetCombo"));
    m_openSheetCombo->setMinimumContentsLength(16);
    m_actions->ToolBar()->addSeparator();
    m_actions->ToolBar()->addWidget(m_openSheetCombo);
}

// The sheet view and the face editor share the editor panel, one of them shown; both are
// bound to the editing unit both ways. The face viewer beside them follows the unit's face.
void TLPMainForm::BuildEditors()
{
    auto* stack = new QVBoxLayout(m_editorPanel);
    stack->setContentsMargins(0, 0, 0, 0);
    m_sheetEditor = new TInterfacedSheetEditor(m_editorPanel);
    const TSheetViewModules& modules = SheetViewModules();
    // Painter and drag dropper are optional factories. Where one is not set, the sheet editor is
    // left as it was constructed.
    if (modules.Painter)
        m_sheetEditor->SetPainter(modules.Painter());
    if (modules.DragDropper)
        m_sheetEditor->SetDragDropper(modules.DragDropper());
    stack->addWidget(m_sheetEditor->OuterPanel());
    // The qualified name runs exactly TSheetEditor's SetVisible, without virtual dispatch. Sheet
    // view and face editor both start hidden in the shared panel.
    m_sheetEditor->TSheetEditor::SetVisible(false);
    m_sheetEditor->SetEditingUnit(&EditingUnit());
    EditingUnit().SetSheetEditor(m_sheetEditor);

    m_cardEditor = new TCardEditor(m_editorPanel);
    stack->addWidget(m_cardEditor->OuterPanel());
    m_cardEditor->SetVisible(false);
    InstallEditingModules(*m_cardEditor);
    m_cardEditor->SetOperator(std::make_unique<TV3CardEdOperator>());
    m_cardEditor->SetEdPopupMenu(std::make_unique<TLPCardEdPopupMenu>());
    m_guideDialogs = std::make_unique<TGuideDialogs>(this);
    // The editor gets a bare pointer while the window keeps ownership, so the destructor takes it
    // back before m_guideDialogs is destroyed.
    m_cardEditor->SetGuideDialogs(m_guideDialogs.get());
    DrawObjManager().PropertyEditor = std::make_shared<TRMEditPropertyDelegate>(*m_cardEditor, *AppEnviron, this);
    // This works only with a browser that is already registered; otherwise the selector slot stays
    // as it is.
    InstallIllustSelection();
    // The panels made below send their commands to these extensions. TIllustPanel, for one, does
    // nothing on a check box click when TCardEdIllustExt is not in the list.
    m_cardEditor->addExtension(std::make_unique<TCardEdCharExt>());
    m_cardEditor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
    m_cardEditor->addExtension(std::make_unique<TCardEdShapeExt>());
    m_cardEditor->addExtension(std::make_unique<TCardEdIllustExt>());
    m_cardEditor->addExtension(std::make_unique<TCardEdNumberingExt>());
    m_numberingPanel = new TNumberingPanel(*m_cardEditor, m_objPageControl->GetPage(NumberingTab));
    m_shapePanel = new TShapePanel(*m_cardEditor, m_objPageControl->GetPage(ShapeTab));
    m_illustPanel = new TIllustPanel(*m_cardEditor, m_objPageControl->GetPage(ImageTab));
    m_characterPanel = new TCharacterPanel(*m_cardEditor, *AppEnviron, m_objPageControl->GetPage(TextTab));
    // The text page already has the layout made in BuildPanels, so the character panel is added to
    // it here.
    m_objPageControl->GetPage(TextTab)->layout()->addWidget(m_characterPanel);
    m_richEdit = m_characterPanel->RichEdit();
    // The event filter on the text box, like the one put on the face editor further down, is what
    // lets SwapShortcuts follow the focus.
    m_richEdit->installEventFilter(this);
    m_positionForm = new TPopupPositionEditForm(*m_cardEditor, this);
    // The editor's marker value is cast directly to TPositionDisplay, so the two must keep
    // matching numbers.
    m_cardEditor->OnMousePosition = [this](TDrawingEditor* editor) {
        // The rulers' markers say which coordinates the status bar shows.
        ShowMousePosition(editor->GetMousePosition(), static_cast<TPositionDisplay>(editor->GetMarkers()));
    };
    // The list is read by position, and an empty name leaves a null entry so that the actions
    // after it keep their places. "ActionImage" is entry 5, entry 6 is null and "ActionNumbering"
    // is entry 7; entries 11 and 12 are null too, which puts "ActionPutinIllust" at 13.
    std::vector<QAction*> insertActions;
    for (const char* name : {"ActionChar", "ActionLine", "ActionRectangle", "ActionEllipse", "ActionAutoShape",
                             "ActionImage", "", "ActionNumbering", "ActionPutinChar", "ActionPutinBarcode",
                             "ActionBarcode", "", "", "ActionPutinIllust"})
        insertActions.push_back(*name ? Action(QString::fromLatin1(name)) : nullptr);
    m_cardEditor->SetDrawModes(std::make_unique<TV3DrawModes>(MainInsertTools(), insertActions, InsertModeHost()));
    m_cardEditor->SetEditingUnit(&EditingUnit());
    EditingUnit().SetCardEditor(m_cardEditor);
    m_cardEditor->InstallDropTarget(this);
    m_cardEditor->installEventFilter(this);

    BuildEditPage();
    m_cardViewer = std::make_unique<TInterfacedCardEditor>(this, GetDrawingContext());
    auto* viewer = new QVBoxLayout(m_sheetViewerPanel);
    viewer->setContentsMargins(0, 0, 0, 0);
    viewer->addWidget(m_cardViewer->Panel());
    m_cardViewer->Panel()->show();
    m_cardViewer->SetEditingUnit(&EditingUnit());
}

// Tab 0: the paper's texts, the copied face with the face copy, paste and clear buttons, and
// the face navigation.
void TLPMainForm::BuildEditPage()
{
    auto* page = m_objPageControl->GetPage(0);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(m_objPageControl->PageClientRect().left(), 4, 4, 4);
    // The position of a name here is also the label's index in m_paperLabels, so reordering the
    // names changes which label an index means.
    const char* names[] = {"CardViewerPaperName", "CardViewerPaperSize", "CardViewerPaperRotate", "CardViewerCardNum",
                           "CardViewerDesign"};
    for (int i = 0; i < 5; ++i) {
        m_paperLabels[i] = new QLabel(page);
        m_paperLabels[i]->setObjectName(QString::fromLatin1(names[i]));
        column->addWidget(m_paperLabels[i]);
    }
    m_copiedFacePanel = NamedPanel("CardViewerPanel", page);
    m_copiedFacePanel->setFixedHeight(120);
    auto* viewer = new QVBoxLayout(m_copiedFacePanel);
    viewer->setContentsMargins(0, 0, 0, 0);
    m_copiedFaceViewer = std::make_unique<TCopiedFaceViewer>(m_copiedFacePanel, GetDrawingContext());
    viewer->addWidget(m_copiedFaceViewer->Panel());
    m_copiedFaceViewer->Panel()->show();
    column->addWidget(m_copiedFacePanel);

    auto* buttons = new QHBoxLayout;
    const auto toolButton = [page](const char* name, const QString& caption) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        return button;
    };
    m_copyFaceButton = toolButton("CardViewerCopyBtn", QStringLiteral("面コピー"));
    buttons->addWidget(m_copyFaceButton);
    // The drop-down buttons: their own action does nothing, their menu holds the commands.
    const struct {
        const char* Name;
        const char* Parent;
        const char* Items[4];
    } menus[] = {
        {"CardViewerPasteBtn", "ActionCardViewerPaste",
         {"ActionCardViewerPasteOne", "ActionCardViewerPasteAll", "ActionCardViewerPasteVert", "ActionCardViewerPasteHorz"}},
        {"CardViewerClearBtn", "ActionCardViewerClear",
         {"ActionCardViewerClearOne", "ActionCardViewerClearAll", "ActionCardViewerClearVert", "ActionCardViewerClearHorz"}},
    };
    for (const auto& entry : menus) {
        // No caption is passed because setDefaultAction, called below, gives the button the
        // action's text, icon and enabled state.
        auto* button = toolButton(entry.Name, {});
        // The menu shows the shared action objects, so disabling or renaming an action changes its
        // entry here as well.
        auto* menu = new QMenu(button);
        for (const char* action : entry.Items)
            menu->addAction(Action(QString::fromLatin1(action)));
        button->setDefaultAction(Action(QString::fromLatin1(entry.Parent)));
        button->setMenu(menu);
        // In this mode a press opens the menu at once and does not trigger the default action.
        button->setPopupMode(QToolButton::InstantPopup);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    auto* navigation = new QHBoxLayout;
    m_prevCardButton = toolButton("CardPrevBtn", QStringLiteral("戻る"));
    m_nextCardButton = toolButton("CardNextBtn", QStringLiteral("進む"));
    m_cardIndexCombo = new TNumberCombo(page);
    m_cardIndexCombo->setObjectName(QStringLiteral("CardIndexCombo"));
    navigation->addWidget(m_prevCardButton);
    navigation->addWidget(m_cardIndexCombo, 1);
    navigation->addWidget(m_nextCardButton);
    column->addLayout(navigation);
    column->addStretch();
}

void TLPMainForm::BuildHostedPanels()
{
    // The host bundles the window, the editor and the callbacks for the hosted panels. It is a
    // member, so it lives on after Build has returned.
    m_panelHost = std::make_unique<TMainPanelHost>(TMainPanelHost{
        *this, *m_cardEditor, [this](const QString& name) { return Action(name); },
        [this](const std::function<void()>& step) {
            // The old value is saved so that steps may nest. An outer step saves false; a step
            // inside it saves true and puts true back, so the flag stays on until the outer one
            // restores false. The scope guard restores it even when the step throws.
            const bool filling = std::exchange(m_filling, true);
            const auto restore = qScopeGuard([this, filling] { m_filling = filling; });
            step();
        },
        [this](const std::string& field) { StartMergeTool(field); }});
    m_hosted.Build(*m_panelHost, m_placePages);
}

void TLPMainForm::BuildStatusBar()
{
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        // Only the third panel has a stretch, so it takes the width the other two leave.
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    // The fixed width keeps the neighbouring panels from moving as the coordinates in this one
    // change length.
    m_panels[1]->setFixedWidth(200);
    m_mousePanel = std::make_unique<TPanelText>(m_panels[1]);
    MousePosition()->SetPanel(m_mousePanel.get());
}

QAction* TLPMainForm::Action(const QString& name) const
{
    return m_actions->Action(name);
}

void TLPMainForm::Bind(const char* action, std::function<void()> command)
{
    // The command is moved into the connection and lives as long as it does; with the window as
    // context, the connection ends when the window goes. RunShowingErrors is needed because
    // exceptions must not escape from a slot into Qt's event handling.
    connect(Action(QString::fromLatin1(action)), &QAction::triggered, this,
            [command = std::move(command)] { RunShowingErrors(command); });
}

void TLPMainForm::BindEditor(const char* action, void (TCardEditor::*command)())
{
    // Some commands change only what the menus show (the selection mode): the refresh follows.
    Bind(action, [this, command] {
        // The action can be triggered while no single face is open, by its shortcut for example;
        // the command is then dropped without a message.
        if (GetEditorState() != TEditorState::OneFace)
            return;
        (m_cardEditor->*command)();
        UpdateMainWindow(0);
    });
}

void TLPMainForm::BindDocumentActions()
{
    Bind("ActionNew", [this] { NewSheet(); });
    Bind("ActionNewFile", [this] { NewSheet(); });
    Bind("ActionOpenFile", [this] { OpenDesignFile(); });
    Bind("ActionOpenTemplateFile", [this] { OpenTemplateFile(); });
    Bind("ActionCloseFile", [this] { CloseCurrentSheet(); });
    Bind("ActionCloseAllFile", [this] { CloseAllSheets(); });
    Bind("ActionSaveFile", [this] { SaveCurrentSheet(); });
    Bind("ActionSaveAsFile", [this] { SaveCurrentSheetAs(); });
    Bind("ActionSaveAllFile", [this] { SaveAllSheets(); });
    Bind("ActionDuplicateFile", [this] { DuplicateCurrentSheet(); });
    Bind("ActionEnvironSet", [this] { ShowEnvironmentSettings(); });
    Bind("ActionAbout", [this] { ShowAbout(); });
    Bind("ActionHelp", [this] { OpenManual(); });
    Bind("ActionExit", [this] { CloseMainWindow(); });
    Bind("ActionDesignMode", [this] { ChangeMainToolBtns(TMainTool::CardEdit, true); });
    Bind("ActionSheetMode", [this] { ChangeMainToolBtns(TMainTool::SheetEdit, true); });
    // activated is sent for the user's own choice and not when code changes the index, so
    // refilling the list does not switch sheets.
    connect(m_openSheetCombo, &QComboBox::activated, this, [this](int index) {
        RunShowingErrors([this, index] { SelectSheet(index); });
    });
    m_windowMenu = std::make_unique<TSheetWindowMenu>(*m_actions->WindowMenu(), [this](int index) {
        RunShowingErrors([this, index] { SelectSheet(index); });
    });
    // The list is rebuilt each time the menu opens, so it follows the stored history without
    // further notice.
    connect(m_actions->RecentFilesMenu(), &QMenu::aboutToShow, this, [this] { FillRecentFiles(); });
}

void TLPMainForm::BindEditorActions()
{
    BindEditor("ActionUndo", &TCardEditor::Undo);
    BindEditor("ActionRedo", &TCardEditor::Redo);
    BindEditor("ActionCut", &TCardEditor::Cut);
    // Copy, paste and clear go to methods of the window and not through BindEditor, so its test
    // for one open face and its refresh are not applied to them here.
    Bind("ActionCopy", [this] { EditCopy(); });
    Bind("ActionPaste", [this] { EditPaste(); });
    BindEditor("ActionPasteSpecial", &TCardEditor::PasteSpecial);
    Bind("ActionClear", [this] { EditClear(); });
    BindEditor("ActionSelectAll", &TCardEditor::SelectAll);
    BindEditor("ActionUp", &TCardEditor::UpObject);
    BindEditor("ActionDown", &TCardEditor::DownObject);
    BindEditor("ActionMustUp", &TCardEditor::MustUpObject);
    BindEditor("ActionMustDown", &TCardEditor::MustDownObject);
    BindEditor("ActionGroup", &TCardEditor::Grouping);
    BindEditor("ActionUngroup", &TCardEditor::UnGrouping);
    BindEditor("ActionLock", &TCardEditor::Lock);
    BindEditor("ActionUnLock", &TCardEditor::Unlock);
    BindEditor("ActionShiftLeft", &TCardEditor::ShiftLeft);
    BindEditor("ActionShiftRight", &TCardEditor::ShiftRight);
    BindEditor("ActionShiftTop", &TCardEditor::ShiftTop);
    BindEditor("ActionShiftBottom", &TCardEditor::ShiftBottom);
    BindEditor("ActionHorizontal", &TCardEditor::HorizontalSpacing);
    BindEditor("ActionVertical", &TCardEditor::VerticalSpacing);
    BindEditor("ActionVerArrange", &TCardEditor::VerArrange);
    BindEditor("ActionHorArrange", &TCardEditor::HorArrange);
    BindEditor("ActionVerCenter", &TCardEditor::VerCenter);
    BindEditor("ActionHorCenter", &TCardEditor::HorCenter);
    BindEditor("ActionVerHorCenter", &TCardEditor::VerHorCenter);
    BindEditor("ActionGridVisible", &TCardEditor::ToggleGridVisible);
    BindEditor("ActionGridSnap", &TCardEditor::ToggleGridSnap);
    BindEditor("ActionGridSet", &TCardEditor::ExecGridSettings);
    BindEditor("ActionGuideSnap", &TCardEditor::ToggleGuideSnap);
    BindEditor("ActionGuideSet", &TCardEditor::ExecGuideSettings);
    BindEditor("ActionBackSet", &TCardEditor::BackSet);
    BindEditor("ActionIntersectSelect", &TCardEditor::SetIntersectSelect);
    BindEditor("ActionIncludedSelect", &TCardEditor::SetIncludedSelect);
    // The output function is a hook that may be unset, so it is tested before it is called. The
    // object conversion below is handled the same way.
    Bind("ActionOneCard", [this] {
        if (OneCardOutput() && GetEditorState() == TEditorState::OneFace)
            OneCardOutput()(EditingUnit(), this);
    });
    Bind("ActionObjConv", [this] {
        if (ObjectConversion().ShowDialog && GetEditorState() == TEditorState::OneFace)
            ObjectConversion().ShowDialog(*m_cardEditor, this);
    });
    Bind("ActionVisibleCharFrame", [this] {
        if (GetEditorState() == TEditorState::OneFace)
            m_cardEditor->ToggleObjectFrame(true);
    });
}

void TLPMainForm::FillRecentFiles()
{
    QMenu* menu = m_actions->RecentFilesMenu();
    // Clearing deletes the old entries, and their connections go with them.
    menu->clear();
    TStrings files;
    // If reading the history fails, the error is shown and files stays empty, so the menu still
    // opens with its placeholder entry.
    RunShowingErrors([&files] { files = LoadFileHistory(); });
    for (size_t i = 0; i < files.size(); ++i) {
        // Each entry needs its own copy of the path, because files is gone by the time an entry is
        // chosen.
        const AnsiString path = files[i];
        QString caption = ModelPathToDisplay(path);
        // A single & would mark a shortcut letter: "A&B" becomes "A&&B", which the menu shows as
        // "A&B" again.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine entries get the keys 1 to 9; the tenth and any after it share 0.
        const QString key = i < 9 ? QString::number(i + 1) : QStringLiteral("0");
        // Both values go into one arg call, which fills them in a single pass. With two chained
        // calls, a "%2" inside a path could be taken for a placeholder.
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(key, caption));
        connect(entry, &QAction::triggered, this, [this, path] {
            RunShowingErrors([this, path] {
                if (OpenSheetFile(path))
                    UpdateMainWindow(0);
            });
        });
    }
    if (files.empty())
        menu->addAction(QStringLiteral("（なし）"))->setEnabled(false);
}

// The shortcuts that move with the keyboard focus: Del deletes objects only while the face
// editor has the focus, and the text box gets the plain cut, copy and paste keys.
void TLPMainForm::SwapShortcuts(QObject* watched, bool focusIn)
{
    if (watched == m_cardEditor) {
        Action(QStringLiteral("ActionClear"))
            ->setShortcut(focusIn ? QKeySequence(Qt::Key_Delete) : QKeySequence(Qt::CTRL | Qt::Key_Delete));
        return;
    }
    if (watched != m_richEdit)
        return;
    // While the text box has the focus, the window's commands move to Ctrl+Alt+X, C and V, so that
    // Ctrl+X, C and V reach the box itself. When the focus leaves, they return to the plain Ctrl
    // keys.
    const Qt::KeyboardModifiers modifiers = focusIn ? Qt::ControlModifier | Qt::AltModifier : Qt::ControlModifier;
    for (const auto& [name, key] : {std::pair{"ActionCut", Qt::Key_X}, std::pair{"ActionCopy", Qt::Key_C},
                                    std::pair{"ActionPaste", Qt::Key_V}})
        Action(QString::fromLatin1(name))->setShortcut(QKeySequence(modifiers | key));
}

bool TLPMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        SwapShortcuts(watched, event->type() == QEvent::FocusIn);
    // The filter only watches: the event goes on to the base class, and focus handling continues
    // as usual.
    return QMainWindow::eventFilter(watched, event);
}

void TLPMainForm::OpenManual()
{
    // The path is copied into the failure callback below, since that may run after this method has
    // returned.
    const AnsiString manual = PathCombine(PathCombine(UserDataRoot(), "manual"), "manual.html");
    // A missing manual is reported here, before the desktop opener is started.
    if (!FileFactsOf(manual).IsFile) {
        ShowError(manual + Sjis("がオープンできません"));
        return;
    }
    // Without a browser the opener fails after it was started: the user is told where the
    // manual is, to open it by hand.
    OpenInDesktop(ModelPathToQString(manual), this, [manual] {
        ShowError(Sjis("WEBブラウザを起動できませんでした。\r\r"
                       "マニュアルは次のファイルです。ブラウザで開いてご覧ください。\r\r") +
                  manual);
    });
}

void TLPMainForm::CloseMainWindow()
{
    // close() leads to closeEvent, so CloseQuery can still keep the window open.
    close();
}

void TLPMainForm::BringMainWindowToFront()
{
    // A hidden window stays hidden; RestoreMainWindow is the method that shows it.
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TLPMainForm::RestoreMainWindow()
{
    // Qt counts a minimized window as visible, so this case has to be tested before isVisible().
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
}

void TLPMainForm::SetMainWindowOpaque()
{
    setWindowOpacity(1.0);
}

void TLPMainForm::SetMainWindowAlpha(int alpha)
{
    // Alpha runs from 0 to 255: 255 gives 1.0 and 51 gives 0.2. The divisor is a floating-point
    // number because integer division would turn each value below 255 into 0.
    setWindowOpacity(alpha / 255.0);
}

bool TLPMainForm::IsModalDialogUp() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void TLPMainForm::ActivateModalDialog()
{
    // There may be no modal dialog, and then nothing happens.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TLPMainForm::PostToMainWindow(std::function<void()> step)
{
    // The queued call runs the step from the event loop, after the current handler has returned,
    // even when posted from the window's own thread. If the window is destroyed first, the step is
    // dropped.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void TLPMainForm::AcceptFileDrops()
{
    // Qt sends drag and drop events only to widgets that accept drops, so the window's drag
    // handlers below stay idle until this is called.
    setAcceptDrops(true);
}

void TLPMainForm::FocusCardEditorKeepingScroll()
{
    m_cardEditor->FocusKeepingScroll();
}

void TLPMainForm::ScrollCardEditor(int32_t steps)
{
    m_cardEditor->ScrollLines(steps);
}

bool TLPMainForm::InsertImageFile(const AnsiString& path, const TPoint& point)
{
    // False means that no face is open to take the object. Errors from reading the file are not
    // caught here and reach the caller.
    if (!m_cardEditor || !m_cardEditor->GetCard())
        return false;
    std::unique_ptr<TDrawIllust> object = NewIllustObjectFromFile(path);
    // The flag is set before the object is handed over, because the move below leaves this pointer
    // empty.
    object->Illust().KeepAspect = true;
    m_cardEditor->DropRectShape(std::move(object), point);
    return true;
}

bool TLPMainForm::InsertOleFile(const AnsiString& path, const TPoint& point)
{
    // The same precondition as for images: without an open face the file is not even read.
    if (!m_cardEditor || !m_cardEditor->GetCard())
        return false;
    m_cardEditor->DropRectShape(CreateOleObjectFromFile(path), point);
    return true;
}

void TLPMainForm::StoreWindowPlacement()
{
    if (AppEnviron)
        StoreFromForm(AppEnviron->MainSetting(), *this);
}

void TLPMainForm::RunShowingErrors(const std::function<void()>& command)
{
    // Exception is caught separately because its text comes from Message(); other standard
    // exceptions show what(). Anything thrown that is neither of the two passes on to the caller.
    try {
        command();
    } catch (const Exception& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(AnsiString(e.what()));
    }
}

QLabel* TLPMainForm::StatusPanel(int index) const
{
    // Indexes outside 0 to 2 give null, so callers have to check the result.
    return index >= 0 && index < 3 ? m_panels[index] : nullptr;
}

void TLPMainForm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event is what keeps the window open when CloseQuery refuses.
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

void TLPMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // This event comes both when the window gains activation and when it loses it, hence the
    // isActiveWindow test. The window procedure is tested because the event may arrive before the
    // constructor has installed one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && WindowProcedure())
        WindowProcedure()->RetryPendingCommandLine();
}

void TLPMainForm::wheelEvent(QWheelEvent* event)
{
    // The raw angle is passed on, where one notch of an ordinary wheel is 120 and the sign gives
    // the direction. A wheel turn the procedure does not handle gets Qt's normal treatment.
    if (WindowProcedure() && WindowProcedure()->HandleWheel(event->angleDelta().y()))
        event->accept();
    else
        QMainWindow::wheelEvent(event);
}

void TLPMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // The names are read once as the drag enters and kept for the move and drop events. Without a
    // message handler the list stays empty and the drag is refused.
    m_draggedFiles = AppMessage() ? DroppedLocalFiles(*event->mimeData()) : QStringList();
    if (!m_draggedFiles.isEmpty())
        event->acceptProposedAction();
}

void TLPMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    // The stored list answers each move, so the dragged data need not be read again.
    if (!m_draggedFiles.isEmpty())
        event->acceptProposedAction();
}

void TLPMainForm::dragLeaveEvent(QDragLeaveEvent*)
{
    // A drag that leaves must not pass its names on to a later drop.
    m_draggedFiles.clear();
}

void TLPMainForm::dropEvent(QDropEvent* event)
{
    // Another program's data may no longer be readable at the drop: the names read when
    // the drag came in serve then.
    QStringList files = DroppedLocalFiles(*event->mimeData());
    if (files.isEmpty())
        files = m_draggedFiles;
    // The stored names are cleared before the early return, so a refused drop leaves none behind.
    m_draggedFiles.clear();
    if (!AppMessage() || files.isEmpty())
        return;
    event->acceptProposedAction();
    // Over the face editor the point is the editor's own; elsewhere it is the window's.
    QPoint point = event->position().toPoint();
    TDropTarget target = TDropTarget::MainWindow;
    const QWidget* editorPanel = m_cardEditor->OuterPanel();
    // The visibility test matters because the sheet view shares this area and may be the one
    // showing. The hit test uses the editor's outer panel.
    if (editorPanel->isVisible() && editorPanel->rect().contains(editorPanel->mapFrom(this, point))) {
        target = TDropTarget::CardEditor;
        // The point is moved from window to editor coordinates: with the editor's corner at (300,
        // 80) in the window, (500, 200) becomes (200, 120).
        point = m_cardEditor->mapFrom(this, point);
    }
    // Messages about the files come after the drop has finished.
    PostToMainWindow([this, files, target, point] {
        // The handler is asked for again because it may have been removed before the queued step
        // runs. Files, target and point are captured by value, as the event no longer exists by
        // then.
        if (AppMessage())
            AppMessage()->HandleDropFiles(files, target, {point.x(), point.y()});
    });
}
