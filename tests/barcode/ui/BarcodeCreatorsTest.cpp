// Inserting numbering barcodes: the tool button's centred frame, and the drag tool with its
// creation dialog.

#include "BarcodeUiFixture.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/BarcodeCreators.h"
#include "document/CardObject.h"
#include "editor/ui/DrawScrollBox.h"
#include "mergedata/PutinContext.h"
#include "mergefields/MergeFieldsTestSupport.h"

namespace {

// The frame is checked against two sources: the size from the fixed minimum and the measured
// symbol, the place from the pixel centre of the view. A single Undo at the end must empty the
// face, so the insertion has to be one step in the history.
TEST_F(BarcodeUiTest, InsertedBarcodeIsAThirdByAQuarterOfTheFaceOrItsSymbolInTheMiddleOfTheView)
{
    TDrawObject* object = InsertNumberingBarcode(*Editor);
    ASSERT_TRUE(object);
    ASSERT_EQ(Face->Objects.Count(), 1);
    const TCoordRect& frame = static_cast<TDrawNumberingBarcode*>(object)->Frame();
    const TRect symbol = BarcodeSymbolExtent(static_cast<TDrawNumberingBarcode*>(object)->Barcode().BarcodeRecord, "");
    // Document units are hundredths of a millimetre. The larger value wins on each axis by itself:
    // a symbol 2268 wide and 1200 high would give a frame of 2268 by 1500.
    EXPECT_EQ(frame.Right() - frame.Left(), std::max(2000, symbol.Right));  // 20.00 mm or more
    EXPECT_EQ(frame.Bottom() - frame.Top(), std::max(1500, symbol.Bottom)); // 15.00 mm or more
    const QWidget* viewport = Editor->ScrollBox()->viewport();
    // The centre is taken in viewport coordinates and mapped to the editor widget first, because
    // FromDevice is given the editor's own pixels. Without the mapping a scrolled or inset editor
    // would shift the expected point.
    const QPoint middle = Editor->mapFrom(viewport, viewport->rect().center());
    TPoint centre;
    Editor->GetCoordSystem().FromDevice({middle.x(), middle.y()}, true, centre);
    // The tolerance of 20 is 0.20 mm; it absorbs the rounding to whole pixels and the integer
    // halving of the frame.
    EXPECT_NEAR((frame.Left() + frame.Right()) / 2, centre.X, 20);
    EXPECT_NEAR((frame.Top() + frame.Bottom()) / 2, centre.Y, 20);
    Editor->Undo();
    EXPECT_EQ(Face->Objects.Count(), 0);
}

TEST_F(BarcodeUiTest, InsertedMergeBarcodeIsBoundToTheField)
{
    // The cast gives null for an object of another class, so the assertion below checks the kind
    // of object as well as its existence.
    auto* object = dynamic_cast<TDrawPutinBarcode*>(InsertPutinBarcode(*Editor, Sjis("郵便番号")));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Putin().FieldName, Sjis("郵便番号"));
    EXPECT_FALSE(object->Putin().Macro);
    EXPECT_GE(object->Frame().Right() - object->Frame().Left(), 2000);
}

// The face shows a record whose value is 13 digits: the merge barcode of the default type
// (JAN-8) draws it as a JAN-13 symbol, and the frame it is inserted with holds that symbol.
TEST_F(BarcodeUiTest, AnInsertedMergeBarcodeHoldsTheSymbolOfTheRecordShown)
{
    TRecordsBinding binding(std::vector<TRecordsBinding::TRecord>{{{"JAN", "4901234567894"}}});
    TDrawingContext& context = Editor->GetDrawingContext();
    // The context is handed the address of a local binding, so the last statement of the test
    // takes it out again before the binding is destroyed.
    UsePutinContext(context, &binding);
    context.ItemNumber = 0;
    auto* object = dynamic_cast<TDrawPutinBarcode*>(InsertPutinBarcode(*Editor, "JAN"));
    ASSERT_TRUE(object);
    const TBarcodeRecord& record = object->Barcode().BarcodeRecord;
    // The stored type stays JAN-8 although the value has 13 digits. The larger size below
    // therefore comes from the data of the record shown, not from a change of type.
    ASSERT_EQ(record.BarType, static_cast<uint8_t>(TBarcodeType::Jan8));
    const TPoint symbol = BarcodeSymbolSize(record, "4901234567894");
    // If both sizes were equal, the two frame checks that follow would pass even for a frame
    // measured from the sample alone.
    ASSERT_GT(symbol.X, BarcodeSymbolSize(record, "").X) << "the JAN-13 symbol is wider than the JAN-8 sample";
    EXPECT_GE(object->Frame().Right() - object->Frame().Left(), symbol.X);
    EXPECT_GE(object->Frame().Bottom() - object->Frame().Top(), symbol.Y);
    UsePutinContext(context, nullptr);
}

TEST_F(BarcodeUiTest, MergeDragToolRunsThePropertyDialog)
{
    // Cancel runs before confirm, so the face is still empty when the second round starts and no
    // cleanup is needed between them.
    for (bool confirm : {false, true}) {
        int dialogs = 0;
        // The callback stands in for the dialog: it gets the new object, and its return value
        // decides whether that object stays on the face.
        TDrawPutinBarcodeCreator creator(*Editor, [&](TDrawObject& object) {
            ++dialogs;
            EXPECT_TRUE(dynamic_cast<TDrawPutinBarcode*>(&object));
            return confirm;
        });
        const auto at = [&](int x, int y) {
            TGesturePoint g{{x, y}, {}};
            // The document point is computed from the pixel, so both halves of the gesture
            // describe the same place at the editor's current zoom and scroll.
            Editor->GetCoordSystem().FromDevice(g.Pixel, true, g.Document);
            return g;
        };
        creator.MouseDown(at(100, 100), false);
        creator.MouseMove(at(220, 160), false);
        creator.MouseUp(at(220, 160), false);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(Face->Objects.Count(), confirm ? 1 : 0);
    }
}

struct TDragCase {
    const char* Why;
    QPoint From;
    QPoint To;
    bool Confirm;
    int Objects;
    int Dialogs;
    int Messages;
};

// The small drag is 5 pixels wide but 60 high, so one short side is enough to refuse it. Its
// Confirm is true, which leaves the size as the reason why no object appears.
const TDragCase kDragCases[] = {
    {"confirmed: the object takes the dragged frame", {100, 100}, {200, 160}, true, 1, 1, 0},
    {"cancelled: nothing is added", {100, 100}, {200, 160}, false, 0, 1, 0},
    {"too small: the message, no dialog", {100, 100}, {105, 160}, true, 0, 0, 1},
    {"dragged backwards: the frame is normalised", {200, 160}, {100, 100}, true, 1, 1, 0},
};

TEST_F(BarcodeUiTest, DragToolRunsTheDialogOnTheNewObject)
{
    for (const TDragCase& c : kDragCases) {
        SCOPED_TRACE(c.Why);
        // The fixture's face serves all rows. Objects left from the row before would be counted
        // again, and Undo takes them off.
        while (Face->Objects.Count() > 0)
            Editor->Undo();
        Messages->Shown.clear();
        int dialogs = 0;
        TRectProperty seenRect;
        TDrawNumberingBarcodeCreator creator(*Editor, [&](TBarcodeProperty& barcode, TRectProperty& rect) {
            ++dialogs;
            // The rectangle is copied as the dialog receives it, to be compared later with the
            // frame of the finished object.
            seenRect.Assign(rect);
            // The text is written through the reference; finding it in the object afterwards
            // proves that edits made in the dialog are carried over.
            barcode.Text = "ABC";
            return c.Confirm;
        });
        const auto at = [&](const QPoint& p) {
            TGesturePoint g{{p.x(), p.y()}, {}};
            Editor->GetCoordSystem().FromDevice(g.Pixel, true, g.Document);
            return g;
        };
        creator.MouseDown(at(c.From), false);
        creator.MouseMove(at(c.To), false);
        creator.MouseUp(at(c.To), false);
        EXPECT_EQ(dialogs, c.Dialogs);
        EXPECT_EQ(Face->Objects.Count(), c.Objects);
        ASSERT_EQ(static_cast<int>(Messages->Shown.size()), c.Messages);
        if (c.Messages)
            EXPECT_EQ(Messages->Shown[0].Text, Sjis("オブジェクトの範囲が小さすぎます。"));
        if (c.Objects) {
            auto* made = dynamic_cast<TDrawNumberingBarcode*>(Face->Objects[0]);
            ASSERT_TRUE(made);
            EXPECT_EQ(made->Barcode().Text, "ABC");
            EXPECT_EQ(made->Frame(), seenRect.Rect);
            // This matters for the backward drag from (200,160) to (100,100), where taking the
            // corners in drag order would give a left edge beyond the right one.
            EXPECT_LT(made->Frame().Left(), made->Frame().Right());
            EXPECT_LT(made->Frame().Top(), made->Frame().Bottom());
        }
    }
}

} // namespace
