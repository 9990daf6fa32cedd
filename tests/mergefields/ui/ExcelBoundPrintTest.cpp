// A design bound to an Excel workbook through the binding pop-up, as a user binds it: the
// workbook's path typed into the pop-up, its sheet chosen, then the design merge-printed
// to PDF through the built-in PDF printer, each label showing its row's values.

#include "DataGridTestSupport.h"

#include "mergefields/DrawPutin.h"
#include "mergefields/MergePrinting.h"
#include "mergefields/ui/PopupSetPutinForm.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "platform/printers/QtPrinters.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>

namespace {

// Built on the printing fixture, because the case runs a real print job through the process's
// printers.
class ExcelBoundPrintTest : public DataGridPrintTest {
protected:
    // 名簿 and an empty 予備 sheet, written by python3-xlwt.
    QString WriteWorkbook()
    {
        const QString path = csvFolder.filePath(QStringLiteral("名簿.xls"));
        // Waits for the script to end and answers its exit code, so the file is complete when the
        // pop-up reads it. 予備 is added before 名簿, which lets the test tell the pop-up's sorted
        // order from the workbook's own. The first row holds the field names, leaving three data
        // rows.
        const int rc = QProcess::execute(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\nwb.add_sheet('予備')\n"
                            "ws = wb.add_sheet('名簿')\n"
                            "for r, row in enumerate([('番号', '氏名'), ('X01', '山田花子'), ('X02', '佐藤一郎'), "
                            "('X03', '鈴木三郎')]):\n"
                            "    for c, v in enumerate(row): ws.write(r, c, v)\n"
                            "wb.save(sys.argv[1])\n"),
             path});
        EXPECT_EQ(rc, 0);
        return path;
    }
    // Puts a merge text on the first front card, which takes ownership of it. The text refers to
    // its field by name alone, so it can be placed before any binding exists; the name has to
    // equal a heading of the workbook in Shift-JIS.
    void AddMergeText(const char* field, const TCoordRect& frame)
    {
        auto text = std::make_unique<TDrawPutin>();
        text->Frame() = frame;
        text->Putin().FieldName = Sjis(field);
        text->Char().FontSize = 10;
        sheet->FrontCards().GetItem(0)->AddObject(std::move(text));
    }
};

// Goes the whole way from the typed path to the finished PDF. Each stage needs the one before it:
// the path makes the binding and fills the sheet list, the chosen sheet opens the data, and only
// then are there labels to print.
TEST_F(ExcelBoundPrintTest, AWorkbookBoundThroughThePopUpPrintsItsRowsToPDF)
{
    AddMergeText("番号", TCoordRect(500, 500, 4000, 1200));
    AddMergeText("氏名", TCoordRect(500, 1500, 6000, 2200));
    const QString book = WriteWorkbook();
    TPopupSetPutinForm form(control, grid.get(), &editor, window.get());
    // The form works on a copy of the binding's settings, taken before anything is entered.
    form.TakeWorkingCopy();
    ASSERT_TRUE(form.KindButton(dkExcel)->isChecked());
    form.PathEdit()->setText(book);
    // Setting the text from code does not count as a finished edit in Qt, so the form is told
    // directly.
    form.PathEdited();
    ASSERT_NE(Binding(), nullptr) << ShownTexts();
    EXPECT_EQ(Binding()->Database->EngineCode(), ecDaoNative);
    QComboBox& sheets = *form.SheetCombo();
    ASSERT_EQ(sheets.count(), 2);
    EXPECT_EQ(sheets.itemText(0), QStringLiteral("名簿$")) << "sorted by their Shift-JIS bytes";
    EXPECT_EQ(sheets.itemText(1), QStringLiteral("予備$"));
    // Looked up by name, so the choice does not depend on the order checked above.
    form.TableChosen(sheets.findText(QStringLiteral("名簿$")));
    ASSERT_TRUE(Binding()->IsOpen()) << ShownTexts();
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
    // One label for each data row; the heading row is not counted.
    ASSERT_EQ(MergePrintLabelCount(*sheet), 3);

    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    TPrinterControl& printers = PrinterControl();
    // Chosen by name, as the printer list may hold other queues as well.
    printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
    // Stops the case here if another printer is current, before a job could go to it.
    ASSERT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(BuiltInPdfPrinterName()));
    TPrintCommander commander;
    // Has to be set before the job runs; the text is read back from the same path.
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("book.pdf"));
    ASSERT_EQ(commander.RunPrintJob(document), 1) << ShownTexts();
    // Reads the text out of the PDF itself, so the check covers what was really printed and not
    // only the prepared document.
    const QString text = PdfText(commander.Printer().OutputFile);
    for (const char* value : {"X01", "X02", "X03", "山田花子", "佐藤一郎", "鈴木三郎"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("X01")), text.indexOf(QStringLiteral("X03"))) << "in row order";
}

} // namespace
