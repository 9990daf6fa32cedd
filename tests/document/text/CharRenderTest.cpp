// Text drawn with the installed Japanese fonts: sample images of horizontal and vertical
// text, and pixel checks that vertical text uses the fonts' vertical forms.

#include "document/text/CharDrawing.h"
#include "document/text/FanShapedCharDrawing.h"
#include "document/text/QtCharDevice.h"
#include "platform/FontMetrics.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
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

// Lines written with "|" between them, as Shift-JIS.
TStrings LinesOf(const std::string& all)
{
    TStrings lines;
    for (size_t start = 0;;) {
        const size_t bar = all.find('|', start);
        lines.push_back(Sjis(all.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos)
            return lines;
        start = bar + 1;
    }
}

// One page at 600 dpi drawn by draw, given the page's size in pixels.
void DrawPdfPage(const QString& file, QPageSize::PageSizeId size, const std::function<void(QPainter&, QSize)>& draw)
{
    QPdfWriter pdf(file);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(size));
    QPainter painter(&pdf);
    draw(painter, QSize(pdf.width(), pdf.height()));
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
        d.Lines = LinesOf(s.Lines);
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

// A line that just fits its box keeps to one line on every device: the box is not rounded to
// the device's dots before the lines are broken, so the face breaks where the paper does.
TEST(CharDrawElementTest, AWrappedLineBreaksAlikeOnTheScreenAndOnPaper)
{
    // Six full-width characters of a 5 mm em are 30 mm; the box is 30.02 mm, which is 113
    // dots (29.90 mm) on a 96 dpi face and 709 dots (30.01 mm) at 600 dpi.
    for (const float dpi : {96.0f, 600.0f}) {
        SCOPED_TRACE(dpi);
        const float perMM = dpi / static_cast<float>(MillimetersPerInch);
        QImage image(static_cast<int>(40 * perMM), static_cast<int>(20 * perMM), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            TCanvasWrapperGraphicsContext context(canvas, Point(0, 0), TFloatPoint{dpi, dpi}, std::nullopt);
            auto drawing = std::make_unique<TCharDrawing>(Text("漢字漢字漢字", false, -5));
            drawing->WrapMode = true;
            TDrawCharElement element(FloatRect(0, 0, 30.02f, 20), FloatRect(0, 0, 30.02f, 20), std::move(drawing));
            element.drawOn(context);
        }
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isNull());
        EXPECT_LT(ink.bottom(), 5.5 * perMM) << "a second line";
        EXPECT_GT(ink.right(), 28 * perMM) << "the last character is on the first line";
    }
}

// A line longer than its object is cut at the object's edge on a PDF page as on the face.
TEST(CharDrawElementTest, ALongLineIsCutAtTheObjectOnAPdfPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cut.pdf"));
    DrawPdfPage(file, QPageSize::A6, [](QPainter& painter, QSize) {
        TCanvas canvas(&painter);
        TCanvasWrapperGraphicsContext context(canvas, Point(0, 0), TFloatPoint{600, 600}, std::nullopt);
        auto drawing = std::make_unique<TCharDrawing>(Text("山田太郎左衛門之助様御中", false, -5));
        // Object 10..40 mm across: the line of 60 mm runs past it.
        TDrawCharElement element(FloatRect(10, 10, 40, 20), FloatRect(10, 10, 40, 20), std::move(drawing));
        element.drawOn(context);
    });
    // 10 dots a millimetre.
    const QImage page = RenderPdfPage(file, 1, 254);
    ASSERT_FALSE(page.isNull());
    SaveTestPicture(page, QStringLiteral("cut-on-pdf"));
    const QRect ink = Ink(page);
    ASSERT_FALSE(ink.isNull());
    // The page's margins move everything alike; the text starts at the object's left edge.
    EXPECT_GT(ink.width(), 270) << "drawn up to the edge";
    EXPECT_LE(ink.width(), 301) << "cut at the object's right edge";
}

} // namespace

namespace {

// However long a line of an address list pasted into one text object, the part that shows in
// its box is drawn as the same characters alone would be: a line longer than the measuring
// context answers at once is neither laid out at a coarser size nor dropped.
TEST(CharRenderTest, ALongLineShowsAsItsFirstCharactersAlone)
{
    const QString address = QString::fromUtf8("東京都千代田区丸の内1-2-3 Osaka, ");
    const TRect box = Rect(0, 0, 600, 60);
    const auto render = [&](qsizetype characters) {
        QString text;
        while (text.size() < characters)
            text += address;
        TCharDrawing d = Text("", false, -10 * 0.3527763888888889L);
        d.Lines = {QStringToSjis(text.left(characters))};
        QImage image(box.Width(), box.Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        d.Draw(Res, painter, box, box);
        painter.end();
        return image;
    };
    const QImage alone = render(address.size());
    ASSERT_FALSE(Ink(alone).isNull());
    for (const qsizetype characters : {200, 4000, 17000}) {
        SCOPED_TRACE(characters);
        EXPECT_EQ(render(characters).copy(0, 0, Ink(alone).right() + 1, box.Height()),
                  alone.copy(0, 0, Ink(alone).right() + 1, box.Height()));
    }
}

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

namespace {

// The largest characters a text record can ask for: the greatest point size the record's
// word holds, and the widest characters a small height allows (measured at one unit a
// millimetre, the coarsest resolution the layout tries).
struct THugeText {
    const char* Why;
    long double Height;
    long double Width;
};
const THugeText HugeTexts[] = {
    {"65535 points", -65535 * 0.3527763888888889L, 0},
    {"16 m wide, 3 mm high", 3, 16000},
};

TCharDrawing HugeSquare(const THugeText& t)
{
    TCharDrawing d;
    d.FontName = Sjis("ＭＳ ゴシック");
    d.CharHeight = t.Height;
    d.CharWidth = t.Width;
    d.Lines = {Sjis("■")};
    return d;
}

// The box that puts the middle of the character's cell on the device point.
TRect BoxCentredOn(const THugeText& t, float dpi, QPoint centre)
{
    const auto px = [dpi](long double mm) { return static_cast<int64_t>(std::fabs(mm) * dpi / 25.4L); };
    const int64_t along = t.Width != 0 ? px(2 * t.Width) : px(t.Height);
    const int64_t cross = px(t.Height);
    const auto left = static_cast<int32_t>(centre.x() - along / 2);
    const auto top = static_cast<int32_t>(centre.y() - cross / 2);
    return Rect(left, top, static_cast<int32_t>(std::min<int64_t>(left + 2 * along, INT32_MAX)),
                static_cast<int32_t>(std::min<int64_t>(top + 2 * cross, INT32_MAX)));
}

TEST(CharRenderTest, TheLargestCharactersDrawOnASmallImage)
{
    for (const THugeText& t : HugeTexts) {
        SCOPED_TRACE(t.Why);
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            TCharDrawing d = HugeSquare(t);
            const TRect box = BoxCentredOn(t, 25, QPoint(32, 32));
            d.Draw(TFloatPoint{25, 25}, painter, box, box);
        }
        SaveTestPicture(image, QStringLiteral("huge-square-%1").arg(&t - HugeTexts));
        // The middle of the square covers the image's middle.
        EXPECT_LT(qGray(image.pixel(32, 32)), 128);
    }
}

TEST(CharRenderTest, TheLargestCharactersDrawOnAPdfPage)
{
    QTemporaryDir dir;
    for (const THugeText& t : HugeTexts) {
        SCOPED_TRACE(t.Why);
        const QString file = dir.filePath(QStringLiteral("huge.pdf"));
        DrawPdfPage(file, QPageSize::A6, [&](QPainter& painter, QSize page) {
            TCharDrawing d = HugeSquare(t);
            const TRect box = BoxCentredOn(t, 600, QPoint(page.width() / 2, page.height() / 2));
            d.Draw(TFloatPoint{600, 600}, painter, box, box);
        });
        // Larger than the page: an outline any viewer fills.
        const QImage page = RenderPdfPage(file, 1, 20);
        ASSERT_FALSE(page.isNull());
        EXPECT_LT(qGray(page.pixel(page.width() / 2, page.height() / 2)), 128);
    }
}

// Draws every character by itself: the reference the gathered runs must match pixel for pixel.
class TOneByOneDevice : public I_CharDevice {
public:
    explicit TOneByOneDevice(QPainter& painter) : m_device(painter) {}
    void SelectFont(const TCharFont& font, TColor color) override { m_device.SelectFont(font, color); }
    int32_t SpaceWidth() override { return m_device.SpaceWidth(); }
    void TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override
    {
        m_device.TextOut(x, y, text, clip);
        m_device.Flush();
    }
    void TextOutBaselineCentre(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override
    {
        m_device.TextOutBaselineCentre(x, y, text, clip);
        m_device.Flush();
    }

private:
    TQtCharDevice m_device;
};

TEST(CharRenderTest, RunsDrawEveryGlyphWhereItAloneWouldBe)
{
    struct Row {
        const char* Why;
        const char* Face;
        const char* Lines;
        bool Vertical;
        int Rotation;
        bool Bold, Italic, Underline;
        long double Width; // 0: the font's own proportions
    } rows[] = {
        {"horizontal, two lines", "ＭＳ ゴシック", "株式会社ラベル１２３|ABC gjpq 0123", false, 0, false, false, false, 0},
        {"vertical forms, lying Latin", "ＭＳ 明朝", "縦書き「ラベル」ー、。ぁ|ABC ｶﾀｶﾅ", true, 0, false, false, false, 0},
        {"turned a quarter", "ＭＳ ゴシック", "回転ABC", false, 1, false, false, false, 0},
        {"upside down", "ＭＳ ゴシック", "回転ABC", false, 2, false, false, false, 0},
        {"turned three quarters", "ＭＳ 明朝", "回転ABC", true, 3, false, false, false, 0},
        {"bold and italic", "ＭＳ ゴシック", "太字斜体BOLD|二行目", false, 0, true, true, false, 0},
        {"vertical bold italic", "ＭＳ 明朝", "太字「縦」ー|AB", true, 0, true, true, false, 0},
        {"underlined", "ＭＳ ゴシック", "下線gjpq|二行", false, 0, false, false, true, 0},
        {"narrowed", "ＭＳ ゴシック", "幅を変えたABC", false, 0, false, false, false, 1.2L},
        {"narrowed vertical italic", "ＭＳ 明朝", "幅「縦」AB", true, 0, false, true, false, 1.2L},
        {"a face without kanji", "Century", "Century 漢字", false, 0, false, false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Why);
        TCharDrawing d;
        d.FontName = Sjis(r.Face);
        d.CharHeight = r.Width != 0 ? 3 : -3;
        d.CharWidth = r.Width;
        d.Vertical = r.Vertical;
        d.Rotation = r.Rotation;
        d.Bold = r.Bold;
        d.Italic = r.Italic;
        d.Underline = r.Underline;
        d.VertInHorz = true;
        d.Lines = LinesOf(r.Lines);
        // Glyphs up to 30 pixels, as screens show them, on an antialiasing painter moved by a fraction.
        auto render = [&](bool oneByOne) {
            QImage image(300, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(0.5, 0.25);
            TCharDrawing copy = d;
            const TRect box = Rect(3, 2, 296, 290);
            if (oneByOne) {
                TOneByOneDevice device(painter);
                copy.Draw(TFloatPoint{254, 254}, ScreenCharMeasurer(), device, box, box);
            } else {
                copy.Draw(TFloatPoint{254, 254}, painter, box, box);
            }
            return image;
        };
        const QImage runs = render(false);
        EXPECT_GT(InkCount(runs), 200);
        EXPECT_TRUE(runs == render(true));
    }
}

// Text on an arc gathers its characters as straight text does: the last one drawn too, each
// where it alone would be.
TEST(CharRenderTest, ArcTextDrawsEveryCharacterWhereItAloneWouldBe)
{
    const struct {
        const char* Why;
        TCharShift Shift;
        int32_t BaseAngle;
        bool Reverse;
    } rows[] = {
        {"centred at the top", csCenter, 0, false},
        {"from the right", csLeft, 900, false},
        {"spread and reversed", csInterval, 0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Why);
        TFanShapedCharDrawing d;
        d.FontName = Sjis("ＭＳ ゴシック");
        d.CharHeight = -3;
        d.CharShift = r.Shift;
        d.BaseAngle = r.BaseAngle;
        d.Reverse = r.Reverse;
        d.Lines = LinesOf("扇状の文字ABC|二行目");
        const TRect box = Rect(3, 2, 296, 290);
        auto render = [&](bool oneByOne, bool withoutLast) {
            QImage image(300, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            TFanShapedCharDrawing copy = d;
            if (withoutLast)
                copy.Lines.back().resize(copy.Lines.back().size() - 2);
            if (oneByOne) {
                TOneByOneDevice device(painter);
                copy.Draw(TFloatPoint{254, 254}, ScreenCharMeasurer(), device, box, box);
            } else {
                TCanvas canvas(&painter);
                copy.Draw(TFloatPoint{254, 254}, canvas, box, box);
            }
            return image;
        };
        const QImage runs = render(false, false);
        EXPECT_GT(InkCount(runs), 200);
        EXPECT_TRUE(runs == render(true, false));
        EXPECT_FALSE(runs == render(false, true)) << "the last character shows";
    }
}

TEST(CharRenderTest, LinesOnAPdfPageReadBackAsTheirText)
{
    const struct {
        const char* why;
        long double width; // 0: the font's own proportions
        int rotation;
    } rows[] = {
        {"as the font makes them", 0, 0},
        {"narrowed", 1.6L, 0},
        {"upside down", 0, 2},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const QString file = dir.filePath(QStringLiteral("lines.pdf"));
        DrawPdfPage(file, QPageSize::A5, [&](QPainter& painter, QSize) {
            TCharDrawing d = Text("株式会社ラベル印刷", false, row.width != 0 ? 4 : -4);
            d.CharWidth = row.width;
            d.Rotation = row.rotation;
            d.Lines.push_back(Sjis("ＴＥＬ０３－１２３４"));
            const TRect box = Rect(300, 300, 2800, 1000);
            d.Draw(TFloatPoint{600, 600}, painter, box, box);
        });
        const QString text = PdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("株式会社ラベル印刷"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ＴＥＬ０３－１２３４"))) << text.toStdString();
    }
}

} // namespace
