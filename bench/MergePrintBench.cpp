// Merge printing to PDF through the built-in PDF printer: an A4 12-label design with three
// merge text fields bound to a generated CP932 CSV file of 1,000 to 100,000 records. Wall time
// of the whole job and the resident memory it adds at its highest, which must stay flat: only
// the CSV's line index and the record selection grow with the records.

#include "mergedata/MergeDataLibrary.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "mergefields/MergePrinting.h"
#include "paper/PaperType.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void WriteCsv(const QString& path, int records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const std::string head = Sjis("番号,氏名,住所\n");
    file.write(head.data(), static_cast<qint64>(head.size()));
    const std::string name = Sjis("山田太郎");
    const std::string address = Sjis("東京都千代田区丸の内一丁目");
    std::string line;
    for (int i = 1; i <= records; ++i) {
        line = "R" + std::to_string(i) + "," + name + std::to_string(i) + "," + address + std::to_string(i % 50 + 1) +
               "\n";
        file.write(line.data(), static_cast<qint64>(line.size()));
    }
}

std::unique_ptr<TDrawPutin> MergeText(const char* field, const TCoordRect& frame)
{
    auto text = std::make_unique<TDrawPutin>();
    text->Frame() = frame;
    text->Putin().FieldName = Sjis(field);
    text->Char().FontName = Sjis("ＭＳ ゴシック");
    text->Char().FontSize = 11;
    return text;
}

std::unique_ptr<TSheetObject> BoundDesign(const QString& folder)
{
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Size = TCoordPoint(21000, 29700);
    grid->Margin = TCoordPoint(1860, 2160);
    grid->LabelSize = TCoordPoint(8640, 4230);
    grid->Columns = 2;
    grid->Rows = 6;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(grid), TSheetLayout());
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(MergeText("番号", TCoordRect(400, 300, 8200, 1200)));
    face.AddObject(MergeText("氏名", TCoordRect(400, 1400, 8200, 2400)));
    face.AddObject(MergeText("住所", TCoordRect(400, 2600, 8200, 3800)));
    sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(
        CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)", QStringToSjis(folder), "list.csv"));
    sheet->SetActive(true);
    return sheet;
}

void SelectBuiltInPrinter()
{
    TPrinterControl& control = PrinterControl();
    control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
}

// The text of one page of a PDF file.
QString PageText(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void MergePrintToPdf(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    WriteCsv(folder.filePath(QStringLiteral("list.csv")), records);
    const double start = ResidentMB();
    std::unique_ptr<TSheetObject> sheet = BoundDesign(folder.path());
    const double opened = ResidentMB();
    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    const QString pdf = folder.filePath(QStringLiteral("merge.pdf"));
    double highest = opened;
    int32_t pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        TPrintCommander commander;
        commander.Printer().OutputFile = pdf;
        commander.OnPageProgress = [&](TPrintCommander&, int32_t, int32_t) { highest = std::max(highest, ResidentMB()); };
        auto document = CreateMergePrintDocument(*sheet, settings);
        // Fitting the settings makes their stored printer current.
        SelectBuiltInPrinter();
        pages = commander.RunPrintJob(document);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const int32_t expectedPages = (records + 11) / 12;
    if (pages != expectedPages)
        state.SkipWithError("the job printed another page count");
    else if (!PageText(pdf, pages).contains(QStringLiteral("R%1\n").arg(records)))
        state.SkipWithError("the last label does not read the last record");
    state.counters["pages"] = pages;
    state.counters["wall_s"] = seconds;
    state.counters["binding_MB"] = opened - start;
    state.counters["job_added_MB"] = highest - opened;
    state.counters["peak_resident_MB"] = highest;
}
BENCHMARK(MergePrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QGuiApplication app(argc, argv);
    InstallPlatformPrintersLibrary();
    InstallMergeFieldsLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
