/*
 * Builds a one-label design with five known objects, shows it in an editor at a fixed scale, and
 * turns document points into mouse gestures on it. A gesture that starts a drag reaches the
 * scripted runner, which sends drag events along its path to the windows named there; the transfer
 * packs the dragged objects into bytes and reads them back as new objects. The sheet owns the
 * objects and the fixture keeps plain pointers to them, so the view has to be taken down before
 * the sheet.
 */
#include "FaceEditorFixture.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "document/SheetTestSupport.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawRectangle.h"
#include "editor/RulerTicks.h"
#include "editor/ui/DrawScrollBox.h"
#include "foundation/BinaryRecords.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QTest>
#include <algorithm>

// --- the drag runner

Qt::DropAction TScriptedDragRunner::Exec(std::unique_ptr<QMimeData> data, Qt::DropActions allowed)
{
    ++Runs;
    // Noted before the path is looked at, so even a run without a path shows what was carried.
    Formats = data->formats();
    // The code below needs at least one step: it reads Path.back() and sends the last event to the
    // window found in the loop.
    if (Path.empty())
        return Qt::IgnoreAction;
    QWidget* over = nullptr;
    for (const TStep& step : Path) {
        // A change of window sends a leave to the old one, if there was one, and an enter to the
        // new one. The enter already reports the step's position, so no move follows for it; a
        // path of one step is an enter and a drop.
        if (step.Over != over) {
            if (over) {
                QDragLeaveEvent leave;
                QApplication::sendEvent(over, &leave);
            }
            over = step.Over;
            QDragEnterEvent enter(step.At, allowed, data.get(), Qt::LeftButton, Modifiers);
            QApplication::sendEvent(over, &enter);
            continue;
        }
        QDragMoveEvent move(step.At, allowed, data.get(), Qt::LeftButton, Modifiers);
        QApplication::sendEvent(over, &move);
    }
    if (!Drop) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(over, &leave);
        return Qt::IgnoreAction;
    }
    // The button is up by the time of a drop, hence NoButton, unlike the enter and the moves.
    QDropEvent drop(Path.back().At, allowed, data.get(), Qt::NoButton, Modifiers);
    QApplication::sendEvent(over, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// --- the transfer

std::unique_ptr<QMimeData> TTestObjectTransfer::MakeData(const TDrawObjList& objects, const TCoordSystem&)
{
    TMemoryStream stream;
    // One shared list serves all the records of a drag, and Read likewise uses a single list for
    // the whole stream.
    TRecordSharedList shared;
    WriteWord(stream, static_cast<uint16_t>(objects.Count()));
    for (const TDrawObject* object : objects)
        object->SaveToStream(stream, shared);
    auto data = std::make_unique<QMimeData>();
    const std::vector<uint8_t>& bytes = stream.Bytes();
    // QByteArray copies the bytes, so the data does not depend on the local stream.
    data->setData(ObjectsFormat,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    return data;
}

bool TTestObjectTransfer::CanRead(const QMimeData& data) const
{
    return data.hasFormat(ObjectsFormat) || data.hasFormat(ShapeFormat);
}

TDroppedObjects TTestObjectTransfer::Read(const QMimeData& data)
{
    TDroppedObjects dropped;
    // The shape format wins if both are present. The rectangle is left without a frame, as the
    // editor sizes and places it.
    if (data.hasFormat(ShapeFormat)) {
        dropped.Shape = std::make_unique<TDrawRectangle>();
        return dropped;
    }
    // Relies on CanRead having agreed: without this format the bytes would be empty and there
    // would be no count to read.
    const QByteArray bytes = data.data(ObjectsFormat);
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    TRecordSharedList shared;
    const int count = ReadWord(stream);
    for (int i = 0; i < count; ++i)
        dropped.Objects.push_back(ReadDrawObject(stream, shared));
    return dropped;
}

// --- one editor in its window

std::unique_ptr<TSheetObject> MakeFaceDesign()
{
    auto paper = MakeGridPaper(1, 1);
    paper->Margin = TCoordPoint(0, 0);
    // Both sides are whole pixels at 16 units each: 8640 / 16 = 540 and 4240 / 16 = 265.
    paper->LabelSize = TCoordPoint(8640, 4240);
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    return sheet;
}

std::vector<int32_t> Positions(const TGuideLineList& list)
{
    std::vector<int32_t> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.GetItem(i).Value);
    return out;
}

TFaceEditorView::TFaceEditorView(TCardObject* face) : Window(std::make_unique<TEditorWindow>(QSize(640, 480)))
{
    Editor = new TCardEditor(Window.get());
    Window->OuterPanel = Editor->OuterPanel();
    Editor->OuterPanel()->setGeometry(Window->rect());
    auto runner = std::make_unique<TScriptedDragRunner>();
    // The plain pointer is taken before the move, which leaves the local one null. The tests
    // script the runner through it while the editor owns it.
    Runner = runner.get();
    Editor->SetDragRunner(std::move(runner));
    Editor->SetObjectTransfer(&Transfer);
    Editor->InstallDropTarget(Window.get());
    Editor->SetCard(face);
}

TFaceEditorView::~TFaceEditorView()
{
    // The window owns the editor's widgets; the editor forgets the face first.
    Editor->SetCard(nullptr);
}

bool TFaceEditorView::Show()
{
    if (!Window->ShowExposed())
        return false;
    const QWidget* viewport = Editor->ScrollBox()->viewport();
    // The frame is all that the window shows around the viewport, so adding 560 x 400 to it gives
    // the viewport that size whatever the rulers and scroll bars take up.
    const QSize frame = Window->size() - viewport->size();
    Window->resize(frame + QSize(560, 400));
    // Lets the pending layout and resize events run before the size and scale are read.
    QCoreApplication::processEvents();
    const TCoordSystem& s = Editor->CoordSystem();
    return viewport->size() == QSize(560, 400) && s.PixelsX == 540 && s.UnitsX == 8640 && s.PixelsY == 265 &&
           s.UnitsY == 4240;
}

// --- the fixture

void FaceEditorTest::SetUp()
{
    // The drag state is static and outlives a fixture, so it is reset both before and after each
    // test.
    TMouseController::ResetDrag();
    Sheet = MakeFaceDesign();
    Face = Sheet->FrontCards().GetItem(0);
    auto line = std::make_unique<TDrawLine>();
    line->Ends().Start = TCoordPoint(5600, 2400);
    line->Ends().End = TCoordPoint(7200, 3200);
    Line = line.get();
    Face->AddObject(std::move(line));
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(800, 2400, 2400, 3200);
    text->Text().Lines = {"ABC"};
    Text = text.get();
    Face->AddObject(std::move(text));
    // The corners of the five objects are multiples of 800 units, or 50 pixels, so their edges and
    // middles fall on whole pixels.
    R3 = AddRectangle("R3", {5600, 800, 7200, 1600}, true);
    R2 = AddRectangle("R2", {3200, 800, 4800, 2400});
    R1 = AddRectangle("R1", {800, 800, 2400, 1600});
    Names[Text] = "T";
    Names[Line] = "L";
    // Drops any steps left from building the design, so that Steps() counts only what the test
    // does.
    Face->Performer().Clear();
    View = std::make_unique<TFaceEditorView>(Face);
    Editor = View->Editor;
    // A fatal failure in SetUp keeps the test body from running with pixel distances that would
    // not fit its expected coordinates.
    ASSERT_TRUE(View->Show()) << "the view's scale is not 16/100 mm per pixel";
}

void FaceEditorTest::TearDown()
{
    // The view's destructor still calls its editor about the face, which belongs to the sheet, so
    // the sheet goes second.
    View.reset();
    Sheet.reset();
    TMouseController::ResetDrag();
}

TDrawRectangle* FaceEditorTest::AddRectangle(const char* name, const TRect& frame, bool locked)
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(frame.Left, frame.Top, frame.Right, frame.Bottom);
    rectangle->Flags().Locked = locked;
    TDrawRectangle* raw = rectangle.get();
    Face->AddObject(std::move(rectangle));
    Names[raw] = name;
    return raw;
}

// The object is not entered in Names, so SelectedNames would show it as "?".
TDrawNumbering* FaceEditorTest::AddNumbering(const TCoordRect& frame, const char* format, bool fullWidth)
{
    auto numbering = std::make_unique<TDrawNumbering>();
    numbering->Frame() = frame;
    numbering->Numbering().Format = Sjis(format);
    numbering->Numbering().FullWidth = fullWidth;
    TDrawNumbering* raw = numbering.get();
    Face->AddObject(std::move(numbering));
    return raw;
}

void FaceEditorTest::SelectOnly(std::initializer_list<TDrawObject*> objects)
{
    Editor->ClearSelection();
    for (TDrawObject* object : objects)
        Editor->AddSelection(object);
}

QPoint FaceEditorTest::Px(int32_t x, int32_t y) const
{
    const TPoint p = Editor->CoordSystem().ToDevice({x, y}, true);
    return {p.X, p.Y};
}

QPoint FaceEditorTest::Middle(const TDrawObject* object) const
{
    const TRect box = object->GetCoordBox();
    // For R2 this is (3200 + 4800) / 2 = 4000 and (800 + 2400) / 2 = 1600.
    return Px((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
}

void FaceEditorTest::Click(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(Editor, Qt::LeftButton, modifiers, at);
}

void FaceEditorTest::Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers)
{
    // Unless the test scripted another path, the drag drops on this editor where it ends.
    TScriptedDragRunner* runner = View->Runner;
    if (runner && runner->Path.empty())
        ScriptOwnDrop(to);
    // These modifiers reach only the mouse events; the replayed drag events use the runner's own
    // Modifiers.
    QTest::mousePress(Editor, Qt::LeftButton, modifiers, from);
    // Multiplying before dividing makes the third move land exactly on the end point: for 25 x 5
    // pixels the offsets are 8, 2, then 17, 3, then 25, 5.
    for (int i = 1; i <= 3; ++i)
        QTest::mouseEvent(QTest::MouseMove, Editor, Qt::NoButton, modifiers, from + (to - from) * i / 3);
    QTest::mouseRelease(Editor, Qt::LeftButton, modifiers, to);
    // The next Drag then scripts its own drop again. The runner's Drop and Modifiers are not reset
    // and carry over.
    if (runner)
        runner->Path.clear();
}

void FaceEditorTest::ScriptOwnDrop(const QPoint& to)
{
    QWidget* window = View->Window.get();
    View->Runner->Path = {{window, Editor->mapTo(window, to)}};
}

std::string FaceEditorTest::Name(const TDrawObject* object) const
{
    const auto it = Names.find(object);
    return it == Names.end() ? "?" : it->second;
}

std::string FaceEditorTest::SelectedNames() const
{
    std::vector<std::string> names;
    for (const TDrawObject* object : Editor->GetSelection())
        names.push_back(Name(object));
    // Sorting makes the text independent of the order of selection: R2 then R1 gives "R1,R2". With
    // nothing selected it is empty.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ",") + name;
    return out;
}

int FaceEditorTest::Steps() const
{
    return Face->Performer().GetCount();
}
