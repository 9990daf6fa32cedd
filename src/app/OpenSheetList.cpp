/*
 * Keeps the open designs in slots and shows one at a time through the editing unit. Opening,
 * creating and duplicating meet in AddSheet, which sorts the list and hands over to
 * SetCurrentSheet; that call stores the leaving sheet's view in its slot, moves the change
 * listener and refreshes the window. Each slot also remembers its file's identity, so SaveSheet
 * can ask before writing over a file changed elsewhere. Closing takes the sheet out of the editing
 * unit before its slot is deleted. The list must be attached to its TMainControl before sheets are
 * added or switched.
 */
#include "app/OpenSheetList.h"

#include "app/MainControl.h"
#include "foundation/BinaryRecords.h"
#include "foundation/Environ.h"
#include "foundation/FileHistory.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "platform/Exceptions.h"
#include "platform/FileIdentity.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/SafeFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {

// The file a save writes when a link stands at the path; empty when none does.
AnsiString SaveTargetName(const AnsiString& path)
{
    if (!FileFactsOf(path, false).IsLink)
        return AnsiString();
    try {
        return NativePathToModel(SaveTargetOf(ModelPathToNative(path)));
    } catch (const EConvertError&) {
        // An empty answer here only drops the link line from the overwrite question.
        return AnsiString();
    }
}

// What saves of the design killed before their end left beside it.
void RemoveLeftoversOf(const AnsiString& path)
{
    try {
        RemoveLeftoverSaveFiles(ModelPathToNative(path));
    } catch (const EConvertError&) {
        // a damaged name reaches no file
    }
}

} // namespace

struct TOpenSheetList::TSheetSlot {
    std::unique_ptr<TSheetObject> Sheet;
    // The face and editor state when the sheet last stopped being current; -1 for a face
    // outside the front faces.
    int32_t FaceIndex = 0;
    bool OneFaceEditing = true;
    // The design file as this program last read or wrote it.
    AnsiString KnownPath;
    // Empty when no identity could be taken; MayOverwriteFile then lets the save go on without a
    // question.
    std::optional<TFileIdentity> KnownFile;

    void Remember(const AnsiString& path, const std::optional<TFileIdentity>& file)
    {
        KnownPath = path;
        KnownFile = file;
    }
    // The file at the sheet's name is the one last read or written, or the user lets it go.
    bool MayOverwriteFile() const
    {
        // The remembered identity says something only about KnownPath. Once the sheet has another
        // name, or none, it no longer applies.
        if (!KnownFile || KnownPath != Sheet->FileName)
            return true;
        const std::optional<TFileIdentity> now = FileIdentityOf(KnownPath);
        // A file that has disappeared leaves nothing to overwrite, so it raises no question.
        if (!now || *now == *KnownFile)
            return true;
        AnsiString question = KnownPath + Sjis(" は開いた後にほかのプログラムで変更されています\r");
        // A link put in its place is saved through: the user is asked about the file it leads to.
        const AnsiString target = SaveTargetName(KnownPath);
        if (!target.empty())
            question += Sjis("保存先はリンク先の ") + target + Sjis(" です\r");
        question += Sjis("上書きして良いのですね？");
        return AskConfirmation(question, TMsgButtons::YesCancel) == TMsgResult::Yes;
    }
};

// Registered on the current sheet only: its changes refresh the window.
class TOpenSheetList::TSheetListener : public TSheetAdapter {
public:
    explicit TSheetListener(TOpenSheetList& list) : m_list(list) {}
    void SheetChanged() override
    {
        // The list may have no owner yet, or no longer; a change then refreshes nothing.
        if (TMainControl* owner = m_list.Owner())
            owner->UpdateMainWindow(0);
    }

private:
    TOpenSheetList& m_list;
};

namespace {

// The user's template folder or one inside it holds the file or folder.
bool IsInTemplateFolder(const AnsiString& path)
{
    if (!AppEnviron)
        return false;
    try {
        // Canonical paths resolve links and are empty for a path that does not exist, hence the
        // tests for empty below. The added slash keeps a sibling out: /t/forms2/a is not inside
        // /t/forms.
        const QString folder = QFileInfo(ModelPathToQString(AppEnviron->PathSettings().GetPath(2))).canonicalFilePath();
        const QString file = QFileInfo(ModelPathToQString(path)).canonicalFilePath();
        return !folder.isEmpty() && !file.isEmpty() && (file == folder || file.startsWith(folder + u'/'));
    } catch (const std::exception&) {
        // no template folder to be in
        return false;
    }
}

// Why the last open failed, without the path the message names already: a line that only
// names the file goes, "path: " before a reason is dropped.
AnsiString OpenFailureReason(const AnsiString& path)
{
    // For the path /d/a and the text "/d/a\r/d/a: bad header", the first line names only the file
    // and is skipped, the second loses its prefix, and "bad header" remains.
    const AnsiString prefix = path + ": ";
    AnsiString reason;
    size_t start = 0;
    const AnsiString& text = TSheetObject::LastOpenFailure();
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\r', start), text.size());
        AnsiString line = text.substr(start, end - start);
        // Moved on before the continue below, which would otherwise repeat the same line forever.
        // At the last line end is the text's size, so start passes it and the loop ends.
        start = end + 1;
        if (line.rfind(prefix, 0) == 0)
            line.erase(0, prefix.size());
        else if (line.find(path) != AnsiString::npos)
            continue;
        if (!line.empty())
            reason += (reason.empty() ? "" : "\r") + line;
    }
    return reason;
}

// Turns a missing owner into an exception, so callers can use the reference without a test.
TMainControl& OwnerOf(const TOpenSheetList& list)
{
    if (!list.Owner())
        throw Exception(AnsiString("TOpenSheetList: not attached"));
    return *list.Owner();
}

} // namespace

TDocumentDialogs& DocumentDialogs()
{
    // One shared instance, made at the first call; other parts of the program fill in its members.
    static TDocumentDialogs dialogs;
    return dialogs;
}

TOpenSheetList::TOpenSheetList() : m_listener(std::make_unique<TSheetListener>(*this)) {}

TOpenSheetList::~TOpenSheetList()
{
    // The listener member is destroyed before the slots, so the current sheet must drop its
    // pointer to it first.
    if (m_current)
        m_current->RemoveListener(m_listener.get());
}

TSheetObject* TOpenSheetList::GetSheet(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_slots[static_cast<size_t>(index)]->Sheet.get();
}

int TOpenSheetList::IndexOfSheet(const TSheetObject* sheet) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_slots[static_cast<size_t>(i)]->Sheet.get() == sheet)
            return i;
    return -1;
}

TOpenSheetList::TSheetSlot& TOpenSheetList::SlotOf(const TSheetObject* sheet, const char* what) const
{
    const int index = IndexOfSheet(sheet);
    if (index < 0)
        throw Exception(AnsiString(what));
    // The slot is held by pointer, so this reference survives sorting and growth of the list, but
    // not DeleteSlot.
    return *m_slots[static_cast<size_t>(index)];
}

void TOpenSheetList::DeleteSlot(int index)
{
    // Called for its range check alone, before the unchecked access below.
    GetSheet(index);
    // Must come before the erase: it detaches the listener and clears m_current, which would
    // otherwise point to a destroyed sheet. The window is not told; Close and CloseAll do that
    // themselves.
    Forget(m_slots[static_cast<size_t>(index)]->Sheet.get());
    m_slots.erase(m_slots.begin() + index);
}

void TOpenSheetList::Forget(TSheetObject* sheet)
{
    if (sheet != m_current)
        return;
    m_current->RemoveListener(m_listener.get());
    m_current = nullptr;
}

void TOpenSheetList::AddSheet(std::unique_ptr<TSheetObject> sheet)
{
    // Kept because ownership moves into the slot and sorting can then move the slot anywhere.
    TSheetObject* added = sheet.get();
    auto slot = std::make_unique<TSheetSlot>();
    slot->Sheet = std::move(sheet);
    m_slots.push_back(std::move(slot));
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorts the whole list, so indexes taken before the call may name other sheets afterwards.
    // Titles changed later take effect at the next add; equal titles keep their order, with the
    // new sheet last.
    std::stable_sort(m_slots.begin(), m_slots.end(), [&](const auto& a, const auto& b) {
        return collator.compare(ModelPathToDisplay(a->Sheet->GetTitle()), ModelPathToDisplay(b->Sheet->GetTitle())) < 0;
    });
    SetCurrentSheet(added);
}

// Takes a sheet already in the list, or null to show none. SlotOf raises for a stranger, which is
// why AddSheet stores the slot first.
void TOpenSheetList::SetCurrentSheet(TSheetObject* sheet)
{
    TMainControl& owner = OwnerOf(*this);
    TEditingUnit& unit = owner.EditingUnit();
    if (m_current) {
        m_current->ReleaseResources();
        TSheetSlot& slot = SlotOf(m_current, "TMainControl.SetCurrentSheet");
        // Editor state and face are read while the owner and the editing unit still show the old
        // sheet; after SetSheet and SetCard below they would describe the new one.
        slot.OneFaceEditing = owner.GetEditorState() == TEditorState::OneFace;
        slot.FaceIndex = m_current->FrontCards().IndexOf(unit.GetCard());
        m_current->SetActive(false);
        m_current->RemoveListener(m_listener.get());
    }
    m_current = sheet;
    if (sheet) {
        unit.GetDrawingContext().ItemNumber = 0;
        sheet->SetActive(true);
        sheet->AddListener(m_listener.get());
        const TSheetSlot& slot = SlotOf(sheet, "TMainControl.SetCurrentSheet");
        unit.SetSheet(sheet);
        const TCardObjList& faces = sheet->FrontCards();
        // Falls back to the first face when the saved one was no front face (-1) or is gone: a
        // saved 3 with two faces left gives 0. A sheet without front faces gets a null card.
        const int face = slot.FaceIndex >= 0 && slot.FaceIndex < faces.Count() ? slot.FaceIndex : 0;
        unit.SetCard(face < faces.Count() ? faces.GetItem(face) : nullptr);
        unit.SetSheetEditorVisible(!slot.OneFaceEditing);
        unit.SetCardEditorVisible(slot.OneFaceEditing);
    } else {
        unit.SetSheetEditorVisible(false);
        unit.SetCardEditorVisible(false);
        unit.SetSheet(nullptr);
        unit.SetCard(nullptr);
    }
    owner.CurrentSheetChanged(m_current);
    owner.UpdateMainWindow(0);
}

AnsiString TOpenSheetList::GetCurrentName() const
{
    return m_current ? m_current->GetTitle() : Sjis("なし");
}

bool TOpenSheetList::OpenFile(const AnsiString& path)
{
    const AnsiString target = ResolveShortcut(path);
    const bool opened = IsDirectory(target) ? OpenFolder(target) : OpenOneFile(target);
    // Templates open as new designs: there is nothing of theirs to reopen.
    if (opened && !IsInTemplateFolder(target))
        AddFileHistory(target);
    return opened;
}

bool TOpenSheetList::OpenTemplate(const AnsiString& path)
{
    if (!OpenOneFile(ResolveShortcut(path)))
        return false;
    // OpenOneFile has made the design current. One from the template folder is untitled by now,
    // and the test keeps it from using up a second number.
    if (!m_current->FileName.empty())
        MakeUntitled(*m_current);
    return true;
}

void TOpenSheetList::MakeUntitled(TSheetObject& sheet)
{
    sheet.UntitledNumber = TakeUntitledNumber();
    // With an empty name SaveSheet turns to the save dialog, and the open-file check in
    // OpenOneFile passes the sheet over, so the same template can be opened again.
    sheet.FileName.clear();
}

bool TOpenSheetList::OpenFolder(const AnsiString& folder)
{
    // By the folder's own bytes: names that are not UTF-8 are designs too.
    std::vector<TFolderEntry> entries = ListFolder(folder);
    const QString extension = QLatin1Char('.') + QString::fromLatin1(DesignFileExt.c_str());
    const auto shown = [](const TFolderEntry& entry) { return ModelPathToDisplay(entry.Name); };
    std::erase_if(entries, [&](const TFolderEntry& entry) {
        return !entry.Target.IsFile || entry.Name.front() == '.' || !shown(entry).endsWith(extension, Qt::CaseInsensitive);
    });
    std::stable_sort(entries.begin(), entries.end(), [&](const TFolderEntry& a, const TFolderEntry& b) {
        return shown(a).compare(shown(b), Qt::CaseInsensitive) < 0;
    });
    bool any = false;
    // The call stands left of || so that it runs for each entry; the other way round, the first
    // success would skip the rest. The last design opened stays current.
    for (const TFolderEntry& entry : entries)
        any = OpenOneFile(PathCombine(folder, entry.Name)) || any;
    // Each design that did not open has said why; a folder without one says so itself.
    if (entries.empty())
        ShowError(Sjis("「") + folder + Sjis("」にはデザインファイル（.") + DesignFileExt + Sjis("）がありません"));
    return any;
}

bool TOpenSheetList::OpenOneFile(const AnsiString& path)
{
    for (const auto& slot : m_slots) {
        // Compares the files rather than the spelling of their paths. Untitled sheets have no file
        // and are skipped.
        if (!slot->Sheet->FileName.empty() && IsSameFile(slot->Sheet->FileName, path)) {
            ShowError(path + Sjis(" は既にオープンされています"));
            return false;
        }
    }
    RemoveLeftoversOf(path);
    // Taken before the bytes are read: a change while they are counts as a change.
    const std::optional<TFileIdentity> read = FileIdentityOf(path);
    std::unique_ptr<TSheetObject> sheet = SheetManager().OpenSheet(path, true);
    if (!sheet) {
        const AnsiString reason = OpenFailureReason(path);
        ShowError(Sjis("ファイルを開けません\r") + path + (reason.empty() ? "" : "\r" + reason));
        return false;
    }
    TSheetObject* opened = sheet.get();
    AddSheet(std::move(sheet));
    // Possible only after AddSheet, which creates the slot. It uses the identity taken before
    // reading, not a fresh one.
    SlotOf(opened, "OpenOneFile").Remember(path, read);
    // Saving must never write over a template.
    if (IsInTemplateFolder(path)) {
        MakeUntitled(*m_current);
        // AddSheet refreshed the window while the sheet still had its file name, so the untitled
        // state needs another refresh.
        OwnerOf(*this).UpdateMainWindow(0);
    }
    return true;
}

void TOpenSheetList::NewSheet()
{
    // Drawn before the dialog runs, so cancelling leaves a gap: after untitled 1, a cancelled
    // dialog uses 2 and the next new sheet gets 3.
    const int32_t number = TakeUntitledNumber();
    const auto& dialog = DocumentDialogs().NewSheet;
    std::unique_ptr<TSheetObject> sheet = dialog ? dialog() : nullptr;
    if (!sheet)
        return;
    sheet->UntitledNumber = number;
    AddSheet(std::move(sheet));
}

bool TOpenSheetList::OpenDesignFile()
{
    const auto& dialog = DocumentDialogs().OpenDesignFile;
    // The dialog callback opens the file itself, so only the refresh is left to do here.
    const bool opened = dialog && dialog(false);
    if (opened)
        OwnerOf(*this).UpdateMainWindow(0);
    return opened;
}

void TOpenSheetList::OpenTemplateFile()
{
    const auto& dialog = DocumentDialogs().OpenDesignFile;
    if (dialog && dialog(true))
        OwnerOf(*this).UpdateMainWindow(0);
}

bool TOpenSheetList::SaveSheet(TSheetObject& sheet)
{
    if (sheet.FileName.empty())
        return SaveSheetAs(sheet);
    const int index = IndexOfSheet(&sheet);
    // A sheet outside the list has no slot; it is saved without the overwrite question and nothing
    // is remembered.
    TSheetSlot* slot = index < 0 ? nullptr : m_slots[static_cast<size_t>(index)].get();
    if (slot && !slot->MayOverwriteFile())
        return false;
    if (!sheet.Save())
        return false;
    // Takes the identity the save has just produced. With the old one kept, the next save would
    // report this program's own write as a foreign change.
    if (slot)
        slot->Remember(sheet.FileName, FileIdentityOf(sheet.FileName));
    return true;
}

bool TOpenSheetList::SaveSheetAs(TSheetObject& sheet)
{
    const auto& dialog = DocumentDialogs().SaveDesignFile;
    AnsiString path = sheet.FileName;
    // The path goes in as the current name and comes back as the chosen one. A missing dialog, a
    // cancel and a failed write all answer false and leave the remembered file as it was.
    if (!dialog || !dialog(sheet, path) || !sheet.SaveAs(path))
        return false;
    if (const int index = IndexOfSheet(&sheet); index >= 0)
        m_slots[static_cast<size_t>(index)]->Remember(path, FileIdentityOf(path));
    return true;
}

bool TOpenSheetList::Save()
{
    return m_current && SaveSheet(*m_current);
}

bool TOpenSheetList::SaveAs()
{
    return m_current && SaveSheetAs(*m_current);
}

void TOpenSheetList::SaveAll()
{
    for (int i = 0; i < Count(); ++i) {
        TSheetObject* sheet = GetSheet(i);
        if (sheet->FileName.empty() && sheet != m_current)
            SetCurrentSheet(sheet);
        // The result is ignored, so a failed or cancelled save does not stop the sheets after it.
        // Switching sheets does not reorder the list, so the index stays valid.
        SaveSheet(*sheet);
    }
}

void TOpenSheetList::Duplicate()
{
    if (!m_current)
        return;
    std::unique_ptr<TSheetObject> copy;
    try {
        copy = m_current->Clone();
    } catch (const std::exception& e) {
        // The program's own exceptions carry their text in Message(); others are reported through
        // what().
        const auto* own = dynamic_cast<const Exception*>(&e);
        ShowError(own ? own->Message() : AnsiString(e.what()));
        return;
    }
    // Read before AddSheet, which makes the copy current.
    copy->SourceTitle = m_current->GetTitle();
    copy->UntitledNumber = TakeUntitledNumber();
    AddSheet(std::move(copy));
}

bool TOpenSheetList::QuerySaveCurrent()
{
    if (!m_current || !m_current->IsModified())
        return true;
    for (;;) {
        switch (AskConfirmation(Sjis("データが変更されています\r保存しますか"), TMsgButtons::YesNoCancel)) {
        case TMsgResult::Yes:
            // A save that fails or is cancelled asks again, so the user leaves the loop only by
            // saving, by giving up the changes or by cancelling.
            if (SaveSheet(*m_current))
                return true;
            break;
        case TMsgResult::No:
            return true;
        default:
            return false;
        }
    }
}

bool TOpenSheetList::SaveModifiedSheet(TSheetObject& sheet)
{
    // The save dialog of an untitled sheet should appear with that sheet on screen, so it is made
    // current first.
    if (sheet.FileName.empty() && &sheet != m_current)
        SetCurrentSheet(&sheet);
    return SaveSheet(sheet);
}

bool TOpenSheetList::QuerySaveModified()
{
    // Counts the modified sheets still to be settled; it decides whether the "to all" buttons are
    // offered. With three modified, the first two questions have them and the third does not.
    int remaining = static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                                   [](const auto& slot) { return slot->Sheet->IsModified(); }));
    bool yesToAll = false;
    for (int i = 0; i < Count(); ++i) {
        TSheetObject& sheet = *GetSheet(i);
        if (!sheet.IsModified())
            continue;
        // After "Yes to all" sheets are saved without a question. If one fails, control falls
        // through, the mode ends and that sheet is asked about like the others.
        if (yesToAll && SaveModifiedSheet(sheet)) {
            --remaining;
            continue;
        }
        yesToAll = false;
        if (&sheet != m_current)
            SetCurrentSheet(&sheet);
        const AnsiString question = sheet.GetTitle() + Sjis("のデータが変更されています\r保存しますか");
        const TMsgButtons buttons = remaining < 2 ? TMsgButtons::YesNoCancel : TMsgButtons::YesNoCancelAll;
        for (bool answered = false; !answered;) {
            const TMsgResult answer = AskConfirmation(question, buttons);
            switch (answer) {
            case TMsgResult::Yes:
            case TMsgResult::YesToAll:
                answered = SaveModifiedSheet(sheet);
                // "Yes to all" takes hold only once this sheet's save has succeeded; after a
                // failure the question is repeated.
                yesToAll = answered && answer == TMsgResult::YesToAll;
                break;
            case TMsgResult::No:
                answered = true;
                break;
            case TMsgResult::NoToAll:
                // Ends the whole query with consent: sheets saved so far stay saved, the rest keep
                // their unsaved changes.
                return true;
            default:
                return false;
            }
        }
        --remaining;
    }
    return true;
}

bool TOpenSheetList::Close()
{
    if (!m_current || !QuerySaveCurrent())
        return false;
    // Raises if the current sheet has no slot, so the index below cannot be -1.
    SlotOf(m_current, "TMainControl.Close");
    const int index = IndexOfSheet(m_current);
    TSheetObject* next = nullptr;
    // Shows the right neighbour, else the left one, else none: closing index 2 of three shows 1,
    // closing 0 shows 1, which then becomes 0.
    if (index + 1 < Count())
        next = GetSheet(index + 1);
    else if (index > 0)
        next = GetSheet(index - 1);
    // Before the deletion, so that the editing unit and the listener leave the sheet while it
    // still exists. The order of slots does not change here, so index still fits.
    SetCurrentSheet(next);
    DeleteSlot(index);
    // The refresh inside SetCurrentSheet still counted the closed sheet; this one sees the
    // shortened list.
    OwnerOf(*this).UpdateMainWindow(0);
    return true;
}

bool TOpenSheetList::CloseAll(bool force)
{
    if (!force && !QuerySaveModified())
        return false;
    TMainControl& owner = OwnerOf(*this);
    TEditingUnit& unit = owner.EditingUnit();
    // Empties the editing unit once instead of switching through the remaining sheets, and before
    // the slots go, since it would otherwise hold a destroyed sheet and card.
    unit.SetSheetEditorVisible(false);
    unit.SetCardEditorVisible(false);
    unit.SetSheet(nullptr);
    unit.SetCard(nullptr);
    // Deleting from the end shifts no other slot; the current sheet is forgotten when its turn
    // comes.
    while (Count() > 0)
        DeleteSlot(Count() - 1);
    // Panels bound to a design hear that none is left.
    owner.CurrentSheetChanged(nullptr);
    owner.UpdateMainWindow(0);
    return true;
}

void TOpenSheetList::SelectSheet(int index)
{
    TSheetObject* sheet = GetSheet(index);
    if (sheet != m_current)
        SetCurrentSheet(sheet);
    TMainControl& owner = OwnerOf(*this);
    // Also done when the sheet was current already, so choosing it again returns the focus to the
    // face editor.
    if (owner.GetEditorState() == TEditorState::OneFace)
        owner.FocusCardEditorKeepingScroll();
}
