// Merge text objects: their record, the value they print for a label, and the placeholder
// they show on screen without one.

#include "MergeFieldsTestSupport.h"
#include "document/DrawingContext.h"
#include "document/text/CharDrawElement.h"
#include "mergedata/PutinContext.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/PutinInvalidElement.h"
#include "platform/Canvas.h"
#include "support/CollectingCanvas.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using TBoundRecords = std::vector<TRecordsBinding::TRecord>;

// Frames count in hundredths of the unit that canvas boxes use. Printed at (10, 20), this one
// gives a box from (20, 25) to (50, 35), its left edge being 10 + 1000 / 100. The box numbers
// expected in the tests below follow from that.
std::unique_ptr<TDrawPutin> BoundTo(const AnsiString& field)
{
    auto object = std::make_unique<TDrawPutin>();
    object->Frame() = TCoordRect(1000, 500, 4000, 1500);
    object->Putin().FieldName = field;
    return object;
}

// Prints the object for label index on a canvas that records or draws.
std::unique_ptr<TCollectingCanvas> Printed(TDrawPutin& object, TPutinInfo* binding, int32_t label, bool recording)
{
    // Recording stands for print and drawing for the screen. PrintOn shows its placeholder on the
    // latter alone, so this flag decides which of the two results a test sees.
    auto canvas = std::make_unique<TCollectingCanvas>(recording);
    TDrawingContext context;
    if (binding)
        UsePutinContext(context, binding);
    context.ItemNumber = label;
    object.PrintOn(*canvas, FloatPoint(10, 20), context);
    return canvas;
}

// Keeps its records, so the label index is in range and only reading the value fails. Printed does
// not catch the exception, so a test passes only if it is dealt with inside PrintOn.
class TThrowingBinding : public TRecordsBinding {
public:
    using TRecordsBinding::TRecordsBinding;
    bool GetFieldValue(const AnsiString&, TStrings&) override { throw Exception("source lost"); }
};

TEST(DrawPutin, RegisteredUnderItsClassIdAndReadBackFromItsRecord)
{
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawPutin::StaticClass()), 8);
    EXPECT_EQ(SjisToUtf8(DrawObjManager().GetDisplayName(TDrawPutin::StaticClass())), "差込文字");

    auto object = BoundTo(Sjis("氏名"));
    object->Char().FontSize = 14;
    TMemoryStream stream;
    TRecordSharedList shared;
    object->SaveToStream(stream, shared);
    // Saving leaves the position behind the record, and reading starts at the position.
    stream.SetPosition(0);
    auto read = ReadDrawObject(stream, shared);
    // Nothing in the read call names the class, so the cast proves that it was found from the
    // record itself.
    auto* putin = dynamic_cast<TDrawPutin*>(read.get());
    ASSERT_NE(putin, nullptr);
    EXPECT_EQ(putin->Putin().FieldName, Sjis("氏名"));
    EXPECT_EQ(putin->Char().FontSize, 14);
    EXPECT_EQ(putin->Frame(), object->Frame());
    EXPECT_EQ(putin->Putin().AcceptedCategories, TPutinProperty::TextCategories);
    const TPropertyList properties = putin->PublishedProperties();
    EXPECT_EQ(properties.back(), &putin->Putin()) << "the binding's record comes last";
}

// A new object takes over the default object's text settings but not its field: the font size 33
// set on the default arrives, the field name "A" does not.
TEST(DrawPutin, TheDefaultObjectNeverLendsItsBinding)
{
    TDrawPutin* defaults = static_cast<TDrawPutin*>(DrawObjManager().GetDefaultObject(TDrawPutin::StaticClass()));
    ASSERT_NE(defaults, nullptr);
    const int16_t size = defaults->Char().FontSize;
    defaults->Putin().FieldName = "A";
    defaults->Char().FontSize = 33;
    auto made = CreateDrawObjectOf<TDrawPutin>();
    // The default object is shared through the manager, so it is put back before the checks; later
    // tests in the process would otherwise start with size 33.
    defaults->Putin().FieldName.clear();
    defaults->Char().FontSize = size;
    EXPECT_EQ(made->Char().FontSize, 33);
    EXPECT_EQ(made->Putin().FieldName, "");
}

// Margins count in hundredths like the frame and narrow only the layout box: left 20 + 200 / 100 =
// 22, bottom 35 - 100 / 100 = 34, right still 50. Labels count from 0, so label 1 prints the
// second record.
TEST(DrawPutin, PrintsTheLabelsValueInsideTheMargins)
{
    TRecordsBinding binding(TBoundRecords{{{"A", "one"}}, {{"A", "two"}}});
    auto object = BoundTo("A");
    object->Margin().GetMargin(TMarginProperty::Left).Value = 200;
    object->Margin().GetMargin(TMarginProperty::Bottom).Value = 100;
    auto canvas = Printed(*object, &binding, 1, true);
    auto* chars = canvas->Find<TDrawCharElement>();
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars->Drawing().Lines, TStrings{"two"});
    EXPECT_FLOAT_EQ(chars->Box.Left, 20);
    EXPECT_FLOAT_EQ(chars->Box.Top, 25);
    EXPECT_FLOAT_EQ(chars->LayoutBox().Left, 22);
    EXPECT_FLOAT_EQ(chars->LayoutBox().Bottom, 34);
    EXPECT_FLOAT_EQ(chars->LayoutBox().Right, 50);
}

TEST(DrawPutin, WithoutValueAPlaceholderOnScreenAndNothingInPrint)
{
    TRecordsBinding binding(TBoundRecords{{{"A", "one"}}});
    TThrowingBinding failing(TBoundRecords{{{"A", "one"}}});
    auto object = BoundTo("A");
    // What the text template itself adds (frame, fill) in print.
    const size_t templateElements = Printed(*object, &binding, 0, true)->Elements.size() - 1;
    struct Row {
        const char* why;
        TPutinInfo* binding;
        int32_t label;
        AnsiString field;
    };
    // The rows fail at different points: no binding at all, an index outside 0 to DataCount() - 1
    // (only 0 is valid here), a field the record lacks, and an exception from the read. What shows
    // must not depend on which it was.
    const Row rows[] = {
        {"no binding on the sheet", nullptr, 0, "A"},
        {"the label index equals the labels' count", &binding, 1, "A"},
        {"a negative label index", &binding, -1, "A"},
        {"no such field", &binding, 0, "B"},
        {"a source that raises", &failing, 0, "A"},
    };
    for (const Row& row : rows) {
        object->Putin().FieldName = row.field;
        const auto screen = Printed(*object, row.binding, row.label, false);
        auto* placeholder = screen->Find<TPutinInvalidElement>();
        ASSERT_NE(placeholder, nullptr) << row.why;
        EXPECT_EQ(screen->Find<TDrawCharElement>(), nullptr) << row.why;
        EXPECT_EQ(placeholder->Caption->Lines, TStrings{Sjis("【") + row.field + Sjis("】")}) << row.why;
        EXPECT_TRUE(placeholder->Caption->AutoReduction) << row.why;
        EXPECT_FLOAT_EQ(placeholder->Box.Right, 50) << row.why;
        const auto print = Printed(*object, row.binding, row.label, true);
        EXPECT_EQ(print->Find<TPutinInvalidElement>(), nullptr) << row.why;
        EXPECT_EQ(print->Find<TDrawCharElement>(), nullptr) << row.why;
        // The count comes from a successful print less its one character element, so a missing
        // value takes away the text and nothing else of the object.
        EXPECT_EQ(print->Elements.size(), templateElements) << row.why;
    }
}

TEST(DrawPutin, PlaceholderCaptions)
{
    auto object = BoundTo(Sjis("氏名"));
    EXPECT_EQ(SjisToUtf8(object->PlaceholderCaption()), "【氏名】");
    // From here on the format items decide the caption; FieldName still holds a name but no longer
    // counts.
    object->Putin().Macro = true;
    EXPECT_EQ(object->PlaceholderCaption(), "") << "a macro without items";
    object->Putin().FormatItems = {MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("様")),
                                   Sjis("type=field;fieldType=zip;fieldName=〒")};
    EXPECT_EQ(SjisToUtf8(object->PlaceholderCaption()), "【氏名】+様+【〒(〒番号書式)】");
    const auto screen = Printed(*object, nullptr, 0, false);
    EXPECT_EQ(screen->Find<TPutinInvalidElement>()->Caption->Lines.size(), 1u);
    object->Putin().FormatItems.clear();
    // An empty caption becomes no lines at all, not one empty line.
    EXPECT_TRUE(Printed(*object, nullptr, 0, false)->Find<TPutinInvalidElement>()->Caption->Lines.empty());
}

// The placeholder drawn at 100 dpi on a white image.
QImage DrawnPlaceholder(const TStrings& caption, const TFloatRect& box)
{
    // 400 by 300 pixels at 100 dpi are 101.6 by 76.2 mm, so boxes that end at 60 by 40 mm lie
    // inside with white around them.
    QImage image = WhiteImage(400, 300, 100);
    TCanvas canvas(&image);
    TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(100, 100));
    TDrawPutin object;
    auto layout = object.CreateCharDrawing(caption);
    layout->AutoReduction = true;
    wrapper.drawElement(std::make_unique<TPutinInvalidElement>(box, std::move(layout)));
    return image;
}

// An exact match without tolerance: a pixel blended at an edge is not orange. The comparison with
// the ink count below relies on this.
bool IsOrange(QRgb c)
{
    return qRed(c) == 253 && qGreen(c) == 114 && qBlue(c) == 38;
}

TEST(DrawPutin, ThePlaceholderIsADottedOrangeFrame)
{
    const TFloatRect box = FloatRect(10, 10, 60, 40); // 100 dpi: pixels 39..236 by 39..157
    const TRect r = TRect{PixelsOfMm(10, 100), PixelsOfMm(10, 100), PixelsOfMm(60, 100), PixelsOfMm(40, 100)};

    const QImage empty = DrawnPlaceholder({}, box);
    SaveTestPicture(empty, "putin-placeholder-empty");
    EXPECT_EQ(ColourBox(empty, qRgb(253, 114, 38)), r) << "the outline bounds every orange pixel";
    int orange = 0;
    int gaps = 0;
    for (int x = r.Left; x < r.Right; ++x)
        (IsOrange(empty.pixel(x, r.Top)) ? orange : gaps) += 1;
    EXPECT_GT(orange, 20) << "dotted, not missing";
    EXPECT_GT(gaps, 20) << "dotted, not solid";
    // The diagonals cross near the middle.
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    // A dotted line may have a gap at the middle pixel (137, 98) itself, so the seven by seven
    // pixels around it are searched.
    bool nearCentre = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            nearCentre = nearCentre || IsOrange(empty.pixel(cx + dx, cy + dy));
    EXPECT_TRUE(nearCentre);
    EXPECT_EQ(InkCount(empty), [&] {
        int n = 0;
        for (int y = 0; y < empty.height(); ++y)
            for (int x = 0; x < empty.width(); ++x)
                n += IsOrange(empty.pixel(x, y)) ? 1 : 0;
        return n;
    }()) << "only the pen's colour";

    const QImage captioned = DrawnPlaceholder({Sjis("【氏名】")}, box);
    SaveTestPicture(captioned, "putin-placeholder-caption");
    // Darkness in all three channels separates the letters from the frame, whose red is 253.
    // Lighter pixels at the edges of letters are left out.
    const TRect black = BoxWhere(captioned, [](QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; });
    ASSERT_FALSE(black.IsEmpty()) << "the caption is drawn";
    EXPECT_GE(black.Left, r.Left);
    EXPECT_LE(black.Right, r.Right);
    EXPECT_GE(black.Top, r.Top);
    EXPECT_LE(black.Bottom, r.Bottom);
    EXPECT_FALSE(IsOrange(captioned.pixel(cx, cy)) && IsOrange(captioned.pixel(cx + 1, cy + 1)))
        << "no diagonals with a caption";
    EXPECT_EQ(ColourBox(captioned, qRgb(253, 114, 38)), r);

    // A caption far too long for a sliver of a frame stays inside it.
    const TFloatRect sliver = FloatRect(10, 10, 60, 12);
    TStrings longCaption{Sjis("【とても長いフィールド名のとても長いキャプション】")};
    const QImage clipped = DrawnPlaceholder(longCaption, sliver);
    // Frame and letters are measured together. The 2 mm strip ends at pixel 47, so letters that
    // kept their full size would show below it.
    const TRect ink = InkBox(clipped);
    EXPECT_LE(ink.Bottom, PixelsOfMm(12, 100));
    EXPECT_LE(ink.Right, PixelsOfMm(60, 100));
}

} // namespace
