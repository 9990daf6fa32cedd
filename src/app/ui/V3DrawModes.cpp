/*
 * Turns a chosen insert action into an object on the face or an armed drawing tool. The action's
 * data is decoded into a tool index and an optional field, the request is classified by that index
 * and the creator's class, and StartInsertMode then either inserts at once or leaves the tool
 * waiting for a drag. Tools of other libraries are looked up in the registry by index, while the
 * window's panels are reached through the optional callbacks in m_host.
 */
#include "app/ui/V3DrawModes.h"

#include "app/ui/MainPanels.h"
#include "document/autoshape/AutoShapeCreator.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/character/CharacterCreator.h"
#include "document/character/DrawCharacter.h"
#include "document/character/FanShapedCharCreator.h"
#include "document/frameline/FrameLineCreator.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustCreator.h"
#include "document/line/LineCreator.h"
#include "document/numbering/NumberingCreator.h"
#include "document/ole/DrawOleObject.h"
#include "document/shape/ShapeCreators.h"
#include "editor/ui/CardEditor.h"

namespace {

// Places in the tool table of the tools whose creators come from higher libraries.
constexpr int NumberingTool = 7;
constexpr int PutinCharTool = 8;
constexpr int PutinBarcodeTool = 9;
constexpr int NumberingBarcodeTool = 10;
constexpr int PutinIllustTool = 13;
constexpr int AutoShapeTool = 4;

template <class T>
TCreatorFactory Tool()
{
    return [](I_ObjectGestureSite& site) -> std::unique_ptr<TDrawObjCreator> { return std::make_unique<T>(site); };
}

// A registered tool's creator; none where nothing is registered.
TCreatorFactory RegisteredOrNoTool(int index)
{
    // The registry is asked each time a creator is wanted, not when the table is built, so a tool
    // registered later is still found.
    return [index](I_ObjectGestureSite& site) -> std::unique_ptr<TDrawObjCreator> {
        const TMainInsertTool& tool = RegisteredInsertTool(index);
        return tool.Creator ? tool.Creator(site) : nullptr;
    };
}

// Tells a registered tool that can insert without a drag. One that lacks InsertAtCentre is not
// classified as a shape or numbering barcode and can still end up as a drag tool through Other.
bool InsertsAtOnce(int index)
{
    return static_cast<bool>(RegisteredInsertTool(index).InsertAtCentre);
}

// The object is already inserted when this runs, since it is passed as an argument; the old
// selection is dropped only then.
void SelectAlone(TCardEditor& editor, TDrawObject* object)
{
    editor.ClearSelection();
    editor.AddSelection(object);
}

} // namespace

TMainInsertTool AutoShapeInsertTool()
{
    // The first part serves the drag and the second the immediate insertion. The field name is
    // ignored because a shape has no binding.
    return {Tool<TDrawAutoShapeCreator>(), [](TCardEditor& editor, const QString&) {
                if (TCardObject* face = editor.GetCard())
                    SelectAlone(editor, TDrawAutoShapeCreator::InsertAtCenter(*face, nullptr));
            }};
}

std::vector<TCreatorFactory> MainInsertTools()
{
    std::vector<TCreatorFactory> tools;
    // Every place first gets a registry lookup and the built-in tools then overwrite theirs, which
    // leaves 4, 8, 9, 10 and 13 to registered tools. The positions must agree with the index
    // constants above and with the actions' data.
    for (int i = 0; i < 14; ++i)
        tools.push_back(RegisteredOrNoTool(i));
    tools[0] = Tool<TDrawCharacterCreator>();
    tools[1] = Tool<TDrawLineCreator>();
    tools[2] = Tool<TDrawRectangleCreator>();
    tools[3] = Tool<TDrawEllipseCreator>();
    tools[5] = Tool<TDrawIllustCreator>();
    tools[6] = Tool<TDrawOleObjectCreator>(); // ActionOLE stays hidden
    tools[7] = Tool<TDrawNumberingCreator>();
    tools[11] = Tool<TDrawFanShapedCharCreator>(); // no action of the window chooses it
    tools[12] = Tool<TDrawFrameLineCreator>();
    return tools;
}

TInsertRequest DecodeInsertSender(const QAction* sender)
{
    TInsertRequest request;
    if (!sender)
        return request;
    bool ok = false;
    const int tag = sender->data().toInt(&ok);
    // Data that is missing, not a number or negative leaves Index at -1, which is classified as
    // None.
    if (!ok || tag < 0)
        return request;
    if (tag < FieldItemTagBase) {
        request.Index = tag;
        return request;
    }
    // For example 8002 gives tool 8 with field 2, and 13999 gives tool 13 with field 999, the
    // field processing item. A plain 8 is below the base and keeps FieldIndex at -1.
    request.Index = tag / FieldItemTagBase;
    request.FieldIndex = tag % FieldItemTagBase;
    // Menu captions write a literal ampersand twice, so "A&&B" becomes the field name "A&B".
    request.FieldName = sender->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return request;
}

// The order of the tests decides the result where a request fits several. A null creator fails the
// class tests, so a place without one can be recognised by its index alone or ends as Other.
TInsertKind ClassifyInsertTool(const TInsertRequest& request, const TDrawObjCreator* creator)
{
    const int index = request.Index;
    if (index < 0)
        return TInsertKind::None;
    if (dynamic_cast<const TDrawCharacterCreator*>(creator))
        return TInsertKind::Text;
    // A field item of a tool other than these three falls through and is treated like the plain
    // tool: 5003 has index 5 and starts as an image.
    if (request.IsFieldItem()) {
        if (index == PutinCharTool)
            return TInsertKind::MergeText;
        if (index == PutinBarcodeTool)
            return TInsertKind::MergeBarcode;
        if (index == PutinIllustTool)
            return TInsertKind::MergeImage;
    }
    if (dynamic_cast<const TDrawIllustCreator*>(creator))
        return TInsertKind::Image;
    if (index == NumberingTool)
        return TInsertKind::Numbering;
    if (index == NumberingBarcodeTool && InsertsAtOnce(index))
        return TInsertKind::NumberingBarcode;
    if (dynamic_cast<const TDrawEllipseCreator*>(creator))
        return TInsertKind::Ellipse;
    if (index == AutoShapeTool && InsertsAtOnce(index))
        return TInsertKind::AutoShape;
    // The ellipse and frame line tests stand before the general rectangle test, so a creator that
    // also passes that cast keeps its own kind.
    if (dynamic_cast<const TDrawFrameLineCreator*>(creator))
        return TInsertKind::Other;
    if (dynamic_cast<const TDrawRectShapeCreator*>(creator))
        return TInsertKind::Rectangle;
    if (dynamic_cast<const TDrawLineCreator*>(creator))
        return TInsertKind::Line;
    return TInsertKind::Other;
}

TV3DrawModes::TV3DrawModes(std::vector<TCreatorFactory> factories, std::vector<QAction*> actions, TInsertModeHost host)
    : TCardEdDrawModes(std::move(factories), std::move(actions)), m_host(std::move(host))
{
}

void TV3DrawModes::SelectTool(QAction* sender)
{
    StartInsertMode(DecodeInsertSender(sender));
}

void TV3DrawModes::StartInsertMode(const TInsertRequest& request)
{
    TCardEditor* editor = Editor();
    // The range is checked before Creator is called with the index. An unknown index or a missing
    // editor becomes None, which is why the cases below may use editor without testing it, while
    // face still needs a test.
    const bool known = request.Index >= 0 && request.Index < ToolCount();
    const TInsertKind kind = known && editor ? ClassifyInsertTool(request, Creator(request.Index)) : TInsertKind::None;
    TCardObject* face = editor ? editor->GetCard() : nullptr;
    switch (kind) {
    case TInsertKind::None:
        SelectToolAt(-1);
        return;
    case TInsertKind::Text: {
        Call(m_host.TurnPanelPage, "CharPageControl", 0);
        // The drawing tool is put down before the face is checked, so a choice without a face
        // still ends an earlier insert mode.
        SelectToolAt(-1);
        if (!face)
            return;
        SelectAlone(*editor, TDrawCharacterCreator::InsertAtCenter(*face));
        Call(m_host.TextInserted);
        return;
    }
    case TInsertKind::MergeText:
    case TInsertKind::MergeBarcode:
    case TInsertKind::MergeImage:
        InsertMergeObject(kind, request);
        return;
    case TInsertKind::Image:
        SelectToolAt(-1);
        if (face)
            SelectAlone(*editor, TDrawIllustCreator::InsertAtCenter(*face, nullptr));
        return;
    case TInsertKind::Numbering:
        Call(m_host.TurnPanelPage, "NB_NumberingPageControl", 0);
        SelectToolAt(-1);
        // The numbering panel has the first say. When the callback is missing or returns false,
        // the registered tool's centre insertion is used instead, with no field.
        if (!m_host.InsertNumbering || !m_host.InsertNumbering())
            InsertRegistered(request.Index, {});
        return;
    case TInsertKind::NumberingBarcode:
        Call(m_host.TurnPanelPage, "BC_BarcodePageControl", 0);
        SelectToolAt(-1);
        InsertRegistered(request.Index, {});
        return;
    case TInsertKind::AutoShape:
        Call(m_host.TurnPanelPage, "ShapePage", 1);
        SelectToolAt(-1);
        InsertRegistered(request.Index, {});
        return;
    case TInsertKind::Ellipse:
        ActivateTool(request.Index, "ShapePage", 0, "HINT_SHAPE_ELLIPSE_INSERT");
        return;
    case TInsertKind::Rectangle:
        ActivateTool(request.Index, "ShapePage", 0, "HINT_SHAPE_RECT_INSERT");
        return;
    case TInsertKind::Line:
        ActivateTool(request.Index, "ShapePage", 0, "HINT_SHAPE_LINE_INSERT");
        return;
    case TInsertKind::Other:
        // A tool without a creator cannot take a drag, so choosing it means no tool.
        SelectToolAt(Creator(request.Index) ? request.Index : -1);
        return;
    }
}

void TV3DrawModes::StartMergeDrag(const std::string& field)
{
    // The usual creator from the table knows no field, so the drag uses one made here for this
    // field and hands it over with SelectToolWith. This needs an editor and a registered
    // BoundCreator.
    const TMainInsertTool& tool = RegisteredInsertTool(PutinCharTool);
    if (!Editor() || !tool.BoundCreator) {
        SelectToolAt(-1);
        return;
    }
    Call(m_host.TurnPanelPage, "PI_CharPageControl", 0);
    SelectToolWith(PutinCharTool, tool.BoundCreator(*Editor(), field));
}

// A merge object bound to the field, or unbound and then given to the field processing.
void TV3DrawModes::InsertMergeObject(TInsertKind kind, const TInsertRequest& request)
{
    if (kind == TInsertKind::MergeText)
        Call(m_host.TurnPanelPage, "PI_CharPageControl", 0);
    else if (kind == TInsertKind::MergeBarcode)
        Call(m_host.TurnPanelPage, "PI_BarcodePageControl", 0);
    SelectToolAt(-1);
    // The unbound object has to be inserted first, so that it is there when the field processing
    // is opened.
    if (request.FieldProcessing()) {
        InsertRegistered(request.Index, {});
        Call(m_host.EditFieldProcessing);
        return;
    }
    // An optional keeps "no binding" apart from a name that is empty: only the former falls back
    // to the menu caption.
    std::optional<QString> bound;
    if (m_host.BoundFieldName)
        bound = m_host.BoundFieldName(request.FieldIndex);
    InsertRegistered(request.Index, bound ? *bound : request.FieldName);
}

void TV3DrawModes::InsertRegistered(int index, const QString& field)
{
    const TMainInsertTool& tool = RegisteredInsertTool(index);
    // Does nothing when the tool has no centre insertion or there is no editor or face, so callers
    // need not check for these.
    if (tool.InsertAtCentre && Editor() && Editor()->GetCard())
        tool.InsertAtCentre(*Editor(), field);
}

// Turns the panel and shows the hint before arming the tool; nothing is inserted until the user
// drags.
void TV3DrawModes::ActivateTool(int index, const char* page, int pageIndex, const char* hint)
{
    Call(m_host.TurnPanelPage, page, pageIndex);
    Call(m_host.ShowHint, hint);
    SelectToolAt(index);
}
