// The merge barcode: its record beside the numbering barcode's, each label's value from the
// binding (decoded by zbarimg), and what it shows and prints without a value.

#include "BarcodeTestSupport.h"

#include "barcode/BarcodeGraphicsElement.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/PutinBarcodeInvalidElement.h"
#include "document/CardObject.h"
#include "document/shape/ShapeElements.h"
#include "foundation/GraphicsContext.h"
#include "foundation/GraphicsRecorder.h"
#include "mergedata/PutinContext.h"
#include "mergefields/MergeFieldsTestSupport.h"
#include "mergefields/PutinFormatItems.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The merge barcode the tests start from, in the same place and of the same type as the numbering
// barcode but bound to a field. It has no text of its own: what it prints comes from the record
// chosen by the drawing context.
std::unique_ptr<TDrawPutinBarcode> MergeBarcode(const char* field = "code")
{
    auto b = CreateDrawObjectOf<TDrawPutinBarcode>();
    b->Frame() = TCoordRect(500, 400, 6500, 2900);
    b->Barcode().BarcodeRecord = RecordOfType(TBarcodeType::Code128, 4);
    b->Putin().FieldName = field;
    return b;
}

Bytes SavedPutinBarcode(const TDrawObject& object)
{
    TRecordSharedList shared;
    return Written([&](TStream& s) { object.SaveToStream(s, shared); });
}

TEST(DrawPutinBarcode, IsRegisteredAndTakesTextFields)
{
    const TDrawObjClass& cls = TDrawPutinBarcode::StaticClass();
    EXPECT_EQ(DrawObjManager().IndexOfClass(cls), static_cast<int>(TDrawObjClassId::PutinBarcode));
    EXPECT_EQ(DrawObjManager().GetDisplayName(cls), Sjis("差込バーコード"));
    auto b = CreateDrawObjectOf<TDrawPutinBarcode>();
    EXPECT_EQ(b->Putin().AcceptedCategories, 126);
    std::vector<std::string> names;
    for (const TObjProperty* p : b->PublishedProperties())
        names.push_back(p->ClassName());
    // The numbering barcode's records in the same order, with the merge binding added at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"TFlagProperty", "TRectProperty", "TLineProperty", "TBarcodeProperty",
                                               "TForV3Barcode_NumberingProperty", "TPutinProperty"}));
}

class TPutinFaceOwner : public I_CardOwner {
public:
    void GetCardObjectGeometry(const TCardObject&, TLabelGeometry& geometry) const override
    {
        geometry.Width = 10000;
        geometry.Height = 6000;
    }
};

// Puts all three variants on one face: a numbering barcode, a barcode bound to a field and one
// bound to a macro with its format items. Equal bytes after a second save show that the records
// beside each other do not disturb one another.
TEST(DrawPutinBarcode, FaceWithBothKindsAndBothBindingsReopensByteForByte)
{
    TPutinFaceOwner owner;
    TCardObject face(&owner);
    auto numbering = CreateDrawObjectOf<TDrawNumberingBarcode>();
    numbering->Barcode().Numbering = true;
    numbering->Barcode().Text = "0000";
    face.Objects.Add(numbering.release());
    face.Objects.Add(MergeBarcode().release());
    auto macro = MergeBarcode();
    macro->Putin().Macro = true;
    macro->Putin().MacroLines = {"[name]+[code]"};
    macro->Putin().FormatItems = {MakeFieldItemFromText("name"), MakeFieldItemFromText("code")};
    face.Objects.Add(macro.release());
    TRecordSharedList shared;
    const Bytes bytes = Written([&](TStream& s) { face.SaveToStream(s, shared); });
    TCardObject reopened(&owner);
    TMemoryStream in(bytes);
    TRecordSharedList readShared;
    reopened.LoadFromStream(in, readShared);
    ASSERT_EQ(reopened.Objects.Count(), 3);
    // Objects come back in the order they were added, so index 2 is the macro barcode.
    auto* back = dynamic_cast<TDrawPutinBarcode*>(reopened.Objects[2]);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Putin().Macro);
    TRecordSharedList againShared;
    EXPECT_EQ(ToHex(Written([&](TStream& s) { reopened.SaveToStream(s, againShared); })), ToHex(bytes));
    for (TDrawObject* o : face.Objects)
        delete o;
    // Taken out after the deletion above, so that the list holds no dangling pointers.
    face.Objects.Clear();
}

// One object prints all three labels. ItemNumber picks the record, so the second label must decode
// to R-202, and a value kept from the label before would show up as a repeated code.
TEST(DrawPutinBarcode, EachLabelPrintsItsRecordsValue)
{
    constexpr int kDpi = 600;
    const auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.3999); };
    TRecordsBinding binding({{{"code", "R-101"}}, {{"code", "R-202"}}, {{"code", "R-303"}}});
    auto b = MergeBarcode();
    QImage page(px(100), px(180), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        TCanvas canvas(&page);
        canvas.SetOutputCanvas(true);
        // The scale is 600 dpi on both axes, the same figure px uses, so the cuts below match the
        // labels drawn here.
        TCanvasWrapper wrapper(canvas, {0, 0}, {float(kDpi), float(kDpi)});
        for (int label = 0; label < 3; ++label) {
            TDrawingContext context;
            context.ItemNumber = label;
            // Each label has a new context, so the binding has to be attached again every time.
            UsePutinContext(context, &binding);
            b->PrintOn(wrapper, FloatPoint(0, 60.0f * label), context);
        }
    }
    SavePicture(page, "merge-run-page");
    QStringList files;
    for (int label = 0; label < 3; ++label)
        files << SavePicture(page.copy(0, px(60.0 * label), px(100), px(60)), QString("merge-run-%1").arg(label));
    const auto symbols = DecodeWithZbar(files);
    ASSERT_EQ(symbols.size(), 3u);
    const char* const expected[] = {"R-101", "R-202", "R-303"};
    for (int label = 0; label < 3; ++label)
        EXPECT_EQ(symbols[label].Data, expected[label]) << label;
}

// A screen-like canvas that keeps what it is handed.
class TKeepingCanvas : public TGraphicsRecorder {
public:
    // PrintOn asks this to tell the screen from a recording for print. A plain TGraphicsRecorder
    // counts as a recording and gets nothing without a value, while this one receives the sample.
    bool isRecording() const override { return false; }
};

struct TNoDataCase {
    const char* Why;
    // When false, the context is left without a binding, and the label number plays no part.
    bool Binding;
    int32_t Label;
};

// Three ways to have no value. The binding holds two records, so label 5 is past the end, and
// label 1 exists but has only the field \"other\".
const TNoDataCase kNoDataCases[] = {
    {"no binding", false, 0},
    {"label beyond the records", true, 5},
    {"record without the field", true, 1},
};

TEST(DrawPutinBarcode, WithoutValueTheScreenShowsTheSampleAndPrintingNothing)
{
    TRecordsBinding binding({{{"code", "A1"}}, {{"other", "B2"}}});
    for (const TNoDataCase& c : kNoDataCases) {
        SCOPED_TRACE(c.Why);
        auto b = MergeBarcode();
        // A visible frame, so that an empty recording proves the frame is left out of print along
        // with the bars.
        b->Line().PenStyle = psSolid;
        TDrawingContext context;
        context.ItemNumber = c.Label;
        if (c.Binding)
            UsePutinContext(context, &binding);
        TGraphicsRecorder recording;
        b->PrintOn(recording, FloatPoint(0, 0), context);
        EXPECT_EQ(recording.Count(), 0u);

        TKeepingCanvas screen;
        b->PrintOn(screen, FloatPoint(0, 0), context);
        // Drawn in this order: the grey sample bars, the frame, then the placeholder with the
        // field's name. The count is fatal because the lambda below indexes the records.
        ASSERT_EQ(screen.Count(), 3u);
        const auto element = [&](size_t i) {
            return static_cast<const TGraphicsRecord&>(*screen.Records[i]).Element.get();
        };
        const auto* sample = dynamic_cast<const TBarcodeGraphicsElement*>(element(0));
        ASSERT_TRUE(sample);
        // The element carries no text of its own, so a sample cannot be mistaken for a record's
        // value.
        EXPECT_TRUE(sample->Text.empty());
        EXPECT_EQ(sample->Record.BarColor, 0xC0C0C0);
        EXPECT_TRUE(dynamic_cast<const TRectangleElement*>(element(1)));
        const auto* placeholder = dynamic_cast<const TPutinBarcodeInvalidElement*>(element(2));
        ASSERT_TRUE(placeholder);
        // The field name is set between Shift-JIS brackets, so the user sees which field belongs
        // here.
        EXPECT_EQ(placeholder->Caption, Sjis("【code】"));
        EXPECT_EQ(static_cast<const TGraphicsRecord&>(*screen.Records[2]).Tag, 0);
    }
}

// The caption is built from the format items in their order, joined by a plus sign. No macro lines
// are set here, so it does not depend on them.
TEST(DrawPutinBarcode, MacroCaptionJoinsItsFormatItems)
{
    auto b = MergeBarcode();
    b->Putin().Macro = true;
    b->Putin().FormatItems = {MakeFieldItemFromText("name"), MakeFieldItemFromText("code")};
    EXPECT_EQ(b->PlaceholderCaption(), PutinFormatItemCaption(b->Putin().FormatItems[0]) + "+" +
                                           PutinFormatItemCaption(b->Putin().FormatItems[1]));
}

// The screen picture of a merge barcode without data: grey bars, the red "SAMPLE", the orange
// dotted frame, and no black bars.
TEST(DrawPutinBarcode, ScreenPictureOfTheSample)
{
    auto b = MergeBarcode("氏名");
    // Replaces the UTF-8 name given above with its Shift-JIS bytes, the encoding the expected
    // captions use as well.
    b->Putin().FieldName = Sjis("氏名");
    QImage image(640, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(&image);
        // At 96 dpi the frame's right edge at 65 mm falls near pixel 246 and its lower edge at 29
        // mm near pixel 110, well inside the picture.
        TCanvasWrapper wrapper(canvas, {0, 0}, {96.0f, 96.0f});
        TDrawingContext context;
        // The canvas is not marked as an output canvas and the context has no binding, which
        // together lead to the sample.
        b->PrintOn(wrapper, FloatPoint(0, 0), context);
    }
    SavePicture(image, "merge-sample-screen");
    int grey = 0, orange = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts exact matches only, so pixels blended at an edge add to none of the three
            // sums.
            grey += c == QColor(0xC0, 0xC0, 0xC0);
            orange += c == QColor(0xFD, 0x72, 0x26);
            black += c == QColor(0, 0, 0) ? 1 : 0;
        }
    EXPECT_GT(grey, 500);
    EXPECT_GT(orange, 50);
    // Some black is allowed, but bars drawn in black instead of grey would turn this comparison
    // round.
    EXPECT_LT(black, grey);
}

} // namespace
