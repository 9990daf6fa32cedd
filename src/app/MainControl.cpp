/*
 * Ties the editors, the open designs and the exchangeable extensions together behind one object.
 * Commands pass from here to the extension in the matching slot, while switches between the
 * editors go through SetEditorState, which works on the editing unit's visibility flags. Requests
 * from the views come back through TMyEditingUnit and end in the same methods. The copied face is
 * a plain pointer into an open design, so the methods that close a design or change its paper have
 * to drop it in time.
 */
#include "app/MainControl.h"

#include "foundation/Environ.h"
#include "foundation/FormatSettings.h"
#include "foundation/StartupConstants.h"
#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QCoreApplication>
#include <QDebug>

TMainControl* TheMainControl = nullptr;

namespace {

// The executable's folder with its trailing "/", whatever its name.
AnsiString ExecutableFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // An empty folder stays empty: a lone "/" would name the root of the file system.
    return folder.isEmpty() ? AnsiString() : PathToModel(folder) + "/";
}

} // namespace

void TMyEditingUnit::Changed()
{
    m_owner.UpdateMainWindow(0);
}

void TMyEditingUnit::EditCurrentCard()
{
    m_owner.SetEditorState(TEditorState::OneFace);
}

TMainControl::TMainControl()
    : m_editingUnit(std::make_unique<TMyEditingUnit>(*this)), m_extensions(std::make_unique<TExtensionList>())
{
    // Set before the extensions are installed, so that code run by their attaching can already
    // reach the main control. The derived window is not constructed yet at this point, so its
    // overrides cannot be called from here.
    TheMainControl = this;
    SetSystemState(std::make_unique<TSystemState>());
    SetOpenSheetList(std::make_unique<TOpenSheetList>());
    SetMousePosition(std::make_unique<TMousePosition>());
    SetWindowProcedure(std::make_unique<TWindowProcedure>());
    ProgramFolder = ExecutableFolder();
    SetFixedFormatSettings();
}

TMainControl::~TMainControl()
{
    // The extensions go before the editing unit, which therefore still exists while they are
    // detached and freed.
    m_extensions.reset();
    SetSystemState(nullptr);
    SetOpenSheetList(nullptr);
    SetAppMessage(nullptr);
    SetMousePosition(nullptr);
    SetWindowProcedure(nullptr);
    m_editingUnit.reset();
    // Cleared only when it still points here, so another main control that has taken the place
    // keeps it.
    if (TheMainControl == this)
        TheMainControl = nullptr;
}

bool TMainControl::InsertImageFile(const AnsiString&, const TPoint&)
{
    return false;
}

bool TMainControl::InsertOleFile(const AnsiString&, const TPoint&)
{
    return false;
}

template <class T>
void TMainControl::Install(std::unique_ptr<T>& slot, std::unique_ptr<T> extension)
{
    // The old extension loses its owner while it is still alive; the assignment below then frees
    // it. Either side may be empty: a null extension just clears the slot.
    if (slot)
        slot->Attach(nullptr);
    slot = std::move(extension);
    if (slot)
        slot->Attach(this);
}

void TMainControl::SetSystemState(std::unique_ptr<TSystemState> extension)
{
    Install(m_systemState, std::move(extension));
}

void TMainControl::SetOpenSheetList(std::unique_ptr<TOpenSheetList> extension)
{
    Install(m_openSheetList, std::move(extension));
}

void TMainControl::SetAppMessage(std::unique_ptr<TAppMessage> extension)
{
    Install(m_appMessage, std::move(extension));
}

void TMainControl::SetMousePosition(std::unique_ptr<TMousePosition> extension)
{
    Install(m_mousePosition, std::move(extension));
}

void TMainControl::SetWindowProcedure(std::unique_ptr<TWindowProcedure> extension)
{
    Install(m_windowProcedure, std::move(extension));
}

TSheetObject* TMainControl::GetCurrentSheet() const
{
    return m_openSheetList ? m_openSheetList->GetCurrentSheet() : nullptr;
}

TEditorState TMainControl::GetEditorState() const
{
    // The face editor is asked first, so it decides the answer should both editors be visible.
    if (m_editingUnit->GetCardEditorVisible())
        return TEditorState::OneFace;
    if (m_editingUnit->GetSheetEditorVisible())
        return TEditorState::WholeSheet;
    return TEditorState::None;
}

void TMainControl::SetEditorState(TEditorState state)
{
    // Checked before any editor is touched, so a refused call leaves the display as it was.
    if (state == TEditorState::None || !GetCurrentSheet())
        throw Exception(AnsiString("TMainControl.SetEditorState"));
    if (state == TEditorState::OneFace) {
        if (m_editingUnit->GetCardEditorVisible())
            return;
        // The other editor is hidden before the window enters the new state, and the focus moves
        // last, once the face editor is shown. The return above also skips the refresh at the end,
        // as nothing changed.
        m_editingUnit->SetSheetEditorVisible(false);
        EnterCardEditorState();
        m_editingUnit->SetCardEditorVisible(true);
        FocusCardEditorKeepingScroll();
    } else {
        if (m_editingUnit->GetSheetEditorVisible())
            return;
        m_editingUnit->SetCardEditorVisible(false);
        EnterSheetEditorState();
        m_editingUnit->SetSheetEditorVisible(true);
    }
    UpdateMainWindow(0);
}

void TMainControl::SetDataIndex(int32_t index)
{
    m_editingUnit->SetRecordIndex(index);
}

void TMainControl::ChangePaper(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    // The faces are made anew for the new paper: none of the old ones may stay for pasting.
    if (IsCopiedFaceOf(GetCurrentSheet()))
        m_copiedFace = nullptr;
    m_editingUnit->ChangePaper(std::move(paper), layout);
}

void TMainControl::AddExtension(std::unique_ptr<TMainExtension> extension)
{
    // The plain pointer is kept because the move empties the parameter. Attaching comes after the
    // list has accepted the extension, so one refused with an exception is not attached.
    TMainExtension* added = extension.get();
    m_extensions->addExtension(std::move(extension));
    added->Attach(this);
}

void TMainControl::ResetAppMessage()
{
    if (m_appMessage)
        m_appMessage->resetAppMessage();
}

void TMainControl::ShowMousePosition(const TPoint& position, TPositionDisplay display)
{
    if (m_mousePosition)
        m_mousePosition->ShowPosition(position, display);
}

AnsiString TMainControl::GetCurrentSheetName() const
{
    const TSheetObject* sheet = GetCurrentSheet();
    return sheet ? sheet->GetTitle() : Sjis("なし");
}

void TMainControl::NewSheet()
{
    // The document commands use the sheet list without a check, so its slot must be filled when
    // they run. GetCurrentSheet, in contrast, answers null for an empty slot.
    m_openSheetList->NewSheet();
}

bool TMainControl::OpenDesignFile()
{
    return m_openSheetList->OpenDesignFile();
}

void TMainControl::OpenTemplateFile()
{
    m_openSheetList->OpenTemplateFile();
}

bool TMainControl::OpenSheetFile(const AnsiString& path)
{
    return m_openSheetList->OpenFile(path);
}

bool TMainControl::OpenTemplateSheet(const AnsiString& path)
{
    return m_openSheetList->OpenTemplate(path);
}

bool TMainControl::IsCopiedFaceOf(const TSheetObject* sheet) const
{
    // Asking for the owner reads the copied face itself, so this may only be called while that
    // face still exists. The sheet is compared through its I_CardOwner base, the type a face knows
    // its owner by.
    return m_copiedFace && sheet && m_copiedFace->Owner() == static_cast<const I_CardOwner*>(sheet);
}

void TMainControl::CloseCurrentSheet()
{
    // Done before the close: afterwards the face may be gone and the current sheet may be another
    // one.
    if (IsCopiedFaceOf(GetCurrentSheet()))
        m_copiedFace = nullptr;
    m_openSheetList->Close();
}

void TMainControl::CloseAllSheets()
{
    m_copiedFace = nullptr;
    m_openSheetList->CloseAllSheets();
}

void TMainControl::SaveCurrentSheet()
{
    m_openSheetList->Save();
}

void TMainControl::SaveCurrentSheetAs()
{
    m_openSheetList->SaveAs();
}

void TMainControl::SaveAllSheets()
{
    m_openSheetList->SaveAll();
}

void TMainControl::DuplicateCurrentSheet()
{
    m_openSheetList->Duplicate();
}

void TMainControl::SelectSheet(int index)
{
    m_openSheetList->SelectSheet(index);
}

void TMainControl::ShowEnvironmentSettings()
{
    m_systemState->ShowSettings();
}

void TMainControl::ShowAbout()
{
    m_systemState->ShowAbout();
}

void TMainControl::EditOneFace()
{
    SetEditorState(TEditorState::OneFace);
    // Needed when the face editor is shown already, because SetEditorState then returns without a
    // refresh.
    UpdateMainWindow(0);
}

void TMainControl::EditWholeSheet()
{
    SetEditorState(TEditorState::WholeSheet);
    UpdateMainWindow(0);
}

bool TMainControl::CloseQuery()
{
    if (!m_openSheetList->CloseAll(false))
        return false;
    // Every design is closed: no face of theirs may stay behind for pasting.
    m_copiedFace = nullptr;
    // Asked only after the designs are closed: a false answer keeps the window open, but does not
    // bring them back.
    if (QueryFlushClipboard && !QueryFlushClipboard())
        return false;
    // The placement goes into the settings first, so that the save below includes it.
    StoreWindowPlacement();
    if (AppEnviron)
        AppEnviron->Save();
    return true;
}
