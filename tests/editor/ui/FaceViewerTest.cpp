// The face viewer and the face preview on shown windows: where the face lands in the panel or
// host, what is painted (frame, background, objects, no grid), when they lay out and paint
// again, the editing unit's notifications, the preview's bitmaps and its mouse.

#include "document/DrawRectShape.h"
#include "document/DrawingContext.h"
#include "document/SheetObject.h"
#include "editor/ui/CardDataViewer.h"
#include "editor/ui/CardViewer.h"
#include "editor/ui/EditorTestViews.h"
#include "editor/ui/ViewTestHelpers.h"
#include "platform/ui/ControlDragManager.h"
#include "support/PixelSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds small one-face designs, shows them in the viewer or the preview, and checks layout
// rectangles, paint counts and single pixels. Both fit the face into the room they have with its
// proportions kept and centre it, rounding down to whole pixels, so each expected rectangle can be
// worked out by hand. Shot turns a widget into an RGB32 picture whose pixels compare directly with
// the colour constants. The designs own the faces, while viewer and preview are handed bare
// pointers to them.
constexpr QRgb Black = 0xFF000000;
constexpr QRgb PanelColour = 0xFFF0F3FF; // 0xFFF3F0 as the platform stores it
constexpr QRgb White = 0xFFFFFFFF;

// A design of one face w x h (1/100 mm) on a grid paper, optionally with a 1 mm black-framed
// box in it.
std::unique_ptr<TSheetObject> Design(int32_t w, int32_t h, bool withBox = true)
{
    auto paper = std::make_unique<TFixedPaperType>();
    // 210 x 297 mm, an A4 sheet. One column and one row give the sheet the single face that FaceOf
    // returns.
    paper->Size = TCoordPoint(21000, 29700);
    paper->LabelSize = TCoordPoint(w, h);
    paper->Columns = 1;
    paper->Rows = 1;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    if (withBox) {
        auto box = std::make_unique<TDrawRectShape>();
        // From a quarter to three quarters each way: on a face of 9100 x 5500 the box is (2275,
        // 1375, 6825, 4125).
        box->Frame() = TCoordRect(w / 4, h / 4, w * 3 / 4, h * 3 / 4);
        sheet->FrontCards().GetItem(0)->AddObject(std::move(box));
    }
    return sheet;
}

TCardObject* FaceOf(TSheetObject& sheet)
{
    // The sheet keeps owning the face, so the pointer is good only as long as the sheet lives.
    return sheet.FrontCards().GetItem(0);
}

QImage Shot(QWidget* w)
{
    // grab renders the widget itself instead of reading the screen. RGB32 pixels read back with an
    // alpha of FF, as the constants have.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class FaceViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.AddExtension(std::make_unique<TObjFrameContext>(true));
        viewer = std::make_unique<TInterfacedCardEditor>(&window, context);
        viewer->Panel()->setGeometry(0, 0, 210, 110);
        viewer->Panel()->show();
        ASSERT_TRUE(window.ShowExposed());
    }

    // Members go in reverse order, so the viewer ends before the context and the window it was
    // made with.
    TEditorWindow window{QSize(300, 200)};
    TDrawingContext context;
    std::unique_ptr<TInterfacedCardEditor> viewer;
};

} // namespace

TEST_F(FaceViewerTest, FaceFittedIntoThePanel)
{
    auto wide = Design(9100, 5500);
    viewer->SetCard(FaceOf(*wide));
    // Five pixels stay free on each side, so a panel of 210 x 110 has room for 200 x 100. The
    // height decides: 9100 * 100 / 5500 gives 165 pixels across, and (210 - 165) / 2 gives a left
    // edge of 22.
    EXPECT_EQ(viewer->LabelRect(), (TRect{22, 5, 187, 105}));
    EXPECT_EQ(viewer->CoordSystem(), (TCoordSystem{9100, 5500, 165, 100, 22, 5}));
    auto tall = Design(5500, 9100);
    viewer->SetCard(FaceOf(*tall));
    // Again the height decides: 5500 * 100 / 9100 gives 60 pixels across, and (210 - 60) / 2 = 75.
    EXPECT_EQ(viewer->LabelRect(), (TRect{75, 5, 135, 105}));

    viewer->Panel()->resize(110, 310);
    // Now the width decides: 100 across makes 165 down, and (310 - 165) / 2 gives 72 for the top.
    EXPECT_EQ(viewer->LabelRect(), (TRect{5, 72, 105, 237})) << "a resize lays the face out again";
    // The two margins of 5 use up the whole width of 10.
    viewer->Panel()->resize(10, 310);
    EXPECT_EQ(viewer->LabelRect(), (TRect{5, 72, 105, 237})) << "no room: the last layout stays";
}

TEST_F(FaceViewerTest, PaintsFrameBackgroundAndObjectsButNoGrid)
{
    auto design = Design(9100, 5500);
    // The grid is switched on in the design, so its absence from the picture is the viewer's
    // doing.
    design->GridVisible = true;
    viewer->SetCard(FaceOf(*design));
    const QImage shot = Shot(viewer->Panel());
    for (const QPoint p : {QPoint(0, 0), QPoint(209, 0), QPoint(0, 109), QPoint(209, 109), QPoint(100, 0)})
        EXPECT_EQ(shot.pixel(p), Black) << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixel(10, 50), PanelColour) << "beside the face";
    EXPECT_EQ(shot.pixel(200, 50), PanelColour);
    // The box covers the middle half of the face: 63 .. 146 across, 30 .. 80 down.
    EXPECT_TRUE(IsInk(shot, 63, 55) || IsInk(shot, 64, 55)) << "the box's left edge";
    int whites = 0;
    // Starts and stops three pixels inside the label rectangle (22, 5, 187, 105), which leaves its
    // outline out. The box is skipped with one pixel to spare on each side.
    for (int y = 8; y < 102; ++y)
        for (int x = 25; x < 184; ++x) {
            const bool inBox = x >= 62 && x <= 147 && y >= 29 && y <= 81;
            if (!inBox) {
                whites += shot.pixel(x, y) == White;
                EXPECT_EQ(shot.pixel(x, y), White) << "no grid, no trim frame at " << x << "," << y;
            }
        }
    EXPECT_GT(whites, 0);
    SaveTestPicture(shot, "face-viewer");
}

TEST_F(FaceViewerTest, SetCardPaintsAtOnceUnlessTheFaceIsAlreadyShown)
{
    auto design = Design(9100, 5500);
    TPaintRecorder paints(viewer->Panel());
    viewer->SetCard(FaceOf(*design));
    EXPECT_EQ(paints.Count, 1) << "painted at once";
    viewer->SetCard(FaceOf(*design));
    EXPECT_EQ(paints.Count, 1) << "the face shown already: nothing";
    // Naming the base class bypasses the override and its check for a face already shown.
    viewer->TCardViewer::SetCard(FaceOf(*design));
    EXPECT_EQ(paints.Count, 2) << "the viewer's own SetCard lays out and paints the same face";
    viewer->SetCard(nullptr);
    EXPECT_EQ(viewer->Card(), FaceOf(*design)) << "none keeps the face shown";
}

TEST_F(FaceViewerTest, FollowsTheEditingUnit)
{
    auto first = Design(9100, 5500);
    auto second = Design(5500, 9100);
    TCountingEditingUnit unit;
    viewer->SetEditingUnit(&unit);
    unit.SetSheet(first.get());
    unit.SetCard(FaceOf(*first));
    EXPECT_EQ(viewer->Card(), FaceOf(*first));
    TPaintRecorder paints(viewer->Panel());
    // Changing the sheet alone already clears the viewer's face; the new one arrives with the
    // SetCard that follows.
    unit.SetSheet(second.get());
    EXPECT_EQ(viewer->Card(), nullptr) << "a face of the sheet left is shown no more";
    unit.SetCard(FaceOf(*second));
    EXPECT_EQ(viewer->Card(), FaceOf(*second));
    EXPECT_EQ(viewer->LabelRect(), (TRect{75, 5, 135, 105}));
    const int before = paints.Count;
    unit.SetRecordIndex(0);
    viewer->SetEditingUnit(nullptr);
    // The unit goes on working after the viewer has left it, and this change must no longer reach
    // the viewer.
    unit.SetCard(FaceOf(*first));
    EXPECT_EQ(viewer->Card(), FaceOf(*second)) << "left the unit";
    EXPECT_GE(paints.Count, before);
}

TEST_F(FaceViewerTest, TheUnitGoingFirstIsForgotten)
{
    auto unit = std::make_unique<TCountingEditingUnit>();
    viewer->SetEditingUnit(unit.get());
    // The unit ends while the viewer is still attached, and the viewer must not keep a pointer to
    // it.
    unit.reset();
    EXPECT_EQ(viewer->EditingUnit(), nullptr);
}

// --- the face preview

namespace {

class FacePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Host and preview are owned by their Qt parents and go with the window, so the fixture
        // holds them as plain pointers.
        host = new QWidget(&window);
        host->setGeometry(0, 0, 220, 220);
        QPalette palette = host->palette();
        palette.setColor(host->backgroundRole(), QColor(10, 200, 30));
        host->setPalette(palette);
        preview = new TCardDataViewer(host);
        ASSERT_TRUE(window.ShowExposed());
    }

    void Show(TSheetObject& design)
    {
        TCardObject* face = FaceOf(design);
        preview->SetCard(face, face->GetGeometry());
        // Works off the events queued by the new face before a test looks at the result.
        QCoreApplication::processEvents();
    }

    TEditorWindow window{QSize(400, 400)};
    QWidget* host = nullptr;
    TCardDataViewer* preview = nullptr;
};

} // namespace

TEST_F(FacePreviewTest, CentredInTheHostAboveTheReserve)
{
    EXPECT_FALSE(preview->FramePanel()->isVisible()) << "no face yet";
    // The colour is stored with blue highest: (10, 200, 30) becomes 1E for blue, C8 for green and
    // 0A for red.
    EXPECT_EQ(preview->Color(), 0x1EC80A) << "the host's colour";
    auto design = Design(10000, 5000);
    Show(*design);
    ASSERT_TRUE(preview->FramePanel()->isVisible());
    // Ten pixels stay free on each side, leaving 200 across and, at two to one, 100 down. The
    // frame adds 2 pixels all round, which makes 204 x 104, placed at (220 - 204) / 2 = 8 and (220
    // - 104) / 2 = 58.
    EXPECT_EQ(preview->FramePanel()->geometry(), QRect(8, 58, 204, 104));
    EXPECT_EQ(preview->geometry(), QRect(2, 2, 200, 100));
    EXPECT_EQ(preview->CoordSystem(), (TCoordSystem{10000, 5000, 200, 100, 0, 0}));

    preview->BottomReserve = 40;
    // Setting the reserve doesn't lay out anything here, and Qt sends no resize event for an
    // unchanged size, hence one pixel more and back. The top is then (220 - 40 - 104) / 2 = 38.
    host->resize(220, 220 + 1);
    host->resize(220, 220);
    EXPECT_EQ(preview->FramePanel()->geometry(), QRect(8, 38, 204, 104)) << "the host's resize relayouts";

    preview->SetCard(nullptr, {});
    EXPECT_FALSE(preview->FramePanel()->isVisible()) << "no face hides the frame";
}

TEST_F(FacePreviewTest, AFaceWithoutSizeOrAHostTooSmallHidesTheFrame)
{
    auto design = Design(10000, 5000);
    Show(*design);
    // The margins take 20 pixels, so a width of 19 leaves nothing for the face.
    host->resize(19, 220);
    EXPECT_FALSE(preview->FramePanel()->isVisible());
    host->resize(220, 220);
    EXPECT_TRUE(preview->FramePanel()->isVisible());
    preview->SetCard(FaceOf(*design), TLabelGeometry{});
    EXPECT_FALSE(preview->FramePanel()->isVisible());
    // Shows the frame directly, even though the geometry still has no size.
    preview->SetViewerVisible(true);
    EXPECT_TRUE(preview->FramePanel()->isVisible());
}

TEST_F(FacePreviewTest, RenderBitmapIsAnRgbPictureOfTheViewer)
{
    // Without the box the middle of the picture is pure background, and the outline is the one
    // other thing to check.
    auto design = Design(10000, 5000, false);
    FaceOf(*design)->Background->SetColor(clRed);
    Show(*design);
    const std::unique_ptr<TBitmap> plain = preview->RenderBitmap();
    ASSERT_EQ(plain->GetWidth(), 200);
    ASSERT_EQ(plain->GetHeight(), 100);
    EXPECT_EQ(plain->GetPixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(plain->Image().format(), QImage::Format_RGB888);
    const QImage image = plain->Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(100, 50), 0xFFFF0000u) << "the face's background";
    EXPECT_EQ(image.pixel(0, 50), Black) << "the label's outline";
    EXPECT_EQ(image.pixel(100, 0), Black);
    SaveTestPicture(image, "face-preview-plain");

    preview->Smooth = true;
    const std::unique_ptr<TBitmap> smooth = preview->RenderBitmap();
    ASSERT_EQ(smooth->GetWidth(), 200);
    ASSERT_EQ(smooth->GetHeight(), 100);
    EXPECT_EQ(smooth->Image().format(), QImage::Format_RGB888);
    const QImage soft = smooth->Image().convertToFormat(QImage::Format_RGB32);
    SaveTestPicture(soft, "face-preview-smooth");
    EXPECT_EQ(soft.pixel(100, 50), 0xFFFF0000u) << "flat areas stay";
    // Red is the telling channel, as the background has it at 255 and the outline at 0. One dark
    // part in three gives about 255 * 2 / 3 = 170.
    const QColor edge(soft.pixel(0, 50));
    EXPECT_GT(edge.red(), 0) << "the one-pixel outline drawn at three times the size is a third as dark";
    EXPECT_LT(edge.red(), 255);
    EXPECT_EQ(QColor(soft.pixel(100, 0)).red(), edge.red());

    // The paint shows the render.
    const QImage painted = Shot(preview);
    EXPECT_EQ(painted.size(), QSize(200, 100));
    EXPECT_EQ(painted.pixel(100, 50), 0xFFFF0000u);
}

TEST_F(FacePreviewTest, PressStartsADragOnlyWithoutAClickHandler)
{
    auto design = Design(10000, 5000);
    Show(*design);
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(20, 20));
    // The press only prepares a drag. Released at the same place it never begins, and nothing may
    // stay pending for the next press.
    EXPECT_TRUE(TControlDragManager::Instance().IsPending());
    EXPECT_EQ(TControlDragManager::Instance().Source(), preview);
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(TControlDragManager::Instance().IsPending()) << "a click: the drag never began";

    int clicks = 0;
    int doubles = 0;
    // With a click handler set, the same press prepares no drag, and the click is reported once
    // the button is released.
    preview->OnClick = [&](TCardDataViewer*) { ++clicks; };
    preview->OnDblClick = [&](TCardDataViewer*) { ++doubles; };
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(TControlDragManager::Instance().IsPending());
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(doubles, 1);
}

TEST(FacePreviewThumbnail, RendersInAHiddenHostOfTheRequestedSize)
{
    // As the main window makes design-file thumbnails: a hidden panel of the thumbnail's size.
    QWidget host;
    // The margins of 10 leave 110 x 80; the width decides, and a face of two to one becomes 110 x
    // 55. The host is never shown, so layout and rendering must work without a visible window.
    host.resize(130, 100);
    auto* preview = new TCardDataViewer(&host);
    auto design = Design(10000, 5000);
    preview->Smooth = true;
    preview->SetCard(FaceOf(*design), FaceOf(*design)->GetGeometry());
    const std::unique_ptr<TBitmap> thumbnail = preview->RenderBitmap();
    EXPECT_EQ(thumbnail->GetWidth(), 110);
    EXPECT_EQ(thumbnail->GetHeight(), 55);
    EXPECT_EQ(thumbnail->Image().format(), QImage::Format_RGB888);
    // This point is inside the box, which spans about 27 to 82 across and 13 to 41 down, and the
    // box's inside shows white.
    EXPECT_EQ(thumbnail->Image().pixelColor(55, 27), QColor(Qt::white));
}
