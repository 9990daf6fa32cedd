// The drawing editor as a window shown offscreen: a face of a real design at several zooms
// with its rulers, the desk and the plane frame, markers, the wheel, the grab scroller and
// the layout of a view that was laid out before it was shown. Pixels are sampled where the
// layout and ruler maths put things.

#include "EditorTestViews.h"

#include "editor/RulerTicks.h"
#include "editor/ui/DrawScrollBox.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Colours expected in the screenshots. Outer is the rulers' background, Desk the empty area of the
// scroll box, and PlaneColour the plane outside the face.
const QRgb Outer = qRgb(200, 220, 242);
const QRgb Desk = qRgb(245, 245, 245);
const QRgb PlaneColour = qRgb(240, 243, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
// Grey is sampled on the ruler ticks, and Silver below on the frames of the objects.
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Silver = qRgb(192, 192, 192);

// Forces the alpha to opaque, so a pixel can be compared with a qRgb value whatever the image
// format holds there. The point must lie inside the image.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// The colour a marker leaves on the ruler, with each channel subtracted from 255: Outer (200, 220,
// 242) turns into (55, 35, 13).
QRgb Inverted(QRgb c)
{
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

// Where the editor's parts are in the window (the outer panel fills it).
struct Geometry {
    QPoint plane;   // the plane's top-left corner
    QRect client;   // the scroll box's client area
};

// Maps both parts to the outer panel. As the panel fills the window, the results can be used
// directly as screenshot coordinates. They hold for the current zoom and scroll position, so they
// have to be fetched again after either changes.
Geometry Where(TDrawingEditor& editor)
{
    QWidget* outer = editor.OuterPanel();
    QWidget* viewport = editor.ScrollBox()->viewport();
    return {editor.mapTo(outer, QPoint(0, 0)), QRect(viewport->mapTo(outer, QPoint(0, 0)), viewport->size())};
}

// Collects what the ruler maths needs to compute the top ruler: the plane's left edge and width in
// pixels, then the page width, origin and extent in drawing units. The values go in by position,
// so their order has to match the fields of TRulerAxis.
TRulerAxis HorizontalAxis(TDrawingEditor& editor)
{
    const TPoint page = editor.GetPageSize();
    const TPoint origin = editor.GetPageOrigin();
    return {Where(editor).plane.x(), editor.width(), page.X, origin.X, editor.VirtualExtent().X,
            editor.CoordSystem().OriginX};
}

// A wheel turn at a client point of the scroll box, given to the plane when it lies there,
// else to the desk's viewport.
void Wheel(TDrawingEditor& editor, QPoint at, int delta, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* viewport = editor.ScrollBox()->viewport();
    // The editor's geometry is relative to its parent, so the point is mapped there before the
    // test. The event goes directly to the chosen widget, as no real pointer takes part.
    QWidget* target = editor.geometry().contains(editor.parentWidget()->mapFrom(viewport, at)) ? &editor : viewport;
    const QPoint local = target->mapFrom(viewport, at);
    // The pixel delta stays empty and the turn is given as an angle, where 120 is one notch and a
    // positive value turns away from the user.
    QWheelEvent event(local, target->mapToGlobal(local), {}, {0, delta}, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // Is delivered synchronously, so scroll bars and zoom can be checked as soon as Wheel returns.
    QApplication::sendEvent(target, &event);
}

class DrawingEditorTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<TEditorWindow>(QSize(800, 600)); }

    // Shows a card of a test design. The design is kept in the fixture because the editor works on
    // a card inside it after this function has returned.
    TFaceTestEditor* ShowFace(bool onePage)
    {
        design = MakeTestDesign(onePage);
        auto* editor = new TFaceTestEditor(window.get(), design->FrontCards().GetItem(0));
        EXPECT_TRUE(window->ShowExposed());
        return editor;
    }

    // Shows a plain page of a given size. With `show` false the window stays hidden, so a test can
    // lay the view out first.
    TPageTestEditor* ShowPage(const TPoint& page, const TPoint& extent, bool show = true)
    {
        auto* editor = new TPageTestEditor(window.get(), page, extent);
        if (show) {
            EXPECT_TRUE(window->ShowExposed());
        }
        return editor;
    }

    // Puts the centre of the face in the centre of the view. The face's corner lies at half the
    // extent, so half the page size is added to reach its middle. The centre is written before the
    // zoom is set, so the new layout can use it.
    static void CentreOnFace(TFaceTestEditor& editor, int32_t zoom)
    {
        const TPoint page = editor.GetPageSize();
        editor.Card->ViewCenter = {TFaceTestEditor::Extent / 2 + page.X / 2, TFaceTestEditor::Extent / 2 + page.Y / 2};
        editor.SetZoom(zoom);
    }

    std::unique_ptr<TEditorWindow> window;
    std::unique_ptr<TSheetObject> design;
};

// The white band over the face on the top ruler, sampled above the labels.
void ExpectBandOverFace(const QImage& shot, TFaceTestEditor& editor)
{
    int32_t first = 0;
    int32_t last = 0;
    RulerBandSpan(HorizontalAxis(editor), first, last);
    // Starts just past the corner square and samples every 37th pixel. Points within 2 pixels of
    // either end of the band are left out, so rounding at the edges can't decide the result.
    for (int x = RulerBand + 1; x < shot.width(); x += 37) {
        if (std::abs(x - first) <= 2 || std::abs(x - last) <= 2)
            continue;
        const bool over = x >= first && x < last - 1;
        EXPECT_EQ(At(shot, x, 5), over ? White : Outer) << "ruler at x " << x;
    }
}

// Whether any pixel of the rectangle differs from colour.
bool AnyBut(const QImage& shot, const QRect& r, QRgb colour)
{
    // QRect's right and bottom are the last pixel inside, hence the <= in both loops. An empty
    // rectangle gives false.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (At(shot, x, y) != colour)
                return true;
    return false;
}

// Computes the ticks with the ruler maths and looks for them in the screenshot. Both kinds stand
// on the same foot: a tick of length 8 starts at y 19 and one of length 6 at y 21, and 19 + 8 and
// 21 + 6 both make 27.
void ExpectTicks(const QImage& shot, TFaceTestEditor& editor)
{
    const TRulerAxis axis = HorizontalAxis(editor);
    // The limit is the last column of the image, so the ticks returned can be sampled without
    // leaving it.
    const auto ticks = RulerTicks(axis, RulerFontSize(editor.width(), axis.Page), shot.width() - 1);
    ASSERT_FALSE(ticks.empty());
    int majors = 0;
    for (const TRulerTick& tick : ticks) {
        const int x = tick.Position;
        if (tick.Length == 8) {
            ++majors;
            EXPECT_EQ(At(shot, x, 19), Grey) << "a major tick reaches y 19 at x " << x;
            EXPECT_NE(At(shot, x, 18), Grey) << "and no further";
        } else {
            // The background here is Outer even above the face, so the white band has already
            // ended higher up on the ruler.
            EXPECT_EQ(At(shot, x, 20), Outer) << "a minor tick stops below y 20 at x " << x;
            EXPECT_EQ(At(shot, x, 21), Grey);
        }
        // Labels sit above their ticks, below the band's top.
        const bool labelled = AnyBut(shot, QRect(x - 3, 6, 7, 12), At(shot, x, 5));
        if (tick.Labelled) {
            EXPECT_TRUE(labelled) << "a label above the tick at x " << x;
        } else if (tick.Length == 6) {
            // Looks at a single column, because a neighbouring label may reach into the 7-pixel
            // box used for labelled ticks.
            EXPECT_FALSE(AnyBut(shot, QRect(x, 6, 1, 12), At(shot, x, 5))) << "nothing above a minor tick at " << x;
        }
    }
    // Without this, a zoom that gave no major ticks would skip their checks unnoticed.
    EXPECT_GT(majors, 0);
}

// Goes through a small, a middle and a large zoom. At the large one parts of the face lie outside
// the view, so each sample is taken only if its point is inside the client area.
TEST_F(DrawingEditorTest, FaceAtThreeZoomsWithRulers)
{
    TFaceTestEditor* editor = ShowFace(false);
    for (const int32_t zoom : {10, 100, 600}) {
        SCOPED_TRACE(zoom);
        CentreOnFace(*editor, zoom);
        const QImage shot = window->Shot();
        window->SaveShot(QStringLiteral("editor-face-zoom-%1").arg(zoom));

        EXPECT_EQ(At(shot, 10, 10), Outer) << "the corner square";
        EXPECT_EQ(At(shot, 5, 10), Outer);
        ExpectBandOverFace(shot, *editor);
        ExpectTicks(shot, *editor);

        const Geometry g = Where(*editor);
        const TRect label = editor->LabelRect();
        // LabelRect is relative to the plane, and adding the plane's corner turns it into
        // screenshot coordinates.
        const QPoint face(g.plane.x() + label.Left, g.plane.y() + label.Top);
        const QPoint middle(face.x() + label.Width() / 2, face.y() + label.Height() / 2);
        if (g.client.contains(middle)) {
            EXPECT_EQ(At(shot, middle.x(), middle.y()), White) << "the face, between its objects";
        }
        if (g.client.contains(face.x() - 10, face.y() + 5)) {
            EXPECT_EQ(At(shot, face.x() - 10, face.y() + 5), PlaneColour) << "the plane beside the face";
        }
        if (g.client.contains(face.x(), middle.y())) {
            EXPECT_EQ(At(shot, face.x(), middle.y()), Black) << "the face's outline";
        }
        // The first object's left edge, half way down it.
        const TPoint edge = editor->CoordSystem().ToDevice({500, 1250}, true);
        const QPoint frame(g.plane.x() + edge.X, g.plane.y() + edge.Y);
        if (g.client.contains(frame)) {
            // Searches 5 pixels across the computed edge, so a rounding difference of up to 2
            // pixels either way still finds the frame.
            EXPECT_FALSE(ColourBox(shot.copy(frame.x() - 2, frame.y(), 5, 1), Silver).IsEmpty())
                << "the object's frame";
        }
    }
}

// Uses a one-page design at zoom 10, where the plane is smaller than the view and its frame and
// the desk can be seen on all four sides.
TEST_F(DrawingEditorTest, DeskAndPlaneFrameAroundASmallPlane)
{
    TFaceTestEditor* editor = ShowFace(true);
    CentreOnFace(*editor, 10);
    const QImage shot = window->Shot();
    window->SaveShot(QStringLiteral("editor-a4-zoom-10"));
    const Geometry g = Where(*editor);
    const QRect plane(g.plane, editor->size());
    // The samples below reach 3 pixels beyond the plane. If it filled the view they would fall on
    // other parts, so the test stops here.
    ASSERT_TRUE(g.client.contains(plane.adjusted(-3, -3, 3, 3))) << "the plane lies inside the view";
    const int midY = plane.center().y();
    const int midX = plane.center().x();
    // plane.left() and plane.right() are both pixels of the plane, so the frame is at left - 1 and
    // right + 1.
    EXPECT_EQ(At(shot, plane.left() - 1, midY), Black) << "the frame one pixel outside the plane";
    EXPECT_EQ(At(shot, plane.right() + 1, midY), Black);
    EXPECT_EQ(At(shot, midX, plane.top() - 1), Black);
    EXPECT_EQ(At(shot, midX, plane.bottom() + 1), Black);
    EXPECT_EQ(At(shot, plane.left() - 3, midY), Desk) << "the desk around it";
    EXPECT_EQ(At(shot, g.client.left() + 2, g.client.top() + 2), Desk);
    EXPECT_EQ(At(shot, plane.left() + 1, plane.top() + 1), PlaneColour) << "the plane above and left of the face";
    ExpectBandOverFace(shot, *editor);

    // The wheel over the desk around the plane zooms as over the plane.
    Wheel(*editor, QPoint(5, 5), 120, Qt::ControlModifier);
    // One notch with Ctrl held goes from 10 to 20, although the pointer was over the desk and the
    // event went to the viewport.
    EXPECT_EQ(editor->Card->Zoom, 20);
}

TEST_F(DrawingEditorTest, FocusAndVisibilityOfTheView)
{
    TPageTestEditor* editor = ShowPage({10000, 5000}, {10000, 5000});
    std::string told;
    editor->OnFocusEnter = [&](TDrawingEditor*) { told += "enter "; };
    editor->OnFocusExit = [&](TDrawingEditor*) { told += "exit "; };
    // Sends the focus events directly, so the result does not depend on which window the system
    // has made active.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(editor, &in);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(editor, &out);
    EXPECT_EQ(told, "enter exit ");

    EXPECT_TRUE(editor->GetVisible());
    editor->SetVisible(false);
    // Hiding the editor hides the outer panel, so rulers and desk go with it and not just the
    // plane.
    EXPECT_FALSE(editor->OuterPanel()->isVisible());
    EXPECT_FALSE(editor->GetVisible());
    editor->SetVisible(true);
    EXPECT_TRUE(editor->OuterPanel()->isVisible());
}

// A page of size 0 has no scale to draw at. The plane and its desk panel are hidden, the ruler
// shows no white band, and zooming is refused, including the fit to width.
TEST_F(DrawingEditorTest, NoPageShowsOnlyTheRulersBackground)
{
    TPageTestEditor* editor = ShowPage({0, 0}, {10000, 5000});
    const QImage shot = window->Shot();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(editor->DeskPanel()->isHidden());
    for (int x = 0; x < 800; x += 50)
        EXPECT_EQ(At(shot, x, 10), Outer) << x;
    EXPECT_EQ(At(shot, 400, 300), Desk) << "the empty scroll box";
    EXPECT_FALSE(editor->CanZoom(100));
    EXPECT_FALSE(editor->CanZoom(zmFitWidth));
    editor->Page = {10000, 5000};
    // Setting the page alone changes nothing on screen; the layout has to run again before the
    // plane comes back.
    editor->FrameResize();
    EXPECT_FALSE(editor->isHidden());
    EXPECT_TRUE(editor->CanZoom(100));
}

// The scroll position has to be right even when the layout ran while the window was hidden, so
// zoom and centre are set first and the window is shown last.
TEST_F(DrawingEditorTest, LaidOutBeforeShownScrollsWhereTheLayoutSays)
{
    TPageTestEditor* editor = ShowPage({10000, 5000}, {10000, 5000}, false);
    editor->Zoom = 400;
    editor->Center = {7000, 1000};
    editor->FrameResize();
    EXPECT_TRUE(window->ShowExposed());
    const QSize client = editor->ScrollBox()->viewport()->size();
    EXPECT_EQ(client, editor->ScrollBox()->ClientSize()) << "the client area known before showing";
    // Computes the expected layout from the editor's own inputs. Plane size and both scroll bars
    // must agree with it after showing.
    const TPlaneLayout layout = LayoutPlane(editor->LayoutInputFor(400));
    EXPECT_EQ(editor->size(), QSize(layout.PlaneSize.X, layout.PlaneSize.Y));
    EXPECT_EQ(editor->ScrollBox()->horizontalScrollBar()->value(), layout.ScrollPos.X);
    EXPECT_EQ(editor->ScrollBox()->verticalScrollBar()->value(), layout.ScrollPos.Y);
    // Taken for its painting alone: the rulers write the view centre back when they paint, which
    // could shift it by rounding.
    window->Shot();
    // The tolerance is one pixel in page units, the page width divided by the plane's width in
    // pixels.
    EXPECT_NEAR(editor->Center.X, 7000, 10000.0 / editor->width()) << "the rulers keep the centre";
    EXPECT_NEAR(editor->Center.Y, 1000, 5000.0 / editor->height());

    // At zoom 100 the page fits with 10 pixels to spare on its limiting side.
    editor->Zoom = 100;
    editor->FrameResize();
    // The page is twice as wide as it is high, so the width is the limiting side here: 10 pixels
    // are left free on the left and 10 on the right.
    EXPECT_EQ(editor->width(), client.width() - 20);
    EXPECT_EQ(editor->x(), 10);
}

TEST_F(DrawingEditorTest, RulerRepaintsStoreTheViewCentre)
{
    TPageTestEditor* editor = ShowPage({10000, 5000}, {10000, 5000});
    editor->Zoom = 400;
    editor->FrameResize();
    // The first painting stores a centre, which makes `before` a value written by the rulers like
    // the one it is compared with.
    window->Shot();
    const TPoint before = editor->Center;
    QScrollBar* bar = editor->ScrollBox()->horizontalScrollBar();
    bar->setValue(bar->value() + 100);
    window->Shot();
    // 100 pixels of scrolling are 100 × 10000 / width in page units. The vertical centre must stay
    // exactly equal, since that bar was not moved.
    EXPECT_NEAR(editor->Center.X - before.X, 100.0 * 10000 / editor->width(), 1.0);
    EXPECT_EQ(editor->Center.Y, before.Y);
}

TEST_F(DrawingEditorTest, MarkersInvertTheRulersAndGoAway)
{
    TFaceTestEditor* editor = ShowFace(false);
    CentreOnFace(*editor, 100);
    int told = 0;
    editor->OnMousePosition = [&](TDrawingEditor* sender) {
        EXPECT_EQ(sender, editor);
        ++told;
    };
    // The rulers without markers, used as the reference for the comparisons that follow.
    const QImage plain = window->Shot();
    const TPoint point{2000, 1000};
    editor->ShowMousePosition(point, rmBoth);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(editor->GetMousePosition(), point) << "no bleed: counted from the corner";
    const QImage marked = window->Shot();
    const Geometry g = Where(*editor);
    const TPoint m = editor->CoordSystem().ToDevice(point, true);
    // ToDevice gives a pixel on the plane, and the plane's corner moves it into the screenshot.
    const int x = g.plane.x() + m.X;
    const int y = g.plane.y() + m.Y;
    // The marker covers y 4 to 18 of the ruler. Rows 3 and 19, just outside that range, must keep
    // their old colour.
    for (const int row : {4, 10, 18})
        EXPECT_EQ(At(marked, x, row), Inverted(At(plain, x, row))) << "the top marker at y " << row;
    for (const int row : {3, 19})
        EXPECT_EQ(At(marked, x, row), At(plain, x, row)) << "the top marker ends before y " << row;
    for (const int col : {4, 10, 18})
        EXPECT_EQ(At(marked, col, y), Inverted(At(plain, col, y))) << "the left marker at x " << col;
    EXPECT_EQ(At(marked, x + 1, 10), At(plain, x + 1, 10)) << "one pixel wide";

    // Asks for the vertical position alone, so the marker left on the top ruler by the call before
    // has to disappear.
    editor->ShowMousePosition(point, rmY);
    const QImage vertical = window->Shot();
    EXPECT_EQ(At(vertical, x, 10), At(plain, x, 10)) << "only the marker asked for";
    EXPECT_EQ(At(vertical, 10, y), Inverted(At(plain, 10, y)));

    editor->HideMousePosition();
    // Two calls to show and one to hide make three notifications; hiding reports as well.
    EXPECT_EQ(told, 3);
    // Inverting a pixel twice gives its old colour back, and comparing the whole image shows that
    // no marker pixel is left over.
    EXPECT_EQ(window->Shot(), plain) << "hiding restores the rulers exactly";

    editor->ShowMousePosition({-40000, -40000}, rmBoth);
    EXPECT_EQ(window->Shot(), plain) << "a point outside the view shows no marker";
}


// Traces one bar from its start: a notch down adds one increment, two notches up leave it one
// increment above the start, and two half notches together bring it back.
TEST_F(DrawingEditorTest, WheelScrollsOneStepANotch)
{
    TPageTestEditor* editor = ShowPage({10000, 5000}, {10000, 5000});
    editor->Zoom = 400;
    editor->FrameResize();
    QScrollBar* bar = editor->ScrollBox()->verticalScrollBar();
    const int start = bar->value();
    Wheel(*editor, {100, 100}, -120);
    EXPECT_EQ(bar->value(), start + TDrawScrollBox::Increment) << "towards the user scrolls down";
    Wheel(*editor, {100, 100}, 240);
    EXPECT_EQ(bar->value(), start - TDrawScrollBox::Increment);
    // Half a notch is kept until the next one completes it. Dropping it would leave devices that
    // send small deltas without any scrolling.
    Wheel(*editor, {100, 100}, -60);
    EXPECT_EQ(bar->value(), start - TDrawScrollBox::Increment) << "half a notch waits";
    Wheel(*editor, {100, 100}, -60);
    EXPECT_EQ(bar->value(), start);
    editor->ScrollLines(3);
    // Three lines move the bar by 15, which is 5 pixels a line.
    EXPECT_EQ(bar->value(), start + 15);
    // Scrolling is a change of the view and must not be reported as a change of the drawing.
    EXPECT_EQ(editor->ChangedCount, 0);
}

// One Ctrl+wheel turn: the zoom before it, the angle, the zoom expected after it, and the pointer
// in the viewport.
struct WheelZoomRow {
    int32_t from;
    int delta;
    int32_t to;
    QPoint pointer;
};

// The size of a step depends on the zoom: one notch goes from 100 to 120, but from 350 down to
// 300. Deltas of 240 and -360 are two and three notches in one event. The pointer positions lie
// near the middle and towards the edges.
const WheelZoomRow kWheelZooms[] = {
    {100, 120, 120, {387, 287}}, {100, 120, 120, {5, 5}},     {120, -120, 100, {700, 500}},
    {200, 240, 300, {100, 400}}, {350, -120, 300, {600, 60}}, {100, -360, 70, {387, 287}},
};

TEST_F(DrawingEditorTest, CtrlWheelZoomsKeepingThePointUnderThePointer)
{
    TFaceTestEditor* editor = ShowFace(false);
    for (const auto& row : kWheelZooms) {
        SCOPED_TRACE(::testing::Message() << row.from << " -> " << row.to);
        CentreOnFace(*editor, row.from);
        TPoint before;
        // Finds the drawing point under the pointer. Adding the scroll position gives the place on
        // the desk, and subtracting the editor's position gives the place on the plane.
        ASSERT_TRUE(editor->CoordSystem().FromDevice(
            {row.pointer.x() + editor->ScrollBox()->horizontalScrollBar()->value() - editor->x(),
             row.pointer.y() + editor->ScrollBox()->verticalScrollBar()->value() - editor->y()},
            true, before));
        Wheel(*editor, row.pointer, row.delta, Qt::ControlModifier);
        EXPECT_EQ(editor->Card->Zoom, row.to);
        TPoint after;
        ASSERT_TRUE(editor->CoordSystem().FromDevice(
            {row.pointer.x() + editor->ScrollBox()->horizontalScrollBar()->value() - editor->x(),
             row.pointer.y() + editor->ScrollBox()->verticalScrollBar()->value() - editor->y()},
            true, after));
        // One pixel in drawing units at the new zoom, plus one unit for rounding, since the scroll
        // bars move in whole pixels.
        const double pixel = 100000.0 / editor->width() + 1;
        EXPECT_NEAR(after.X, before.X, pixel);
        EXPECT_NEAR(after.Y, before.Y, pixel);
    }
    CentreOnFace(*editor, 350);
    Wheel(*editor, {400, 300}, 120, Qt::ControlModifier);
    EXPECT_EQ(editor->Card->Zoom, 350) << "400 would make the plane too large";
}

TEST_F(DrawingEditorTest, GrabScrollFollowsThePointerAndDefersPaints)
{
    TPageTestEditor* editor = ShowPage({10000, 5000}, {10000, 5000});
    editor->Zoom = 400;
    editor->FrameResize();
    QScrollBar* h = editor->ScrollBox()->horizontalScrollBar();
    QScrollBar* v = editor->ScrollBox()->verticalScrollBar();
    const int h0 = h->value();
    const int v0 = v->value();
    TGrabScroller scroller(editor->ScrollBox(), editor);
    // Positions are given relative to the plane. From 10, 10 to 30, 25 the pointer moves 20 right
    // and 15 down, so the bars go back by the same amounts and the plane follows the pointer.
    scroller.Start(10, 10);
    scroller.Move(30, 25);
    EXPECT_EQ(h->value(), h0 - 20);
    EXPECT_EQ(v->value(), v0 - 15);
    // The plane moved under the pointer: the same client point now lies elsewhere on it.
    scroller.Move(30 + 20, 25 + 15);
    // The scroller measures from its start point: 50 - 10 = 40 more, on top of the 20 already
    // scrolled, makes 60.
    EXPECT_EQ(h->value(), h0 - 60);

    editor->Paints = 0;
    // While a scroller is attached, the editor hands its paints over to it instead of drawing.
    editor->Scroller = &scroller;
    editor->InvalidateArea({0, 0, 50, 50});
    window->Shot();
    EXPECT_EQ(editor->Paints, 0) << "paints during the scroll are kept, not drawn";
    EXPECT_GE(scroller.DeferredCount(), 1);
    // Detached before the flush, because the repaints it asks for would otherwise be deferred
    // again.
    editor->Scroller = nullptr;
    scroller.FlushPaints();
    EXPECT_EQ(scroller.DeferredCount(), 0);
    // Flushing requests the paints, and they are carried out when the events are processed.
    QCoreApplication::processEvents();
    EXPECT_GE(editor->Paints, 1) << "and painted once it ends";
}

// The same invalid zoom has two outcomes: a direct FrameResize raises an exception naming the
// method, while a resize event must not let it escape into Qt's event loop.
TEST_F(DrawingEditorTest, BadZoomRaisesButAResizeSurvivesIt)
{
    TPageTestEditor* editor = ShowPage({10000, 5000}, {10000, 5000});
    editor->Zoom = -3;
    EXPECT_EQ(MessageOf([&] { editor->FrameResize(); }), "TDrawingEditor.FrameResize");
    window->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->OuterPanel()->size(), QSize(700, 500)) << "the resize event swallowed the failure";
}

// Counts the paints of the editor's widgets.
class TPaintCounter : public QObject {
public:
    // One total for all the widgets that the counter is installed on.
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // Returning false passes the event on, so the widgets still paint as usual while being
        // counted.
        return false;
    }
};

TEST_F(DrawingEditorTest, PaintingAsksForNoFurtherPaints)
{
    TFaceTestEditor* editor = ShowFace(false);
    // A marker is shown so that the painting under test includes drawing it.
    editor->ShowMousePosition({1000, 1000}, rmBoth);
    // Works off the paints left from showing the window, so they aren't counted.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    TPaintCounter counter;
    for (QWidget* w : {editor->OuterPanel(), editor->DeskPanel(), static_cast<QWidget*>(editor)})
        w->installEventFilter(&counter);
    // Requests one round of repaints. The five passes that follow give it time to finish, and
    // after that the count must stand still.
    editor->OuterPanel()->update();
    editor->update();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const int settled = counter.Paints;
    EXPECT_GE(settled, 1);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter.Paints, settled) << "a paint event never asks for another";
}

} // namespace
