// Printing a 12-label design to PDF through the built-in PDF printer: each label holds a
// filled box, an ellipse and a line of text; the design prints as many sheets as asked. Pages
// per second, and the resident memory the job adds at its highest, which must not grow with
// the number of pages (each page is recorded, sent and dropped before the next).

#include "document/character/DrawCharacter.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "paper/PaperType.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "printing/PrintingLibrary.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <unistd.h>

namespace {

// Resident memory now, in megabytes.
double ResidentMB()
{
    // The first two fields of statm are the total and the resident size, both in pages: 25,600
    // resident pages of 4,096 bytes give 100 MB. An unreadable file gives 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::unique_ptr<TSheetObject> TwelveLabelDesign()
{
    // Lengths are in hundredths of a millimetre, and the grid fills A4 with equal margins on both
    // sides: 1860 + 2 * 8640 + 1860 = 21000 across, 2160 + 6 * 4230 + 2160 = 29700 down.
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Size = TCoordPoint(21000, 29700);
    grid->Margin = TCoordPoint(1860, 2160);
    grid->LabelSize = TCoordPoint(8640, 4230);
    grid->Columns = 2;
    grid->Rows = 6;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(grid), TSheetLayout());
    // Frames are relative to the label, so they must stay within its 8640 by 4230; the farthest
    // edges used here are 8300 and 3900.
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    auto box = std::make_unique<TDrawRectangle>();
    box->Frame() = TCoordRect(300, 300, 2300, 2300);
    box->Fill().BrushStyle = bsSolid;
    box->Fill().Color = clRed;
    face.AddObject(std::move(box));
    auto ellipse = std::make_unique<TDrawEllipse>();
    ellipse->Frame() = TCoordRect(6000, 300, 8300, 2300);
    ellipse->Line().Width.Value = 30;
    face.AddObject(std::move(ellipse));
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(2600, 2500, 8300, 3900);
    text->Char().FontName = Sjis("ＭＳ ゴシック");
    text->Char().FontSize = 14;
    text->Text().Lines = {Sjis("株式会社バーネック 〒100-0001")};
    face.AddObject(std::move(text));
    return sheet;
}

void PrintSheetsToPdf(benchmark::State& state)
{
    const auto sheets = static_cast<int32_t>(state.range(0));
    QTemporaryDir folder;
    std::unique_ptr<TSheetObject> sheet = TwelveLabelDesign();
    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    // Count is in labels, not sheets: 100 sheets ask for 1,200. The 12 must stay equal to the
    // grid's Columns times Rows, or the page count checked after the job no longer matches.
    settings.Count = 12 * sheets;
    double added = 0;
    for (auto _ : state) {
        TPrintCommander commander;
        commander.Printer().OutputFile = folder.filePath(QStringLiteral("job.pdf"));
        const double before = ResidentMB();
        double highest = before;
        // Memory is sampled at each progress call, so a rise that is over between two calls does
        // not show.
        commander.OnPageProgress = [&](TPrintCommander&, int32_t, int32_t) { highest = std::max(highest, ResidentMB()); };
        // The source holds plain pointers to the design and its settings, so both must outlive the
        // document; they are declared outside the loop.
        auto document = std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &settings, sheets});
        if (commander.RunPrintJob(document) != sheets)
            state.SkipWithError("the job failed");
        added = std::max(added, highest - before);
    }
    // The rate is pages over measured time: 1,000 sheets in 4 seconds give 250.
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(sheets) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["added_MB"] = added;
    state.counters["resident_MB"] = ResidentMB();
}
// The two sizes are there to be compared: added_MB should stay about the same though the second
// job has ten times the pages.
BENCHMARK(PrintSheetsToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name while the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Settings kept under the configuration folder go to a temporary one, so the user's own
    // neither affect the run nor are changed by it.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QGuiApplication app(argc, argv);
    InstallPlatformPrintersLibrary();
    InstallPrintingLibrary();
    TPrinterControl& control = PrinterControl();
    // The printer is chosen once for all runs; each job then sets only its output file.
    control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
