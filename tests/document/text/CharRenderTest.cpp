// Text drawn with the installed Japanese fonts: sample images of horizontal and vertical
// text, and pixel checks that vertical text uses the fonts' vertical forms.

#include "document/text/CharDrawing.h"
#include "document/text/QtCharDevice.h"
#include "platform/FontMetrics.h"
#include "support/PixelSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// 10 pixels a millimetre.
const TFloatPoint Res{253.999f, 253.999f};

QImage Render(TCharDrawing& d, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    d.Draw(Res, painter, Rect(0, 0, w, h), Rect(0, 0, w, h));
    painter.end();
    return image;
}

// Bounding box of the dark pixels inside an area (the whole image by default).
QRect Ink(const QImage& image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TCharDrawing Text(const char* utf8, bool vertical, long double height = -8)
{
    TCharDrawing d;
    d.FontName = Sjis("ＭＳ ゴシック");
    d.CharHeight = height;
    d.Vertical = vertical;
    d.Lines = {Sjis(utf8)};
    return d;
}

TEST(CharRenderTest, VerticalFormsAreOtherGlyphs)
{
    for (const char* family : {"IPAGothic", "IPAMincho", "Noto Sans CJK JP"}) {
        SCOPED_TRACE(family);
        TFontRequest horizontal{QString::fromUtf8(family), -100, 0, false, false, false, false};
        TFontRequest vertical = horizontal;
        vertical.VerticalForms = true;
        TTextFont h(horizontal), v(vertical);
        for (const char* ch : {"。", "、", "ー", "「", "」", "（", "ぁ", "…"}) {
            SCOPED_TRACE(ch);
            TTextChar c{QString::fromUtf8(ch), true};
            bool upright = false;
            EXPECT_NE(v.GlyphFor(c, &upright), h.GlyphFor(c));
            EXPECT_TRUE(upright);
        }
        // Kanji have no vertical form; half-width characters are never upright.
        TTextChar kanji{QStringLiteral("漢"), true};
        EXPECT_EQ(v.GlyphFor(kanji), h.GlyphFor(kanji));
        bool upright = true;
        v.GlyphFor(TTextChar{QStringLiteral("A"), false}, &upright);
        EXPECT_FALSE(upright);
    }
}

TEST(CharRenderTest, LongVowelMarkStandsAlongTheColumn)
{
    QImage horizontal = Render(*std::make_unique<TCharDrawing>(Text("ー", false)), 200, 200);
    TCharDrawing v = Text("ー", true);
    QImage vertical = Render(v, 200, 200);
    SaveTestPicture(horizontal, QStringLiteral("long-vowel-horizontal"));
    SaveTestPicture(vertical, QStringLiteral("long-vowel-vertical"));
    QRect h = Ink(horizontal), c = Ink(vertical);
    ASSERT_FALSE(h.isNull());
    ASSERT_FALSE(c.isNull());
    EXPECT_GT(h.width(), 3 * h.height());
    EXPECT_GT(c.height(), 3 * c.width());
}

TEST(CharRenderTest, FullStopSitsInTheUpperRightOfItsVerticalCell)
{
    // One column at the right edge of a 20 mm box: the cell is the 8 mm square at the top right.
    TCharDrawing v = Text("。", true);
    QImage image = Render(v, 200, 200);
    SaveTestPicture(image, QStringLiteral("full-stop-vertical"));
    QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull());
    QRect cell(200 - 80, 0, 80, 80);
    EXPECT_TRUE(cell.contains(ink));
    EXPECT_GT(ink.center().x(), cell.center().x());
    EXPECT_LT(ink.center().y(), cell.center().y());

    TCharDrawing h = Text("。", false);
    QRect horizontal = Ink(Render(h, 200, 200));
    EXPECT_LT(horizontal.center().x(), 40); // lower left of the horizontal cell
    EXPECT_GT(horizontal.center().y(), 40);
}

TEST(CharRenderTest, HalfWidthCharactersLieOnTheirSideInVerticalText)
{
    TCharDrawing h = Text("E", false);
    TCharDrawing v = Text("E", true);
    QRect upright = Ink(Render(h, 200, 200));
    QRect lying = Ink(Render(v, 200, 200));
    ASSERT_FALSE(upright.isNull());
    ASSERT_FALSE(lying.isNull());
    EXPECT_GT(upright.height(), upright.width());
    EXPECT_GT(lying.width(), lying.height());
}

TEST(CharRenderTest, UprightDigitGroupStandsUpright)
{
    TCharDrawing v = Text("12", true);
    v.VertInHorz = true;
    QImage grouped = Render(v, 200, 200);
    TCharDrawing plain = Text("12", true);
    QImage lying = Render(plain, 200, 200);
    SaveTestPicture(grouped, QStringLiteral("digits-upright"));
    QRect g = Ink(grouped), l = Ink(lying);
    ASSERT_FALSE(g.isNull());
    ASSERT_FALSE(l.isNull());
    EXPECT_GT(g.width(), g.height());
    EXPECT_GT(l.height(), l.width());
    // Centred on the column's centre line at the right edge.
    EXPECT_NEAR(g.center().x(), 200 - 40, 8);
}

TEST(CharRenderTest, SampleTexts)
{
    struct Sample {
        const char* Name;
        const char* Lines;
        bool Vertical;
        bool Wrap;
    } samples[] = {
        {"horizontal", "漢字かなカナｶﾀｶﾅ、。「」ー|0123４５６ABCabc（株）…", false, false},
        {"vertical", "漢字かなカナ、。|「ラベル」ー～|ｶﾀｶﾅ ABC 123|ぁぃぅっゃ", true, false},
        {"vertical-wrapped", "縦書きの長い行は枠の端で折り返され、句読点は行頭に来ません。", true, true},
        {"horizontal-wrapped", "横書きの長い行は枠の端で折り返され、句読点は行頭に来ません。", false, true},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.Name);
        TCharDrawing d;
        d.FontName = Sjis("ＭＳ 明朝");
        d.CharHeight = -6;
        d.Vertical = s.Vertical;
        d.WrapMode = s.Wrap;
        d.VertInHorz = true;
        std::string all(s.Lines);
        for (size_t start = 0;;) {
            size_t p = all.find('|', start);
            d.Lines.push_back(Sjis(all.substr(start, p == std::string::npos ? p : p - start)));
            if (p == std::string::npos)
                break;
            start = p + 1;
        }
        QImage image = Render(d, 600, 600);
        SaveTestPicture(image, QString::fromUtf8(s.Name));
        QRect ink = Ink(image);
        ASSERT_FALSE(ink.isNull());
        if (s.Vertical)
            EXPECT_GT(ink.right(), 590); // columns start at the right edge
        else
            EXPECT_LT(ink.left(), 10);
    }
}

TEST(CharRenderTest, FittingWithRealFontsEndsForAnyBox)
{
    for (int mm : {1, 2, 4, 10, 40, 100, 250, 330, 400}) {
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(testing::Message() << mm << " mm, mode " << mode);
            TCharDrawing d;
            d.FontName = Sjis("ＭＳ ゴシック");
            d.CharHeight = -4;
            d.Lines = {Sjis("株式会社ラベル"), Sjis("TEL 03-1234-5678")};
            d.FixedFrame = mode <= 1;
            d.ForceRatio = mode == 1;
            d.FixedFrameAutoSize = mode == 2;
            d.AutoReduction = mode == 3;
            d.Vertical = mode % 2 == 1;
            d.VertInHorz = true;
            // 4 pixels a millimetre keeps a 400 mm image small.
            int px = std::max(1, mm * 4);
            QImage image(px, px, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            d.Draw(TFloatPoint{101.5996f, 101.5996f}, painter, Rect(0, 0, px, px), Rect(0, 0, px, px));
            painter.end();
            if (mm >= 40 && mode != 3) {
                EXPECT_FALSE(Ink(image).isNull());
            }
        }
    }
}

} // namespace

#include "document/text/CharDrawElement.h"
#include "foundation/GraphicsContext.h"
#include "platform/Canvas.h"

namespace {

TEST(CharDrawElementTest, DrawsInsideTheMarginsClippedToTheObject)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(&image);
        TCanvasWrapperGraphicsContext context(canvas, Point(0, 0), Res, std::nullopt);
        auto drawing = std::make_unique<TCharDrawing>(Text("漢字漢字漢字", false, -5));
        // Object 10..30 mm across; the text starts at the 15 mm margin and runs past the object.
        TDrawCharElement element(FloatRect(10, 10, 30, 20), FloatRect(15, 12, 28, 20), std::move(drawing));
        TFloatRect box;
        element.getDrawingBox(box);
        EXPECT_EQ(box, FloatRect(10, 10, 30, 20));
        element.drawOn(context);
    }
    QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 150);
    EXPECT_LE(ink.left(), 160);
    EXPECT_GE(ink.top(), 120);
    EXPECT_LE(ink.right(), 299); // clipped to the object
}

} // namespace

namespace {

TEST(CharRenderTest, RotationsStartFromTheirCorner)
{
    struct Row {
        const char* Why;
        int Rotation;
        QRect Cell; // where the 8 mm character must land in a 20 mm box
    } rows[] = {
        {"0: top left", 0, QRect(0, 0, 80, 80)},
        {"1: top right, running down", 1, QRect(120, 0, 80, 80)},
        {"2: bottom right, upside down", 2, QRect(120, 120, 80, 80)},
        {"3: bottom left, running up", 3, QRect(0, 120, 80, 80)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Why);
        TCharDrawing d = Text("漢", false);
        d.Rotation = r.Rotation;
        QRect ink = Ink(Render(d, 200, 200));
        ASSERT_FALSE(ink.isNull());
        EXPECT_TRUE(r.Cell.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

TEST(CharRenderTest, UnderlineRunsUnderTheWholeLine)
{
    TCharDrawing d = Text("あい", false);
    d.Underline = true;
    QImage image = Render(d, 300, 200);
    SaveTestPicture(image, QStringLiteral("underline"));
    // The lowest inked row is the underline: one unbroken stroke under both characters.
    QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull());
    int row = ink.bottom();
    int first = -1, last = -1, gaps = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool dark = qGray(image.pixel(x, row)) < 128;
        if (dark && first < 0)
            first = x;
        if (dark) {
            if (last >= 0 && x != last + 1)
                ++gaps;
            last = x;
        }
    }
    EXPECT_LE(first, 1);
    EXPECT_GE(last, 150);
    EXPECT_EQ(gaps, 0);
}

TEST(CharRenderTest, UnderlineOfAFrameFarLargerThanTheDeviceDrawsOnlyWhatShows)
{
    // Distributed over a box two hundred kilometres wide: the underline spans the whole line,
    // but only its visible part is drawn.
    TCharDrawing d = Text("あい", false);
    d.Underline = true;
    d.CharShift = csInterval;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const TRect huge = Rect(-1000000000, 0, 1000000000, 200);
        d.Draw(Res, painter, huge, huge);
    }
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull());
    for (int x = 0; x < image.width(); ++x)
        EXPECT_LT(qGray(image.pixel(x, ink.bottom())), 128) << "unbroken across the device at " << x;
}

TEST(CharRenderTest, BoldAndItalicChangeTheInk)
{
    TCharDrawing plain = Text("漢字", false);
    TCharDrawing bold = Text("漢字", false);
    bold.Bold = true;
    TCharDrawing italic = Text("漢字", false);
    italic.Italic = true;
    auto count = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    QImage p = Render(plain, 200, 100), b = Render(bold, 200, 100), i = Render(italic, 200, 100);
    EXPECT_GT(count(b), count(p) * 11 / 10);
    EXPECT_NE(p, i);
}

} // namespace
