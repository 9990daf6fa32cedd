// Currency values of a design's data sheet: the number format's 0x5C shows in the grid and
// prints as the yen sign, by a field's own format and by a macro's NUMFMT alike, while a text
// field's backslash (a path) stays a backslash, and the stored bytes stay 0x5C.

#include "DataGridTestSupport.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergePrinting.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "platform/printers/QtPrinters.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"

namespace {

// Six parts separated by carriage returns: "<COMMA>", "0", "0", an empty one, the backslash and an
// empty one. The fifth goes in front of the number, so 1234 becomes the bytes \1,234, which are
// displayed as ¥1,234.
const AnsiString kCurrencyFormat = "<COMMA>\r0\r0\r\r\\\r"; // "金額 ¥1,234"
const char kPath[] = "C:\\data\\list.csv";
const QString kYen = QStringLiteral("\u00A51,234");

class CurrencyTextTest : public DataGridPrintTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the lines below already use its sheet.
        DataGridPrintTest::SetUp();
        // Field 1 a currency, field 2 a path, field 3 a number in a text field.
        TDataSheet& data = GetSheetDataSheet(*sheet);
        TDataSheetFieldDef& money = data.FieldDefs().GetFieldDef(0);
        money.Kind = dfkNumber;
        money.DisplayFormat = kCurrencyFormat;
        // The plain digits are stored. Grouping and sign are added when the value is read through
        // its format, so this field's GetFormatString gives \1,234.
        data.GetRecord(0).SetValue(0, "1234");
        data.GetRecord(0).SetValue(1, kPath);
        // The same digits without a format: the grid must show them bare, and the print test
        // formats them through a macro instead.
        data.GetRecord(0).SetValue(2, "1234");
    }
    AnsiString FieldName(int field) const { return GetSheetDataSheet(*sheet).FieldDefs().GetFieldDef(field).Name; }
    TDrawPutin& AddMergeText(const TCoordRect& frame)
    {
        auto text = std::make_unique<TDrawPutin>();
        text->Frame() = frame;
        text->Char().FontSize = 10;
        // The reference is taken before the move, which leaves the pointer empty. The card then
        // owns the object, and the reference holds for as long as the card keeps it.
        TDrawPutin& added = *text;
        sheet->FrontCards().GetItem(0)->AddObject(std::move(text));
        return added;
    }
    QString PrintedText()
    {
        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        auto document = CreateMergePrintDocument(*sheet, settings);
        TPrinterControl& printers = PrinterControl();
        printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this
        // one returns the text.
        EXPECT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(BuiltInPdfPrinterName()));
        TPrintCommander commander;
        // The target file is set before the job runs, and the same path is read back afterwards
        // for its text.
        commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("money.pdf"));
        EXPECT_GE(commander.RunPrintJob(document), 1) << ShownTexts();
        return PdfText(commander.Printer().OutputFile);
    }
};

TEST_F(CurrencyTextTest, TheGridShowsACurrencyWithTheYenSignAndAPathWithItsBackslash)
{
    BindDataSheet();
    ShowGrid();
    EXPECT_EQ(Model().CellText(0, 0), kYen);
    EXPECT_EQ(Model().CellText(0, 1), QString::fromLatin1(kPath));
    EXPECT_EQ(Model().CellText(0, 2), QStringLiteral("1234"));
}

TEST_F(CurrencyTextTest, ACurrencyPrintsWithTheYenSignAndTheStoredBytesStay)
{
    AddMergeText(TCoordRect(500, 500, 4000, 1200)).Putin().FieldName = FieldName(0);
    AddMergeText(TCoordRect(500, 1500, 6000, 2200)).Putin().FieldName = FieldName(1);
    TPutinProperty& macro = AddMergeText(TCoordRect(500, 2500, 4000, 3200)).Putin();
    macro.Macro = true;
    // After C++ unescaping, the fifth NUMFMT argument is a single backslash between quotes, the
    // same prefix as in the field's own format. The macro starts from the unformatted third field.
    macro.MacroLines = {"FLD( \"" + FieldName(2) + "\" ) | NUMFMT( \"1\", \"0\", \"0\", \"ORG\", \"\\\", \"\" )"};
    BindDataSheet();
    ASSERT_TRUE(Binding()->IsOpen()) << ShownTexts();

    const QString printed = PrintedText();
    // One match comes from the formatted first field and one from the macro. The path adds none,
    // so a count of 1 means that one of the two routes lost its sign.
    EXPECT_EQ(printed.count(kYen), 2) << "the field's format and the macro's\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("\\1,234"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString::fromLatin1(kPath))) << printed.toStdString();

    std::unique_ptr<TSheetObject> reopened = OpenBytes(SavedBytes(*sheet));
    ASSERT_NE(reopened, nullptr);
    const TDataSheet& data = GetSheetDataSheet(*reopened);
    EXPECT_EQ(data.FieldDefs().GetFieldDef(0).DisplayFormat, kCurrencyFormat);
    EXPECT_EQ(data.GetRecord(0).GetValue(1), kPath);
    // The byte string keeps the backslash where the grid and the print show the yen sign, so the
    // exchange belongs to display and must not reach the stored format.
    EXPECT_EQ(data.GetRecord(0).GetFormatString(0), "\\1,234") << "the formatted bytes are 0x5C still";
}

} // namespace
