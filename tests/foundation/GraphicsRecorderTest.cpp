// Elements recorded once must replay with the same geometry at any resolution and on any
// device; tags select elements; clip records nest and unwind.

#include "foundation/GraphicsRecorder.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

namespace {

// Expected edges are given in millimetres and converted here, so one expression serves 96, 100 and
// 600 dpi.
const auto Px = PixelsOfMm;

TRect DarkBox(const QImage& image)
{
    // Grey below 128 counts as ink, which keeps the paler part of smoothed glyph edges out of the
    // box.
    return BoxWhere(image, [](QRgb p) { return qGray(p) < 128; });
}


// Fills its box with a colour and notes that it was asked to draw.
class TFillElement : public TRectGraphicsElement {
public:
    TFillElement(const TFloatRect& box, TColor color, std::vector<int>* log = nullptr, int id = 0)
        : TRectGraphicsElement(box), m_color(color), m_log(log), m_id(id) {}
    void drawOn(I_GraphicsContext& context) override
    {
        // The note is made before any painting, so the log shows that drawOn was called even when
        // clipping hides the pixels.
        if (m_log)
            m_log->push_back(m_id);
        TCanvas& canvas = context.getCanvas();
        canvas.Brush.Color = m_color;
        canvas.Brush.Style = bsSolid;
        // Box stays in millimetres until this point; the context converts it at draw time, which
        // is what lets one recorded element serve several resolutions.
        canvas.FillRect(context.toDeviceRect(Box));
    }

private:
    TColor m_color;
    // Borrowed, not owned: the vector must outlive the recorder that holds the element. Null means
    // no notes are taken.
    std::vector<int>* m_log;
    int m_id;
};

// Overrides nothing, so calls on it reach the base class versions of drawOn and getDrawingBox.
class TForgetfulElement : public TGraphicsElement {};

} // namespace

TEST(GraphicsRecorder, ReplayByTagDrawsOnlyThatTagAndNoClips)
{
    std::vector<int> log;
    TGraphicsRecorder recorder;
    recorder.setTag(3);
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(0, 0, 5, 5), clRed, &log, 1));
    // The push is recorded while tag 3 is current and its pop while tag 5 is. A replay of tag 3
    // that obeyed clip records would run the push without the pop and leave the canvas clipped.
    recorder.pushClipArea(FloatRect(0, 0, 1, 1));
    recorder.setTag(5);
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(0, 0, 5, 5), clRed, &log, 2));
    recorder.popClipArea();
    recorder.setTag(3);
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(0, 0, 5, 5), clRed, &log, 3));
    EXPECT_EQ(recorder.getTag(), 3);
    // Three elements plus the push and the pop: clip records count as entries too.
    EXPECT_EQ(recorder.Count(), 5u);

    QImage image = WhiteImage(100, 100, 96);
    TCanvas canvas(&image);
    recorder.ReplayTag(3, canvas, std::nullopt, FloatPoint(96, 96), FloatPoint(0, 0));
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_FALSE(canvas.HasClip()) << "clip records are skipped";

    log.clear();
    // Element 2 is still asked to draw here, because its 5 mm box overlaps the recorded 1 mm clip.
    recorder.ReplayAll(canvas, FloatPoint(96, 96), FloatPoint(0, 0));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(canvas.HasClip()) << "the pop removed the clip again";
}

TEST(GraphicsRecorder, ClippedElementsAreNotAskedToDraw)
{
    std::vector<int> log;
    TGraphicsRecorder recorder;
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(0, 0, 5, 5), clRed, &log, 1));
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(50, 50, 60, 60), clRed, &log, 2));
    // Left equals right, so FillRect has no area to paint and the log is the sole evidence of the
    // call.
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(10, 0, 10, 20), clRed, &log, 3)); // no width

    QImage image = WhiteImage(400, 400, 96);
    TCanvas canvas(&image);
    // The clip rectangle is in device pixels. At 96 dpi the second box starts at 50 mm, about 189
    // pixels, well beyond 100; the third sits near pixel 38 and is inside. An overlap test that
    // treats a zero-width box as empty would lose the third one.
    recorder.ReplayAll(canvas, FloatPoint(96, 96), FloatPoint(0, 0), Rect(0, 0, 100, 100));
    EXPECT_EQ(log, (std::vector<int>{1, 3})) << "a box wholly outside is skipped; an edge-only box is not";
    log.clear();
    // Without the clip rectangle the box at 50 mm is drawn as well, so the skip above came from
    // the rectangle and not from the element.
    recorder.ReplayAll(canvas, FloatPoint(96, 96), FloatPoint(0, 0));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(GraphicsRecorder, EmptyRecorderDrawsNothing)
{
    TGraphicsRecorder recorder;
    QImage image = WhiteImage(10, 10, 96);
    const QImage before = image.copy();
    {
        TCanvas canvas(&image);
        // This clip is a marker. The recorder's contexts leave the canvas without a clip when they
        // end, so finding it still set after the replay shows that none was created.
        canvas.IntersectClipRect({0, 0, 5, 5});
        recorder.ReplayAll(canvas, FloatPoint(96, 96), FloatPoint(0, 0));
        EXPECT_TRUE(canvas.HasClip()) << "no context touched the clip";
    }
    EXPECT_EQ(image, before);
}

TEST(GraphicsRecorder, ReplaysTheSameGeometryAtAnyResolution)
{
    TGraphicsRecorder recorder;
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(2, 3, 12.5f, 8), clRed));
    // This area shares the elements' coordinates, so the replay offset has to move it along with
    // them.
    recorder.pushClipArea(FloatRect(0, 10, 8, 20));
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(4, 12, 14, 18), clBlue)); // clipped at 8 mm
    recorder.popClipArea();

    for (double dpi : {96.0, 600.0}) {
        const int size = Px(25, dpi);
        QImage image = WhiteImage(size, size, static_cast<int>(dpi));
        {
            TCanvas canvas(&image);
            // The offset is 1 mm to the right and nothing downwards, so the expected x values
            // below are the recorded ones plus 1 and the y values are unchanged.
            recorder.ReplayAll(canvas, FloatPoint(dpi, dpi), FloatPoint(1, 0));
        }
        // Red is recorded from 2 to 12.5 mm across, which the offset turns into 3 to 13.5.
        EXPECT_EQ(ColourBox(image, qRgb(255, 0, 0)), Rect(Px(3, dpi), Px(3, dpi), Px(13.5, dpi), Px(8, dpi)))
            << dpi;
        // Blue starts at 4 + 1 = 5 mm. Its right edge would be 14 + 1 = 15, but the clip ends at 8
        // + 1 = 9. A clip that ignored the offset would cut at 8.
        EXPECT_EQ(ColourBox(image, qRgb(0, 0, 255)), Rect(Px(5, dpi), Px(12, dpi), Px(9, dpi), Px(18, dpi)))
            << dpi;
    }
}

TEST(GraphicsRecorder, ReplaysOntoAPdfPageWithTheSameGeometry)
{
    TGraphicsRecorder recorder;
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(10, 10, 40, 20), clRed));
    // The area is taller than the blue element (60 mm against 50) and narrower (25 against 50), so
    // just the right edge of the element is cut.
    recorder.pushClipArea(FloatRect(0, 30, 25, 60));
    recorder.drawElement(std::make_unique<TFillElement>(FloatRect(10, 30, 50, 50), clBlue));
    recorder.popClipArea();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QSizeF(80, 80), QPageSize::Millimeter));
        // With zero margins the painter's origin is the corner of the page, so recorded
        // millimetres can be compared directly with positions on the rendered page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TCanvas canvas(&writer);
        EXPECT_EQ(canvas.PixelsPerInchX(), 600);
        recorder.ReplayAll(canvas, FloatPoint(600, 600), FloatPoint(0, 0));
    }
    // Rendered only after the block above has closed the canvas and the writer, since the PDF is
    // complete once they are gone.
    const QImage page = RenderPdfPage(pdf, 1, 100);
    if (page.isNull())
        SKIP_FOR_WANT_OF("pdftoppm is not installed");
    // One pixel of slack per edge: the page is drawn at 600 dpi and rasterised at 100, so an edge
    // can land on either side of a pixel boundary.
    const auto near = [](const TRect& got, const TRect& want) {
        return std::abs(got.Left - want.Left) <= 1 && std::abs(got.Top - want.Top) <= 1 &&
               std::abs(got.Right - want.Right) <= 1 && std::abs(got.Bottom - want.Bottom) <= 1;
    };
    const TRect red = ColourBox(page, qRgb(255, 0, 0));
    const TRect blue = ColourBox(page, qRgb(0, 0, 255));
    EXPECT_TRUE(near(red, Rect(Px(10, 100), Px(10, 100), Px(40, 100), Px(20, 100))))
        << red.Left << "," << red.Top << "," << red.Right << "," << red.Bottom;
    EXPECT_TRUE(near(blue, Rect(Px(10, 100), Px(30, 100), Px(25, 100), Px(50, 100))))
        << blue.Left << "," << blue.Top << "," << blue.Right << "," << blue.Bottom;
}

TEST(GraphicsContext, ConversionsRoundHalvesToEvenWithTheOffset)
{
    QImage image = WhiteImage(10, 10, 96);
    TCanvas canvas(&image);
    // This offset is in millimetres: 10 mm at 600 dpi is 236.2 pixels, so x = 0 lands on 236. The
    // wrapper context below takes its offset in device pixels and adds it after the conversion.
    TRecorderContext recorded(canvas, FloatPoint(600, 600), FloatPoint(10, 0), std::nullopt);
    EXPECT_EQ(recorded.toDeviceX(0), 236);
    EXPECT_EQ(recorded.toDeviceY(0), 0);
    EXPECT_EQ(recorded.toDeviceWidth(10), 236) << "lengths carry no offset";

    // The axes have different resolutions, so swapping them would show: 10 mm is 236 pixels across
    // but 118 (118.1) down.
    TCanvasWrapperGraphicsContext wrapped(canvas, Point(5, 7), FloatPoint(600, 300), std::nullopt);
    EXPECT_EQ(wrapped.toDeviceX(10), 236 + 5);
    EXPECT_EQ(wrapped.toDeviceY(10), 118 + 7);
    EXPECT_EQ(wrapped.toDeviceHeight(10), 118);
    TRect clip;
    // False reports that the context was given no clip rectangle; the output argument is not
    // looked at in that case.
    EXPECT_FALSE(wrapped.getClipRect(clip));
}

TEST(GraphicsContext, NestedClipsIntersectAndPopsUnwind)
{
    QImage image = WhiteImage(100, 100, 96);
    TCanvas canvas(&image);
    TRecorderContext context(canvas, FloatPoint(96, 96), FloatPoint(0, 0), std::nullopt);
    EXPECT_EQ(context.getClipRegion(), nullptr);
    context.pushClipRegion(QRegion(0, 0, 50, 50));
    // This region spans 25 to 75 on both axes. Cut by the first one, 0 to 50, it leaves 25 to 50,
    // hence the 25 by 25 result.
    context.pushClipRegion(QRegion(25, 25, 50, 50));
    EXPECT_EQ(canvas.ClipRegion(), QRegion(25, 25, 25, 25));
    ASSERT_NE(context.getClipRegion(), nullptr);
    EXPECT_EQ(*context.getClipRegion(), QRegion(25, 25, 25, 25));
    context.popClipRegion();
    // The pop brings back the outer region whole, so the earlier state has to be kept; it cannot
    // be worked out from the intersection.
    EXPECT_EQ(canvas.ClipRegion(), QRegion(0, 0, 50, 50));
    context.popClipRegion();
    EXPECT_FALSE(canvas.HasClip());
    try {
        context.popClipRegion();
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        FAIL() << "pop on an empty stack";
    } catch (const EGraphicsOpeException& e) {
        EXPECT_EQ(e.Message(), "ClipStack empty");
    }
}

TEST(GraphicsContext, LeftoverClipsAreDroppedWithoutThrowing)
{
    QImage image = WhiteImage(100, 100, 96);
    TCanvas canvas(&image);
    {
        TRecorderContext context(canvas, FloatPoint(96, 96), FloatPoint(0, 0), std::nullopt);
        // Left without a pop on purpose: the end of the scope has to remove it from the canvas.
        context.pushClipRegion(QRegion(0, 0, 10, 10));
    }
    EXPECT_FALSE(canvas.HasClip());
}

TEST(GraphicsContext, CanvasWrapperClipsAreasAndGuardsUnwind)
{
    QImage image = WhiteImage(100, 100, 96);
    {
        TCanvas canvas(&image);
        TCanvasWrapper wrapper(canvas, Point(0, 0), FloatPoint(96, 96));
        EXPECT_FALSE(wrapper.isRecording());
        try {
            TClipAreaGuard guard(wrapper, FloatRect(0, 0, 5, 5));
            // The wrapper is not recording, so the element is painted at once, while the guard's
            // clip is in force. That is why the 20 mm box shows up as 5 mm in the final check.
            wrapper.drawElement(std::make_unique<TFillElement>(FloatRect(0, 0, 20, 20), clRed));
            throw std::runtime_error("drawing failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(canvas.HasClip()) << "the guard popped on the way out";
        EXPECT_EQ(wrapper.GetContext().ClipDepth(), 0u);
    }
    EXPECT_EQ(ColourBox(image, qRgb(255, 0, 0)), Rect(0, 0, Px(5, 96), Px(5, 96)));
}

TEST(GraphicsElement, BaseOperationsNameTheClass)
{
    QImage image = WhiteImage(10, 10, 96);
    TCanvas canvas(&image);
    TRecorderContext context(canvas, FloatPoint(96, 96), FloatPoint(0, 0), std::nullopt);
    TForgetfulElement element;
    try {
        element.drawOn(context);
        FAIL();
    } catch (const EGraphicsOpeException& e) {
        // The message carries the name of the derived class although the throwing code is in the
        // base. Searching for a part leaves the rest of the wording free.
        EXPECT_NE(e.Message().find("TForgetfulElement drawOn"), std::string::npos) << e.Message();
    }
    TFloatRect box;
    try {
        element.getDrawingBox(box);
        FAIL();
    } catch (const EGraphicsOpeException& e) {
        EXPECT_NE(e.Message().find("TForgetfulElement getDrawingBox"), std::string::npos) << e.Message();
    }
}

namespace {

// Stands in for a real graphic and keeps the arguments of the latest Draw call, so the test can
// check what the element passes on.
class TFakeGraphic : public I_RefGraphic {
public:
    int32_t Prepare(int32_t, int32_t) override { return 0; }
    void Draw(TCanvas& canvas, const TRect& rect, const QRegion* clipRegion, uint8_t flags,
              const TRect& clipRect) override
    {
        ++draws;
        lastRect = rect;
        lastClip = clipRect;
        lastFlags = flags;
        hadRegion = clipRegion != nullptr;
        // Read during the call, because the brush may be changed again afterwards.
        brushSolid = canvas.Brush.Style == bsSolid;
    }
    void DrawOnColor(TCanvas&, const TRect&, TColor) override {}

    int draws = 0;
    TRect lastRect, lastClip;
    uint8_t lastFlags = 0;
    bool hadRegion = false;
    bool brushSolid = false;
};

} // namespace

TEST(RefGraphicElement, DrawsIntoItsDeviceBoxWithTheVisiblePart)
{
    auto graphic = std::make_shared<TFakeGraphic>();
    QImage image = WhiteImage(200, 200, 96);
    TCanvas canvas(&image);
    // Set to clear beforehand, so a solid brush seen inside Draw must have been set on the way
    // there.
    canvas.Brush.Style = bsClear;
    {
        TCanvasWrapperGraphicsContext context(canvas, Point(0, 0), FloatPoint(96, 96), Rect(0, 0, 50, 50));
        // 25.3999 mm at 96 dpi is just under 96 pixels; the expected edge of 96 shows rounding,
        // where truncation would give 95.
        TRefGraphicElement element(FloatRect(0, 0, 25.3999f, 25.3999f), RefGraphicDrawTransparent, graphic);
        // The region reaches to 80 and the clip rectangle to 50. Draw receives the two separately,
        // so lastClip is still 50.
        TClipRegionGuard clip(context, QRegion(0, 0, 80, 80));
        element.drawOn(context);
    }
    ASSERT_EQ(graphic->draws, 1);
    EXPECT_EQ(graphic->lastRect, Rect(0, 0, 96, 96));
    EXPECT_EQ(graphic->lastClip, Rect(0, 0, 50, 50)) << "the clip rectangle cut to the box";
    EXPECT_EQ(graphic->lastFlags, RefGraphicDrawTransparent);
    EXPECT_TRUE(graphic->hadRegion);
    EXPECT_TRUE(graphic->brushSolid);
    EXPECT_FALSE(canvas.HasClip()) << "the guard popped the region";

    TCanvasWrapperGraphicsContext outside(canvas, Point(0, 0), FloatPoint(96, 96), Rect(100, 100, 150, 150));
    // Shares the graphic with the first element, so its draw count carries on from 1. The box ends
    // near pixel 38 while the clip rectangle starts at 100.
    TRefGraphicElement element(FloatRect(0, 0, 10, 10), 0, graphic);
    element.drawOn(outside);
    EXPECT_EQ(graphic->draws, 1) << "nothing visible, nothing drawn";
}

TEST(GraphicsRecorder, TextScalesWithTheReplayResolution)
{
    class TTextElement : public TRectGraphicsElement {
    public:
        using TRectGraphicsElement::TRectGraphicsElement;
        void drawOn(I_GraphicsContext& context) override
        {
            TCanvas& canvas = context.getCanvas();
            // The height is converted at replay: 5 mm gives 19 pixels at 96 dpi and 118 at 600. A
            // size fixed when recording would not scale.
            canvas.Font.Height = -context.toDeviceHeight(5);
            canvas.Brush.Style = bsClear;
            canvas.TextOut(context.toDeviceX(Box.Left), context.toDeviceY(Box.Top), Sjis("日本語テキスト"));
        }
    };
    TGraphicsRecorder recorder;
    recorder.drawElement(std::make_unique<TTextElement>(FloatRect(5, 5, 45, 12)));
    TRect boxes[2];
    const double dpis[2] = {96, 600};
    for (int i = 0; i < 2; ++i) {
        const int size = Px(50, dpis[i]);
        QImage image = WhiteImage(size, Px(20, dpis[i]), static_cast<int>(dpis[i]));
        {
            TCanvas canvas(&image);
            recorder.ReplayAll(canvas, FloatPoint(dpis[i], dpis[i]), FloatPoint(0, 0));
        }
        boxes[i] = DarkBox(image);
    }
    // 6.25 fine pixels make one coarse pixel, so the 600 dpi edges are divided by this before they
    // are compared.
    const double scale = 600.0 / 96.0;
    // The text is 7 characters of 5 mm (less the side bearings); edges may move by a
    // pixel or two of the coarser image.
    EXPECT_NEAR(boxes[1].Left / scale, boxes[0].Left, 2);
    EXPECT_NEAR(boxes[1].Right / scale, boxes[0].Right, 2);
    EXPECT_NEAR(boxes[1].Top / scale, boxes[0].Top, 2);
    EXPECT_NEAR(boxes[1].Bottom / scale, boxes[0].Bottom, 2);
    EXPECT_NEAR(boxes[0].Right - boxes[0].Left, Px(35, 96), 8);
    EXPECT_GE(boxes[0].Left, Px(5, 96));
}
