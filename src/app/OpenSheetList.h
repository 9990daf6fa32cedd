#pragma once
// The open designs: owned, ordered by title when one is added, one of them current and shown
// by the editing unit; opening files and folders, saving, duplicating and closing with the
// save questions. Dialogs that belong to other parts of the program (the paper selection for
// a new design, the design file dialog) are reached through TDocumentDialogs.

#include "app/MainExtension.h"
#include "document/SheetObject.h"

#include <functional>
#include <memory>
#include <vector>

// The dialogs of the document commands. An empty member: that dialog is not there, and the
// command does nothing (answers false).
struct TDocumentDialogs {
    // The paper selection for a new design: a new sheet, or none when cancelled.
    std::function<std::unique_ptr<TSheetObject>()> NewSheet;
    // The design file dialog in open mode (template mode: a template opens as a new
    // design); it opens what the user chose and answers whether it did.
    std::function<bool(bool templateMode)> OpenDesignFile;
    // The design file dialog in save mode, started at the sheet's file name: true with the
    // chosen path, false when cancelled.
    std::function<bool(const TSheetObject& sheet, AnsiString& path)> SaveDesignFile;
};

TDocumentDialogs& DocumentDialogs();

class TOpenSheetList : public TMainExtension {
    RM_OBJECT_EXTENSION(TOpenSheetList)
public:
    TOpenSheetList();
    ~TOpenSheetList() override;

    int Count() const { return static_cast<int>(m_slots.size()); }
    // Out-of-range indexes raise EListError.
    TSheetObject* GetSheet(int index) const;
    int IndexOfSheet(const TSheetObject* sheet) const;
    void DeleteSlot(int index);
    // Appends, sorts by title (Japanese collation, letter case ignored) and makes the sheet
    // current.
    void AddSheet(std::unique_ptr<TSheetObject> sheet);
    // The previous sheet keeps its face and editor state for its return; the new one goes
    // to the editing unit with the face and editor it had.
    void SetCurrentSheet(TSheetObject* sheet);
    TSheetObject* GetCurrentSheet() const { return m_current; }
    // The current sheet's title, "なし" without one.
    AnsiString GetCurrentName() const;

    // A design file, a folder of design files, or a link to either; a success goes to the
    // recent files.
    bool OpenFile(const AnsiString& path);
    // Every design file directly inside the folder (hidden files left out); true when one
    // opened.
    bool OpenFolder(const AnsiString& folder);
    // A template (or a link to one) opens as a new untitled design: it has no file to save
    // over and stays out of the recent files. Any design of the user's template folder
    // opens so, whichever way it is opened.
    bool OpenTemplate(const AnsiString& path);
    virtual bool OpenOneFile(const AnsiString& path);
    virtual void NewSheet();
    // The next number of an untitled design (a new one, a duplicate, an opened template).
    int32_t TakeUntitledNumber() { return ++m_untitledCounter; }
    bool OpenDesignFile();
    void OpenTemplateFile();

    bool SaveSheet(TSheetObject& sheet);
    virtual bool SaveSheetAs(TSheetObject& sheet);
    bool Save();
    bool SaveAs();
    // Every sheet, modified or not; an untitled one is made current before its dialog.
    void SaveAll();
    void Duplicate();

    bool QuerySaveCurrent();
    // Asks for each modified sheet, with "No to all" and "Yes to all" while two or more are
    // left; false when cancelled.
    bool QuerySaveModified();
    bool Close();
    bool CloseAll(bool force);
    bool CloseAllSheets() { return CloseAll(false); }
    // Makes the sheet of that slot current (raises EListError out of range).
    void SelectSheet(int index);

private:
    void MakeUntitled(TSheetObject& sheet);
    struct TSheetSlot;
    class TSheetListener;

    TSheetSlot& SlotOf(const TSheetObject* sheet, const char* what) const;
    void Forget(TSheetObject* sheet);
    bool SaveModifiedSheet(TSheetObject& sheet);

    std::vector<std::unique_ptr<TSheetSlot>> m_slots;
    TSheetObject* m_current = nullptr;
    std::unique_ptr<TSheetListener> m_listener;
    int32_t m_untitledCounter = 0;
};
