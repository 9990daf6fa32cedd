#pragma once
// The label-face editor shown offscreen on a face of a real design, laid out so that one
// pixel is exactly 16/100 mm: the face is 86.4 x 42.4 mm and the view 560 pixels wide, so
// the face fits it at zoom 100 with 10 pixels to spare on each side. Gestures go in through
// QTest; the drags of moves are replayed by a scripted drag runner over the window's drop
// target, as the platform's drag loop would deliver them.

#include "EditorTestViews.h"

#include "document/DrawObject.h"
#include "editor/DragRunner.h"
#include "editor/ObjectTransfer.h"
#include "editor/ui/CardEditor.h"

#include <QPointer>
#include <initializer_list>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDrawNumbering;
class TGuideLineList;
class TDrawRectangle;

// Replays pointer positions over windows as a drag loop would: an enter, moves, and a drop
// where the path ends (or a leave when the drag is cancelled).
class TScriptedDragRunner : public I_DragRunner {
public:
    struct TStep {
        QPointer<QWidget> Over; // the window the pointer is over
        QPoint At;              // in that window
    };

    Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions allowed) override;

    std::vector<TStep> Path;
    // False: the user pressed Escape at the end of the path.
    bool Drop = true;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    int Runs = 0;
    // What the drag carried.
    QStringList Formats;
};

// Objects travel as their design-file records; a "shape" is one rectangle that the editor
// sizes and places itself, standing for a picture or a text from another program.
class TTestObjectTransfer : public I_ObjectTransfer {
public:
    static constexpr const char* ObjectsFormat = "application/x-rm-test-objects";
    static constexpr const char* ShapeFormat = "application/x-rm-test-shape";

    std::unique_ptr<QMimeData> MakeData(const TDrawObjList& objects, const TCoordSystem& system) override;
    bool CanRead(const QMimeData& data) const override;
    TDroppedObjects Read(const QMimeData& data) override;
};

// One face editor in a window of its own.
struct TFaceEditorView {
    explicit TFaceEditorView(TCardObject* face);
    ~TFaceEditorView();

    // Shows the window with the view 560 x 400 pixels; false when the scale is not the one
    // the tables are written for.
    bool Show();

    std::unique_ptr<TEditorWindow> Window;
    TCardEditor* Editor = nullptr;
    TScriptedDragRunner* Runner = nullptr;
    TTestObjectTransfer Transfer;
};

// The members are public so that the case tables' functions reach them.
class FaceEditorTest : public ::testing::Test {
public:
    // 100/16 mm per pixel.
    static constexpr int32_t UnitsPerPixel = 16;

    void SetUp() override;
    void TearDown() override;

    // A document point (1/100 mm) as the editor's client pixel.
    QPoint Px(int32_t x, int32_t y) const;
    QPoint Px(const TPoint& p) const { return Px(p.X, p.Y); }
    // The middle of an object's box, in pixels.
    QPoint Middle(const TDrawObject* object) const;

    // QTest gestures on the editor (client pixels). A drag presses, moves in three steps
    // and releases; while a drag runner is installed it replays the rest of the path.
    void Click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The runner replays the path from..to over this editor's window after the first move.
    void ScriptOwnDrop(const QPoint& to);

    TDrawRectangle* AddRectangle(const char* name, const TRect& frame, bool locked = false);
    // A numbering object with the format (UTF-8).
    TDrawNumbering* AddNumbering(const TCoordRect& frame, const char* format, bool fullWidth);
    // The objects become the selection, the last one newest.
    void SelectOnly(std::initializer_list<TDrawObject*> objects);
    // The names of the selected objects, sorted.
    std::string SelectedNames() const;
    std::string Name(const TDrawObject* object) const;
    int Steps() const;

    std::unique_ptr<TSheetObject> Sheet;
    TCardObject* Face = nullptr;
    std::unique_ptr<TFaceEditorView> View;
    TCardEditor* Editor = nullptr;
    std::map<const TDrawObject*, std::string> Names;
    // The design's objects: two rectangles, a locked one, a text object and a line.
    TDrawRectangle* R1 = nullptr;
    TDrawRectangle* R2 = nullptr;
    TDrawRectangle* R3 = nullptr;
    TDrawObject* Text = nullptr;
    TDrawObject* Line = nullptr;
};

// A design of one 86.4 x 42.4 mm label, no objects yet.
std::unique_ptr<TSheetObject> MakeFaceDesign();
// The positions of a guide list, in list order.
std::vector<int32_t> Positions(const TGuideLineList& list);
