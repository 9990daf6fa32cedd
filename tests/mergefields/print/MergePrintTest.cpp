// A design whose labels hold merge fields, bound to a CSV file and printed whole through the
// built-in PDF printer: each label shows its own record, in label order, page after page.

#include "document/SheetTestSupport.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergePrinting.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kRecords = 30;
constexpr int kCopiedRecord = 5; // one-based; printed twice

std::unique_ptr<TDrawPutin> MergeText(const char* field, const TCoordRect& frame)
{
    auto text = std::make_unique<TDrawPutin>();
    text->Frame() = frame;
    text->Putin().FieldName = Sjis(field);
    text->Char().FontSize = 10;
    return text;
}

class MergePrintTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        FreePrinterControl();
        PlatformPrinter().Reset();
        TPrinterControl& control = PrinterControl();
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
    }
    void TearDown() override
    {
        sheet.reset();
        FreePrinterControl();
        PlatformPrinter().Reset();
        SheetFileTest::TearDown();
    }

    // Records R01..R30 with a name each; record 5 has two copies.
    void BindToCsv()
    {
        std::string csv = Sjis("番号,氏名,枚数\n");
        for (int i = 1; i <= kRecords; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "R%02d,%s%02d,%d\n", i, Sjis("様").c_str(), i, i == kCopiedRecord ? 2 : 1);
            csv += line;
        }
        QFile file(csvFolder.filePath("list.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(csv.data(), static_cast<qint64>(csv.size()));
        file.close();
        auto binding = CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)",
                                                     QStringToSjis(csvFolder.path()), "list.csv");
        binding->QuantityField = Sjis("枚数");
        sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
    }

    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    QTemporaryDir csvFolder;
};

// "R01" and the like, in the order the text shows them.
QStringList RecordNumbers(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("R\\d\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    return found;
}

TEST_F(MergePrintTest, ThirtyRecordsPrintInLabelOrderOverThreePages)
{
    sheet->NewType(Grid12(), {});
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    face.AddObject(MergeText("氏名", TCoordRect(500, 1500, 4000, 2200)));
    BindToCsv();
    sheet->SetActive(true);
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();
    ASSERT_EQ(MergePrintLabelCount(*sheet), kRecords + 1);

    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    ASSERT_EQ(document->GetPageCount(), 3);
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("merge.pdf"));
    ASSERT_EQ(commander.RunPrintJob(document), 3) << ShownTexts();
    EXPECT_FALSE(sheet->FindExtension<TSheetPutinExt>()->PutinInfo()->UsePrintSelection)
        << "the print selection is given up after each page";

    const QString pdf = commander.Printer().OutputFile;
    ASSERT_EQ(PdfPageCount(pdf), 3);
    const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    QStringList expected;
    for (int i = 1; i <= kRecords; ++i) {
        const QString number = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
        expected << number;
        if (i == kCopiedRecord)
            expected << number;
    }
    EXPECT_EQ(RecordNumbers(pages[0]), expected.mid(0, 12));
    EXPECT_EQ(RecordNumbers(pages[1]), expected.mid(12, 12));
    EXPECT_EQ(RecordNumbers(pages[2]), expected.mid(24));
    const QString all = pages.join(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("様30"))) << all.toStdString();
    EXPECT_EQ(all.count(QStringLiteral("様05")), 2);
    EXPECT_FALSE(all.contains(QStringLiteral("【"))) << "no placeholder in print";
}

TEST_F(MergePrintTest, ThePrintSelectionChoosesTheRecordsOfTheRun)
{
    sheet->NewType(Grid12(), {});
    sheet->FrontCards().GetItem(0)->AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    BindToCsv();
    sheet->SetActive(true);
    TPutinInfo& binding = *sheet->FindExtension<TSheetPutinExt>()->PutinInfo();
    auto selection = std::make_unique<TPutinRecordSelection>();
    selection->Add(20, 1);
    selection->Add(2, 3);
    binding.SetPrintSelection(std::move(selection));
    EXPECT_EQ(binding.DataCount(), kRecords + 1) << "the editor still shows every record";
    ASSERT_EQ(MergePrintLabelCount(*sheet), 4);

    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("chosen.pdf"));
    ASSERT_EQ(commander.RunPrintJob(CreateMergePrintDocument(*sheet, settings)), 1) << ShownTexts();
    EXPECT_EQ(RecordNumbers(PdfText(commander.Printer().OutputFile)),
              (QStringList{"R21", "R03", "R03", "R03"}));
}

} // namespace
