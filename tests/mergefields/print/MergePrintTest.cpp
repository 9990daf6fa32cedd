// A design whose labels hold merge fields, bound to a CSV file and printed whole through the
// built-in PDF printer: each label shows its own record, in label order, page after page, also
// when the print tab prints it into the file the user names.

#include "MergePrintFixture.h"
#include "../../printing/ui/SaveDialogScript.h"
#include "mergedata/YubinCache.h"
#include "mergedata/YubinDictionary.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/MergePrinting.h"
#include "platform/TempConfigHome.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrintMergeSource.h"
#include "printing/PrintingInfo.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PrintSettingsPanel.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

constexpr int kLinkedRecord = 8;

// "R01" and the like, in the order the text shows them.
QStringList RecordNumbers(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("R\\d\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    return found;
}

// R01..R30 twelve to a page, record 5 twice.
void ExpectEveryRecordInLabelOrder(const QString& pdf)
{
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
}

TEST_F(MergePrintTest, ThirtyRecordsPrintInLabelOrderOverThreePages)
{
    sheet->NewType(Grid12(), {});
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    face.AddObject(MergeText("氏名", TCoordRect(500, 1500, 4000, 2200)));
    auto image = std::make_unique<TDrawPutinIllust>();
    image->Frame() = TCoordRect(4500, 500, 8000, 4000);
    image->Putin().FieldName = Sjis("画像");
    face.AddObject(std::move(image));
    WritePicture("red.bmp", 64, 64);
    BindToCsv({{kLinkedRecord, "red.bmp"}});
    sheet->SetActive(true);
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();
    ASSERT_EQ(MergePrintLabelCount(*sheet), kRecords + 1);

    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    ASSERT_EQ(document->GetPageCount(), 3);
    SelectBuiltInPrinter();
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("merge.pdf"));
    ASSERT_EQ(commander.RunPrintJob(document), 3) << ShownTexts();
    EXPECT_FALSE(sheet->FindExtension<TSheetPutinExt>()->PutinInfo()->UsePrintSelection)
        << "the print selection is given up after each page";

    const QString pdf = commander.Printer().OutputFile;
    ExpectEveryRecordInLabelOrder(pdf);
    const QString all = PdfText(pdf);
    EXPECT_TRUE(all.contains(QStringLiteral("様30"))) << all.toStdString();
    EXPECT_EQ(all.count(QStringLiteral("様05")), 2);
    EXPECT_FALSE(all.contains(QStringLiteral("【"))) << "no placeholder in print";

    // The linked picture lands on its record's label only (label 8: record 5 took two).
    constexpr int dpi = 50;
    const QImage first = RenderPdfPage(pdf, 1, dpi);
    ASSERT_FALSE(first.isNull());
    SaveTestPicture(first, "merge-print-page1");
    const auto redAt = [&](int label) {
        const float x = 18.6f + 86.4f * static_cast<float>(label % 2) + 62.5f;
        const float y = 21.6f + 42.3f * static_cast<float>(label / 2) + 22.5f;
        const QRgb c = first.pixel(qRound(x * dpi / 25.4f), qRound(y * dpi / 25.4f));
        return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
    };
    for (int label = 0; label < 12; ++label)
        EXPECT_EQ(redAt(label), label == 8) << label;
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
    // The print tab counts the same labels through the merge source the library installs.
    ASSERT_NE(PrintMergeSource(), nullptr);
    EXPECT_TRUE(PrintMergeSource()->HasMergeData(*sheet));
    EXPECT_EQ(PrintMergeSource()->DataCount(*sheet, true), 4);
    EXPECT_EQ(PrintMergeSource()->DataCount(*sheet, false), kRecords + 1);

    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    SelectBuiltInPrinter();
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("chosen.pdf"));
    ASSERT_EQ(commander.RunPrintJob(document), 1) << ShownTexts();
    EXPECT_EQ(RecordNumbers(PdfText(commander.Printer().OutputFile)),
              (QStringList{"R21", "R03", "R03", "R03"}));

    PrintMergeSource()->ClearPrintSelection(*sheet);
    EXPECT_EQ(MergePrintLabelCount(*sheet), kRecords + 1);
}

// The postal codes of the addresses, found in the postal-code dictionary (its test table).
TEST_F(MergePrintTest, ZIP7PrintsThePostalCodeOfEachAddress)
{
    const TPostalConversions saved = PostalConversions();
    const auto restore = qScopeGuard([&] { PostalConversions() = saved; });
    InstallPostalDictionary([] { return QStringLiteral(RM_YUBIN_FIXTURE); });
    WriteFile("addresses.csv", Sjis("住所\n"
                                    "東京都千代田区千代田１－１\n"
                                    "北海道札幌市中央区大通西２５丁目\n"
                                    "愛知県名古屋市港区大江２丁目６５１\n"
                                    "北海道札幌市北区北十六条西５丁目\n"
                                    "東京都新宿区西新宿中央ビル２階\n"
                                    "京都市中京区桑原町\n"));
    sheet->NewType(Grid12(), {});
    auto zip = MergeText("住所", TCoordRect(500, 500, 4000, 1200));
    zip->Putin().Macro = true;
    zip->Putin().MacroLines = {Sjis("FLD(\"住所\") | ZIP7(\"\")")};
    sheet->FrontCards().GetItem(0)->AddObject(std::move(zip));
    sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(CreatePutinInfoFromConnection(
        "Microsoft Text Driver (*.txt; *.csv)", QStringToSjis(csvFolder.path()), "addresses.csv"));
    sheet->SetActive(true);
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();

    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    SelectBuiltInPrinter();
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("codes.pdf"));
    ASSERT_EQ(commander.RunPrintJob(document), 1) << ShownTexts();

    QStringList codes;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("\\d+")).globalMatch(PdfText(commander.Printer().OutputFile));
    while (it.hasNext())
        codes << it.next().captured();
    EXPECT_EQ(codes, (QStringList{"1000001", "0640820", "4550012", "1636002", "6048151"}))
        << "a town area of two codes and no condition prints nothing";
}

// As a user prints: the print tab's button, the paper question, the file chooser of the
// built-in PDF printer, the progress window.
TEST_F(MergePrintTest, ThePrintTabPrintsTheMergeIntoTheFileTheUserNames)
{
    TempConfigHome settingsHome;
    const auto panel = PrintTabOf(Grid12(), {}, TCoordRect(500, 500, 4000, 1200));
    EXPECT_EQ(panel->PrintSheetNumPanel->text(), QStringLiteral("3"));

    const QString pdf = csvFolder.filePath(QStringLiteral("宛名"));
    TSaveDialogScript script({pdf});
    panel->PrintBtn->click();
    EXPECT_EQ(ShownTexts(), "印刷を開始します\r準備はよろしいですか？|");
    ASSERT_EQ(script.Shown.size(), 1u);
    ExpectEveryRecordInLabelOrder(pdf + QStringLiteral(".pdf"));
}

// A new design on the two-disc paper with a merge field on the upper disc only: each face has
// its own design, so every sheet takes one record and no record goes to the empty lower disc;
// the print command names that disc before the job.
TEST_F(MergePrintTest, AFreeLayoutPaperPrintsEachRecordOnTheDiscThatHoldsItsField)
{
    TempConfigHome settingsHome;
    const auto panel = PrintTabOf(DiscPaper(), {0, 1, 0, 0, 0, 1}, TCoordRect(3000, 5000, 8000, 6000));
    EXPECT_EQ(panel->PrintSheetNumPanel->text(), QStringLiteral("31"));

    const QString pdf = csvFolder.filePath(QStringLiteral("円盤"));
    TSaveDialogScript script({pdf});
    EXPECT_TRUE(panel->Manager().Print()) << ShownTexts();
    EXPECT_EQ(ShownTexts().rfind("何も置かれていないラベルがあります：2面目\r"
                                 "ラベル別デザインでは、用紙 1 枚のどのラベルにも同じ差込データ 1 件が入ります。\r"
                                 "差込データは 1 件ずつ 31 枚に印刷され、2面目には何も印刷されません。\r\r"
                                 "このまま印刷しますか？|", 0), 0u) << ShownTexts();
    ASSERT_EQ(script.Shown.size(), 1u);
    const QString file = pdf + QStringLiteral(".pdf");
    ASSERT_EQ(PdfPageCount(file), 31);
    const QStringList pages = PdfText(file).split(QLatin1Char('\f'));
    QStringList printed;
    for (int page = 0; page < 31; ++page) {
        const QStringList numbers = RecordNumbers(pages.value(page));
        EXPECT_EQ(numbers.size(), 1) << "page " << page + 1;
        printed << numbers;
    }
    QStringList expected;
    for (int i = 1; i <= kRecords; ++i)
        for (int copy = 0; copy < (i == kCopiedRecord ? 2 : 1); ++copy)
            expected << QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(printed, expected);
}

// The same design on both discs: each sheet still takes one record, now printed on both
// discs, and the print command says so before the job.
TEST_F(MergePrintTest, OneDesignOnBothDiscsPrintsEachRecordTwiceAndSaysSoBeforeTheJob)
{
    TempConfigHome settingsHome;
    const TCoordRect number(3000, 5000, 8000, 6000);
    const auto panel = PrintTabOf(DiscPaper(), {0, 1, 0, 0, 0, 1}, number);
    sheet->FrontCards().GetItem(1)->AddObject(MergeText("番号", number));
    panel->Manager().BindSheet(sheet.get());
    SelectBuiltInPrinter();
    EXPECT_EQ(panel->PrintSheetNumPanel->text(), QStringLiteral("31"));

    const QString pdf = csvFolder.filePath(QStringLiteral("両面"));
    TSaveDialogScript script({pdf});
    EXPECT_TRUE(panel->Manager().Print()) << ShownTexts();
    EXPECT_EQ(ShownTexts().rfind("同じデザインのラベルがあります：1面目、2面目\r"
                                 "ラベル別デザインでは、用紙 1 枚のどのラベルにも同じ差込データ 1 件が入ります。\r"
                                 "差込データは 1 件ずつ 31 枚に印刷され、1面目、2面目には同じ差込データがそれぞれ"
                                 "印刷されます（31 枚で 62 面）。\r\r"
                                 "このまま印刷しますか？|", 0), 0u) << ShownTexts();
    ASSERT_EQ(script.Shown.size(), 1u) << ShownTexts();
    const QString file = pdf + QStringLiteral(".pdf");
    ASSERT_EQ(PdfPageCount(file), 31);
    const QStringList pages = PdfText(file).split(QLatin1Char('\f'));
    for (int page = 0; page < 31; ++page) {
        const QStringList numbers = RecordNumbers(pages.value(page));
        ASSERT_EQ(numbers.size(), 2) << "page " << page + 1;
        EXPECT_EQ(numbers[0], numbers[1]);
    }
}

// A design made on data with 住所2 and 写真, bound again to data without them: every merge
// object on a field the data lacks prints on no label, and the notice before the job names
// each, whatever its kind; the objects on fields the data has are not named.
TEST_F(MergePrintTest, MergeObjectsOnFieldsTheDataLacksAreNamedBeforeTheJob)
{
    TempConfigHome settingsHome;
    sheet->NewType(Grid12(), {});
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    face.AddObject(MergeText("住所2", TCoordRect(500, 1300, 4000, 2000)));
    auto picture = std::make_unique<TDrawPutinIllust>();
    picture->Frame() = TCoordRect(4500, 500, 6000, 2000);
    picture->Putin().FieldName = Sjis("写真");
    face.AddObject(std::move(picture));
    auto arc = std::make_unique<TDrawPutinFanShapedChar>();
    arc->Frame() = TCoordRect(500, 2100, 4000, 3000);
    arc->Putin().Macro = true;
    arc->Putin().MacroLines = {Sjis("FLD(\"氏名\") + FLD(\"住所2\")")};
    face.AddObject(std::move(arc));
    BindToCsv();
    sheet->SetActive(true);
    TPrintSettingsPanel panel;
    ASSERT_TRUE(panel.Manager().BindSheet(sheet.get())) << ShownTexts();
    SelectBuiltInPrinter();
    panel.Manager().UpdateControls();

    messages->Answers = {TMsgResult::Cancel};
    TSaveDialogScript script({csvFolder.filePath(QStringLiteral("none"))});
    EXPECT_FALSE(panel.Manager().Print());
    EXPECT_EQ(ShownTexts(), "差込データにない項目を使っている差込オブジェクトがあります。どのラベルにも印刷されません：\r"
                            "1面目の差込扇状文字（「住所2」 がありません）\r"
                            "1面目の差込画像【写真】（「写真」 がありません）\r"
                            "1面目の差込文字【住所2】（「住所2」 がありません）\r\r"
                            "このまま印刷しますか？|");
    EXPECT_TRUE(script.Shown.empty()) << "no job begun";
}

// Records whose 部数 cannot be read take no label: the print command says how many, once,
// before the job, and Cancel there begins none.
TEST_F(MergePrintTest, RecordsWhoseCopiesCannotBeReadAreCountedBeforeTheJob)
{
    TempConfigHome settingsHome;
    sheet->NewType(Grid12(), {});
    sheet->FrontCards().GetItem(0)->AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    WriteFile("list.csv", Sjis("番号,枚数\nR01,1\nR02,abc\nR03,\nR04,-2\nR05,2.5\nR06,０２\nR07,0\n"));
    auto binding = CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)",
                                                 QStringToSjis(csvFolder.path()), "list.csv");
    binding->QuantityField = Sjis("枚数");
    sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
    sheet->SetActive(true);
    TPrintSettingsPanel panel;
    ASSERT_TRUE(panel.Manager().BindSheet(sheet.get())) << ShownTexts();
    SelectBuiltInPrinter();
    panel.Manager().UpdateControls();
    EXPECT_EQ(panel.PrintLabelNumPanel->text(), QStringLiteral("3"));
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();

    messages->Answers = {TMsgResult::Cancel};
    TSaveDialogScript script({csvFolder.filePath(QStringLiteral("none"))});
    EXPECT_FALSE(panel.Manager().Print());
    EXPECT_EQ(ShownTexts(), "部数が空欄、負の数または整数でない 4 件の差込データは、ラベルを印刷しません。\r\r"
                            "このまま印刷しますか？|");
    EXPECT_TRUE(script.Shown.empty()) << "no job begun";
}

// The data file rewritten in place while the design is open: the print tab reads it again
// before a job, telling the user how many records it held and holds, and the labels read it.
TEST_F(MergePrintTest, ABoundFileRewrittenWhileOpenIsReadAgainBeforeAJob)
{
    sheet->NewType(Grid12(), {});
    sheet->FrontCards().GetItem(0)->AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    BindToCsv();
    sheet->SetActive(true);
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();
    WriteFile("list.csv", Sjis("番号,氏名,枚数,画像\nMEXX7930,様,1,\nMEXX7931,様,1,\n"));
    QFile written(csvFolder.filePath(QStringLiteral("list.csv")));
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    written.close();
    EXPECT_TRUE(Binding()->SourceChanged());

    ASSERT_TRUE(PrintMergeSource()->Readable(*sheet));
    EXPECT_EQ(ShownTexts(), "差込ファイル「list.csv」が読み込んだ後で書き換えられたため、読み込み直しました。\r"
                            "差込データ件数：30件 → 2件|");
    ASSERT_EQ(Binding()->DataCount(), 2);
    EXPECT_FALSE(Binding()->SourceChanged());
    Binding()->SetDataIndex(1);
    TStrings lines;
    EXPECT_TRUE(Binding()->GetFieldValue(Sjis("番号"), lines));
    EXPECT_EQ(lines, TStrings{"MEXX7931"});
}

// The data file moved away after the design was saved: reopening tells the user, and the
// print tab then counts nothing, prints nothing and previews nothing, telling why once each time.
TEST_F(MergePrintTest, ABindingWhoseFileHasGonePrintsNothing)
{
    TempConfigHome settingsHome;
    sheet->NewType(Grid12(), {});
    sheet->FrontCards().GetItem(0)->AddObject(MergeText("番号", TCoordRect(500, 500, 4000, 1200)));
    BindToCsv();
    sheet->SetActive(true);
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();
    sheet->SetActive(false);
    ASSERT_TRUE(QFile::rename(csvFolder.filePath(QStringLiteral("list.csv")), csvFolder.filePath(QStringLiteral("moved.csv"))));
    const std::string unreadable = "差込ファイルを読み出すことができませんでした。\rテーブル「list.csv」が無くなっています\r"
                                   "再指定をしてください\r差込ファイルが削除・移動された可能性があります。"
                                   "再度、差込ファイル読み込みを行ってください|";
    sheet->SetActive(true);
    ASSERT_EQ(ShownTexts(), unreadable) << "told once on opening";
    messages->Shown.clear();

    TPrintSettingsPanel panel;
    ASSERT_TRUE(panel.Manager().BindSheet(sheet.get())) << ShownTexts();
    SelectBuiltInPrinter();
    panel.Manager().UpdateControls();
    EXPECT_EQ(panel.PrintLabelNumPanel->text(), QStringLiteral("0"));
    EXPECT_EQ(panel.PrintSheetNumPanel->text(), QStringLiteral("0"));
    EXPECT_FALSE(panel.PrintBtn->isEnabled());
    EXPECT_FALSE(panel.PreviewBtn->isEnabled());
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();

    TSaveDialogScript script({csvFolder.filePath(QStringLiteral("blank"))});
    EXPECT_FALSE(panel.Manager().Print());
    EXPECT_EQ(ShownTexts(), unreadable);
    EXPECT_TRUE(script.Shown.empty()) << "no job begun";
    EXPECT_FALSE(QFile::exists(csvFolder.filePath(QStringLiteral("blank.pdf"))));
    EXPECT_FALSE(PrintMergeSource()->Readable(*sheet));

    // Put back, it prints again.
    ASSERT_TRUE(QFile::rename(csvFolder.filePath(QStringLiteral("moved.csv")), csvFolder.filePath(QStringLiteral("list.csv"))));
    EXPECT_TRUE(PrintMergeSource()->Readable(*sheet));
    EXPECT_EQ(PrintMergeSource()->DataCount(*sheet, false), kRecords + 1);
}

} // namespace
