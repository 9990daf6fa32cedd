#pragma once
// The main control: what the main window is to every other part of the program. It owns the
// editing unit that binds the current design and face to the two editors and the extension
// objects that carry its concerns, switches between one-face and whole-sheet editing, runs
// the close query and forwards the document commands. The main window derives from it (and
// from its widget base) and answers the window services declared here; the program has one,
// reached through TheMainControl.

#include "app/AppMessage.h"
#include "app/MainExtension.h"
#include "app/OpenSheetList.h"
#include "app/WindowProcedure.h"
#include "editor/EditingUnit.h"
#include "foundation/ExtensionList.h"

#include <functional>
#include <memory>

class TMainControl;

enum class TEditorState { None = 0, OneFace = 1, WholeSheet = 2 };

// The editing unit of the main control: its views' requests go to the main control.
class TMyEditingUnit : public TEditingUnit {
public:
    explicit TMyEditingUnit(TMainControl& owner) : m_owner(owner) {}
    // The face editor asks for a refresh.
    void Changed() override;
    // The sheet editor asks to edit the face the user picked.
    void EditCurrentCard() override;

private:
    TMainControl& m_owner;
};

class TMainControl {
public:
    // Creates the editing unit, becomes TheMainControl, installs the base extensions (the
    // application-message slot stays empty), sets ProgramFolder and the fixed formats.
    TMainControl();
    // Frees the extension list, empties every slot (detaching and freeing its extension),
    // then frees the editing unit.
    virtual ~TMainControl();
    TMainControl(const TMainControl&) = delete;
    TMainControl& operator=(const TMainControl&) = delete;

    // --- the main window's own part
    virtual void EnterCardEditorState() = 0;
    virtual void EnterSheetEditorState() = 0;
    // Shows what changed: title, status bar, menus, panels.
    virtual void UpdateMainWindow(int flag) = 0;
    virtual void CurrentSheetChanged(TSheetObject* sheet) = 0;

    // --- window services the extensions use
    // Starts the ordinary close (the close query runs).
    virtual void CloseMainWindow() = 0;
    virtual void BringMainWindowToFront() = 0;
    // Shows the window when it is hidden and restores it when it is minimised.
    virtual void RestoreMainWindow() = 0;
    // Ends the fade from transparent: the window becomes fully opaque.
    virtual void SetMainWindowOpaque() = 0;
    // The window's opacity while it fades in: 0 (transparent) to 255.
    virtual void SetMainWindowAlpha(int alpha) = 0;
    virtual bool IsModalDialogUp() const = 0;
    virtual void ActivateModalDialog() = 0;
    // Runs the step later, from the main window's event loop.
    virtual void PostToMainWindow(std::function<void()> step) = 0;
    // The main window and the face editor take file drops.
    virtual void AcceptFileDrops() = 0;
    virtual void FocusCardEditorKeepingScroll() = 0;
    virtual void ScrollCardEditor(int32_t steps) = 0;
    // Keeps the window's placement in the settings' main window group.
    virtual void StoreWindowPlacement() = 0;
    // Places an image object made from the file at the point of the face editor; false when
    // the file is no image. The base has no image objects and answers false.
    virtual bool InsertImageFile(const AnsiString& path, const TPoint& point);
    // Places an OLE object embedding the file at the point of the face editor; false when
    // there is no face. The base has no OLE objects and answers false.
    virtual bool InsertOleFile(const AnsiString& path, const TPoint& point);

    // --- what other subsystems reach
    TMyEditingUnit& EditingUnit() const { return *m_editingUnit; }
    I_EditorView* GetCardEditor() const { return m_editingUnit->GetCardEditor(); }
    I_SheetEditor* GetSheetEditor() const { return m_editingUnit->GetSheetEditor(); }
    TDrawingContext& GetDrawingContext() const { return m_editingUnit->GetDrawingContext(); }
    TSheetObject* GetCurrentSheet() const;
    // Computed from the editors' visibility, never stored.
    TEditorState GetEditorState() const;
    // Shows one editor and hides the other; raises Exception "TMainControl.SetEditorState"
    // for None or without a current sheet. Nothing happens when that editor is shown already.
    void SetEditorState(TEditorState state);
    // The merge record the views show (-1 none).
    void SetDataIndex(int32_t index);
    // Forgets the copied face when it is the current design's, then changes its paper.
    void ChangePaper(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout);
    // Owned; a second extension of a class raises Exception "TExtensionList.addExtension".
    void AddExtension(std::unique_ptr<TMainExtension> extension);
    template <class T>
    T* FindExtension() const
    {
        return m_extensions->FindExtension<T>();
    }
    void ResetAppMessage();
    void ShowMousePosition(const TPoint& position, TPositionDisplay display);
    // The current design's title, "なし" without one.
    AnsiString GetCurrentSheetName() const;

    // --- slots: each setter detaches and frees the old extension, then attaches the new one
    void SetSystemState(std::unique_ptr<TSystemState> extension);
    void SetOpenSheetList(std::unique_ptr<TOpenSheetList> extension);
    void SetAppMessage(std::unique_ptr<TAppMessage> extension);
    void SetMousePosition(std::unique_ptr<TMousePosition> extension);
    void SetWindowProcedure(std::unique_ptr<TWindowProcedure> extension);
    TSystemState* SystemState() const { return m_systemState.get(); }
    TOpenSheetList* OpenSheetList() const { return m_openSheetList.get(); }
    TAppMessage* AppMessage() const { return m_appMessage.get(); }
    TMousePosition* MousePosition() const { return m_mousePosition.get(); }
    TWindowProcedure* WindowProcedure() const { return m_windowProcedure.get(); }

    // --- commands
    void NewSheet();
    bool OpenDesignFile();
    void OpenTemplateFile();
    bool OpenSheetFile(const AnsiString& path);
    // A template opens as a new untitled design.
    bool OpenTemplateSheet(const AnsiString& path);
    // Forgets the copied face when it is the current design's, then closes the design.
    void CloseCurrentSheet();
    void CloseAllSheets();
    void SaveCurrentSheet();
    void SaveCurrentSheetAs();
    void SaveAllSheets();
    void DuplicateCurrentSheet();
    void SelectSheet(int index);
    void ShowEnvironmentSettings();
    void ShowAbout();
    void EditOneFace();
    void EditWholeSheet();
    // Closes every design, asking to save the modified ones, then asks about the program's
    // data on the clipboard; true when the window may close (the placement and the
    // settings are then saved). A cancel keeps the window, with what is still open.
    bool CloseQuery();

    // The face the face-copy command keeps for pasting (not owned).
    TCardObject* CopiedFace() const { return m_copiedFace; }
    void SetCopiedFace(TCardObject* face) { m_copiedFace = face; }

    // Asked at close whether the program's data on the clipboard stays for other programs:
    // false cancels the close. Installed by whoever puts data on the clipboard; without it
    // nothing of this program is there.
    std::function<bool()> QueryFlushClipboard;

private:
    template <class T>
    void Install(std::unique_ptr<T>& slot, std::unique_ptr<T> extension);
    bool IsCopiedFaceOf(const TSheetObject* sheet) const;

    std::unique_ptr<TMyEditingUnit> m_editingUnit;
    std::unique_ptr<TExtensionList> m_extensions;
    std::unique_ptr<TSystemState> m_systemState;
    std::unique_ptr<TOpenSheetList> m_openSheetList;
    std::unique_ptr<TAppMessage> m_appMessage;
    std::unique_ptr<TMousePosition> m_mousePosition;
    std::unique_ptr<TWindowProcedure> m_windowProcedure;
    TCardObject* m_copiedFace = nullptr;
};

// The one main control of the process; nullptr before the main window exists.
extern TMainControl* TheMainControl;
