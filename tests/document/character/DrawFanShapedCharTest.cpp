// Text on an arc: its settings' record byte for byte, the object's record, what it hands the
// arc drawing, its font colour, and the ink it leaves in a PDF page.

#include "../ObjectKindsTestSupport.h"

#include "document/DrawingContext.h"
#include "document/character/DrawFanShapedChar.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/Canvas.h"
#include "support/CollectingCanvas.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"
#include "support/TestSupport.h"

#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Checks text drawn on an arc in two ways: its settings and its object are written to bytes and
// read back, and the object is printed either to a canvas that keeps the elements it is given or
// to a PDF page whose ink is measured. ArcText builds the sample object that most of the object
// tests start from. Lengths are in 1/100 mm and angles in tenths of a degree, clockwise from the
// top. Saving and loading go through the one shared list of the fixture.
class DrawFanShapedCharTest : public ObjectKindsTest {
protected:
    TRecordSharedList shared;

    Bytes Save(const TObjProperty& p) { return Written([&](TStream& s) { p.SaveToStream(s, shared); }); }
    Bytes Save(const TDrawObject& o) { return Written([&](TStream& s) { o.SaveToStream(s, shared); }); }
};

TEST_F(DrawFanShapedCharTest, TheDefaultSettingsRecord)
{
    const TFanShapedCharProperty defaults;
    const Bytes bytes = Save(defaults);
    // The size is the sum of the fields: 4 bytes of flags, 4 of colour, 4 of name length, 13 of
    // name, 2 of point size, four lengths of 6 bytes each and 4 of base angle, so 4 + 4 + 4 + 13 +
    // 2 + 24 + 4 = 55. The name's length counts Shift-JIS bytes, not characters.
    EXPECT_EQ(bytes.size(), 55u);
    EXPECT_EQ(ToHex(bytes), ToHex(HexBytes("01 00 00 00  00 00 00 00"                         // centred, black
                                           "  0D 00 00 00 82 6C 82 72 20 83 53 83 56 83 62 83 4E" // "ＭＳ ゴシック"
                                           "  0A 00"                                             // 10 pt
                                           "  00 00 00 00 00 00  00 00 00 00 00 00"              // width, height
                                           "  00 00 00 00 00 00  00 00 00 00 00 00"              // intervals
                                           "  00 00 00 00")));                                   // base angle
}

TEST_F(DrawFanShapedCharTest, EverySettingTravelsThroughTheRecord)
{
    TFanShapedCharProperty p;
    p.CharShift = csInterval;
    p.Bold = p.Italic = p.Reverse = true;
    p.FontColor = 0x123456;
    p.FontName = Sjis("ＭＳ 明朝");
    // Zero is a setting of its own: when printing, it hands the size over to CharWidth and
    // CharHeight, so it has to survive the record as zero.
    p.FontSize = 0;
    p.CharWidth.Value = 150;
    p.CharHeight.Value = 300;
    p.CharInterval.Value = -20;
    p.LineInterval.Value = 45;
    // Negative angles are stored with their sign and are not turned into the equal positive one,
    // which would be 900 here.
    p.BaseAngle = -2700;
    const Bytes bytes = Save(p);
    // The first four bytes are one little-endian number, 0x1C3: the shift 3 in the low bits, then
    // 0x40, 0x80 and 0x100 for the three switches, as 3 + 64 + 128 + 256 = 451.
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 4)), "C3 01 00 00") << "shift 3, bold, italic, reverse";
    TFanShapedCharProperty back;
    TMemoryStream in(bytes);
    back.LoadFromStream(in, shared);
    EXPECT_EQ(in.Remaining(), 0);
    // Saving the loaded copy again compares every stored field at once, so a field that is written
    // but not read back shows up here.
    EXPECT_EQ(Save(back), bytes);
    EXPECT_EQ(back.BaseAngle, -2700);
    EXPECT_EQ(back.CharShift, csInterval);
    TFanShapedCharProperty copy;
    copy.Assign(p);
    EXPECT_EQ(Save(copy), bytes);
}

TEST_F(DrawFanShapedCharTest, ACutRecordChangesNothing)
{
    TFanShapedCharProperty p;
    p.BaseAngle = 900;
    const Bytes bytes = Save(TFanShapedCharProperty());
    // Two bytes short leaves 53, so the cut falls inside the base angle, the last field. Loading
    // must throw, and the object must keep the 900 it had before.
    TMemoryStream in(Bytes(bytes.begin(), bytes.end() - 2));
    EXPECT_THROW(p.LoadFromStream(in, shared), Exception);
    EXPECT_EQ(p.BaseAngle, 900);
    EXPECT_EQ(p.CharShift, csCenter);
}

// The frame is 40 mm square, from (10, 5) to (50, 45) mm. The left margin, the quarter turn and
// the bold switch differ from the defaults, so a test notices when one of them is lost or wrongly
// applied.
std::unique_ptr<TDrawFanShapedChar> ArcText()
{
    auto t = CreateDrawObjectOf<TDrawFanShapedChar>();
    t->Frame() = TCoordRect(1000, 500, 5000, 4500);
    t->Margin().GetMargin(TMarginProperty::Left).Value = 300;
    t->FanShapedChar().BaseAngle = 900;
    t->FanShapedChar().Bold = true;
    t->Text().Lines = {Sjis("扇の"), "ABC"};
    return t;
}

TEST_F(DrawFanShapedCharTest, RegisteredAndItsRecordReadsBack)
{
    const TDrawObjClass& cls = TDrawFanShapedChar::StaticClass();
    // The index in the registry is also the kind number at the start of a saved object, checked
    // below as 0C 00 00 00. Registering the kinds in another order would make saved records read
    // back as other objects.
    EXPECT_EQ(DrawObjManager().IndexOfClass(cls), 12);
    EXPECT_EQ(SjisToUtf8(DrawObjManager().GetDisplayName(cls)), "扇状文字");
    const auto object = ArcText();
    std::vector<std::string> names;
    // The order of the published properties is compared too, not just which ones are there.
    for (const TObjProperty* p : object->PublishedProperties())
        names.push_back(p->ClassName());
    EXPECT_EQ(names, (std::vector<std::string>{"TFlagProperty", "TRectProperty", "TLineProperty", "TFillProperty",
                                               "TRoundProperty", "TMarginProperty", "TCharProperty",
                                               "TFanShapedCharProperty", "TStrListProperty"}));
    const Bytes bytes = Save(*object);
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 4)), "0C 00 00 00");
    TMemoryStream in(bytes);
    const auto back = ReadDrawObject(in, shared);
    EXPECT_EQ(in.Remaining(), 0);
    auto* arc = dynamic_cast<TDrawFanShapedChar*>(back.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->FanShapedChar().BaseAngle, 900);
    EXPECT_EQ(arc->Text().Lines, object->Text().Lines);
    EXPECT_EQ(Save(*arc), bytes);
}

// A new object takes its text settings from the class's default object but starts with fresh arc
// settings. Both are changed on the default object here, and only the bold text may show up in the
// new one.
TEST_F(DrawFanShapedCharTest, TheSettingsNeverComeFromTheClassDefaults)
{
    auto* defaults = static_cast<TDrawFanShapedChar*>(DrawObjManager().GetDefaultObject(TDrawFanShapedChar::StaticClass()));
    ASSERT_NE(defaults, nullptr);
    defaults->FanShapedChar().BaseAngle = 1800;
    defaults->Char().Bold = true;
    const auto made = CreateDrawObjectOf<TDrawFanShapedChar>();
    EXPECT_EQ(made->FanShapedChar().BaseAngle, 0);
    EXPECT_EQ(made->FanShapedChar().FontName, Sjis("ＭＳ ゴシック"));
    EXPECT_TRUE(made->Char().Bold) << "the text template's settings do";
}

struct TDrawingCase {
    const char* Why;
    int32_t FontSize;
    long double Width;
    long double Height;
};

// With a point size, the width is 0 and the height is negative: 12 points of 0.35278 mm give
// -4.2333 mm. With size 0, CharWidth 150 and CharHeight 300 are used as 1.5 and 3 mm.
TEST_F(DrawFanShapedCharTest, PrintsItsLinesOverTheWholeFrameWithItsOwnSettings)
{
    const TDrawingCase cases[] = {
        {"a point size is an em height", 12, 0, -12 * 0.3527763888888889L},
        {"without one the character size", 0, 1.5L, 3},
    };
    for (const TDrawingCase& c : cases) {
        SCOPED_TRACE(c.Why);
        auto object = ArcText();
        object->FanShapedChar().FontSize = c.FontSize;
        object->FanShapedChar().CharWidth.Value = 150;
        object->FanShapedChar().CharHeight.Value = 300;
        object->FanShapedChar().Reverse = true;
        object->FanShapedChar().FontColor = clRed;
        // A size that must not be used: the arc has its own settings, and 40 points would give a
        // height near -14.1 mm.
        object->Char().FontSize = 40;
        TCollectingCanvas canvas;
        TDrawingContext context;
        object->PrintOn(canvas, FloatPoint(10, 20), context);
        const auto* element = canvas.Find<TDrawFanShapedCharElement>();
        ASSERT_NE(element, nullptr);
        // The frame of (10, 5)-(50, 45) mm moved by the print offset of (10, 20) mm.
        EXPECT_EQ(element->Box, FloatRect(20, 25, 60, 65));
        EXPECT_EQ(element->LayoutBox(), element->Box) << "the margins are not used";
        const TFanShapedCharDrawing& d = element->Drawing();
        EXPECT_DOUBLE_EQ(static_cast<double>(d.CharWidth), static_cast<double>(c.Width));
        EXPECT_DOUBLE_EQ(static_cast<double>(d.CharHeight), static_cast<double>(c.Height));
        EXPECT_EQ(d.Lines, object->Text().Lines);
        EXPECT_EQ(d.BaseAngle, 900);
        EXPECT_TRUE(d.Bold);
        EXPECT_TRUE(d.Reverse);
        EXPECT_EQ(d.FontColor, clRed);
    }
}

TEST_F(DrawFanShapedCharTest, TheFontColourIsTheArcSettings)
{
    auto object = ArcText();
    object->Char().FontColor = clBlue;
    // The returned info holds what RestoreFillColor needs to bring back the former colour, black
    // here. The text's own colour stays blue throughout.
    auto info = object->SetFillColor(clRed, TGradientKind::TopToBottom, TFillTarget::FontColor);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(object->FanShapedChar().FontColor, clRed);
    EXPECT_EQ(object->Char().FontColor, clBlue);
    object->RestoreFillColor(info.get(), TFillTarget::FontColor);
    EXPECT_EQ(object->FanShapedChar().FontColor, clBlack);
    // No colour is not a font colour: the call returns null, so there is nothing to restore, and
    // the colour stays as it was.
    EXPECT_EQ(object->SetFillColor(clNone, TGradientKind::TopToBottom, TFillTarget::FontColor), nullptr);
    EXPECT_EQ(object->FanShapedChar().FontColor, clBlack);
    auto fill = object->SetFillColor(clLime, TGradientKind::TopToBottom, TFillTarget::FillColor);
    EXPECT_EQ(object->Fill().Color, clLime);
    EXPECT_EQ(object->FanShapedChar().FontColor, clBlack);
}

// The object printed at 600 dpi into a PDF file and read back at 100 dpi.
QImage PrintedPage(const TDrawFanShapedChar& object, const QTemporaryDir& dir)
{
    TGraphicsRecorder recorder;
    TDrawingContext context;
    const_cast<TDrawFanShapedChar&>(object).PrintOn(recorder, FloatPoint(0, 0), context);
    const QString pdf = dir.filePath(QStringLiteral("arc.pdf"));
    {
        // The inner block ends the canvas and then the writer, so that the file is complete before
        // it is rendered. The replay scale of 600 matches the writer's resolution.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TCanvas canvas(&writer);
        recorder.ReplayAll(canvas, FloatPoint(600, 600), FloatPoint(0, 0));
    }
    return RenderPdfPage(pdf, 1, 100);
}

TEST_F(DrawFanShapedCharTest, APdfPageHasTheInkWhereTheBaseAngleSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto object = CreateDrawObjectOf<TDrawFanShapedChar>();
    object->Frame() = TCoordRect(1000, 1000, 7000, 7000); // a 60 mm circle
    // One line, centred by default, so the middle of its ink lies in the direction of the base
    // angle from the circle's centre at (40, 40) mm.
    object->Text().Lines = {Sjis("扇状の文字")};
    object->FanShapedChar().FontSize = 24;
    const int centre = PixelsOfMm(40, 100);
    for (const int32_t base : {0, 900}) {
        SCOPED_TRACE(base);
        object->FanShapedChar().BaseAngle = base;
        const QImage page = PrintedPage(*object, dir);
        // A null page is taken to mean that the renderer is missing, so the test is skipped
        // instead of failing.
        if (page.isNull())
            SKIP_FOR_WANT_OF("pdftoppm is not installed");
        SaveTestPicture(page, QStringLiteral("arc-text-pdf-%1").arg(base));
        const TRect ink = InkBox(page);
        ASSERT_FALSE(ink.IsEmpty());
        const int middleX = (ink.Left + ink.Right) / 2;
        const int middleY = (ink.Top + ink.Bottom) / 2;
        // Angle 0 puts the text at the top: centred sideways to within 6 pixels, about 1.5 mm, and
        // wholly more than 5 mm above the centre. The frame starts at 10 mm, so the limit of 9
        // leaves 1 mm to spare.
        if (base == 0) {
            EXPECT_NEAR(middleX, centre, 6);
            EXPECT_LT(ink.Bottom, centre - PixelsOfMm(5, 100));
            EXPECT_GE(ink.Top, PixelsOfMm(9, 100));
        } else {
            // A quarter turn moves the same text to the right, so the checks swap axes. The frame
            // ends at 70 mm, and 71 again leaves 1 mm.
            EXPECT_NEAR(middleY, centre, 6);
            EXPECT_GT(ink.Left, centre + PixelsOfMm(5, 100));
            EXPECT_LE(ink.Right, PixelsOfMm(71, 100));
        }
    }
}

} // namespace
