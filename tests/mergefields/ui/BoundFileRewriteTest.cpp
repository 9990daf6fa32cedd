// A bound data file that another program writes while the design is open: rewritten in place
// with more, fewer or other records, or replaced by a file renamed over its name, a CSV and a
// workbook alike. The next operation that reads it (a print from the print tab, the grid's
// refresh) reads it again whole: the print tab counts the new records, the grid shows them, the
// user is told once, and the PDF holds every new record and none of the old. A job never prints
// from a file written while it runs. One refresh of the grid asks the system about the file a
// few times, whatever the records.

#include "DataGridTestSupport.h"
#include "../../printing/ui/SaveDialogScript.h"

#include "mergedata/BoundFiles.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergePrinting.h"
#include "platform/FileIdentity.h"
#include "platform/TempConfigHome.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "platform/printers/QtPrinters.h"
#include "printing/CardOutputModel.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PreViewer.h"
#include "printing/ui/PrintSettingsPanel.h"
#include "printing/ui/PrintingDlg.h"
#include "support/PrintQueueSupport.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>
#include <sys/stat.h>

namespace {

using TRows = std::vector<std::pair<std::string, std::string>>; // 番号, 氏名 (UTF-8)

// "K01" and the like that the text shows, sorted.
QStringList Numbers(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("K\\d\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

QStringList NumbersOf(const TRows& rows)
{
    QStringList numbers;
    for (const auto& row : rows)
        numbers << QString::fromStdString(row.first);
    numbers.sort();
    return numbers;
}

const TRows kFirst = {{"K01", "山田花子"}, {"K02", "ソフト太郎"}};
const TRows kThree = {{"K01", "山田花子"}, {"K02", "ソフト太郎"}, {"K03", "表紙一郎"}};
const TRows kOther = {{"K07", "山田花子"}, {"K08", "ソフト太郎"}};

enum class TBoundKind { Csv, Workbook };
const struct {
    const char* Name;
    TBoundKind Kind;
} kKinds[] = {{"CSV", TBoundKind::Csv}, {"workbook", TBoundKind::Workbook}};

class BoundFileRewriteTest : public DataGridPrintTest {
protected:
    void SetUp() override
    {
        DataGridPrintTest::SetUp();
        auto number = std::make_unique<TDrawPutin>();
        number->Frame() = TCoordRect(500, 500, 4000, 1200);
        number->Putin().FieldName = Sjis("番号");
        number->Char().FontSize = 10;
        sheet->FrontCards().GetItem(0)->AddObject(std::move(number));
    }

    std::string CsvOf(const TRows& rows) const
    {
        std::string csv = Sjis("番号,氏名\r\n");
        for (const auto& [number, name] : rows)
            csv += number + "," + Sjis(name.c_str()) + "\r\n";
        return csv;
    }
    // Written as an editor saves a moment later: the same file, its time a few seconds on, so
    // that a rewrite of the same size counts however coarse the file system's clock.
    void RewriteInPlace(const QString& path, const std::string& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    // The sheet 名簿 of a workbook, written by python3-xlwt.
    void WriteWorkbook(const QString& path, const TRows& rows) const
    {
        QString values = QStringLiteral("[('番号', '氏名')");
        for (const auto& [number, name] : rows)
            values += QStringLiteral(", ('%1', '%2')").arg(QString::fromStdString(number), QString::fromStdString(name));
        values += QLatin1Char(']');
        WriteRosterWorkbook(path, values);
    }
    void BindWorkbook(const QString& path)
    {
        TMergeBindingCopy copy;
        copy.Kind = dkExcel;
        copy.Path = PathToModel(path);
        copy.Table = Sjis("名簿$");
        ASSERT_EQ(ApplyMergeBinding(*sheet, copy), TApplyResult::Applied) << ShownTexts();
        ASSERT_TRUE(Binding()->IsOpen()) << ShownTexts();
    }
    // The print tab bound to the design with the built-in PDF printer chosen, as the user opens
    // it; the choice is not yet the design's own, so a re-read must keep it (with CUPS running,
    // the design's stored printer is a CUPS queue).
    std::unique_ptr<TPrintSettingsPanel> PrintTab()
    {
        auto panel = std::make_unique<TPrintSettingsPanel>();
        EXPECT_TRUE(panel->Manager().BindSheet(sheet)) << ShownTexts();
        ChooseBuiltInPdfPrinter();
        panel->Manager().UpdateControls();
        return panel;
    }
    static void ChooseBuiltInPdfPrinter()
    {
        TPrinterControl& printers = PrinterControl();
        printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        EXPECT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(BuiltInPdfPrinterName()));
    }
    // 印刷 on the print tab into the file named; the PDF's text.
    QString PrintFromTab(TPrintSettingsPanel& panel, const char* name)
    {
        const QString pdf = csvFolder.filePath(QString::fromUtf8(name));
        QFile::remove(pdf + QStringLiteral(".pdf")); // of an earlier case
        TSaveDialogScript script({pdf});
        EXPECT_TRUE(panel.Manager().Print()) << ShownTexts();
        return PdfText(pdf + QStringLiteral(".pdf"));
    }
    // What the user is told of the file (a model path) read again.
    static std::string Told(const AnsiString& file, size_t before, size_t after)
    {
        return "差込ファイル「" + SjisToUtf8(file) + "」が読み込んだ後で書き換えられたため、読み込み直しました。\r差込データ件数：" +
               std::to_string(before) + "件 → " + std::to_string(after) + "件|";
    }

    // The kind's file of the rows, bound; its path.
    QString BindRows(TBoundKind kind, const TRows& rows)
    {
        RM().PutinExt().SetPutinInfo(nullptr);
        if (kind == TBoundKind::Csv) {
            const QString path = ModelPathToQString(WriteCsv("名簿〜.csv", CsvOf(rows)));
            BindCsv(PathToModel(QStringLiteral("名簿〜.csv")));
            return path;
        }
        const QString book = csvFolder.filePath(QStringLiteral("名簿〜.xls"));
        QFile::remove(book);
        WriteWorkbook(book, rows);
        BindWorkbook(book);
        return book;
    }
    // The kind's bytes of the rows written over the file where it is.
    void RewriteRows(TBoundKind kind, const QString& path, const TRows& rows) const
    {
        if (kind == TBoundKind::Csv) {
            RewriteInPlace(path, CsvOf(rows));
            return;
        }
        const QString written = csvFolder.filePath(QStringLiteral("新.xls"));
        WriteWorkbook(written, rows);
        QFile source(written);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        RewriteInPlace(path, source.readAll().toStdString());
    }
    // As a sync client or `touch` does: the time moves on, the bytes stay.
    static void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    // A FIFO renamed over the file's name.
    void ReplaceByFifo(const QString& path) const
    {
        const QByteArray fifo = csvFolder.filePath(QStringLiteral("fifo")).toUtf8();
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
        ASSERT_EQ(std::rename(fifo.constData(), path.toUtf8().constData()), 0);
    }
    // A click on the grid's column 0 of the row, x pixels in: 45..61 toggles the record, beyond
    // opens the copies editor.
    void PressColumn0(int row, int x) const
    {
        TDataGridHeader& header = grid->Grid()->RowHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(x, header.sectionViewportPosition(row) + header.sectionSize(row) / 2));
    }
    void TypeCopies(int row, int copies) const
    {
        PressColumn0(row, 80);
        QSpinBox* editor = grid->Grid()->CopiesEditor();
        ASSERT_NE(editor, nullptr);
        editor->setValue(copies);
        emit editor->editingFinished();
    }
    static std::string PrintStart() { return "印刷を開始します\r準備はよろしいですか？|"; }

    TempConfigHome settingsHome;
};

// Counts the reads of merge data that begin; stops each while Stop is set.
class TCountingReads : public I_ReadProgressWindow {
public:
    TCountingReads() { SetReadProgressWindow(this); }
    ~TCountingReads() { SetReadProgressWindow(nullptr); }
    TCountingReads(const TCountingReads&) = delete;
    TCountingReads& operator=(const TCountingReads&) = delete;
    void BeginRead(const AnsiString&, uint64_t) override { ++Begun; }
    bool ShowRead(uint64_t) override { return !Stop; }
    void EndRead() override {}

    int Begun = 0;
    bool Stop = false;
};

struct TRewrite {
    const char* Why;
    TRows Rows;
};
const TRewrite kRewrites[] = {
    {"more records", {{"K01", "山田花子"}, {"K02", "ソフト太郎"}, {"K03", "表紙一郎"}}},
    {"fewer records", {{"K02", "ソフト太郎"}}},
    {"other records of the same size", {{"K07", "山田花子"}, {"K08", "ソフト太郎"}}},
};

TEST_F(BoundFileRewriteTest, ACsvRewrittenInPlacePrintsItsNewRecordsAndTheCountsFollow)
{
    for (const TRewrite& rewrite : kRewrites) {
        SCOPED_TRACE(rewrite.Why);
        messages->Shown.clear();
        RM().PutinExt().SetPutinInfo(nullptr);
        const QString path = ModelPathToQString(WriteCsv("名簿〜.csv", CsvOf(kFirst)));
        const AnsiString name = PathToModel(QStringLiteral("名簿〜.csv"));
        BindCsv(name);
        ShowGrid();
        const auto panel = PrintTab();
        ASSERT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("2件"));
        ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();

        RewriteInPlace(path, CsvOf(rewrite.Rows));
        const QString printed = PrintFromTab(*panel, "名簿");
        EXPECT_EQ(Numbers(printed), NumbersOf(rewrite.Rows)) << printed.toStdString();
        EXPECT_EQ(ShownTexts(), Told(name, 2, rewrite.Rows.size()) + "印刷を開始します\r準備はよろしいですか？|");
        EXPECT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("%1件").arg(rewrite.Rows.size()));
        EXPECT_EQ(Binding()->DataCount(), static_cast<int32_t>(rewrite.Rows.size()));
        EXPECT_NE(std::find(control.Calls.begin(), control.Calls.end(), "update"), control.Calls.end())
            << "the main window shows the records read again";
        ASSERT_TRUE(grid->ShowsEarlierRead());
        grid->Refresh(false);
        EXPECT_EQ(Model().rowCount(), static_cast<int>(rewrite.Rows.size()));
        EXPECT_EQ(Model().data(Model().index(0, 0), Qt::DisplayRole).toString(), QString::fromStdString(rewrite.Rows[0].first));

        messages->Shown.clear();
        EXPECT_EQ(Numbers(PrintFromTab(*panel, "二度目")), NumbersOf(rewrite.Rows));
        EXPECT_EQ(ShownTexts(), "印刷を開始します\r準備はよろしいですか？|") << "told once";
    }
}

// As most programs save: a new file written beside it and renamed over its name. The binding's
// open file is then the old one, gone from the folder; the print reads the new one.
TEST_F(BoundFileRewriteTest, ACsvReplacedByRenamePrintsTheNewFile)
{
    WriteCsv("名簿.csv", CsvOf(kFirst));
    BindCsv(Sjis("名簿.csv"));
    const auto panel = PrintTab();
    const TRows replaced = {{"K05", "表紙"}, {"K06", "ソフト"}, {"K07", "山田"}};
    WriteCsv("名簿.tmp", CsvOf(replaced));
    ASSERT_EQ(std::rename(csvFolder.filePath(QStringLiteral("名簿.tmp")).toUtf8().constData(),
                          csvFolder.filePath(QStringLiteral("名簿.csv")).toUtf8().constData()),
              0);
    EXPECT_EQ(Numbers(PrintFromTab(*panel, "置換")), NumbersOf(replaced));
    EXPECT_EQ(ShownTexts().rfind(Told(Sjis("名簿.csv"), 2, 3), 0), 0u) << ShownTexts();
    EXPECT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("3件"));
}

// The grid's refresh is an operation of its own: it reads the changed file again, and the
// binding's labels follow with it.
TEST_F(BoundFileRewriteTest, TheGridsRefreshReadsAChangedFileAgain)
{
    const QString path = ModelPathToQString(WriteCsv("名簿.csv", CsvOf(kFirst)));
    BindCsv(Sjis("名簿.csv"));
    ShowGrid();
    const TRows more = kRewrites[0].Rows;
    RewriteInPlace(path, CsvOf(more));
    grid->Refresh(false);
    EXPECT_EQ(ShownTexts(), Told(Sjis("名簿.csv"), 2, 3));
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(Binding()->DataCount(), 3);
    EXPECT_FALSE(grid->ShowsEarlierRead());
}

TEST_F(BoundFileRewriteTest, AWorkbookRewrittenInPlacePrintsItsNewRows)
{
    for (const TRewrite& rewrite : kRewrites) {
        SCOPED_TRACE(rewrite.Why);
        messages->Shown.clear();
        RM().PutinExt().SetPutinInfo(nullptr);
        const QString book = csvFolder.filePath(QStringLiteral("名簿.xls"));
        QFile::remove(book);
        WriteWorkbook(book, kFirst);
        BindWorkbook(book);
        const auto panel = PrintTab();
        ASSERT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("2件"));

        // Written over the same file: xlwt truncates and writes it where it is.
        const QString written = csvFolder.filePath(QStringLiteral("新.xls"));
        WriteWorkbook(written, rewrite.Rows);
        QFile source(written);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        RewriteInPlace(book, bytes.toStdString());
        EXPECT_EQ(Numbers(PrintFromTab(*panel, "名簿")), NumbersOf(rewrite.Rows));
        EXPECT_EQ(ShownTexts().rfind(Told(Sjis("名簿.xls"), 2, rewrite.Rows.size()), 0), 0u) << ShownTexts();
        EXPECT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("%1件").arg(rewrite.Rows.size()));
    }
}

// A file written while a job runs: the page recorded then is not printed, and the job stops
// with a message rather than go on with records of two files.
TEST_F(BoundFileRewriteTest, AJobStopsWhenItsFileIsWrittenWhileItRuns)
{
    TRows many;
    for (int i = 1; i <= 30; ++i)
        many.push_back({QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "様"});
    const QString path = ModelPathToQString(WriteCsv("名簿.csv", CsvOf(many)));
    BindCsv(Sjis("名簿.csv"));
    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    ASSERT_EQ(document->GetPageCount(), 3);
    TPrinterControl& printers = PrinterControl();
    printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("job.pdf"));
    int pages = 0;
    commander.OnPageProgress = [&](TPrintCommander&, int32_t done, int32_t) {
        if (done == 1 && pages++ == 0)
            RewriteInPlace(path, CsvOf(kFirst));
    };
    EXPECT_EQ(commander.RunPrintJob(document), 0);
    EXPECT_EQ(ShownTexts(), "印刷中に差込ファイルが書き換えられたため、印刷を中止しました。\rもう一度印刷してください。|");
}

// The grid's refresh with a 部数 field walks every record once; it asks the system about the
// bound file a few times in all, not once a record.
TEST_F(BoundFileRewriteTest, OneRefreshOfTheGridLooksAtTheFileAFewTimesWhateverTheRecords)
{
    std::string csv = Sjis("番号,氏名,枚数\r\n");
    for (int i = 0; i < 5000; ++i)
        csv += "K" + std::to_string(i) + "," + Sjis("様") + ",2\r\n";
    WriteCsv("多い.csv", csv);
    BindCsv(Sjis("多い.csv"), Sjis("枚数"));
    ShowGrid();
    const uint64_t before = FileIdentityCount();
    grid->Refresh(true);
    ASSERT_EQ(Model().rowCount(), 5000);
    ASSERT_EQ(Binding()->DataCount(), 10000);
    EXPECT_LE(FileIdentityCount() - before, 8u);
}

// A touch (a sync client, an editor that saves nothing new) leaves the bytes as they were: the
// file is not read again, and the record left out and the copies typed in the grid print so.
TEST_F(BoundFileRewriteTest, ATouchedFileIsNotReadAgainAndTheChoicesInTheGridStay)
{
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        messages->Shown.clear();
        const QString path = BindRows(kind.Kind, kThree);
        ShowGrid();
        const auto panel = PrintTab();
        PressColumn0(1, 50);
        TypeCopies(0, 3);
        ASSERT_EQ(grid->Copies(), (std::vector<int32_t>{3, 0, 1}));
        ASSERT_EQ(Binding()->DataCount(), 4);
        const uint32_t reads = Binding()->ReadNumber();

        Touch(path);
        const QString printed = PrintFromTab(*panel, "触れた");
        EXPECT_EQ(Numbers(printed), (QStringList{"K01", "K01", "K01", "K03"})) << printed.toStdString();
        EXPECT_EQ(ShownTexts(), PrintStart()) << "nothing to tell";
        EXPECT_EQ(Binding()->ReadNumber(), reads) << "not read again";
        EXPECT_FALSE(grid->ShowsEarlierRead());
        EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{3, 0, 1}));
    }
}

// Other bytes: the copies typed for the old records belong to none of the new ones, and the
// user is told so with the new count, before the job.
TEST_F(BoundFileRewriteTest, ChoicesMadeForRecordsRewrittenAreToldResetBeforeTheJob)
{
    const QString path = BindRows(TBoundKind::Csv, kThree);
    ShowGrid();
    const auto panel = PrintTab();
    PressColumn0(1, 50);
    RewriteRows(TBoundKind::Csv, path, kOther);
    EXPECT_EQ(Numbers(PrintFromTab(*panel, "書換")), NumbersOf(kOther));
    std::string told = Told(PathToModel(QStringLiteral("名簿〜.csv")), 3, 2);
    told.insert(told.size() - 1, "\r入力した部数と印刷しないデータの指定は元に戻しました。");
    EXPECT_EQ(ShownTexts(), told + PrintStart());
}

// The preview stays open while the file is written in place; its 「このページを印刷」 prints
// the page of the file as it is now, the user told once, never the page recorded before.
TEST_F(BoundFileRewriteTest, ThePreviewsPagePrintPrintsTheFileAsItIsNow)
{
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        messages->Shown.clear();
        const QString path = BindRows(kind.Kind, kFirst);
        const auto panel = PrintTab();
        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        TPrintingDlgInterface printing;
        TPreViewer preview;
        TPrintSettingsManager& tab = panel->Manager();
        // As the print tab opens it: a page turn that reads the file again counts its sheets anew.
        preview.Open(std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet, &settings, tab.SheetTotal(), 200, [&] {
                         tab.FollowMergeDataCount();
                         return tab.SheetTotal();
                     }}),
                     printing, nullptr);
        ASSERT_EQ(preview.PageCount->text(), QStringLiteral("/1"));
        // Fitting the settings made their stored printer current.
        ChooseBuiltInPdfPrinter();
        RewriteRows(kind.Kind, path, kOther);

        const QString pdf = csvFolder.filePath(QStringLiteral("頁.pdf"));
        QFile::remove(pdf);
        TSaveDialogScript script({pdf});
        preview.PrintBtn->click();
        const QString printed = PdfText(pdf);
        EXPECT_EQ(Numbers(printed), NumbersOf(kOther)) << printed.toStdString() << ShownTexts();
        EXPECT_EQ(ShownTexts().rfind(Told(PathToModel(QFileInfo(path).fileName()), 2, 2), 0), 0u) << ShownTexts();
        EXPECT_EQ(ShownTexts().find("読み込み直しました"), ShownTexts().rfind("読み込み直しました")) << "told once";

        TRows thirteen;
        for (int i = 1; i <= 13; ++i)
            thirteen.push_back({QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "様"});
        RewriteRows(kind.Kind, path, thirteen);
        preview.ShowPage(1);
        EXPECT_EQ(preview.PageCount->text(), QStringLiteral("/2")) << "a page turn reads it again";
        EXPECT_TRUE(preview.NextBtn->isEnabled());
        preview.Close();
    }
}

// The one-face output's job prints the face recorded when its dialog opened: a file written
// since stops it, as it stops a job of the print tab.
TEST_F(BoundFileRewriteTest, TheOneFaceOutputsJobSeesItsFileWritten)
{
    const QString path = BindRows(TBoundKind::Csv, kFirst);
    TPrinterOutputModel model;
    model.SetFace(*sheet->FrontCards().GetItem(0), control.GetDrawingContext());
    TOneCardPrintDocument document(model);
    EXPECT_TRUE(document.SourceAsRead());
    RewriteRows(TBoundKind::Csv, path, kOther);
    EXPECT_FALSE(document.SourceAsRead());
}

// A record step or the grid's scroll is a view's step: the face, the grid and the print tab
// then show the records read again, the user told once.
TEST_F(BoundFileRewriteTest, ARecordStepOrAScrollReadsAChangedFileAgain)
{
    TRows many;
    for (int i = 1; i <= 60; ++i)
        many.push_back({QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "様"});
    TRows fewer(many.begin(), many.begin() + 50);
    const struct {
        const char* Why;
        std::function<void()> Step;
    } steps[] = {
        {"record step", [&] { control.EditingUnit().SetRecordIndex(1); }},
        {"scroll", [&] { grid->Grid()->verticalScrollBar()->setValue(grid->Grid()->verticalScrollBar()->maximum()); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Why);
        messages->Shown.clear();
        const QString path = BindRows(TBoundKind::Csv, many);
        ShowGrid();
        control.GetDrawingContext().ItemNumber = 0;
        ASSERT_GT(grid->Grid()->verticalScrollBar()->maximum(), 0);
        control.RunPosted();
        control.Calls.clear();
        RewriteInPlace(path, CsvOf(fewer));
        step.Step();
        step.Step();
        control.RunPosted();
        EXPECT_EQ(ShownTexts(), Told(PathToModel(QStringLiteral("名簿〜.csv")), 60, 50));
        EXPECT_EQ(Binding()->DataCount(), 50);
        // What the face draws: the records read again, whole.
        TStrings face;
        Binding()->SetDataIndex(49);
        ASSERT_TRUE(Binding()->GetFieldValue(Sjis("番号"), face));
        EXPECT_EQ(face, TStrings{"K50"});
        EXPECT_NE(std::find(control.Calls.begin(), control.Calls.end(), "update"), control.Calls.end());
        ASSERT_TRUE(grid->ShowsEarlierRead());
        grid->Refresh(false);
        EXPECT_EQ(Model().rowCount(), 50);
    }
}

// 中止 during a read of the file: nothing reads it again by itself afterwards, and the grid
// and the binding agree that nothing is read.
TEST_F(BoundFileRewriteTest, AReadStoppedIsNotFollowedByAnother)
{
    std::string csv = CsvOf(kFirst);
    const QString path = BindRows(TBoundKind::Csv, kFirst);
    ShowGrid();
    const auto panel = PrintTab();
    TRows many;
    for (int i = 0; i < 200000; ++i)
        many.push_back({"K" + std::to_string(i), "様"});
    RewriteInPlace(path, CsvOf(many));
    TCountingReads reads;
    reads.Stop = true;
    grid->Refresh(false);
    EXPECT_NE(ShownTexts().find("読み込みを中止しました"), std::string::npos) << ShownTexts();
    EXPECT_EQ(reads.Begun, 1);
    reads.Stop = false;
    // What the main window does after the message: its panels bind the design again.
    control.RunPosted();
    grid->Refresh(false);
    panel->SetSheet(sheet);
    EXPECT_EQ(reads.Begun, 1) << "no read after the stop";
    EXPECT_FALSE(Binding()->IsOpen());
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(Binding()->DataCount(), 0);
}

struct TEmptied {
    const char* Why;
    bool Fifo;
};
const TEmptied kEmptied[] = {{"truncated", false}, {"replaced by a FIFO", true}};

// A file found empty or made a FIFO: the grid and the counts show no records, nothing prints;
// filled again, the next print reads it and the counts follow.
TEST_F(BoundFileRewriteTest, AFileEmptiedOrMadeAFifoShowsNoRecordsAndPrintsAgainWhenFilled)
{
    for (const auto& kind : kKinds)
        for (const TEmptied& emptied : kEmptied) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + emptied.Why);
            messages->Shown.clear();
            const QString path = BindRows(kind.Kind, kFirst);
            ShowGrid();
            const auto panel = PrintTab();
            panel->show();
            if (emptied.Fifo)
                ReplaceByFifo(path);
            else
                RewriteInPlace(path, "");
            grid->Refresh(false);
            EXPECT_FALSE(messages->Shown.empty());
            panel->SetSheet(sheet);
            EXPECT_EQ(Model().rowCount(), 0);
            EXPECT_EQ(Binding()->DataCount(), 0);
            EXPECT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("0件"));
            const QString none = csvFolder.filePath(QStringLiteral("空"));
            QFile::remove(none + QStringLiteral(".pdf"));
            {
                TSaveDialogScript script({none});
                panel->Manager().Print();
            }
            EXPECT_FALSE(QFile::exists(none + QStringLiteral(".pdf"))) << "no blank page";

            messages->Shown.clear();
            QFile::remove(path);
            if (kind.Kind == TBoundKind::Csv)
                WriteCsv("名簿〜.csv", CsvOf(kThree));
            else
                WriteWorkbook(path, kThree);
            EXPECT_EQ(Numbers(PrintFromTab(*panel, "再")), NumbersOf(kThree));
            EXPECT_EQ(panel->RecordAllCountLabel->text(), QStringLiteral("3件"));
            EXPECT_EQ(Binding()->DataCount(), 3);
            panel->hide();
        }
}

// One job of a thousand pages (12,000 records of a 12-label sheet) beside 20,000 other files
// of the CSV's folder asks about the bound file once a page, and lists the folder not once.
TEST_F(BoundFileRewriteTest, AThousandPagesBesideTwentyThousandFilesLookAtTheFileOnceAPage)
{
    for (int i = 0; i < 20000; ++i)
        QFile(csvFolder.filePath(QStringLiteral("写真%1.jpg").arg(i))).open(QIODevice::WriteOnly);
    TRows many;
    for (int i = 0; i < 12000; ++i)
        many.push_back({"K" + std::to_string(i), "様"});
    BindRows(TBoundKind::Csv, many);
    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*sheet, settings);
    ASSERT_EQ(document->GetPageCount(), 1000);
    ChooseBuiltInPdfPrinter();
    TPrintCommander commander;
    commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("千.pdf"));
    const uint64_t looks = FileIdentityCount();
    const uint64_t listings = BoundFolderListingCount();
    EXPECT_EQ(commander.RunPrintJob(document), 1000);
    EXPECT_LE(FileIdentityCount() - looks, 1000u + 10u);
    EXPECT_EQ(BoundFolderListingCount() - listings, 0u);
}

} // namespace
