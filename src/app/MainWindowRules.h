#pragma once
// What the main window's refresh decides from the design and the selection alone: the object
// tab a selection chooses, the zoom steps, the paper texts of the status bar and of the face
// tab, and whether the face copy, paste and clear commands can work.

#include "app/MainControl.h"
#include "platform/AnsiString.h"

#include <cstdint>
#include <optional>

class TDrawObject;
class TDrawObjList;
class TPaperType;
class TSheetObject;

// The object tabs of the main window, by index.
enum class TObjectTab : int {
    Edit = 0, Char = 1, Shape = 2, Image = 3, Putin = 4, Numbering = 5, Barcode = 6, Template = 7, Print = 8,
};

// The refresh's number for an object's exact class (text 0, line 1, rectangle 2, ellipse 3,
// registered shape 4, image 5, numbering 7, merge text 8, merge barcode 9, numbering barcode
// 10, merge image 11); none for the other classes.
std::optional<int> ObjectKindOf(const TDrawObject& object);

struct TTabChoice {
    TObjectTab Tab = TObjectTab::Edit;
    int PutinPage = -1;  // the merge notebook's page for merge objects, else -1
};
// The tab of a selection whose objects are all of one kind; none for an empty selection or
// one of mixed kinds (an object of no kind makes it mixed).
std::optional<TTabChoice> ChooseObjectTab(const TDrawObjList& selection);

// "A4ｻｲｽﾞ", or "横%.2f×縦%.2fmm" for a size without a standard name.
AnsiString PaperSizeText(const TPaperType& paper);
// How the labels lie on the paper: "繰り返しラベル\n横 2 × 縦 6 枚", ...
AnsiString LabelCountText(const TPaperType& paper);
// "ラベル別ﾃﾞｻﾞｲﾝ" or "全ラベル同一".
AnsiString DesignKindText(const TSheetObject& sheet);

// Whole faces can be copied, pasted and cleared: whole-sheet editing of a design whose labels
// each have their own face, on a paper of more than one label position.
bool CanWorkOnFaces(const TSheetObject* sheet, TEditorState state);

// Numbering and merge objects can be inserted: every label shares the design, or the layout
// lets each label's own design take merge data.
bool CanInsertNumbering(const TSheetObject* sheet);

// The large tool buttons above the object tabs, in their row's order.
enum class TMainTool {
    SheetEdit, CardEdit, Character, Shape, Image, Putin, Numbering, Barcode, Template, Print, Save, AppExit, PaperSet,
};
inline constexpr int MainToolCount = 13;

struct TMainToolRow {
    TMainTool Tool;
    const char* Name;
    const char* Caption;
    // The tab the button shows, -1 for the command buttons that leave the tab alone.
    int Tab;
    // The editor state the tab wants (None for the command buttons).
    TEditorState State;
};
const TMainToolRow& MainToolRow(TMainTool tool);
// The button that belongs to the tab: tab 0 has two, one per editing state.
TMainTool MainToolOfTab(int tab, TEditorState state);
// The tab a tab button shows: the merge and numbering tabs show tab 0 while their button is
// disabled.
int TabOfMainTool(TMainTool tool, bool buttonEnabled);
