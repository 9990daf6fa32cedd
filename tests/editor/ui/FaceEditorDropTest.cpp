// Drops onto the face editor: foreign data placed where it is dropped in view, the target
// operator current while it is dragged over the window, and objects dragged from one editor
// into another, moved with Shift.

#include "FaceEditorFixture.h"

#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditorDropTarget.h"

#include <QApplication>
#include <QDragEnterEvent>

namespace {

class DropTest : public FaceEditorTest {
protected:
    QWidget* Window() const { return View->Window.get(); }
    // Px and Middle answer editor client pixels, while the drag events go to the window, so a
    // point is shifted by the editor's place in it.
    QPoint InWindow(const QPoint& editorPoint) const { return Editor->mapTo(Window(), editorPoint); }

    std::unique_ptr<QMimeData> Shape() const
    {
        auto data = std::make_unique<QMimeData>();
        // The transfer's Read goes by the format's name and does not look at these bytes, so other
        // content would do as well.
        data->setData(TTestObjectTransfer::ShapeFormat, "x");
        return data;
    }
    // An enter and a move to the point, then a drop there; answers the drop's action.
    Qt::DropAction DropAt(QMimeData* data, const QPoint& windowPoint, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
        // The enter has to come first, because Qt passes the later move and drop to the widget
        // that accepted it. The events only borrow the data, which stays with the caller.
        QDragEnterEvent enter(windowPoint, allowed, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Window(), &enter);
        QDragMoveEvent move(windowPoint, allowed, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Window(), &move);
        QDropEvent drop(windowPoint, allowed, data, Qt::NoButton, modifiers);
        QApplication::sendEvent(Window(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

TEST_F(DropTest, AForeignShapeIsSizedToTheViewAndCentredOnTheDropPoint)
{
    auto data = Shape();
    EXPECT_EQ(DropAt(data.get(), InWindow(Px(4000, 2000))), Qt::CopyAction);
    ASSERT_EQ(Face->Objects.Count(), 6);
    // Five objects come from SetUp, and the new one is expected at index 0.
    auto* added = dynamic_cast<TDrawRectangle*>(Face->Objects[0]);
    ASSERT_NE(added, nullptr);
    // Two thirds of the 560 x 400 pixels in view, 373 x 266 pixels, are 5968 x 4256, higher
    // than the face's 4240: made smaller in proportion, 5946 x 4240. Centred on the point it
    // would start above the face, so it starts at the face's top.
    EXPECT_EQ(added->GetCoordBox(), (TRect{1027, 0, 6973, 4240}));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Editor->CurrentOperator(), nullptr);
}

TEST_F(DropTest, ShiftMovesAndOtherwiseCopies)
{
    EXPECT_EQ(TCardEditorDropTarget::EffectFromKeyState(Qt::ShiftModifier), Qt::MoveAction);
    EXPECT_EQ(TCardEditorDropTarget::EffectFromKeyState(Qt::ControlModifier), Qt::CopyAction);
    auto data = Shape();
    EXPECT_EQ(DropAt(data.get(), InWindow(Px(4000, 2000)), Qt::ShiftModifier), Qt::MoveAction);
}

TEST_F(DropTest, DataDroppedOutOfViewOrUnreadableAddsNothing)
{
    auto shape = Shape();
    // This point is already in window pixels, so it does not go through InWindow.
    EXPECT_EQ(DropAt(shape.get(), QPoint(10, 200)), Qt::IgnoreAction) << "over the left ruler";
    QMimeData text;
    text.setText("ABC");
    EXPECT_EQ(DropAt(&text, InWindow(Px(4000, 2000))), Qt::IgnoreAction) << "no format reads it";
    EXPECT_EQ(Face->Objects.Count(), 5);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(DropTest, TheTargetOperatorIsCurrentWhileTheDataIsOverTheWindow)
{
    auto data = Shape();
    const QPoint p = InWindow(Px(4000, 2000));
    QDragEnterEvent enter(p, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(Editor->CurrentOperator(), &Editor->TargetOperator());
    // The drag ends in a leave without a drop, which has to clear the current operator and add no
    // object.
    QDragLeaveEvent leave;
    QApplication::sendEvent(Window(), &leave);
    EXPECT_EQ(Editor->CurrentOperator(), nullptr);
    EXPECT_EQ(Face->Objects.Count(), 5);
}

TEST_F(DropTest, ADropOnTheEditorsOwnDragMovesAndDeletesNothing)
{
    Click(Middle(R1));
    // No path is scripted here, so Drag adds a drop on this editor's own window. At 16 units a
    // pixel, 25 x 5 pixels are 400 x 80 units, which takes R1's corner from 800, 800 to 1200, 880.
    Drag(Middle(R1), Middle(R1) + QPoint(25, 5));
    EXPECT_EQ(R1->GetCoordBox(), (TRect{1200, 880, 2800, 1680}));
    EXPECT_EQ(Face->Objects.Count(), 5);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(DropTest, ObjectsDraggedIntoAnotherEditorAreCopiedOrMovedWithShift)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "moved" : "copied");
        // The sheet is declared before the view, so the view is destroyed first and its editor
        // lets go of a face that still exists.
        auto otherSheet = MakeFaceDesign();
        TCardObject* otherFace = otherSheet->FrontCards().GetItem(0);
        TFaceEditorView other(otherFace);
        ASSERT_TRUE(other.Show());
        QWidget* target = other.Window.get();
        const TPoint at = other.Editor->CoordSystem().ToDevice({4000, 2000}, true);
        const QPoint drop = other.Editor->mapTo(target, QPoint(at.X, at.Y));
        // A path that is not empty keeps Drag from scripting its own drop. The runner enters the
        // source window, leaves it, enters the other one and drops there.
        View->Runner->Path = {{Window(), InWindow(Middle(R2) + QPoint(10, 0))}, {target, drop}};
        // Shift is held only in the replayed drag events; the press and moves that Drag sends
        // carry no modifier.
        View->Runner->Modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        Editor->ClearSelection();
        Drag(Middle(R2), Middle(R2) + QPoint(10, 0));
        ASSERT_EQ(otherFace->Objects.Count(), 1);
        EXPECT_EQ(otherFace->Objects[0]->GetCoordBox(), (TRect{3200, 1200, 4800, 2800})) << "centred on the drop";
        EXPECT_EQ(R2->GetCoordBox(), (TRect{3200, 800, 4800, 2400})) << "nothing moved on the source";
        EXPECT_EQ(Face->Objects.Contains(R2), !shift);
        EXPECT_EQ(Steps(), shift ? 1 : 0) << "the source deletes as one step";
        // The move took R2 off the face, so it is undone before the next use of R2. Clear comes
        // after that, so that the next pass counts its steps from zero.
        if (shift)
            Face->Performer().Undo();
        Face->Performer().Clear();
    }
}

} // namespace
