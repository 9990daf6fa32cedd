#pragma once
// The main window: the main control's host. It builds the design editors, the object tabs,
// the menus and the tool bar around the main control, binds the actions to the document and
// editor commands, and shows the window services the main control asks for (fading in from
// transparent, file drops, wheel steps, the close query, the status bar with the mouse
// position). Panels of parts not yet in the program are empty pages in their places.

#include "app/MainControl.h"
#include "app/MainWindowRules.h"
#include "app/ui/MainPanels.h"
#include "app/ui/NumberCombo.h"

#include "app/ui/V3DrawModes.h"
#include "editor/ui/CardViewer.h"

#include <QMainWindow>
#include <QStringList>

class QComboBox;
class QMenu;
class QStackedWidget;
class QToolButton;
class QLabel;
class QPlainTextEdit;
class I_PaperChangeControl;
class TCardEditor;
class TCharacterPanel;
class TExPageControl;
class TIllustPanel;
class TNumberingPanel;
class TMainActions;
class TInterfacedCardEditor;
class TInterfacedSheetEditor;
class TShapePanel;
class TPopupPositionEditForm;
class TGuideDialogs;
class TSheetWindowMenu;

// The face tab's view of the copied face; empty without one.
class TCopiedFaceViewer : public TCardViewer {
public:
    using TCardViewer::TCardViewer;
    void Show(TCardObject* face)
    {
        if (face)
            SetCard(face);
        else if (Card())
            ForgetCard();
    }
};

class TLPMainForm : public QMainWindow, public TMainControl {
    Q_OBJECT
public:
    explicit TLPMainForm(QWidget* parent = nullptr);
    ~TLPMainForm() override;

    // The status bar's three panels; panel 1 shows the mouse position.
    QLabel* StatusPanel(int index) const;
    // The named action (see TMainActions).
    QAction* Action(const QString& name) const;
    TCardEditor* CardEditor() const { return m_cardEditor; }
    TInterfacedSheetEditor* SheetEditor() const { return m_sheetEditor; }
    TInterfacedCardEditor* CardViewer() const { return m_cardViewer.get(); }
    QComboBox* OpenSheetCombo() const { return m_openSheetCombo; }
    const TSheetWindowMenu& WindowMenuList() const { return *m_windowMenu; }
    TExPageControl* ObjPageControl() const { return m_objPageControl; }
    // The merge tab's notebook: page 0 merge text, 1 merge barcode, 2 merge image.
    QStackedWidget* PutinNotebook() const { return m_putinNotebook; }
    // The text box of the text tab: the text of the one selected text object.
    QPlainTextEdit* RichEdit() const { return m_richEdit; }
    // The face tab's paper texts: name, size, orientation, label count, design kind.
    QLabel* PaperLabel(int index) const { return m_paperLabels[index]; }
    QComboBox* CardIndexCombo() const { return m_cardIndexCombo; }
    // The panel hosted at the place, none where the program registered no factory.
    I_MainPanel* HostedPanel(TMainPanelPlace place) const { return m_hosted.Panel(place); }
    // The large tool button above the object tabs.
    QToolButton* MainToolButton(TMainTool tool) const { return m_mainTools[static_cast<size_t>(tool)]; }
    // The merge tab's "差込項目を挿入" and "差込項目に変換" buttons and their menus: one entry per
    // merge kind, each with the bound design's fields.
    QToolButton* InsertPutinButton() const { return m_insertPutinButton; }
    QToolButton* ConvertPutinButton() const { return m_convertPutinButton; }
    QMenu* PutinInsertMenu() const { return m_putinInsertMenu; }
    QMenu* PutinConvertMenu() const { return m_putinConvertMenu; }
    // The tool-tab switch of a tool button's press (also of the print, paper and mode actions).
    void ChangeMainToolBtns(TMainTool tool, bool fromAction);
    TPopupPositionEditForm* PositionForm() const { return m_positionForm; }

    // --- TMainControl
    void EnterCardEditorState() override {}
    void EnterSheetEditorState() override {}
    void UpdateMainWindow(int flag) override;
    void CurrentSheetChanged(TSheetObject* sheet) override;
    void CloseMainWindow() override;
    void BringMainWindowToFront() override;
    void RestoreMainWindow() override;
    void SetMainWindowOpaque() override;
    void SetMainWindowAlpha(int alpha) override;
    bool IsModalDialogUp() const override;
    void ActivateModalDialog() override;
    void PostToMainWindow(std::function<void()> step) override;
    void AcceptFileDrops() override;
    void FocusCardEditorKeepingScroll() override;
    void ScrollCardEditor(int32_t steps) override;
    void StoreWindowPlacement() override;
    // An image object of the file, keeping its aspect, dropped at the face editor's point;
    // the file's load errors pass to the caller.
    bool InsertImageFile(const AnsiString& path, const TPoint& point) override;
    // An OLE object embedding the file, dropped at the face editor's point; the file's read
    // errors pass to the caller.
    bool InsertOleFile(const AnsiString& path, const TPoint& point) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TPanelText;

    // What a command raised, shown to the user as the application would show it.
    static void RunShowingErrors(const std::function<void()>& command);

    void BuildPanels();
    void BuildEditors();
    void BuildStatusBar();
    void BuildHostedPanels();
    void BuildEditPage();
    void BindFaceActions();
    // --- tool buttons, merge menus and the other commands (LPMainFormTools.cpp)
    void BuildMainTools();
    void BindContextMenu();
    void BuildPutinMenus();
    void FillPutinMenus(bool convert);
    void ConvertSelectionToField(const QAction& item);
    void StartMergeTool(const std::string& field);
    void BindOtherCommands();
    void BindPanelButtons();
    TInsertModeHost InsertModeHost();
    void TurnPanelPage(const char* control, int page);
    void FaceDoubleClicked();
    void PressToolOfShowingTab();
    void PageChanging(int newTab);
    void PageChanged();
    bool PrintPanelAccepts();
    void ChangePaperOfCurrentSheet();
    void ResetMagnification();
    void ShowPutinMenu(QToolButton* button, bool convert);
    bool AskForBinding();
    void OpenSiteLink(const AnsiString& address);
    void UpdateMainTools(TEditorState state);
    void UpdateMergeActions(TEditorState state);
    // --- the refresh (LPMainFormRefresh.cpp)
    void UpdateStatusBar();
    void ShowFaceInViewer(TEditorState state);
    void CloseMergePopupOffMergeTab();
    void UpdateFaceCopyActions();
    void UpdateArrangeActions(bool allowed);
    void ChooseObjectTabForSelection();
    void UpdateOneFace();
    void UpdateViewChecks();
    void UpdateModeChecks();
    void UpdateWholeSheet();
    void UpdateNoDocument();
    void UpdateZoomActions();
    void UpdateCardNavigation();
    void ShowNavigation(bool back, bool forward, int count, int current);
    void EnableNamed(std::initializer_list<const char*> names, bool enabled);
    static bool IsLabelFacePlacement(const TSheetObject* sheet);
    // --- the face commands (LPMainFormRefresh.cpp)
    TCardObject* CurrentFace() const;
    void CopyCurrentFace();
    // Runs a face command with the filling flag set (reset on every path), then refreshes.
    void RunFaceCommand(const std::function<bool()>& command, bool keepTab, bool forgetCopiedFace);
    void EditCopy();
    void EditPaste();
    void EditClear();
    void ChangeCardOperation(int direction, int index);
    void ChangeRecord(int direction, int index);
    void SwapShortcuts(QObject* watched, bool focusIn);
    void OpenManual();
    void Zoom(int direction);
    QWidget*& Place(TMainPanelPlace place) { return m_placePages[static_cast<size_t>(place)]; }
    void LoadSettings();
    void BindDocumentActions();
    void BindEditorActions();
    // Runs the command, showing what it raises instead of letting it reach the event loop.
    void Bind(const char* action, std::function<void()> command);
    void BindEditor(const char* action, void (TCardEditor::*command)());
    void FillRecentFiles();

    class TPaperChange;

    bool m_filling = false;
    bool m_keepTab = false;
    // Set while the refresh runs: the tab it chooses itself asks for no second refresh.
    bool m_refreshing = false;
    std::unique_ptr<TMainActions> m_actions;
    QLabel* m_panels[3] = {};
    // The local files of the drag over the window.
    QStringList m_draggedFiles;
    std::unique_ptr<TPanelText> m_mousePanel;
    QWidget* m_toolsPanel = nullptr;
    TExPageControl* m_objPageControl = nullptr;
    QStackedWidget* m_putinNotebook = nullptr;
    QWidget* m_editorFullPanel = nullptr;
    QWidget* m_editorPanel = nullptr;
    QWidget* m_sheetViewerPanel = nullptr;
    QWidget* m_sidePanel = nullptr;
    QComboBox* m_openSheetCombo = nullptr;
    QPlainTextEdit* m_richEdit = nullptr;
    TCharacterPanel* m_characterPanel = nullptr;
    QLabel* m_paperLabels[5] = {};
    QToolButton* m_copyFaceButton = nullptr;
    QWidget* m_copiedFacePanel = nullptr;
    std::unique_ptr<TCopiedFaceViewer> m_copiedFaceViewer;
    QToolButton* m_prevCardButton = nullptr;
    QToolButton* m_nextCardButton = nullptr;
    TNumberCombo* m_cardIndexCombo = nullptr;
    TCardEditor* m_cardEditor = nullptr;
    TNumberingPanel* m_numberingPanel = nullptr;
    TShapePanel* m_shapePanel = nullptr;
    TIllustPanel* m_illustPanel = nullptr;
    TPopupPositionEditForm* m_positionForm = nullptr;
    std::unique_ptr<TGuideDialogs> m_guideDialogs;
    TInterfacedSheetEditor* m_sheetEditor = nullptr;
    std::unique_ptr<TInterfacedCardEditor> m_cardViewer;
    std::unique_ptr<TSheetWindowMenu> m_windowMenu;
    // The pages of the hosted panels' places, by place.
    std::array<QWidget*, MainPanelPlaceCount> m_placePages = {};
    std::unique_ptr<TMainPanelHost> m_panelHost;
    TMainPanelSet m_hosted;
    std::array<QToolButton*, MainToolCount> m_mainTools = {};
    QToolButton* m_insertPutinButton = nullptr;
    QToolButton* m_convertPutinButton = nullptr;
    QMenu* m_putinInsertMenu = nullptr;
    QMenu* m_putinConvertMenu = nullptr;
    std::unique_ptr<I_PaperChangeControl> m_paperChange;
};
