#pragma once
// A design bound to a CSV file of 30 records (R01..R30, record 5 printed twice, an image-link
// column), and the built-in PDF printer selected.

#include "document/SheetTestSupport.h"
#include "mergedata/PutinContext.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutin.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrinterControl.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PrintSettingsPanel.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cstdio>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

constexpr int kRecords = 30;
constexpr int kCopiedRecord = 5; // one-based; printed twice

inline std::unique_ptr<TDrawPutin> MergeText(const char* field, const TCoordRect& frame)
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
    }
    // After the settings were fitted to the sheet, which makes their stored printer current.
    void SelectBuiltInPrinter()
    {
        TPrinterControl& control = PrinterControl();
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        ASSERT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(BuiltInPdfPrinterName()));
    }
    void TearDown() override
    {
        sheet.reset();
        FreePrinterControl();
        PlatformPrinter().Reset();
        SheetFileTest::TearDown();
    }

    void WriteFile(const char* name, const std::string& bytes)
    {
        QFile file(csvFolder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // A red bitmap of that size in the CSV's folder.
    void WritePicture(const char* name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(picture.save(csvFolder.filePath(QString::fromUtf8(name)), "BMP"));
    }

    // Records R01..R30 with a name each; record 5 has two copies; the column 画像 names the
    // picture files of the records given (one-based), relative to the CSV's folder.
    void BindToCsv(const std::map<int, std::string>& pictures = {})
    {
        std::string csv = Sjis("番号,氏名,枚数,画像\n");
        for (int i = 1; i <= kRecords; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "R%02d,%s%02d,%d,", i, Sjis("様").c_str(), i, i == kCopiedRecord ? 2 : 1);
            const auto picture = pictures.find(i);
            csv += line + (picture == pictures.end() ? std::string() : picture->second) + "\n";
        }
        WriteFile("list.csv", csv);
        auto binding = CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)",
                                                     QStringToSjis(csvFolder.path()), "list.csv");
        binding->QuantityField = Sjis("枚数");
        binding->ImageFolder = QStringToSjis(csvFolder.path());
        binding->SetImageLinkField(0, Sjis("画像"));
        sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
    }
    TPutinInfo* Binding() const { return sheet->FindExtension<TSheetPutinExt>()->PutinInfo(); }

    // The design on that paper, its first face holding the merge text of 番号 in that frame,
    // bound to the records (BindToCsv) and shown by a print tab with the built-in PDF printer.
    std::unique_ptr<TPrintSettingsPanel> PrintTabOf(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout,
                                                    const TCoordRect& number)
    {
        sheet->NewType(std::move(paper), layout);
        sheet->FrontCards().GetItem(0)->AddObject(MergeText("番号", number));
        BindToCsv();
        sheet->SetActive(true);
        auto panel = std::make_unique<TPrintSettingsPanel>();
        EXPECT_TRUE(panel->Manager().BindSheet(sheet.get())) << ShownTexts();
        SelectBuiltInPrinter();
        panel->Manager().UpdateControls();
        return panel;
    }

    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    QTemporaryDir csvFolder;
};
