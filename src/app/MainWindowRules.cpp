/*
 * Answers small questions for the main window from the design, the paper and the selection, and
 * keeps no changing state. A selection is reduced to one kind number through a class table, and
 * that number picks the object tab. The label text and the face commands branch on the paper's
 * dynamic type instead. The tool buttons sit in a table read both ways, by tool for its tab and by
 * tab for its tool.
 */
#include "app/MainWindowRules.h"

#include "document/DrawObject.h"
#include "document/SheetObject.h"
#include "foundation/StartupConstants.h"
#include "paper/PaperSizeNames.h"
#include "paper/PaperType.h"
#include "platform/Exceptions.h"

#include <QString>

namespace {

struct TKindRow {
    TDrawObjClassId Class;
    int Kind;
};
// Class is compared with the index DrawObjManager gives a class, so the enum's values must agree
// with that numbering. A class without a row has no kind.
constexpr TKindRow KindRows[] = {
    {TDrawObjClassId::Character, 0},        {TDrawObjClassId::Line, 1},         {TDrawObjClassId::Rectangle, 2},
    {TDrawObjClassId::Ellipse, 3},          {TDrawObjClassId::AutoShape, 4},    {TDrawObjClassId::Illust, 5},
    {TDrawObjClassId::Numbering, 7},        {TDrawObjClassId::Putin, 8},        {TDrawObjClassId::PutinBarcode, 9},
    {TDrawObjClassId::NumberingBarcode, 10}, {TDrawObjClassId::PutinIllust, 11},
};

TTabChoice TabOfKind(int kind)
{
    switch (kind) {
    case 0:
        return {TObjectTab::Char};
    case 5:
        return {TObjectTab::Image};
    case 7:
        return {TObjectTab::Numbering};
    case 8:
        return {TObjectTab::Putin, 0};
    case 9:
        return {TObjectTab::Putin, 1};
    case 11:
        return {TObjectTab::Putin, 2};
    case 10:
        return {TObjectTab::Barcode};
    // A new kind without a case of its own lands here and shows the shape tab.
    default:
        return {TObjectTab::Shape};  // kinds 1 to 4
    }
}

} // namespace

std::optional<int> ObjectKindOf(const TDrawObject& object)
{
    int id = -1;
    try {
        id = DrawObjManager().IndexOfClass(object.ClassType());
    } catch (const Exception&) {
        // A failed class lookup counts as no kind, so the selection chooses no tab and the
        // exception does not reach the caller.
        return std::nullopt;
    }
    for (const TKindRow& row : KindRows)
        if (static_cast<int>(row.Class) == id)
            return row.Kind;
    return std::nullopt;
}

std::optional<TTabChoice> ChooseObjectTab(const TDrawObjList& selection)
{
    if (selection.Empty())
        return std::nullopt;
    const std::optional<int> first = ObjectKindOf(*selection[0]);
    if (!first)
        return std::nullopt;
    // Comparing the optionals covers objects of no kind too, since an empty result differs from
    // the first kind. A line and a rectangle (1 and 2) count as mixed although both lead to the
    // shape tab.
    for (int i = 1; i < selection.Count(); ++i)
        if (ObjectKindOf(*selection[i]) != first)
            return std::nullopt;
    return TabOfKind(*first);
}

AnsiString PaperSizeText(const TPaperType& paper)
{
    const double width = static_cast<double>(paper.Size.X.AsMillimeters());
    const double height = static_cast<double>(paper.Size.Y.AsMillimeters());
    // Without a standard name, 100 by 50.5 mm reads 横100.00×縦50.50mm.
    const AnsiString standard = GetStandardPaperName(width, height);
    if (!standard.empty())
        return standard;
    return QStringToSjis(QString::asprintf("横%.2f×縦%.2fmm", width, height));
}

AnsiString LabelCountText(const TPaperType& paper)
{
    if (const auto* fixed = dynamic_cast<const TFixedPaperType*>(&paper))
        return Sjis("繰り返し") + LabelNoun + "\n" +
               QStringToSjis(QString::asprintf("横 %d × 縦 %d 枚", fixed->Columns, fixed->Rows));
    if (dynamic_cast<const TFreePaperType*>(&paper))
        return Sjis("自由") + LabelNoun + "\n" + LabelNoun +
               QStringToSjis(QString::asprintf("%d 枚", paper.GetLabelCount()));
    // Papers that are neither fixed nor free end with the line break, leaving the second line
    // empty.
    return Sjis("一枚形式") + LabelNoun + "\n";
}

AnsiString DesignKindText(const TSheetObject& sheet)
{
    return sheet.Layout.PerLabelDesigns ? LabelNoun + Sjis("別ﾃﾞｻﾞｲﾝ") : Sjis("全") + LabelNoun + Sjis("同一");
}

bool CanWorkOnFaces(const TSheetObject* sheet, TEditorState state)
{
    if (!sheet || state != TEditorState::WholeSheet || !sheet->Layout.PerLabelDesigns)
        return false;
    const TPaperType* paper = sheet->GetPaperType();
    if (!paper || dynamic_cast<const TOnePaperType*>(paper))
        return false;
    // A 1 by 1 fixed paper is ruled out like a one-label paper, while 2 by 1 passes. A free paper
    // passes whatever its label count.
    if (const auto* fixed = dynamic_cast<const TFixedPaperType*>(paper))
        return !(fixed->Rows == 1 && fixed->Columns == 1);
    return true;
}

namespace {

// Rows must stand in the order of TMainTool's values, because MainToolRow uses the value as the
// index.
const TMainToolRow MainToolRows[MainToolCount] = {
    {TMainTool::SheetEdit, "MainToolSheetEditBtn", "全面編集", 0, TEditorState::WholeSheet},
    {TMainTool::CardEdit, "MainToolCardEditBtn", "一面編集", 0, TEditorState::OneFace},
    {TMainTool::Character, "MainToolCharacterBtn", "文字", 1, TEditorState::OneFace},
    {TMainTool::Shape, "MainToolShapeBtn", "図形", 2, TEditorState::OneFace},
    {TMainTool::Image, "MainToolImageBtn", "画像", 3, TEditorState::OneFace},
    {TMainTool::Putin, "MainToolPutinBtn", "差込", 4, TEditorState::OneFace},
    {TMainTool::Numbering, "MainToolNumberingBtn", "ナンバリング", 5, TEditorState::OneFace},
    {TMainTool::Barcode, "MainToolBarcodeBtn", "バーコード", 6, TEditorState::OneFace},
    {TMainTool::Template, "MainToolTemplateBtn", "テンプレート", 7, TEditorState::OneFace},
    {TMainTool::Print, "MainToolPrintBtn", "印刷", 8, TEditorState::WholeSheet},
    {TMainTool::Save, "MainToolSaveBtn", "保存", -1, TEditorState::None},
    {TMainTool::AppExit, "MainToolAppExitBtn", "終了", -1, TEditorState::None},
    {TMainTool::PaperSet, "MainToolPaperSetBtn", "用紙設定", -1, TEditorState::None},
};

} // namespace

const TMainToolRow& MainToolRow(TMainTool tool)
{
    return MainToolRows[static_cast<int>(tool)];
}

TMainTool MainToolOfTab(int tab, TEditorState state)
{
    // Tab 0 is settled here because two rows carry it and the search would stop at SheetEdit.
    // Negative tabs must not reach the loop either: -1 would match the Save row.
    if (tab <= 0)
        return state == TEditorState::WholeSheet ? TMainTool::SheetEdit : TMainTool::CardEdit;
    for (const TMainToolRow& row : MainToolRows)
        if (row.Tab == tab)
            return row.Tool;
    return TMainTool::CardEdit;
}

int TabOfMainTool(TMainTool tool, bool buttonEnabled)
{
    const bool needsButton = tool == TMainTool::Putin || tool == TMainTool::Numbering;
    return needsButton && !buttonEnabled ? 0 : MainToolRow(tool).Tab;
}

bool CanInsertNumbering(const TSheetObject* sheet)
{
    return sheet && (sheet->Layout.UsePutinNumbering || !sheet->Layout.PerLabelDesigns);
}
