// The numbering barcode object: its records in files, the numbering record of older
// designs, its colours, and what it prints on each label (decoded by zbarimg).

#include "BarcodeTestSupport.h"

#include "barcode/BarcodeGraphicsElement.h"
#include "barcode/DrawBarcode.h"
#include "document/CardObject.h"
#include "document/DrawingContext.h"
#include "foundation/BinaryRecords.h"
#include "foundation/GraphicsContext.h"
#include "foundation/GraphicsRecorder.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Gives the card face its label size. The sizes and frames here are in hundredths of a millimetre,
// so this label is 100 by 60 mm, the same size that PrintThreeLabels cuts out.
class TFaceOwner : public I_CardOwner {
public:
    void GetCardObjectGeometry(const TCardObject&, TLabelGeometry& geometry) const override
    {
        geometry.Width = 10000;
        geometry.Height = 6000;
    }
};

// The numbered barcode most tests start from. Label n, counted from 0, prints 5 + 10 * n in the
// zeros of the text, so the third label reads A-0025. Start, step, line style and colour all
// differ from those of a new object, so a setting lost on the way shows up.
std::unique_ptr<TDrawNumberingBarcode> NumberingBarcode()
{
    auto b = CreateDrawObjectOf<TDrawNumberingBarcode>();
    b->Frame() = TCoordRect(500, 400, 6500, 2900);
    TBarcodeProperty& p = b->Barcode();
    p.BarcodeRecord = RecordOfType(TBarcodeType::Code128, 4);
    p.Numbering = true;
    p.Text = "A-0000";
    p.NumberingStart = 5;
    p.NumberingStep = 10;
    b->Line().PenStyle = psDot;
    b->Line().Color = clRed;
    return b;
}

// Each call starts with an empty shared list, so two saves of equal objects can be compared byte
// for byte.
Bytes Saved(const TDrawObject& object)
{
    TRecordSharedList shared;
    return Written([&](TStream& s) { object.SaveToStream(s, shared); });
}

std::unique_ptr<TDrawObject> Read(const Bytes& bytes)
{
    TRecordSharedList shared;
    TMemoryStream s(bytes);
    auto object = ReadDrawObject(s, shared);
    // A reader that takes fewer bytes than the writer wrote would leave the next object of a file
    // starting in the wrong place.
    EXPECT_EQ(s.Remaining(), 0);
    return object;
}

TEST(DrawNumberingBarcode, IsRegisteredUnderItsStoredIdAndName)
{
    const TDrawObjClass& cls = TDrawNumberingBarcode::StaticClass();
    EXPECT_EQ(DrawObjManager().IndexOfClass(cls), static_cast<int>(TDrawObjClassId::NumberingBarcode));
    EXPECT_EQ(DrawObjManager().GetDisplayName(cls), Sjis("バーコード"));
}

TEST(DrawNumberingBarcode, NewObjectHasNoFrameLineAndTheNewSettings)
{
    auto b = CreateDrawObjectOf<TDrawNumberingBarcode>();
    EXPECT_EQ(b->Line().PenStyle, psClear);
    EXPECT_FALSE(b->Barcode().Numbering);
    EXPECT_TRUE(b->Barcode().Text.empty());
    EXPECT_EQ(b->Barcode().NumberingStart, 1);
    EXPECT_EQ(b->Barcode().NumberingStep, 1);
    EXPECT_EQ(b->Barcode().BarcodeRecord, TBarcodeRecord());
}

// The records follow one another in a file in this order, so moving or inserting a property
// changes the layout of the saved object.
TEST(DrawNumberingBarcode, PropertyRecordsComeInTheirFileOrder)
{
    auto b = CreateDrawObjectOf<TDrawNumberingBarcode>();
    std::vector<std::string> names;
    for (const TObjProperty* p : b->PublishedProperties())
        names.push_back(p->ClassName());
    EXPECT_EQ(names, (std::vector<std::string>{"TFlagProperty", "TRectProperty", "TLineProperty", "TBarcodeProperty",
                                               "TForV3Barcode_NumberingProperty"}));
}

// Compares saved bytes instead of single fields, so a field that is written but not read back
// fails the test without being named here. The object is tried alone first, then two of them
// together on a card face.
TEST(DrawNumberingBarcode, ObjectAndFaceRecordsRoundTripByteForByte)
{
    const Bytes bytes = Saved(*NumberingBarcode());
    auto back = Read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ClassType().Name, std::string("TDrawNumberingBarcode"));
    EXPECT_EQ(ToHex(Saved(*back)), ToHex(bytes));

    // The face keeps working with this owner, which is declared first and so is destroyed after
    // it.
    TFaceOwner owner;
    TCardObject face(&owner);
    auto plain = NumberingBarcode();
    // The second kind of content: a fixed JAN-13 text without numbering, placed beside a numbered
    // Code 128.
    plain->Barcode().Numbering = false;
    plain->Barcode().Text = "4901234567894";
    plain->Barcode().BarcodeRecord = RecordOfType(TBarcodeType::Jan13, 1);
    face.Objects.Add(plain.release());
    face.Objects.Add(NumberingBarcode().release());
    TRecordSharedList shared;
    const Bytes faceBytes = Written([&](TStream& s) { face.SaveToStream(s, shared); });
    TCardObject reopened(&owner);
    TMemoryStream in(faceBytes);
    TRecordSharedList readShared;
    reopened.LoadFromStream(in, readShared);
    ASSERT_EQ(reopened.Objects.Count(), 2);
    // The second save gets a fresh list as the first one did, so both start from the same state
    // and their bytes can be compared.
    TRecordSharedList againShared;
    EXPECT_EQ(ToHex(Written([&](TStream& s) { reopened.SaveToStream(s, againShared); })), ToHex(faceBytes));
    for (TDrawObject* o : face.Objects)
        delete o;
    // The pointers in the list are dangling after the loop, so they must be taken out before the
    // face goes out of scope.
    face.Objects.Clear();
}

// The object record with the older numbering record's format replaced.
Bytes WithOlderFormat(const TDrawNumberingBarcode& object, const AnsiString& format)
{
    // Works on a clone, which has the same class as the original, so the caller's object keeps its
    // own older format.
    auto copy = CloneDrawObject(object);
    static_cast<TDrawNumberingBarcode&>(*copy).OlderNumbering().Format = format;
    return Saved(*copy);
}

// An older design keeps its text as a quoted format. Loading strips the outer quotes and turns a
// doubled quote into one, so \"12\"\"34\" becomes 12\"34 and replaces the stored text \"old\".
TEST(DrawNumberingBarcode, OlderNumberingFormatBecomesTheDataTextOnce)
{
    auto b = NumberingBarcode();
    b->Barcode().Numbering = false;
    b->Barcode().Text = "old";
    auto back = Read(WithOlderFormat(*b, "\"12\"\"34\""));
    auto& barcode = static_cast<TDrawNumberingBarcode&>(*back);
    EXPECT_EQ(barcode.Barcode().Text, "12\"34");
    // The emptied format marks the import as done. If it stayed, the next load would put 12\"34
    // over the text the user has edited since.
    EXPECT_TRUE(barcode.OlderNumbering().Format.empty());

    // The text edited after the import survives the next save and load.
    barcode.Barcode().Text = "edited";
    auto again = Read(Saved(barcode));
    EXPECT_EQ(static_cast<TDrawNumberingBarcode&>(*again).Barcode().Text, "edited");
}

// An empty older format means there is nothing to import, so the loaded text must not be
// overwritten with an empty one.
TEST(DrawNumberingBarcode, EmptyOlderFormatLeavesTheDataText)
{
    auto b = NumberingBarcode();
    b->Barcode().Text = "kept";
    auto back = Read(WithOlderFormat(*b, ""));
    EXPECT_EQ(static_cast<TDrawNumberingBarcode&>(*back).Barcode().Text, "kept");
}

// SetFillColor hands back the earlier colours, and RestoreFillColor puts them back for the same
// part. The line colour belongs to the frame alone, while the fill and font parts both colour the
// bars and their text together. A part the barcode does not have gives a null result.
TEST(DrawNumberingBarcode, ColoursOfFrameAndBars)
{
    auto b = NumberingBarcode();
    auto line = b->SetFillColor(clBlue, {}, TFillTarget::LineColor);
    EXPECT_EQ(b->Line().Color, clBlue);
    EXPECT_EQ(b->Barcode().BarcodeRecord.BarColor, clBlack);
    for (TFillTarget part : {TFillTarget::FillColor, TFillTarget::FontColor}) {
        auto bars = b->SetFillColor(clGreen, {}, part);
        EXPECT_EQ(b->Barcode().BarcodeRecord.BarColor, clGreen);
        EXPECT_EQ(b->Barcode().BarcodeRecord.FontColor, clGreen);
        b->RestoreFillColor(bars.get(), part);
        EXPECT_EQ(b->Barcode().BarcodeRecord.BarColor, clBlack);
    }
    EXPECT_EQ(b->SetFillColor(clGreen, {}, TFillTarget::GradientStart), nullptr);
    // Restored last, after the bar colours have been changed and put back, to show that the saved
    // line colour does not depend on them.
    b->RestoreFillColor(line.get(), TFillTarget::LineColor);
    EXPECT_EQ(b->Line().Color, clRed);
}

// The barcode is recorded first and the frame after it. Both carry tag 1, and the recorder's own
// tag is back at 0 when PrintOn returns.
TEST(DrawNumberingBarcode, RecordingHoldsTheBarcodeAndTheFrameUnderTagOne)
{
    auto b = NumberingBarcode();
    TGraphicsRecorder recorder;
    TDrawingContext context;
    context.ItemNumber = 2;
    b->PrintOn(recorder, FloatPoint(10, 20), context);
    ASSERT_EQ(recorder.Count(), 2u);
    const auto* first = dynamic_cast<const TGraphicsRecord*>(recorder.Records[0].get());
    const auto* second = dynamic_cast<const TGraphicsRecord*>(recorder.Records[1].get());
    ASSERT_TRUE(first && second);
    const auto* element = dynamic_cast<const TBarcodeGraphicsElement*>(first->Element.get());
    ASSERT_TRUE(element);
    // ItemNumber 2 is the third label: 5 + 2 * 10 = 25, written into the four zeros.
    EXPECT_EQ(element->Text, "A-0025");
    // The offset is in millimetres and the frame in hundredths: 10 + 500 / 100 = 15 across, and 20
    // + 400 / 100 = 24 down.
    EXPECT_FLOAT_EQ(element->Box.Left, 15.0f);
    EXPECT_FLOAT_EQ(element->Box.Top, 24.0f);
    EXPECT_EQ(first->Tag, 1);
    EXPECT_EQ(second->Tag, 1);
    EXPECT_EQ(recorder.Tag, 0);

    // A clear pen leaves out the frame's record altogether, so only the barcode is counted.
    b->Line().PenStyle = psClear;
    TGraphicsRecorder noFrame;
    b->PrintOn(noFrame, FloatPoint(0, 0), context);
    EXPECT_EQ(noFrame.Count(), 1u);
}

struct TLabelsCase {
    const char* Why;
    int32_t Start;
    int32_t Step;
    // Goes into the context's NumberingStart and moves the whole run on: with start 1 and step 1,
    // an offset of 3 makes the first label 4.
    int32_t Offset;
    const char* Expected[3];
};

const TLabelsCase kLabelsCases[] = {
    {"start 1, step 1", 1, 1, 0, {"A-0001", "A-0002", "A-0003"}},
    {"start 5, step 10", 5, 10, 0, {"A-0005", "A-0015", "A-0025"}},
    {"print run starting at 4", 1, 1, 3, {"A-0004", "A-0005", "A-0006"}},
};

// Three labels one under another on a page at 600 dpi, each label cut out to its own picture.
QStringList PrintThreeLabels(const TDrawNumberingBarcode& barcode, int32_t offset, const QString& name)
{
    constexpr int kDpi = 600;
    // Millimetres to whole pixels, rounded down. The page is px(180) = 4251 high, and the last
    // label is cut at px(120) = 2834 with a height of px(60) = 1417, which ends exactly at the
    // page's edge.
    const auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.3999); };
    QImage page(px(100), px(180), QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
    page.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
    {
        // The canvas lives only in this block, so painting has ended before the page is saved and
        // cut.
        TCanvas canvas(&page);
        canvas.SetOutputCanvas(true);
        TCanvasWrapper wrapper(canvas, {0, 0}, {static_cast<float>(kDpi), static_cast<float>(kDpi)});
        for (int label = 0; label < 3; ++label) {
            TDrawingContext context;
            context.ItemNumber = label;
            context.NumberingStart = offset;
            // The labels are 60 mm apart, the same distance as the cuts below. PrintOn is not
            // const, but the object the test passes in is not const either.
            const_cast<TDrawNumberingBarcode&>(barcode).PrintOn(wrapper, FloatPoint(0, 60.0f * label), context);
        }
    }
    SavePicture(page, name + "-page");
    QStringList files;
    for (int label = 0; label < 3; ++label)
        files << SavePicture(page.copy(0, px(60.0 * label), px(100), px(60)), QString("%1-%2").arg(name).arg(label));
    return files;
}

TEST(DrawNumberingBarcode, EachLabelOfARunPrintsItsNumber)
{
    int row = 0;
    for (const TLabelsCase& c : kLabelsCases) {
        SCOPED_TRACE(c.Why);
        auto b = NumberingBarcode();
        b->Line().PenStyle = psClear;
        b->Barcode().NumberingStart = c.Start;
        b->Barcode().NumberingStep = c.Step;
        // The row number goes into the file names, so one case does not overwrite the pictures of
        // another.
        const auto symbols = DecodeWithZbar(PrintThreeLabels(*b, c.Offset, QString("numbering-run-%1").arg(row++)));
        // Fatal, because the loop below indexes three symbols.
        ASSERT_EQ(symbols.size(), 3u);
        for (int label = 0; label < 3; ++label) {
            EXPECT_EQ(symbols[label].Type, "CODE-128");
            EXPECT_EQ(symbols[label].Data, c.Expected[label]) << label;
        }
    }
}

} // namespace
