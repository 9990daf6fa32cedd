// The sheet view on a shown window: one plane per label laid out by the layout formulas, the
// faces they show, picking and opening faces with the mouse, copying a face by dragging one
// label onto another, the red frame of the current label, the printable-area hatch and the
// middle-button grab scroll.

#include "document/DrawingContext.h"
#include "document/SheetTestSupport.h"
#include "document/shape/DrawRectangle.h"
#include "editor/PrintableAreaSource.h"
#include "editor/SheetEditorLayout.h"
#include "editor/ui/DrawingPrnMargin.h"
#include "editor/ui/EditorTestViews.h"
#include "editor/ui/SheetEditor.h"
#include "editor/ui/SheetPlane.h"
#include "editor/ui/ViewTestHelpers.h"
#include "platform/MessageService.h"
#include "support/PixelSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Silver = 0xFFC0C0C0;
constexpr QRgb BetweenLabels = 0xFFE0E0E0;

class TCardChanges : public TEditingUnitAdapter {
public:
    int Count = 0;
    void CardChanged(TCardObject*) override { ++Count; }
};

class TFixedArea : public I_PrintableAreaSource {
public:
    explicit TFixedArea(std::optional<TFloatRect> area, bool fails = false) : m_area(area), m_fails(fails) {}
    std::optional<TFloatRect> GetPrintableArea() override
    {
        if (m_fails)
            throw std::runtime_error("printer gone");
        return m_area;
    }

private:
    std::optional<TFloatRect> m_area;
    bool m_fails;
};

std::unique_ptr<TSheetObject> PerLabelDesign()
{
    std::unique_ptr<TSheetObject> sheet = MakeTestDesign();
    TSheetLayout layout = sheet->Layout;
    layout.PerLabelDesigns = 1;
    sheet->NewType(nullptr, layout);
    return sheet;
}

QPoint Centre(const QWidget* w)
{
    return w->rect().center();
}

class SheetEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        window = std::make_unique<TEditorWindow>(QSize(900, 700));
        editor = new TInterfacedSheetEditor(window.get());
        window->OuterPanel = editor->OuterPanel();
        editor->OuterPanel()->setGeometry(window->rect());
        editor->SetEditingUnit(&unit);
        unit.AddListener(&cardChanges);
        // Frameless test objects show their frames, as in the face editor.
        unit.GetDrawingContext().AddExtension(std::make_unique<TObjFrameContext>(true));
    }
    void TearDown() override
    {
        TControlDragManager::Instance().CancelDrag();
        unit.RemoveListener(&cardChanges);
        window.reset();
        SetPrintableAreaSource(nullptr);
        SetMessageService(nullptr);
    }

    void Show(std::unique_ptr<TSheetObject> design)
    {
        sheet = std::move(design);
        unit.SetSheet(sheet.get());
        ASSERT_TRUE(window->ShowExposed());
        ASSERT_EQ(editor->Sheet(), sheet.get());
    }

    TSheetPlane* Plane(int i) const { return editor->Planes().at(static_cast<size_t>(i)); }

    // The drag of one plane onto another as the user does it: press, a move past the
    // threshold, over the target, release there.
    void DragPlane(int from, int to)
    {
        TSheetPlane* source = Plane(from);
        TSheetPlane* target = Plane(to);
        QTest::mousePress(source, Qt::LeftButton, {}, Centre(source));
        QTest::mouseMove(source, Centre(source) + QPoint(QApplication::startDragDistance() + 2, 0));
        const QPoint over = source->mapFromGlobal(target->mapToGlobal(Centre(target)));
        QTest::mouseMove(source, over);
        QTest::mouseRelease(source, Qt::LeftButton, {}, over);
    }

    QImage PlaneShot(int i) { return Plane(i)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TRecordingMessageService* messages = nullptr;
    TCountingEditingUnit unit;
    TCardChanges cardChanges;
    std::unique_ptr<TEditorWindow> window;
    std::unique_ptr<TSheetObject> sheet;
    TInterfacedSheetEditor* editor = nullptr;
};

} // namespace

TEST_F(SheetEditorTest, TwelveLabelsGetTwelvePlanesLaidOutByTheFormulas)
{
    Show(MakeTestDesign());
    ASSERT_EQ(editor->Planes().size(), 12u);
    EXPECT_EQ(sheet->Zoom, 100) << "shown for the first time: zoom 100";
    EXPECT_EQ(sheet->ViewCenter, (TPoint{10500, 14850})) << "centred on the paper";
    EXPECT_EQ(editor->VirtualExtent(), (TPoint{21000, 29700}));
    const float fx = static_cast<float>(editor->width()) / 21000;
    const float fy = static_cast<float>(editor->height()) / 29700;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const TSheetPlaneGeometry g = SheetPlaneGeometry(SheetLabelGeometry(*sheet, i), fx, fy);
        EXPECT_EQ(Plane(i)->geometry(), g.Bounds.ToQRect());
        EXPECT_EQ(Plane(i)->CoordSystem(), g.System);
        EXPECT_EQ(Plane(i)->OffsetRect, g.Offset);
        EXPECT_EQ(Plane(i)->Card(), sheet->FrontCards().GetItem(0)) << "one face shared by every label";
        EXPECT_EQ(Plane(i)->LabelOrder, i) << "row by row";
        // The face's first object, 5 to 40 mm across and 5 to 20 mm down, on every label.
        const QImage shot = PlaneShot(i);
        const TCoordSystem& system = Plane(i)->CoordSystem();
        const int left = TCoordValue(500).ToDeviceX(system);
        const int right = TCoordValue(4000).ToDeviceX(system);
        const int middle = TCoordValue(1250).ToDeviceY(system);
        EXPECT_TRUE(IsInk(shot, left, middle) || IsInk(shot, left - 1, middle)) << "its left edge";
        EXPECT_TRUE(IsInk(shot, right, middle) || IsInk(shot, right - 1, middle)) << "its right edge";
        EXPECT_FALSE(IsInk(shot, (left + right) / 2, middle)) << "nothing inside it";
    }
    // Label 3 is the second column's second row: 105 mm from the left, 63.9 mm from the top.
    EXPECT_EQ(Plane(3)->x(), static_cast<int>(std::nearbyint(10500 * fx)));
    EXPECT_EQ(Plane(3)->y(), static_cast<int>(std::nearbyint(6390 * fy)));
    // The first plane lies on top, the overlay above every plane.
    const QObjectList& children = editor->children();
    EXPECT_GT(children.indexOf(Plane(0)), children.indexOf(Plane(1)));
    EXPECT_EQ(children.indexOf(editor->Overlay()), children.size() - 1);
    EXPECT_EQ(editor->Overlay()->geometry(), editor->rect());
    window->SaveShot("sheet-view-12-labels");
}

TEST_F(SheetEditorTest, AFacePerLabelAndATurnedSheet)
{
    std::unique_ptr<TSheetObject> design = PerLabelDesign();
    TSheetLayout layout = design->Layout;
    layout.Rotated = 1;
    design->NewType(nullptr, layout);
    Show(std::move(design));
    ASSERT_EQ(editor->Planes().size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Plane(i)->Card(), sheet->FrontCards().GetItem(i));
    EXPECT_EQ(editor->GetPageSize(), (TPoint{29700, 21000}));
    EXPECT_EQ(editor->VirtualExtent(), (TPoint{29700, 21000}));
    EXPECT_GT(editor->width(), editor->height()) << "the turned paper lies wide";
    EXPECT_GT(Plane(0)->height(), Plane(0)->width()) << "and its labels stand upright";
}

TEST_F(SheetEditorTest, TheSameSheetTwiceKeepsItsPlanes)
{
    Show(MakeTestDesign());
    TSheetPlane* first = Plane(0);
    editor->SetSheet(sheet.get());
    EXPECT_EQ(Plane(0), first);
    editor->SetSheet(nullptr);
    EXPECT_TRUE(editor->Planes().empty());
    EXPECT_EQ(editor->CurrentCard(), nullptr);
}

TEST_F(SheetEditorTest, CurrentFaceIsAlwaysAFrontFaceOfTheSheet)
{
    Show(PerLabelDesign());
    std::unique_ptr<TSheetObject> other = MakeTestDesign();
    editor->SetCurrentCard(sheet->FrontCards().GetItem(2));
    EXPECT_EQ(editor->CurrentCard(), sheet->FrontCards().GetItem(2));
    editor->SetCurrentCard(other->FrontCards().GetItem(0));
    EXPECT_EQ(editor->CurrentCard(), nullptr) << "another sheet's face";
}

TEST_F(SheetEditorTest, ClickPicksTheFaceOnceAndDoubleClickOpensIt)
{
    Show(PerLabelDesign());
    cardChanges.Count = 0;
    unit.Changes = 0;
    QTest::mouseClick(Plane(4), Qt::LeftButton, {}, Centre(Plane(4)));
    EXPECT_EQ(editor->CurrentCard(), sheet->FrontCards().GetItem(4));
    EXPECT_EQ(unit.GetCard(), sheet->FrontCards().GetItem(4));
    EXPECT_EQ(cardChanges.Count, 1);
    EXPECT_EQ(unit.Changes, 1);
    QTest::mouseClick(Plane(4), Qt::LeftButton, {}, Centre(Plane(4)));
    EXPECT_EQ(cardChanges.Count, 1) << "the current face's plane again tells nobody";
    EXPECT_EQ(unit.Changes, 1);

    int doubleClicks = 0;
    editor->OnPlaneDblClick = [&](TSheetEditor* sender) {
        EXPECT_EQ(sender, editor);
        ++doubleClicks;
    };
    QTest::mouseDClick(Plane(7), Qt::LeftButton, {}, Centre(Plane(7)));
    EXPECT_EQ(unit.GetCard(), sheet->FrontCards().GetItem(7));
    EXPECT_EQ(unit.Edits, 1);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(SheetEditorTest, RedFrameOnlyRoundTheCurrentLabelOfAFacePerLabel)
{
    Show(PerLabelDesign());
    QTest::mouseClick(Plane(1), Qt::LeftButton, {}, Centre(Plane(1)));
    const QImage current = PlaneShot(1);
    const int w = current.width();
    const int h = current.height();
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(w - 1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, h - 1)})
        EXPECT_EQ(current.pixel(p), Red) << p.x() << "," << p.y();
    EXPECT_NE(current.pixel(2, h / 2), Red) << "two pixels wide";
    const QImage other = PlaneShot(2);
    EXPECT_NE(other.pixel(0, 0), Red);
    EXPECT_EQ(ColourBox(other, Red), TRect{}) << "no red on another label";
    int silver = 0;
    for (int x = 0; x < other.width(); ++x)
        silver += other.pixel(x, 0) == Silver;
    EXPECT_GT(silver, other.width() / 4) << "a dotted silver frame";
    EXPECT_LT(silver, other.width()) << "dotted, not solid";
}

TEST_F(SheetEditorTest, ASharedFaceHasNoRedFrameAndCannotBeDragged)
{
    Show(MakeTestDesign());
    QTest::mouseClick(Plane(0), Qt::LeftButton, {}, Centre(Plane(0)));
    EXPECT_EQ(editor->CurrentCard(), sheet->FrontCards().GetItem(0));
    EXPECT_EQ(ColourBox(PlaneShot(0), Red), TRect{});
    QTest::mousePress(Plane(0), Qt::LeftButton, {}, Centre(Plane(0)));
    EXPECT_FALSE(TControlDragManager::Instance().IsPending());
    QTest::mouseRelease(Plane(0), Qt::LeftButton, {}, Centre(Plane(0)));
}

TEST_F(SheetEditorTest, DraggingALabelOntoAnotherCopiesItsFaceAsOneStep)
{
    Show(PerLabelDesign());
    TCardObject* source = sheet->FrontCards().GetItem(0);
    TCardObject* target = sheet->FrontCards().GetItem(5);
    ASSERT_EQ(source->Objects.Count(), 2);
    ASSERT_EQ(target->Objects.Count(), 0);
    const int steps = target->Performer().GetCount();
    DragPlane(0, 5);
    EXPECT_FALSE(TControlDragManager::Instance().IsPending());
    ASSERT_EQ(target->Objects.Count(), 2);
    EXPECT_NE(target->Objects[0], source->Objects[0]) << "copies";
    EXPECT_EQ(target->Performer().GetCount(), steps + 1);
    EXPECT_TRUE(messages->Shown.empty()) << "an empty label is not asked about";
    EXPECT_EQ(editor->CurrentCard(), target) << "the target is selected";
    EXPECT_EQ(unit.GetCard(), target);
    EXPECT_FALSE(Plane(5)->DropFeedbackShown()) << "the feedback is gone";
    target->Performer().Undo();
    EXPECT_EQ(target->Objects.Count(), 0);

    // Onto a label that is not empty: asked first; No keeps its objects as well.
    target->Performer().Redo();
    messages->Answers = {TMsgResult::No};
    DragPlane(0, 5);
    EXPECT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(target->Objects.Count(), 4);
}

TEST_F(SheetEditorTest, ALabelDroppedOntoItselfIsRefused)
{
    Show(PerLabelDesign());
    TCardObject* face = sheet->FrontCards().GetItem(0);
    TSheetPlane* plane = Plane(0);
    const int steps = face->Performer().GetCount();
    QTest::mousePress(plane, Qt::LeftButton, {}, Centre(plane));
    QTest::mouseMove(plane, Centre(plane) + QPoint(QApplication::startDragDistance() + 2, 0));
    EXPECT_TRUE(TControlDragManager::Instance().IsDragging());
    EXPECT_EQ(TControlDragManager::Instance().Target(), plane);
    EXPECT_FALSE(TControlDragManager::Instance().Accepted());
    EXPECT_FALSE(plane->DropFeedbackShown());
    QTest::mouseRelease(plane, Qt::LeftButton, {}, Centre(plane) + QPoint(QApplication::startDragDistance() + 2, 0));
    EXPECT_EQ(face->Objects.Count(), 2);
    EXPECT_EQ(face->Performer().GetCount(), steps);
}

TEST_F(SheetEditorTest, DropFeedbackShowsWhileOverAnotherLabel)
{
    Show(PerLabelDesign());
    TSheetPlane* source = Plane(0);
    TSheetPlane* target = Plane(3);
    const QImage before = PlaneShot(3);
    QTest::mousePress(source, Qt::LeftButton, {}, Centre(source));
    QTest::mouseMove(source, source->mapFromGlobal(target->mapToGlobal(Centre(target))));
    EXPECT_TRUE(TControlDragManager::Instance().Accepted());
    EXPECT_TRUE(target->DropFeedbackShown());
    EXPECT_NE(PlaneShot(3), before) << "the hatch inverts the label";
    QTest::mouseMove(source, Centre(source) + QPoint(3, 3));
    EXPECT_FALSE(target->DropFeedbackShown()) << "taken away on leaving";
    EXPECT_EQ(PlaneShot(3), before);
    TControlDragManager::Instance().CancelDrag();
}

TEST_F(SheetEditorTest, PrintableAreaHatchOutsideTheArea)
{
    SetPrintableAreaSource(std::make_unique<TFixedArea>(TFloatRect{10, 10, 200, 287}));
    Show(MakeTestDesign());
    QImage shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double s = static_cast<double>(editor->width()) / 21000;
    const int areaLeft = static_cast<int>(std::nearbyint(1000 * s));
    // The left margin band (left of the labels, which start at 18.6 mm) is hatched.
    const QRect band(1, shot.height() / 3, areaLeft - 2, 40);
    int silver = 0;
    int plain = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            silver += shot.pixel(x, y) == Silver;
            plain += shot.pixel(x, y) == BetweenLabels;
        }
    EXPECT_GT(silver, band.width() * band.height() / 10) << "silver hatch lines";
    EXPECT_GT(plain, 0) << "between them the paper";
    for (int y = band.top(); y <= band.bottom(); ++y)
        EXPECT_EQ(shot.pixel(areaLeft, y), Silver) << "the area's frame at y " << y;
    // Inside the area, left of the first label: nothing but the paper.
    for (int x = areaLeft + 2; x < Plane(0)->x() - 1; ++x)
        EXPECT_EQ(shot.pixel(x, shot.height() / 3), BetweenLabels) << x;
    window->SaveShot("sheet-view-printable-area");

    for (const bool fails : {false, true}) {
        SetPrintableAreaSource(std::make_unique<TFixedArea>(std::nullopt, fails));
        shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_NE(shot.pixel(areaLeft, shot.height() / 3), Silver) << "no printer, or one that fails: no hatch";
    }
}

TEST_F(SheetEditorTest, MiddleButtonOnALabelScrollsTheWholeView)
{
    Show(MakeTestDesign());
    editor->SetZoom(400);
    QScrollBar* h = editor->ScrollBox()->horizontalScrollBar();
    QScrollBar* v = editor->ScrollBox()->verticalScrollBar();
    h->setValue(h->maximum() / 2);
    v->setValue(v->maximum() / 2);
    const int h0 = h->value();
    const int v0 = v->value();
    // A plane in the middle of what is shown.
    const QPoint viewCentre = editor->ScrollBox()->viewport()->rect().center();
    TSheetPlane* plane = nullptr;
    for (TSheetPlane* p : editor->Planes())
        if (p->rect().contains(p->mapFrom(editor->ScrollBox()->viewport(), viewCentre)))
            plane = p;
    ASSERT_NE(plane, nullptr);
    const QPoint at = plane->mapFrom(editor->ScrollBox()->viewport(), viewCentre);
    QTest::mousePress(plane, Qt::MiddleButton, {}, at);
    ASSERT_NE(editor->GrabScroller(), nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)), plane->mapToGlobal(QPointF(at + QPoint(30, 20))),
                     Qt::NoButton, Qt::MiddleButton, {});
    QApplication::sendEvent(plane, &move);
    EXPECT_EQ(h->value(), h0 - 30);
    EXPECT_EQ(v->value(), v0 - 20);
    ASSERT_EQ(editor->CurrentCard(), nullptr);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(at), plane->mapToGlobal(QPointF(at)), Qt::LeftButton,
                     Qt::LeftButton | Qt::MiddleButton, {});
    QApplication::sendEvent(plane, &left);
    EXPECT_EQ(editor->CurrentCard(), sheet->FrontCards().GetItem(0)) << "a left press during the scroll still picks";
    EXPECT_NE(editor->GrabScroller(), nullptr);
    QTest::mouseRelease(plane, Qt::MiddleButton, {}, at + QPoint(30, 20));
    EXPECT_EQ(editor->GrabScroller(), nullptr);
}

TEST_F(SheetEditorTest, ZoomIsKeptInTheSheet)
{
    Show(MakeTestDesign());
    const int width100 = editor->width();
    unit.Changes = 0;
    editor->SetZoom(200);
    EXPECT_EQ(sheet->Zoom, 200);
    EXPECT_EQ(editor->GetZoom(100), 200);
    EXPECT_NEAR(editor->width(), 2 * width100, 2);
    EXPECT_EQ(unit.Changes, 1);
    EXPECT_NEAR(Plane(0)->width(), 8640.0 * editor->width() / 21000, 1) << "the planes grow with the view";
}

TEST_F(SheetEditorTest, ZoomingOutLeavesNoFrameBehind)
{
    Show(MakeTestDesign());
    for (const int zoom : {150, 100, 50, 30}) {
        editor->SetZoom(zoom);
        const QImage seen = WindowOnScreen(*window->windowHandle());
        const QImage fresh = window->Shot();
        EXPECT_EQ(DifferingPixels(seen, fresh), 0) << "zoom " << zoom;
        if (DifferingPixels(seen, fresh) != 0)
            SaveTestPicture(seen, QStringLiteral("sheet-view-zoom-%1").arg(zoom));
    }
}

TEST_F(SheetEditorTest, AnObjectChangeRepaintsOnlyItsBoxOnThePlanesOfItsFace)
{
    Show(PerLabelDesign());
    QCoreApplication::processEvents();
    TPaintRecorder first(Plane(0));
    TPaintRecorder second(Plane(1));
    TCardObject* face = sheet->FrontCards().GetItem(0);
    TDrawObject* object = face->Objects[0];
    face->NotifyObjectChanged(object);
    QCoreApplication::processEvents();
    EXPECT_GE(first.Count, 1);
    const QRect box = object->GetRedrawBox(Plane(0)->CoordSystem()).ToQRect() & Plane(0)->rect();
    EXPECT_EQ(first.Painted.boundingRect(), box);
    EXPECT_EQ(second.Count, 0) << "another face's label is untouched";

    face->NotifyCardChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(first.Painted.boundingRect(), Plane(0)->rect()) << "a face change repaints its whole label";
}

TEST_F(SheetEditorTest, APaperChangeRebuildsThePlanes)
{
    // A repeated face that becomes a face per label gives the new faces its design: a copy of
    // its objects, which must be of kinds the program registers.
    std::unique_ptr<TSheetObject> design = SheetManager().NewSheet();
    design->NewType(MakeGridPaper(2, 6), TSheetLayout{});
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(500, 500, 4000, 2000);
    design->FrontCards().GetItem(0)->AddObject(std::move(rectangle));
    Show(std::move(design));
    TSheetLayout layout;
    layout.PerLabelDesigns = 1;
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    paper->Margin = TCoordPoint(1000, 1000);
    paper->LabelSize = TCoordPoint(9000, 9000);
    paper->Columns = 2;
    paper->Rows = 3;
    unit.ChangePaper(std::move(paper), layout);
    ASSERT_EQ(editor->Planes().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Plane(i)->Card(), sheet->FrontCards().GetItem(i));
    EXPECT_EQ(editor->CurrentCard(), sheet->FrontCards().GetItem(0));
    EXPECT_EQ(Plane(5)->CoordSystem().UnitsX, 9000);
    EXPECT_EQ(sheet->FrontCards().GetItem(5)->Objects.Count(), 1) << "the added face has the design";
    window->Shot();
}

TEST_F(SheetEditorTest, FitWidthShowsTheMiddleOfThePaper)
{
    Show(MakeTestDesign());
    editor->SetZoom(zmFitWidth);
    QCoreApplication::processEvents();
    QScrollBar* v = editor->ScrollBox()->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0) << "the paper is higher than the view";
    EXPECT_NEAR(v->value(), v->maximum() / 2, 2) << "centred, not scrolled to the paper's foot";
    EXPECT_EQ(editor->width(), editor->ScrollBox()->ClientSize().width() - 36);
}
