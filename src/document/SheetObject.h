#pragma once
// A design: its paper with the layout choices, the label faces of the front and, for
// double-sided designs, the back, the editor's grid and guide bars, the print settings, the
// embedded data sheet and the data-sheet files linked to it. It is what is opened, saved,
// duplicated and printed page by page; the design file (.PMD) is written and read here.
//
// The merge subsystem lies above this one: it reaches the sheet through sheet extensions,
// the data-sheet holder and the sheet class, all registered from above.

#include "document/CardObject.h"
#include "foundation/Containers.h"
#include "foundation/Coordinate.h"
#include "foundation/ExtensionList.h"
#include "paper/PaperType.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/ShowingOnly.h"
#include "platform/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class I_GraphicsCanvas;
class TDrawingContext;
class TSheetObject;

RM_DECLARE_EXCEPTION(ESheetObjectException, Exception);

// The one notification of the sheet's listeners.
class I_SheetObjectListener {
public:
    virtual ~I_SheetObjectListener() = default;
    virtual void SheetChanged() = 0;
};

class TSheetAdapter : public I_SheetObjectListener {
public:
    void SheetChanged() override {}
};

// Base of what other subsystems attach to a sheet (the merge binding). A sheet keeps at most
// one extension of each class and owns them.
class TSheetExtension : public TObjectExtension {
public:
    // Sheets are duplicated through their file body, which every extension writes itself,
    // so an extension needs no copy of its own.
    std::unique_ptr<TObjectExtension> Clone() const override { return nullptr; }

    TSheetObject* Sheet = nullptr;
};

// The embedded data sheet as the sheet sees it: a record in the file's trailer. The merge
// subsystem installs the real one (TSheetManager::DataSheetFactory).
class I_SheetDataSheet {
public:
    virtual ~I_SheetDataSheet() = default;
    virtual void SaveToStream(TStream& stream) const = 0;
    // False when the record refused itself (it has said why); the rest of the file is then
    // not where the reader would look for it.
    virtual bool LoadFromStream(TStream& stream) = 0;
};

// The print settings kept with a design, as far as the sheet reads them when it prints a
// page. The printing subsystem derives its settings from this and installs their factory.
class TSheetPrintSettings {
public:
    virtual ~TSheetPrintSettings() = default;

    // Labels of a repeated design, or sheets of a design with one face per label.
    int32_t Count = 1;
    // Labels per numbering value or merge record, at least 1.
    int32_t Iterations = 1;
    // First numbering value or merge record, zero-based.
    int32_t StartIndex = 0;
    // Zero-based label position where the first sheet starts (grid papers only).
    int32_t StartLabel = 0;
    int32_t NumberingStart = 0;

    virtual void Assign(const TSheetPrintSettings& other);
    // Makes the printer stored with the settings the current one, when they hold one; errors
    // are swallowed. The editing unit calls it when the design becomes current.
    virtual void SelectStoredPrinter() {}
    // The side file kept beside a design file. The printing subsystem's settings have one;
    // these base settings have none, so there is nothing to write or read.
    virtual void SaveToFile(const AnsiString& designPath);
    virtual void LoadFromFile(const AnsiString& designPath);
};

// The least grid step (1/100 mm) the grid dialog allows; a design read with less takes it.
constexpr int32_t MinGridStep = 100;

// Positions of guide bars (1/100 mm), owned.
class TGuideLineList {
public:
    // Appends a zero position for the caller to fill.
    TCoordValue& AddItem();
    // Out-of-range indexes raise EListError.
    TCoordValue& GetItem(int n) const;
    void DeleteItem(int n);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }

    // Word 0, word count, then per guide word 0 and the position record.
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

private:
    std::vector<std::unique_ptr<TCoordValue>> m_items;
};

// Paths of the data-sheet files used with the design.
class TLinkDataSheetHistories {
public:
    TStrings Paths;

    // Word 0, long count, the paths. The word is not checked when read.
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);
};

// The faces of one side, owned, in label order.
class TCardObjList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    TCardObject* GetItem(int n) const;
    void Add(std::unique_ptr<TCardObject> card);
    // Frees the last face.
    void DeleteLast();
    void Clear();
    int IndexOf(const TCardObject* card) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TCardObject>> m_items;
};

// A sheet class: how to make an empty sheet, and the class operations a descendant may
// replace (opening, and the older text format).
struct TSheetClassInfo {
    const char* Name;
    std::unique_ptr<TSheetObject> (*Create)();
    // A new sheet from the file, or none; the reason is shown unless quiet.
    std::unique_ptr<TSheetObject> (*Open)(const AnsiString& path, bool quiet);
    bool (*CanImport)(const AnsiString& path);
    void (*ImportOld)(TSheetObject& sheet, const AnsiString& path);
};
using TSheetClass = const TSheetClassInfo*;

// Save flag bits of the design file.
enum : uint32_t {
    sfRotatedMask = 0x3,
    sfPerLabelDesigns = 1u << 2,
    sfDoubleSided = 1u << 3,
    sfGridVisible = 1u << 4,
    sfGridSnap = 1u << 5,
    sfGuideSnap = 1u << 6,
    sfGridStyle = 1u << 7,
    sfLibraryPlacement = 1u << 8,
    sfPutinInfo = 1u << 9,
    sfBackSideMirror = 1u << 12,
    sfHistories = 1u << 13,
    sfTrailer = 1u << 14,
    sfUsePutinNumbering = 1u << 15,
    sfLabelOrderShift = 24,
    sfLabelOrderMask = 0x3u << 24,
};

// Sheet flag bits (not saved).
enum : uint32_t {
    shfOldFormat = 1u << 0,
    shfAddinPrinting = 1u << 1,
};

class TSheetObject : public I_CardOwner {
public:
    TSheetObject();
    ~TSheetObject() override;
    TSheetObject(const TSheetObject&) = delete;
    TSheetObject& operator=(const TSheetObject&) = delete;

    static TSheetClass ClassInfo();
    virtual TSheetClass ClassType() const { return ClassInfo(); }

    virtual void SetActive(bool active);
    bool IsActive() const { return m_active; }
    // Drops decoded images of every face.
    virtual void ReleaseResources();

    // Listeners are not owned.
    void AddListener(I_SheetObjectListener* listener);
    void RemoveListener(I_SheetObjectListener* listener);
    void NotifyChanged();

    template <class T>
    T* FindExtension() const
    {
        return m_extensions.FindExtension<T>();
    }
    void AddExtension(std::unique_ptr<TSheetExtension> extension);

    // The sheet's own flag (paper, layout, guides, grid, merge binding) or any face's history.
    bool IsModified() const;
    void SetModified() { m_modified = true; }
    void ClearModified();
    void ClearUndoHistory();

    // Gives the sheet its paper and layout: faces beyond the new count are freed (the first
    // ones keep their designs), missing ones are added. A null paper keeps the current one.
    void NewType(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout);
    // The paper change of the editor: as NewType, but a double-sided design stays
    // double-sided (the paper dialog has no such choice), so its back faces are kept as
    // far as the new paper has labels for them. A repeated face that becomes a face per
    // label gives its design to every added label, so each of them still prints it.
    void ChangePaper(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout);
    // Each label takes the next count or merge record: a repeated face on any paper. Faces of
    // their own designs, on a grid or a free-layout paper, print one count or record per sheet:
    // every face of the sheet takes it, so a face left empty takes none from the others.
    bool LabelsTakeSuccessiveRecords() const;

    // Geometry of a front or back face on the paper; any other face raises
    // ESheetObjectException "TSheetObject.GetCardObjectGeometry".
    void GetCardObjectGeometry(const TCardObject& card, TLabelGeometry& geometry) const override;
    // The label shape and paper pictures of the face's position (a free-layout paper's label
    // of the same index), the grid, and the layout's turn and the face's side. False for a
    // face of another sheet or before the sheet has a paper.
    bool GetCardPaintInfo(const TCardObject& card, TCardPaintInfo& info) const override;

    // A margin added around every label while printing or exporting: the objects move by the
    // change so that they keep their place relative to the growing label.
    const TCoordValue& GetObjectOffset() const { return m_objectOffset; }
    void SetObjectOffset(const TCoordValue& value);

    // Created on first use (nine text fields and one empty record).
    I_SheetDataSheet& GetDataSheet();
    bool HasDataSheet() const { return m_dataSheet != nullptr; }

    AnsiString GetTitle() const;

    // Saves under the sheet's file name; raises ESheetObjectException "TSheetObject.Save"
    // without one. A design read from the older format asks first.
    bool Save();
    bool SaveAs(const AnsiString& path);
    // Writes the design file. The previous file is replaced only by a complete new one; a
    // failure shows its message and leaves the sheet as it was.
    virtual bool SaveToFile(const AnsiString& path);

    // The base class operations; use the manager's class (TSheetManager::OpenSheet) to open.
    static std::unique_ptr<TSheetObject> Open(const AnsiString& path, bool quiet = false);
    // Why the last Open that gave none failed (empty after one that opened): read once, since
    // reading again may ask the user again.
    static const AnsiString& LastOpenFailure();
    // Reads a design file into a new sheet of the manager's class, raising what went wrong.
    static std::unique_ptr<TSheetObject> ReadDesignFile(const AnsiString& path);
    // The same from a stream at its start: none when the signature is not the design
    // file's (the older format is the caller's business).
    static std::unique_ptr<TSheetObject> ReadDesign(TStream& stream, const AnsiString& path);
    // The design extension and a readable signature and version, or the older format.
    // A file that cannot be opened raises the platform's file error.
    static bool IsDesignFile(const AnsiString& path);
    static bool CanImport(const AnsiString& path);
    // Raises Exception "不正なデータファイルです": the base reads no older format.
    static void ImportOld(TSheetObject& sheet, const AnsiString& path);

    // A new sheet of the manager's class with the same design and print settings, no file
    // name.
    std::unique_ptr<TSheetObject> Clone() const;

    // Prints the faces of one page through the canvas.
    virtual void PrintPage(I_GraphicsCanvas& canvas, bool printFrame, bool backSide, int32_t pageIndex);

    // The file body after the signature and version.
    void WriteBody(TStream& stream) const;
    virtual void ReadBody(TStream& stream);
    virtual uint32_t GetSaveFlags() const;
    virtual void WriteExtension(TStream& stream, uint32_t flags) const;
    virtual void ReadExtension(TStream& stream, uint32_t flags);

    TPaperType* GetPaperType() const { return m_paperType.get(); }
    TCardObjList& FrontCards() { return m_frontCards; }
    const TCardObjList& FrontCards() const { return m_frontCards; }
    TCardObjList& BackCards() { return m_backCards; }
    const TCardObjList& BackCards() const { return m_backCards; }
    TSheetPrintSettings& PrintingInfo() const { return *m_printingInfo; }

    TSheetLayout Layout;
    bool GridVisible = false;
    bool GridSnap = false;
    bool GuideSnap = false;
    // 1/100 mm, at least MinGridStep.
    TCoordValue GridStep{500};
    // False dots, true dotted lines.
    bool GridStyle = false;
    // X positions, drawn as vertical bars.
    TGuideLineList VerticalGuides;
    // Y positions, drawn as horizontal bars.
    TGuideLineList HorizontalGuides;
    uint32_t Flags = 0;
    TLinkDataSheetHistories LinkDataSheetHistories;
    int32_t TrailerValue = 150;

    AnsiString FileName;
    AnsiString SourceTitle;
    int32_t UntitledNumber = 0;

    // Sheet view position (not saved).
    TPoint ViewCenter;
    int32_t Zoom = 0;

private:
    // The face's index in its list; back tells which list.
    int FaceIndex(const TCardObject& card, bool& back) const;
    void FreeCardsBeyond(TCardObjList& cards, int n);
    void AddCardsUpTo(TCardObjList& cards, int n);
    // Faces from index on take the design of face 0 (a copy of its record).
    void RepeatFirstFace(TCardObjList& cards, int from);
    int RequiredCardCount() const;

    TExtensionList m_extensions;
    bool m_active = false;
    TListenerList<I_SheetObjectListener> m_listeners;
    bool m_modified = false;
    std::unique_ptr<TPaperType> m_paperType;
    TCardObjList m_frontCards;
    TCardObjList m_backCards;
    std::unique_ptr<TSheetPrintSettings> m_printingInfo;
    TCoordValue m_objectOffset;
    std::unique_ptr<I_SheetDataSheet> m_dataSheet;
};

// Holds a sheet's object offset for one print or export and puts it back however the scope
// is left, so that a failure never leaves the objects moved.
class TObjectOffsetGuard {
public:
    TObjectOffsetGuard(TSheetObject& sheet, int32_t offset);
    ~TObjectOffsetGuard();
    TObjectOffsetGuard(const TObjectOffsetGuard&) = delete;
    TObjectOffsetGuard& operator=(const TObjectOffsetGuard&) = delete;

private:
    TSheetObject& m_sheet;
    TCoordValue m_previous;
};

// While one lives, designs are read only to be shown (thumbnails, file details): what a
// design names outside its file, such as a database to connect to or a picture that is
// missing, is neither reached nor asked about (a missing picture shows its placeholder).
// Main thread only.
class TPreviewReading {
public:
    TPreviewReading() : m_outer(s_active) { s_active = true; }
    ~TPreviewReading() { s_active = m_outer; }
    TPreviewReading(const TPreviewReading&) = delete;
    TPreviewReading& operator=(const TPreviewReading&) = delete;
    static bool Active() { return s_active; }

private:
    static inline bool s_active = false;
    bool m_outer;
    TShowingOnly m_showingOnly;
};

// Process-wide: the class of every new sheet, and the factories the higher subsystems
// install.
class TSheetManager {
public:
    TSheetClass SheetClass = TSheetObject::ClassInfo();
    // A new design's data sheet; none installed: a sheet cannot make one.
    std::function<std::unique_ptr<I_SheetDataSheet>()> DataSheetFactory;
    // The print settings of a new sheet; none installed: the base settings.
    std::function<std::unique_ptr<TSheetPrintSettings>()> PrintSettingsFactory;

    std::unique_ptr<TSheetObject> NewSheet() const { return SheetClass->Create(); }
    // The sheet class's open.
    std::unique_ptr<TSheetObject> OpenSheet(const AnsiString& path, bool quiet = false) const
    {
        return SheetClass->Open(path, quiet);
    }
    // The sheet class's quiet open for a picture or the file's details (TPreviewReading).
    std::unique_ptr<TSheetObject> OpenSheetForPreview(const AnsiString& path) const
    {
        const TPreviewReading preview;
        return OpenSheet(path, true);
    }
};

TSheetManager& SheetManager();

// Every face of the sheet: the front's in label order, then the back's.
void ForEachFace(TSheetObject& sheet, const std::function<void(TCardObject&)>& step);
void ForEachFace(const TSheetObject& sheet, const std::function<void(const TCardObject&)>& step);
// Every object on the sheet's faces, a group before its members.
void ForEachFaceObject(const TSheetObject& sheet, const std::function<void(const TDrawObject&)>& step);
// Every object on the face, a group before its members.
void ForEachObjectOn(const TCardObject& face, const std::function<void(const TDrawObject&)>& step);
// The name the messages give a face of the sheet: "1面目", "ウラ2面目".
AnsiString FaceNameInMessages(const TSheetObject& sheet, const TCardObject& face);
// The same by the face's side and its index in the side's list.
AnsiString FaceNameInMessages(bool back, int index);
