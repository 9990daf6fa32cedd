// Registered shapes drawn on a page: the picture's silhouette in the object's own fill, plain,
// hatched or as a gradient, with no outline of its own, on the screen at 96 dpi, printed onto a
// 600-dpi bitmap and onto a PDF page. Pixels are checked at places computed from the shape's
// millimetres; the pictures are kept in the build folder for a person to look at.

#include "document/ObjectKindsTestSupport.h"

#include "document/DrawingContext.h"
#include "document/autoshape/DrawAutoShape.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/metafile/MetafileFixtures.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

// COLORREFs of the test picture's own pen and brush.
constexpr uint32_t CrGreen = 0x00FF00, CrBlue = 0xFF0000;
constexpr double PageMm = 60;

// 100 x 100 reference pixels: a rectangle with a created brush and a created pen six pixels
// wide, and an ellipse drawn with the stock black pen and stock black brush.
std::shared_ptr<I_Illust> TwoShapes(int size = 100)
{
    TEmfBuilder b;
    b.Handles = 3;
    b.Brush(1, 0, CrBlue).Select(1).Pen(2, 0, 6, CrGreen).Select(2).Rectangle(10, 10, 45, 90);
    b.Select(emf::StockObjectFlag | 7).Select(emf::StockObjectFlag | 4).Rec(emf::EMR_ELLIPSE, {55, 10, 90, 90});
    const TByteBuffer file = b.File(size, size);
    auto illust = NewIllust();
    TMemoryStream s(std::vector<uint8_t>(file.begin(), file.end()));
    illust->LoadFromStream(s);
    return illust;
}

// The frame is 10..50 mm; a 2 mm line insets the picture to 11..49 mm.
double MmOf(double pictureX)
{
    return 11 + 0.38 * pictureX;
}

int CountWhere(const QImage& image, const std::function<bool(QRgb)>& test, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

// Pixels of the picture's own outline and brush colours, or of the stock black ones.
int OwnColours(const QImage& image)
{
    return CountWhere(image, [](QRgb p) {
        return Near(p, qRgb(0, 255, 0)) || Near(p, qRgb(0, 0, 255)) || Near(p, qRgb(0, 0, 0));
    });
}

enum class TTarget { Screen, Printed600, PdfPage };

const char* NameOf(TTarget target)
{
    switch (target) {
    case TTarget::Screen: return "screen";
    case TTarget::Printed600: return "printed-600dpi";
    case TTarget::PdfPage: return "pdf";
    }
    return "";
}

class AutoShapeDrawing : public ObjectKindsTest, public ::testing::WithParamInterface<TTarget> {
protected:
    void SetUp() override
    {
        ObjectKindsTest::SetUp();
        shape = CreateDrawObjectOf<TDrawAutoShape>();
        shape->Frame() = TCoordRect(1000, 1000, 5000, 5000);
        shape->Line().Width.Value = 200;
        shape->Illust().SetIllust(TwoShapes());
    }

    // The page with the shape, and the resolution it was rendered at; a null image when the
    // PDF cannot be rendered here.
    QImage Render(const char* picture)
    {
        TDrawingContext context;
        TGraphicsRecorder recorder;
        QImage page;
        switch (GetParam()) {
        case TTarget::Screen: {
            dpi = 96;
            page = WhiteImage(PixelsOfMm(PageMm, dpi), PixelsOfMm(PageMm, dpi), dpi);
            TCanvas canvas(&page);
            TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(96, 96));
            shape->PrintOn(wrapper, FloatPoint(0, 0), context);
            break;
        }
        case TTarget::Printed600: {
            dpi = 600;
            shape->PrintOn(recorder, FloatPoint(0, 0), context);
            page = WhiteImage(PixelsOfMm(PageMm, dpi), PixelsOfMm(PageMm, dpi), dpi);
            TCanvas canvas(&page);
            canvas.SetOutputCanvas(true);
            recorder.ReplayAll(canvas, FloatPoint(600, 600), FloatPoint(0, 0));
            break;
        }
        case TTarget::PdfPage:
            dpi = 150;
            shape->PrintOn(recorder, FloatPoint(0, 0), context);
            page = PdfPage(recorder);
            break;
        }
        if (!page.isNull())
            SaveTestPicture(page, QStringLiteral("registered-shape-%1-%2").arg(picture, NameOf(GetParam())));
        return page;
    }
    static QImage PdfPage(const TGraphicsRecorder& recorder)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("shape.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(600);
            writer.setPageSize(QPageSize(QSizeF(PageMm, PageMm), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            TCanvas canvas(&writer);
            canvas.SetOutputCanvas(true);
            recorder.ReplayAll(canvas, FloatPoint(600, 600), FloatPoint(0, 0));
        }
        return RenderPdfPage(pdf, 1, 150);
    }
    QRgb At(const QImage& page, double xmm, double ymm) const
    {
        return page.pixel(PixelsOfMm(xmm, dpi), PixelsOfMm(ymm, dpi));
    }
    // The pixels of a part of the picture, in its own coordinates.
    QRect PictureArea(double l, double t, double r, double b) const
    {
        return QRect(QPoint(PixelsOfMm(MmOf(l), dpi), PixelsOfMm(MmOf(t), dpi)),
                     QPoint(PixelsOfMm(MmOf(r), dpi), PixelsOfMm(MmOf(b), dpi)));
    }
    // The places that are no shape: between the two, beside the ellipse inside its box, and
    // outside the object's frame.
    void ExpectBackgroundUntouched(const QImage& page) const
    {
        const QRgb white = qRgb(255, 255, 255);
        EXPECT_EQ(At(page, MmOf(50), MmOf(50)), white) << "between the shapes";
        EXPECT_EQ(At(page, MmOf(57), MmOf(12)), white) << "in the ellipse's box, outside the ellipse";
        EXPECT_EQ(At(page, MmOf(8), MmOf(50)), white) << "where the rectangle's outline was";
        EXPECT_EQ(At(page, 5, 5), white);
        EXPECT_EQ(At(page, 55, 30), white);
    }

    std::unique_ptr<TDrawAutoShape> shape;
    int dpi = 0;
};

TEST_P(AutoShapeDrawing, APlainFillPaintsBothShapesInsideAndNoOutline)
{
    shape->Fill().Color = clRed;
    const QImage page = Render("solid");
    if (page.isNull())
        SKIP_FOR_WANT_OF("pdftoppm is not installed");
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_TRUE(Near(At(page, MmOf(27), MmOf(50)), red, 0)) << "the rectangle, own brush replaced";
    EXPECT_TRUE(Near(At(page, MmOf(72), MmOf(50)), red, 0)) << "the ellipse, stock brush replaced";
    EXPECT_TRUE(Near(At(page, MmOf(11), MmOf(50)), red, 0)) << "the fill reaches the rectangle's edge";
    EXPECT_EQ(OwnColours(page), 0) << "no outline, created or stock";
    ExpectBackgroundUntouched(page);
}

TEST_P(AutoShapeDrawing, AClearFillDrawsNothingAndAHatchDrawsInTheFillColour)
{
    shape->Fill().Color = clRed;
    shape->Fill().BrushStyle = bsClear;
    const QImage clear = Render("clear");
    if (clear.isNull())
        SKIP_FOR_WANT_OF("pdftoppm is not installed");
    EXPECT_EQ(InkCount(clear), 0);

    shape->Fill().BrushStyle = bsCross;
    const QImage hatched = Render("cross-hatch");
    for (const QRect& area : {PictureArea(15, 15, 40, 85), PictureArea(65, 40, 80, 60)}) {
        const int pixels = area.width() * area.height();
        const int red = CountWhere(hatched, [](QRgb p) { return qGreen(p) < 160 && qRed(p) > 200; }, area);
        const int gaps = CountWhere(hatched, [](QRgb p) { return !Near(p, qRgb(255, 0, 0)); }, area);
        EXPECT_GT(red, pixels / 20) << "hatch lines";
        EXPECT_GT(gaps, pixels / 4) << "gaps between them (on the PDF page finer than its pixels)";
        EXPECT_EQ(CountWhere(hatched, [](QRgb p) { return qRed(p) < 200; }, area), 0) << "nothing but the fill colour";
    }
    EXPECT_EQ(OwnColours(hatched), 0);
    ExpectBackgroundUntouched(hatched);
}

TEST_P(AutoShapeDrawing, AGradientShowsOnlyInsideTheShapes)
{
    shape->Fill().FillMode = TFillMode::Gradient;
    shape->Fill().Color = clRed;
    shape->Fill().Color2 = clYellow;
    shape->Fill().GradientType = TGradientKind::LeftToRight;
    const QImage page = Render("gradient");
    if (page.isNull())
        SKIP_FOR_WANT_OF("pdftoppm is not installed");
    const QRgb left = At(page, MmOf(20), MmOf(50));
    const QRgb right = At(page, MmOf(80), MmOf(50));
    for (QRgb inside : {left, right}) {
        EXPECT_GT(qRed(inside), 220) << "red to yellow";
        EXPECT_LT(qBlue(inside), 40);
    }
    EXPECT_LT(qGreen(left), 110) << "the start colour on the left";
    EXPECT_GT(qGreen(right), 150) << "the end colour on the right";
    EXPECT_EQ(OwnColours(page), 0) << "no outline, and nothing blacked out";
    ExpectBackgroundUntouched(page);
}

TEST_P(AutoShapeDrawing, APictureClaimingAHugeFrameDrawsNothing)
{
    shape->Illust().SetIllust(TwoShapes(60000));
    ASSERT_EQ(shape->NaturalSize(), (TPoint{60000, 60000}));
    for (TFillMode mode : {TFillMode::Brush, TFillMode::Gradient}) {
        shape->Fill().FillMode = mode;
        const QImage page = Render("huge");
        if (page.isNull())
            SKIP_FOR_WANT_OF("pdftoppm is not installed");
        EXPECT_EQ(InkCount(page), 0);
    }
}

// The first pixel of the row inside [from, to) that the gradient paints, or to.
int GradientStart(const QImage& page, int y, int from, int to)
{
    for (int x = from; x < to; ++x)
        if (qRed(page.pixel(x, y)) > 200 && qBlue(page.pixel(x, y)) < 100)
            return x;
    return to;
}

class AutoShapeGradientResolution : public ObjectKindsTest {};

TEST_F(AutoShapeGradientResolution, ThePrintedGradientFollowsTheShapeAtThePrintersPixels)
{
    auto shape = CreateDrawObjectOf<TDrawAutoShape>();
    shape->Frame() = TCoordRect(1000, 1000, 5000, 5000);
    shape->Line().Width.Value = 200;
    shape->Illust().SetIllust(TwoShapes());
    shape->Fill().FillMode = TFillMode::Gradient;
    shape->Fill().Color = clRed;
    shape->Fill().Color2 = clYellow;
    TDrawingContext context;
    TGraphicsRecorder recorder;
    shape->PrintOn(recorder, FloatPoint(0, 0), context);
    const int dpi = 600;
    QImage page = WhiteImage(PixelsOfMm(PageMm, dpi), PixelsOfMm(PageMm, dpi), dpi);
    {
        TCanvas canvas(&page);
        canvas.SetOutputCanvas(true);
        recorder.ReplayAll(canvas, FloatPoint(dpi, dpi), FloatPoint(0, 0));
    }
    SaveTestPicture(page, QStringLiteral("registered-shape-gradient-edge-printed-600dpi"));
    // Near its top the ellipse's left edge moves about a printer pixel a row; the picture's
    // own 100 x 100 pixels stretched nine times would move it once in nine rows.
    const int top = PixelsOfMm(MmOf(12), dpi);
    const int from = PixelsOfMm(MmOf(55), dpi), to = PixelsOfMm(MmOf(72.5), dpi);
    std::set<int> starts;
    for (int y = top; y < top + 9; ++y)
        starts.insert(GradientStart(page, y, from, to));
    EXPECT_FALSE(starts.count(to)) << "every row holds gradient";
    EXPECT_GE(starts.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Targets, AutoShapeDrawing,
                         ::testing::Values(TTarget::Screen, TTarget::Printed600, TTarget::PdfPage),
                         [](const ::testing::TestParamInfo<TTarget>& info) {
                             std::string name = NameOf(info.param);
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
