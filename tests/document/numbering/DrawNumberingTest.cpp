// Numbering objects: what they add to a drawing for a label, their record, and a printed
// page of them.

#include "../ObjectKindsTestSupport.h"
#include "../SheetTestSupport.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "document/numbering/DrawNumbering.h"
#include "document/text/CharDrawElement.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/Canvas.h"
#include "support/CollectingCanvas.h"
#include "support/PrintQueueSupport.h"

#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

class DrawNumberingTest : public ObjectKindsTest {};

// The frame is 30 x 10 mm in units of 1/100 mm. The object belongs to no card yet; a test that
// prints it from a sheet has to set one.
std::unique_ptr<TDrawNumbering> Numbered(const char* format, int32_t initial, int32_t step)
{
    auto numbering = std::make_unique<TDrawNumbering>();
    numbering->Frame() = TCoordRect(0, 0, 3000, 1000);
    numbering->Numbering().Format = format;
    numbering->Numbering().InitialValue = initial;
    numbering->Numbering().Step = step;
    return numbering;
}

TEST_F(DrawNumberingTest, PrintsTheValueOfTheLabelsPlaceInsideTheMargins)
{
    auto numbering = Numbered("0", 10, 5);
    numbering->Margin().GetMargin(TMarginProperty::Left).Value = 200;
    TDrawingContext context;
    // The label's place is 3 + 2 = 5, so the printed value is 10 + 5 * 5 = 35. The left margin of
    // 200 is 2 mm, which moves the text box from 1 to 3 across and leaves its top at 2.
    context.ItemNumber = 3;
    context.NumberingStart = 2;
    TCollectingCanvas canvas(true);
    numbering->PrintOn(canvas, FloatPoint(1, 2), context);
    auto* chars = canvas.Find<TDrawCharElement>();
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars->Drawing().Lines, TStrings{"35"});
    EXPECT_FLOAT_EQ(chars->LayoutBox().Left, 3);
    EXPECT_FLOAT_EQ(chars->LayoutBox().Top, 2);
}

// An empty format has no text to print, so a captioned placeholder takes the place of the
// characters. It follows the object's vertical setting.
TEST_F(DrawNumberingTest, WithoutAFormatAPlaceholder)
{
    auto numbering = Numbered("", 1, 1);
    numbering->Char().Vertical = true;
    TDrawingContext context;
    TCollectingCanvas canvas(true);
    numbering->PrintOn(canvas, FloatPoint(0, 0), context);
    auto* empty = canvas.Find<TDrawEmptyObjElement>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SjisToUtf8(empty->Caption), "ﾅﾝﾊﾞﾘﾝｸﾞ");
    EXPECT_TRUE(empty->Vertical);
    EXPECT_EQ(canvas.Find<TDrawCharElement>(), nullptr);
}

// The format parses, but the shifted year cannot be held as a date. PrintOn must turn that failure
// into an element with a message, and must not add a character element beside it.
TEST_F(DrawNumberingTest, AShiftBeyondTheCalendarDrawsAnInvalidElementInsteadOfRaising)
{
    auto numbering = Numbered("+Y:999999 yyyy", 1, 1);
    TDrawingContext context;
    TCollectingCanvas canvas(true);
    EXPECT_NO_THROW(numbering->PrintOn(canvas, FloatPoint(0, 0), context));
    auto* invalid = canvas.Find<TInvalidElement>();
    ASSERT_NE(invalid, nullptr);
    EXPECT_FALSE(invalid->Message.empty());
    EXPECT_EQ(canvas.Find<TDrawCharElement>(), nullptr);
}

TEST_F(DrawNumberingTest, TheRecordCarriesTheNumberingAfterTheTextTemplate)
{
    auto numbering = Numbered("\"No.\"0000", -7, 3);
    numbering->Numbering().FullWidth = true;
    TRecordSharedList shared;
    TMemoryStream out;
    numbering->SaveToStream(out, shared);
    // Numbers are stored low byte first. The flags take two bytes, the length 9 takes four and is
    // followed by the nine characters of the format, and -7 is F9 FF FF FF.
    const std::vector<uint8_t> bytes = out.Bytes();
    // The numbering record closes the object record: flags 1, the format, -7 and 3.
    const std::vector<uint8_t> tail{1, 0, 9, 0, 0, 0, '"', 'N', 'o', '.', '"', '0', '0', '0', '0',
                                    0xF9, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0};
    // This has to stop the test on a short record, because the comparison below steps back from
    // the end by the length of the tail and would otherwise start before the first byte.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<ptrdiff_t>(tail.size())));

    TMemoryStream in(bytes);
    // Reading gets a shared list of its own, so the record cannot lean on entries left over from
    // saving.
    TRecordSharedList readShared;
    const std::unique_ptr<TDrawObject> read = ReadDrawObject(in, readShared);
    auto* back = dynamic_cast<TDrawNumbering*>(read.get());
    ASSERT_NE(back, nullptr) << "class id 7";
    EXPECT_EQ(back->Numbering().Format, "\"No.\"0000");
    EXPECT_EQ(back->Numbering().InitialValue, -7);
    EXPECT_TRUE(back->Numbering().FullWidth);
    EXPECT_EQ(SjisToUtf8(DrawObjManager().GetDisplayName(TDrawNumbering::StaticClass())), "ナンバリング");
}

class NumberedSheetTest : public SheetFileTest {
protected:
    TDocumentKindsRegistry kinds;

    // A 12-label page whose face holds one numbering object "No."0000 from 1.
    std::unique_ptr<TSheetObject> NumberedSheet()
    {
        auto sheet = NewSheet(Grid12());
        sheet->PrintingInfo().Count = 12;
        TCardObject* face = sheet->FrontCards().GetItem(0);
        auto numbering = Numbered("\"No.\"0000", 1, 1);
        numbering->Char().FontSize = 10;
        numbering->SetCard(face);
        // The list takes over the object, so the pointer is released here; keeping it in the
        // unique_ptr as well would delete the object twice.
        face->Objects.Add(numbering.release());
        return sheet;
    }
};

TEST_F(NumberedSheetTest, ALabelPageCountsInLabelOrder)
{
    auto sheet = NumberedSheet();
    TCollectingCanvas canvas(true);
    sheet->PrintPage(canvas, false, false, 0);
    // Texts are gathered in the order the page added its elements, so the comparison checks the
    // sequence of the labels as well as their values.
    std::vector<std::string> texts;
    for (const auto& element : canvas.Elements) {
        if (auto* chars = dynamic_cast<TDrawCharElement*>(element.get()))
            texts.push_back(chars->Drawing().Lines.at(0));
    }
    const std::vector<std::string> expected{"No.0001", "No.0002", "No.0003", "No.0004", "No.0005", "No.0006",
                                            "No.0007", "No.0008", "No.0009", "No.0010", "No.0011", "No.0012"};
    EXPECT_EQ(texts, expected);
}

TEST_F(NumberedSheetTest, APrintedPdfPageReadsTheNumbersInLabelOrder)
{
    auto sheet = NumberedSheet();
    TGraphicsRecorder recorder;
    sheet->PrintPage(recorder, false, false, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The canvas and the writer live in a block of their own because the PDF is complete only
        // once they are destroyed, canvas first. PdfText must not open the file before that.
        QPdfWriter writer(pdf);
        // The resolution has to agree with the 600 x 600 passed to ReplayAll, or the page would be
        // replayed at the wrong scale.
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TCanvas canvas(&writer);
        recorder.ReplayAll(canvas, FloatPoint(600, 600), FloatPoint(0, 0));
    }
    // A null string means the text could not be extracted for want of the tool, which skips the
    // test. An empty but non-null string goes on and fails below.
    const QString printed = PdfText(pdf);
    if (printed.isNull())
        SKIP_FOR_WANT_OF("pdftotext is not installed");
    const QString read = printed.simplified();
    qsizetype from = 0;
    for (int n = 1; n <= 12; ++n) {
        const QString number = QStringLiteral("No.%1").arg(n, 4, 10, QLatin1Char('0'));
        const qsizetype at = read.indexOf(number, from);
        // Each search starts where the last number was found. A number that is missing, or stands
        // only before that place, gives -1 and fails here.
        EXPECT_GE(at, from) << number.toStdString() << " in " << read.toStdString();
        // Taking the larger value keeps the place after a miss. A start of -1 would make indexOf
        // search from the last character, and the numbers after it would fail too.
        from = std::max(from, at);
    }
}

} // namespace
