#pragma once
// The places of the main window where panels of higher libraries sit. The main window cannot
// know those libraries; the program registers one factory per place before the window is
// built, and the window asks each panel to follow the current design and selection. A place
// without a factory stays an empty page.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class TCardEditor;
class TDrawObject;
class TEditingUnit;
class TMainControl;
class TSheetObject;

enum class TMainPanelPlace {
    PrintTab,      // the print tab's page
    DataGrid,      // the merge data grid under the face editor
    MergePopup,    // the binding pop-up of the merge commands; a window of its own
    Barcode,       // the barcode tab: the barcode property controls (BC_)
    MergeBarcode,  // the merge tab's barcode page: the merge barcode property controls (PI_BC_)
    MergeText,     // the merge tab's text page
    MergeImage,    // the merge tab's image page
    Template,      // the template tab: the template and background chooser
};
inline constexpr int MainPanelPlaceCount = 8;

// What a hosted panel reaches of the main window.
struct TMainPanelHost {
    TMainControl& Control;
    TCardEditor& CardEditor;
    // The main window's named action ("ActionCopy"); raises Exception for an unknown name.
    std::function<QAction*(const QString& name)> Action;
    // Runs the step with the main window's filling flag raised, so that the change
    // notifications it causes do not refresh the window; the flag goes down however the
    // step ends. Without it the step just runs.
    std::function<void(const std::function<void()>& step)> WhileFilling = {};
    // Starts the merge tool on the face editor: the next drag makes a merge object whose
    // binding starts with the field (Shift-JIS). Nothing outside one-face editing.
    std::function<void(const std::string& field)> StartMergeTool = {};
};

// Where the data grid stands among the records of an open binding.
struct TRecordNavigation {
    int Rows = 0;          // the grid's record rows
    int Current = -1;      // the current row, 0 first
    bool CanStepUp = false;   // the grid's record buttons are enabled
    bool CanStepDown = false;
};

// A hosted panel. The main window calls these on every refresh, in this order.
class I_MainPanel {
public:
    virtual ~I_MainPanel() = default;
    // The panel's widget, made as a child of the parent the factory was given.
    virtual QWidget* Widget() = 0;
    // The current design; nullptr once no design is left, so the panel keeps none.
    virtual void BindSheet(TSheetObject* sheet) = 0;
    // Only the PrintTab place is asked, before its tab is shown: binds the design at once;
    // false when the panel refuses it (and has told the user why).
    virtual bool BindBeforeShowing(TSheetObject* sheet)
    {
        BindSheet(sheet);
        return true;
    }
    // The newest selected object of the place's kind (Barcode: numbering barcodes,
    // MergeBarcode: merge barcodes, MergeText: merge texts), nullptr for none; other places
    // are always given nullptr.
    virtual void SetTarget(TDrawObject* target) = 0;
    // Anything else changed: editor state, selection, data record.
    virtual void Refresh() = 0;
    // Only the MergePopup place is asked: shows the pop-up at the global point.
    virtual void Popup(const QPoint& global) { (void)global; }
    // Only the DataGrid place is asked. Refills the menu with one item per field of the bound
    // design for the action (data: the action's tag x 1000 + field index, caption the field
    // name), image-link fields only when imagesOnly, then "項目の加工..." (tag x 1000 + 999).
    virtual void FillFieldMenu(QMenu& menu, int actionTag, bool imagesOnly)
    {
        (void)menu, (void)actionTag, (void)imagesOnly;
    }
    // Only the DataGrid place is asked: the field processing command on the one selected merge
    // object; false while it cannot run.
    virtual bool EditFieldProcessing() { return false; }
    // Only the DataGrid place is asked, for the main window's record navigation: the records
    // of the design's open binding, none without one.
    virtual std::optional<TRecordNavigation> Records() { return std::nullopt; }
    // Presses the grid's record button: up (-1) or down (+1).
    virtual void StepRecord(int step) { (void)step; }
    // Makes the record (0 first) the grid's current one.
    virtual void GoToRecord(int record) { (void)record; }
};

using TMainPanelFactory = std::function<std::unique_ptr<I_MainPanel>(const TMainPanelHost& host, QWidget* parent)>;

// Puts the factory at its place, replacing an earlier one; an empty factory clears the place.
void RegisterMainPanel(TMainPanelPlace place, TMainPanelFactory factory);
// The place's factory, or an empty one.
const TMainPanelFactory& MainPanelFactory(TMainPanelPlace place);

// The one-face output ("画像出力") of the face the editing unit shows, over the parent
// window. The program sets it; without it the main window's action stays disabled.
using TOneCardOutput = std::function<void(TEditingUnit& unit, QWidget* parent)>;
void SetOneCardOutput(TOneCardOutput output);
const TOneCardOutput& OneCardOutput();

// What the main window asks of a design's merge binding; the merge library answers. Without
// it no design has a binding.
struct TDesignMergeInfo {
    std::function<bool(const TSheetObject& sheet)> HasBinding;
    // The paper's "ラベル面差込専用" mode: faces come from the data and are never pasted.
    std::function<bool(const TSheetObject& sheet)> LabelFacePlacement;
    // The name of the binding's field at the index (Shift-JIS); empty out of range.
    std::function<std::string(const TSheetObject& sheet, int index)> FieldName;
};
void SetDesignMergeInfo(TDesignMergeInfo info);
const TDesignMergeInfo& DesignMergeInfo();
// The object conversion of a library above the main window ("オブジェクト変換" and the merge
// menus' conversion into merge objects bound to a field). The program sets it; without it the
// main window's conversion commands stay disabled.
enum class TMergeConversionKind : uint8_t { Text = 0, Barcode = 1, Image = 2 };
struct TObjectConversionHooks {
    std::function<bool(const TCardEditor& editor)> CanConvert;
    std::function<void(TCardEditor& editor, QWidget* parent)> ShowDialog;
    // The field may be empty (an unbound merge object).
    std::function<void(TCardEditor& editor, TMergeConversionKind kind, const std::string& field)> ConvertToPutin;
};
void SetObjectConversion(TObjectConversionHooks hooks);
const TObjectConversionHooks& ObjectConversion();

class TSheetEdPainter;
class TSheetEdDragDropper;

// The sheet view's painter and drag-dropper of a library above the main window (each label
// showing its own merge record). The program sets them; without them the view keeps its
// plain ones.
struct TSheetViewModules {
    std::function<std::unique_ptr<TSheetEdPainter>()> Painter;
    std::function<std::unique_ptr<TSheetEdDragDropper>()> DragDropper;
};
void SetSheetViewModules(TSheetViewModules modules);
const TSheetViewModules& SheetViewModules();

class I_ObjectGestureSite;
class TDrawObjCreator;

// An insert tool of a library above the main window, at its index of the insert-tool table.
struct TMainInsertTool {
    // The creator the tool's drag uses; empty when the tool has none.
    std::function<std::unique_ptr<TDrawObjCreator>(I_ObjectGestureSite& site)> Creator;
    // The tools that insert at once: one object in the middle of the view of the editor's
    // face, bound to the field (the merge tools; empty: no field). Empty for drag-only tools.
    std::function<void(TCardEditor& editor, const QString& field)> InsertAtCentre;
    // The creator of a drag whose object starts bound to the field (Shift-JIS); empty for
    // tools without fields.
    std::function<std::unique_ptr<TDrawObjCreator>(I_ObjectGestureSite& site, const std::string& field)>
        BoundCreator = {};
};
// Puts the tool at its index (0-13), replacing an earlier one.
void RegisterInsertTool(int index, TMainInsertTool tool);
// The tool registered at the index, or an empty one.
const TMainInsertTool& RegisteredInsertTool(int index);

class TDrawObjList;

// The hosted panels of one main window, each filling the page of its place.
class TMainPanelSet {
public:
    TMainPanelSet();
    ~TMainPanelSet();
    TMainPanelSet(const TMainPanelSet&) = delete;
    TMainPanelSet& operator=(const TMainPanelSet&) = delete;

    // Makes the panel of every place that has a factory inside that place's page; the
    // pages of the other places stay empty.
    void Build(const TMainPanelHost& host, const std::array<QWidget*, MainPanelPlaceCount>& pages);
    // None where the place has no panel.
    I_MainPanel* Panel(TMainPanelPlace place) const;
    // Binds every panel to the design (nullptr: none left), hands the kind panels the newest
    // selected object of their kind, then lets each refresh.
    void Refresh(TSheetObject* sheet, const TDrawObjList* selection);
    // Frees the panels (their widgets go with them when the panels own them).
    void Clear();

private:
    std::array<std::unique_ptr<I_MainPanel>, MainPanelPlaceCount> m_panels;
};
