#pragma once
// The main window's insert tools. A tool choice names its tool by the sender's data: below
// 1000 the tool's index, else a field item of a merge menu (tool index x 1000 + field index,
// 999 for "項目の加工..."). Text, image, numbering, the numbering barcode, the registered shape
// and the merge tools' field items insert at once in the middle of the view; the ellipse,
// rectangle and line tools take the next drag on the face editor.

#include "editor/ui/CardEdDrawModes.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

inline constexpr int FieldItemTagBase = 1000;
inline constexpr int FieldProcessingItem = 999;

// What a tool choice asks for.
struct TInsertRequest {
    int Index = -1;
    // -1: not a field item.
    int FieldIndex = -1;
    QString FieldName;
    bool IsFieldItem() const { return FieldIndex >= 0; }
    bool FieldProcessing() const { return FieldIndex == FieldProcessingItem; }
};

// No sender: no tool. A field item's name is its caption without the accelerator escapes.
TInsertRequest DecodeInsertSender(const QAction* sender);

// How the chosen tool starts, tested in this order.
enum class TInsertKind {
    None, Text, MergeText, MergeBarcode, MergeImage, Image, Numbering, NumberingBarcode, Ellipse, AutoShape,
    Rectangle, Line, Other,
};

// The creators of the libraries above the main window are known by their place in the tool
// table; the others by their class.
TInsertKind ClassifyInsertTool(const TInsertRequest& request, const TDrawObjCreator* creator);

// What the insert modes reach of the main window.
struct TInsertModeHost {
    // Turns the named page control of a panel to the page; nothing where the panel is not there.
    std::function<void(const char* control, int page)> TurnPanelPage;
    std::function<void(const char* hint)> ShowHint;
    // The name of the current design's field at the index, or none without a binding.
    std::function<std::optional<QString>(int fieldIndex)> BoundFieldName;
    // After a text object was inserted and selected.
    std::function<void()> TextInserted;
    std::function<void()> EditFieldProcessing;
    // Applies the numbering panel and inserts its numbering; false without a numbering panel.
    std::function<bool()> InsertNumbering;
};

class TV3DrawModes : public TCardEdDrawModes {
public:
    TV3DrawModes(std::vector<TCreatorFactory> factories, std::vector<QAction*> actions, TInsertModeHost host);

    void SelectTool(QAction* sender) override;
    void StartInsertMode(const TInsertRequest& request);
    // The merge text tool waits for a drag whose object starts bound to the field (Shift-JIS);
    // no tool where none is registered.
    void StartMergeDrag(const std::string& field);

private:
    void InsertMergeObject(TInsertKind kind, const TInsertRequest& request);
    void InsertRegistered(int index, const QString& field);
    void ActivateTool(int index, const char* page, int pageIndex, const char* hint);
    template <class F>
    void Call(const F& function, auto&&... arguments) const
    {
        if (function)
            function(arguments...);
    }

    TInsertModeHost m_host;
};

struct TMainInsertTool;
// The registered-shape tool (index 4): a drag, or a shape without a picture in the middle of
// the view, selected alone so that the shape grid's choice reaches it.
TMainInsertTool AutoShapeInsertTool();

// The fourteen insert tools in their fixed order (an action's data is its tool's index); kinds
// the program cannot make yet have no creator.
std::vector<TCreatorFactory> MainInsertTools();
