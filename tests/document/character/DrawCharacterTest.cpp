// Text objects: scaling of their sizes, the layout they hand to the text drawing, what they
// add to a drawing, and the text flavour.

#include "../ObjectKindsTestSupport.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "document/character/DrawCharacter.h"
#include "document/shape/ShapeElements.h"
#include "document/text/CharDrawElement.h"
#include "foundation/GraphicsContext.h"
#include "support/CollectingCanvas.h"

#include <cmath>

namespace {

class DrawCharacterTest : public ObjectKindsTest {};

// A row holds the settings before scaling, the factor, and then the same settings as expected
// afterwards.
struct ScaleCase {
    bool fixedFrame;
    int32_t fontSize;
    int32_t charWidth, charHeight, charInterval, lineInterval;
    long double factor;
    int32_t fontSizeAfter;
    int32_t widthAfter, heightAfter, intervalAfter, lineIntervalAfter;
    const char* why;
};

// Sizes are rounded to the nearest whole number, halves to the even one, and then held within 1 to
// 999: 401 * 1.5 = 601.5 gives 602, 800 * 2 = 1600 gives 999, and 10 * 0.01 = 0.1 rounds to 0 and
// is raised to 1. A character size of 0 stays 0, since it means that the point size is in use.
const ScaleCase kScales[] = {
    {false, 10, 0, 0, 100, 30, 1.5L, 15, 0, 0, 150, 45, "a point size and the intervals scale"},
    {false, 5, 0, 0, 0, 0, 1.5L, 8, 0, 0, 0, 0, "7.5 rounds to the even 8"},
    {false, 7, 0, 0, 0, 0, 1.5L, 10, 0, 0, 0, 0, "10.5 rounds to the even 10"},
    {false, 0, 200, 401, 0, 0, 1.5L, 0, 300, 602, 0, 0, "without a point size the character size scales"},
    {true, 10, 200, 400, 100, 30, 1.5L, 10, 200, 400, 100, 30, "fitted to the frame: only the box"},
    {false, 10, 0, 0, 100, 0, 1, 10, 0, 0, 100, 0, "factor 1 keeps the sizes"},
    {false, 800, 0, 0, 0, 0, 2, 999, 0, 0, 0, 0, "never beyond the size selector's 999"},
    {false, 10, 0, 0, 0, 0, 0.01L, 1, 0, 0, 0, 0, "never below 1: a point size stays one"},
};

TEST_F(DrawCharacterTest, ScalingSizesAndIntervals)
{
    for (const auto& c : kScales) {
        SCOPED_TRACE(c.why);
        TDrawCharacter text;
        text.Frame() = TCoordRect(100, 100, 1100, 600);
        TCharProperty& p = text.Char();
        p.FixedFrame = c.fixedFrame;
        p.FontSize = c.fontSize;
        p.CharWidth.Value = c.charWidth;
        p.CharHeight.Value = c.charHeight;
        p.CharInterval.Value = c.charInterval;
        p.LineInterval.Value = c.lineInterval;
        // Scales about the origin, so the edges of the box are simply multiplied by the factor.
        text.ScaleBy({0, 0}, c.factor);
        EXPECT_EQ(p.FontSize, c.fontSizeAfter);
        EXPECT_EQ(p.CharWidth.Value, c.widthAfter);
        EXPECT_EQ(p.CharHeight.Value, c.heightAfter);
        EXPECT_EQ(p.CharInterval.Value, c.intervalAfter);
        EXPECT_EQ(p.LineInterval.Value, c.lineIntervalAfter);
        const TRect box = text.GetCoordBox();
        // The box scales in each row, also where the text is fitted to its frame and its sizes
        // stay put. With factor 1.5 the edges go from 100 to 150 and from 1100 to 1650. The
        // expected value is rounded with halves to even, like the sizes.
        EXPECT_EQ(box.Left, static_cast<int32_t>(std::nearbyintl(100 * c.factor)));
        EXPECT_EQ(box.Right, static_cast<int32_t>(std::nearbyintl(1100 * c.factor)));
    }
}

TEST_F(DrawCharacterTest, RepeatedGroupScalingStaysInRangeAndSaves)
{
    TDrawGroup group;
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(0, 0, 100, 100);
    // The group takes ownership of the text in the next line; this pointer stays good for as long
    // as the group lives.
    TDrawCharacter* t = text.get();
    group.AddChild(std::move(text));
    // 3 to the power of 20 is about 3.5 billion, more than a signed 32-bit number can hold, so the
    // size has to be limited at each step and not just at the end or on saving.
    for (int i = 0; i < 20; ++i)
        group.ScaleBy({0, 0}, 3);
    EXPECT_EQ(t->Char().FontSize, TCharProperty::MaxFontSize);
    TRecordSharedList shared;
    TMemoryStream out;
    t->Char().SaveToStream(out, shared);
    // Back to the start, since writing left the position at the end.
    out.SetPosition(0);
    TCharProperty back;
    back.LoadFromStream(out, shared);
    EXPECT_EQ(back.FontSize, TCharProperty::MaxFontSize) << "the stored word holds the size";
}

TEST_F(DrawCharacterTest, CharDrawingTakesEverySetting)
{
    TDrawCharacter text;
    TCharProperty& p = text.Char();
    // A point size takes precedence: the character width is then handed over as 0 and the height
    // is derived from the points.
    p.FontSize = 10;
    p.CharInterval.Value = 50;
    p.LineInterval.Value = 120;
    p.FontName = "Century";
    p.FontColor = clBlue;
    p.CharShift = csInterval;
    p.CharVShift = csMiddle;
    p.Rotation = 3;
    p.Vertical = p.Bold = p.Underline = p.WrapMode = p.VertInHorz = true;
    // The lines to draw come in as an argument and not from the text object, whose own lines are
    // empty here.
    auto d = text.CreateCharDrawing({"a", "b"});
    EXPECT_EQ(d->CharWidth, 0);
    // The height is 10 / 72 * 25.3999 = 3.527763... mm. The tolerance is tight enough that an inch
    // of 25.4 mm, which gives 3.527777..., would fail. The minus sign marks an em height, as in a
    // Windows font description.
    EXPECT_NEAR(static_cast<double>(d->CharHeight), -3.527763888888889, 1e-12) << "an em height";
    // Intervals go from hundredths of a millimetre to millimetres: 50 becomes 0.5 and 120 becomes
    // 1.2.
    EXPECT_NEAR(static_cast<double>(d->CharInterval), 0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(d->LineInterval), 1.2, 1e-12);
    EXPECT_EQ(d->FontName, "Century");
    EXPECT_EQ(d->FontColor, clBlue);
    EXPECT_EQ(d->CharShift, csInterval);
    EXPECT_EQ(d->CharVShift, csMiddle);
    EXPECT_EQ(d->Rotation, 3);
    EXPECT_TRUE(d->Vertical && d->Bold && d->Underline && d->WrapMode && d->VertInHorz);
    // The flags left alone must stay off, which shows up a setting copied into the wrong flag.
    EXPECT_FALSE(d->Italic || d->ForceRatio || d->FixedFrame || d->AutoReduction || d->FixedFrameAutoSize);
    EXPECT_EQ(d->Lines, (TStrings{"a", "b"}));

    // With the point size at 0 the character width and height are used instead, converted to
    // millimetres, and the height is positive.
    p.FontSize = 0;
    p.CharWidth.Value = 250;
    p.CharHeight.Value = 500;
    d = text.CreateCharDrawing({});
    EXPECT_NEAR(static_cast<double>(d->CharWidth), 2.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(d->CharHeight), 5.0, 1e-12) << "a cell height";
}

TEST_F(DrawCharacterTest, PrintOnAddsFrameFillThenTheLinesInsideTheMargins)
{
    TDrawCharacter text;
    text.Frame() = TCoordRect(1000, 2000, 5000, 4000);
    // Four different margins, so that two sides mixed up would show in the layout box.
    text.Margin().GetMargin(TMarginProperty::Left).Value = 100;
    text.Margin().GetMargin(TMarginProperty::Top).Value = 200;
    text.Margin().GetMargin(TMarginProperty::Right).Value = 300;
    text.Margin().GetMargin(TMarginProperty::Bottom).Value = 400;
    text.Text().Lines = {"A"};
    TCollectingCanvas canvas(true);
    TDrawingContext context;
    // Object frames appear in a drawing when the context carries this extension switched on; the
    // context takes ownership of it.
    context.AddExtension(std::make_unique<TObjFrameContext>(true));
    text.PrintOn(canvas, FloatPoint(1, 2), context);
    // The order is the painting order: the rectangle goes down first, then the object's frame, and
    // the characters last so that nothing covers them. The test must stop on a wrong count, as the
    // elements are reached by index below.
    ASSERT_EQ(canvas.Elements.size(), 3u);
    EXPECT_NE(dynamic_cast<TRectangleElement*>(canvas.Elements[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<TDrawObjFrameElement*>(canvas.Elements[1].get()), nullptr) << "text shows its frame";
    auto* chars = dynamic_cast<TDrawCharElement*>(canvas.Elements[2].get());
    ASSERT_NE(chars, nullptr);
    // The whole frame in millimetres plus the offset (1, 2): 1000 / 100 + 1 = 11, 2000 / 100 + 2 =
    // 22, 5000 / 100 + 1 = 51, 4000 / 100 + 2 = 42.
    EXPECT_EQ(chars->Box, FloatRect(11, 22, 51, 42));
    // The box less its margins of 1, 2, 3 and 4 mm: 11 + 1 = 12, 22 + 2 = 24, 51 - 3 = 48, 42 - 4
    // = 38.
    EXPECT_EQ(chars->LayoutBox(), FloatRect(12, 24, 48, 38));
    EXPECT_EQ(chars->Drawing().Lines, (TStrings{"A"}));

    // A plain rectangle shows no object frame.
    TDrawRectangle rect;
    TCollectingCanvas plain(true);
    // Uses the same context, with the frame extension still on, so it is the kind of object that
    // decides and not the context.
    rect.PrintOn(plain, FloatPoint(0, 0), context);
    ASSERT_EQ(plain.Elements.size(), 1u);
    EXPECT_NE(plain.Find<TRectangleElement>(), nullptr);
}

TEST_F(DrawCharacterTest, WithoutLinesAPlaceholderOnScreenOnly)
{
    TDrawCharacter text;
    // Set to see that the placeholder's caption follows the text's own direction.
    text.Char().Vertical = true;
    TDrawingContext context;
    TCollectingCanvas screen(false);
    text.PrintOn(screen, FloatPoint(0, 0), context);
    auto* placeholder = screen.Find<TDrawEmptyObjElement>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Caption, Sjis("文字"));
    EXPECT_TRUE(placeholder->Vertical);
    EXPECT_EQ(screen.Find<TDrawCharElement>(), nullptr);

    // A recording canvas gets neither the placeholder nor an empty character element.
    TCollectingCanvas print(true);
    text.PrintOn(print, FloatPoint(0, 0), context);
    EXPECT_EQ(print.Find<TDrawEmptyObjElement>(), nullptr);
    EXPECT_EQ(print.Find<TDrawCharElement>(), nullptr);
}

TEST_F(DrawCharacterTest, TextFlavourCarriesTheLines)
{
    TDrawCharacter text;
    text.Text().Lines = {"one", "two"};
    TDataFlavorList flavors;
    text.GetDataFlavors(flavors);
    EXPECT_TRUE(flavors.empty()) << "until the transfer manager names its text flavour";

    // Any object stands for the flavour: only its identity counts.
    static const int flavourToken = 0;
    const auto* flavour = reinterpret_cast<const TDataFlavor*>(&flavourToken);
    // A static member, so it holds for all text objects in the process. It is set back to null
    // below, which also keeps later tests from seeing a flavour they did not set.
    TDrawCharacter::TextFlavor = flavour;
    text.GetDataFlavors(flavors);
    EXPECT_EQ(flavors, (TDataFlavorList{flavour}));
    bool owned = false;
    // The object is made for the caller, as the owned flag reports, and the caller has to delete
    // it.
    std::unique_ptr<TFlavorObject> got(text.GetFlavorObject(*flavour, owned));
    EXPECT_TRUE(owned);
    EXPECT_EQ(dynamic_cast<TStringsFlavorObject&>(*got).Lines, (TStrings{"one", "two"}));

    auto incoming = std::make_unique<TStringsFlavorObject>();
    incoming->Lines = {"three"};
    // Moved into a pointer of the base type first, because SetFlavorObject empties the caller's
    // own pointer and so needs a variable of that very type.
    std::unique_ptr<TFlavorObject> given = std::move(incoming);
    text.SetFlavorObject(*flavour, given);
    EXPECT_EQ(given, nullptr) << "taken over";
    EXPECT_EQ(text.Text().Lines, (TStrings{"three"}));
    TDrawCharacter::TextFlavor = nullptr;

    // With the static flavour cleared, the same token no longer matches, and asking for its object
    // ends in an error with this message instead of a null result.
    EXPECT_EQ(SjisToUtf8(MessageOf([&] { text.GetFlavorObject(*flavour, owned); })),
              "データフレーバオブジェクトを取得できません");
}

} // namespace
