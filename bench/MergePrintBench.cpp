// Merge printing to PDF through the built-in PDF printer: an A4 12-label design with three
// merge text fields bound to a generated CP932 CSV file of 1,000 to 100,000 records, with a
// merge barcode or a merge picture (one of five files per record). Wall time of the whole job
// and the resident memory it adds at its highest, which must stay flat: only the CSV's line
// index and the record selection grow with the records (the peak is the kernel's high-water
// mark over the job). A picture printed on many labels is
// one image object of the file (pdf_images). The check before such a job (PrePrintCheck) walks
// the same records with its progress told, as the print tab runs it, also for a customer
// barcode of the address (barcode 2). The same job beside 20,000 other files of the CSV's
// folder (a Downloads folder) takes as long as beside none (BesideOtherFiles: the check of the
// bound file before each page asks about that file alone). The print tab's print
// (GuiMergePrint) is the check in its progress window and the job in its printing window,
// beside the same job alone.

#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeLibrary.h"
#include "barcode/BarcodeTables.h"
#include "barcode/DrawPutinBarcode.h"
#include "mergedata/BoundFiles.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergedata/YubinDictionary.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "mergefields/MergePrinting.h"
#include "paper/PaperType.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrintJobNotices.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "printing/ui/PrintCheckProgress.h"
#include "printing/ui/PrintingDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The kernel's high-water mark of the resident set, so that the job's peak is taken without
// reading /proc on every page, which the floor does not do.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0;
}

constexpr int kLabels = 12;
constexpr int kPictures = 5;

// The record's three texts and its article number (twelve digits, the check digit computed).
struct TRecordTexts {
    std::string Number;
    std::string Name;    // UTF-8
    std::string Address; // UTF-8
    std::string Jan;
};

TRecordTexts RecordTexts(int record)
{
    char jan[13];
    std::snprintf(jan, sizeof jan, "49%010d", record);
    return {"R" + std::to_string(record), "山田太郎" + std::to_string(record),
            "東京都千代田区丸の内一丁目" + std::to_string(record % 50 + 1) + "-" + std::to_string(record), jan};
}

QString PictureName(int record)
{
    return QStringLiteral("写真%1.bmp").arg(record % kPictures);
}

void WritePictures(const QString& folder)
{
    for (int i = 0; i < kPictures; ++i) {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 360 / kPictures, 200, 220));
        picture.save(folder + QLatin1Char('/') + PictureName(i), "BMP");
    }
}

void WriteCsv(const QString& path, int records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const std::string head = Sjis("番号,氏名,住所,JAN,画像\n");
    file.write(head.data(), static_cast<qint64>(head.size()));
    std::string line;
    for (int i = 1; i <= records; ++i) {
        const TRecordTexts r = RecordTexts(i);
        line = r.Number + "," + Sjis(r.Name) + "," + Sjis(r.Address) + "," + r.Jan + "," +
               QStringToSjis(PictureName(i)) + "\n";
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

// The merge barcode of the design: none, a JAN-13 of the JAN field, or the customer barcode of
// the address through JPC (the postal-code dictionary finds its code).
enum class TBenchBarcode { None, Jan13, Customer };

std::unique_ptr<TDrawPutinBarcode> BenchBarcode(TBenchBarcode kind)
{
    auto barcode = CreateDrawObjectOf<TDrawPutinBarcode>();
    barcode->Frame() = TCoordRect(400, 2000, 4200, 4150);
    TBarcodeRecord& record = barcode->Barcode().BarcodeRecord;
    record.BarType = static_cast<uint8_t>(kind == TBenchBarcode::Jan13 ? TBarcodeType::Jan13 : TBarcodeType::CustomerBarcode);
    record.SetTypeDefaults();
    if (kind == TBenchBarcode::Jan13) {
        record.SetMagnification(800);
        record.CheckDigit = 1;
        barcode->Putin().FieldName = "JAN";
    } else {
        const TPoint symbol = BarcodeSymbolSize(record, barcode->SizingText(barcode->Barcode()));
        barcode->Frame() = TCoordRect(200, 2000, 200 + symbol.X, 2000 + symbol.Y);
        barcode->Putin().Macro = true;
        barcode->Putin().MacroLines = {Sjis("FLD(\"住所\") | JPC(\"\")")};
    }
    return barcode;
}

std::unique_ptr<TSheetObject> BoundDesign(const QString& folder, TBenchBarcode barcode, bool picture)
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
    face.AddObject(MergeText("番号", TCoordRect(400, 200, 4000, 750)));
    face.AddObject(MergeText("氏名", TCoordRect(400, 800, 8200, 1350)));
    face.AddObject(MergeText("住所", TCoordRect(400, 1400, 8200, 1950)));
    if (barcode != TBenchBarcode::None)
        face.AddObject(BenchBarcode(barcode));
    if (picture) {
        auto photo = std::make_unique<TDrawPutinIllust>();
        photo->Frame() = TCoordRect(5000, 2000, 8200, 4000);
        photo->Putin().FieldName = Sjis("画像");
        face.AddObject(std::move(photo));
    }
    auto binding =
        CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)", QStringToSjis(folder), "list.csv");
    binding->ImageFolder = QStringToSjis(folder);
    binding->SetImageLinkField(0, Sjis("画像"));
    sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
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

// EAN-13 modules of twelve digits and their check digit: 95 modules, '1' a dark one.
std::string Ean13Modules(const std::string& twelve)
{
    static const char* const left[2][10] = {
        {"0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"},
        {"0100111", "0110011", "0011011", "0100001", "0011101", "0111001", "0000101", "0010001", "0001001", "0010111"}};
    static const char* const parity[10] = {"000000", "001011", "001101", "001110", "010011",
                                           "011001", "011100", "010101", "010110", "011010"};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[static_cast<size_t>(i)] - '0') * (i % 2 ? 3 : 1);
    const std::string digits = twelve + std::to_string((10 - sum % 10) % 10);
    std::string modules = "101";
    for (int i = 1; i <= 6; ++i)
        modules += left[parity[digits[0] - '0'][i - 1] - '0'][digits[static_cast<size_t>(i)] - '0'];
    modules += "01010";
    for (int i = 7; i <= 12; ++i) {
        std::string right = left[0][digits[static_cast<size_t>(i)] - '0'];
        for (char& m : right)
            m = m == '0' ? '1' : '0';
        modules += right;
    }
    return modules + "101";
}

// The image objects of a PDF file (QPdfWriter leaves the object dictionaries uncompressed).
int PdfImageCount(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return static_cast<int>(bytes.count("/Subtype /Image"));
}

// The floor: the labels' texts at 11 points and their bars at the design's places, one
// drawText per text and one fillRect per bar, on the same A4 pages at the same resolution.
double BareQPdfWriterSeconds(const QString& pdf, int records, bool barcode)
{
    const auto begin = std::chrono::steady_clock::now();
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    QPainter painter(&writer);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(92);
    painter.setFont(font);
    const double px = 600 / 25.4;
    for (int first = 1; first <= records; first += kLabels) {
        if (first > 1)
            writer.newPage();
        for (int i = 0; i < kLabels && first + i <= records; ++i) {
            const TRecordTexts r = RecordTexts(first + i);
            const QPointF label((18.6 + (i % 2) * 86.4) * px, (21.6 + (i / 2) * 42.3) * px);
            painter.drawText(label + QPointF(4 * px, 5.5 * px), QString::fromUtf8(r.Number));
            painter.drawText(label + QPointF(4 * px, 11.5 * px), QString::fromUtf8(r.Name));
            painter.drawText(label + QPointF(4 * px, 17.5 * px), QString::fromUtf8(r.Address));
            if (!barcode)
                continue;
            const std::string modules = Ean13Modules(r.Jan);
            const double module = 0.264 * px;
            for (size_t m = 0; m < modules.size(); ++m)
                if (modules[m] == '1')
                    painter.fillRect(QRectF(label.x() + 7 * px + m * module, label.y() + 21 * px, module, 15 * px),
                                     Qt::black);
            painter.drawText(label + QPointF(5 * px, 40 * px), QString::fromStdString(r.Jan));
        }
    }
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// One job's wall time, the design's settings fitted and the PDF printer chosen
// (fitting the settings makes their stored printer current).
double PrintSeconds(TSheetObject& sheet, const QString& pdf, int32_t& pages)
{
    auto& settings = dynamic_cast<TPrintingInfo&>(sheet.PrintingInfo());
    const auto begin = std::chrono::steady_clock::now();
    TPrintCommander commander;
    commander.Printer().OutputFile = pdf;
    auto document = CreateMergePrintDocument(sheet, settings);
    SelectBuiltInPrinter();
    pages = commander.RunPrintJob(document);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void MergePrintToPdf(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    const bool barcode = state.range(1) != 0;
    const bool picture = state.range(2) != 0;
    QTemporaryDir folder;
    WriteCsv(folder.filePath(QStringLiteral("list.csv")), records);
    WritePictures(folder.path());
    const double start = ResidentMB();
    std::unique_ptr<TSheetObject> sheet =
        BoundDesign(folder.path(), barcode ? TBenchBarcode::Jan13 : TBenchBarcode::None, picture);
    const double opened = ResidentMB();
    const QString pdf = folder.filePath(QStringLiteral("merge.pdf"));
    double highest = opened;
    int32_t pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        ResetPeakResident();
        seconds = PrintSeconds(*sheet, pdf, pages);
        highest = std::max(highest, PeakResidentMB());
    }
    const int32_t expectedPages = (records + kLabels - 1) / kLabels;
    const QString lastPage = PageText(pdf, pages);
    if (pages != expectedPages)
        state.SkipWithError("the job printed another page count");
    else if (!lastPage.contains(QStringLiteral("R%1\n").arg(records)))
        state.SkipWithError("the last label does not read the last record");
    else if (barcode && !lastPage.contains(QString::fromStdString(RecordTexts(records).Jan.substr(1, 6))))
        state.SkipWithError("the last label's barcode digits are missing");
    const int images = PdfImageCount(pdf);
    if (picture && (images < kPictures || images > kPictures * 4))
        state.SkipWithError("the pictures are not each one image object of the file");
    const double floor = BareQPdfWriterSeconds(folder.filePath(QStringLiteral("floor.pdf")), records, barcode);
    state.counters["pages"] = pages;
    state.counters["wall_s"] = seconds;
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    state.counters["pdf_images"] = images;
    state.counters["floor_s"] = floor;
    state.counters["floor_pdf_MB"] = static_cast<double>(QFileInfo(folder.filePath(QStringLiteral("floor.pdf"))).size()) / (1024.0 * 1024.0);
    state.counters["over_floor"] = seconds / floor;
    state.counters["binding_MB"] = opened - start;
    state.counters["job_added_MB"] = highest - opened;
    state.counters["peak_resident_MB"] = highest;
}
BENCHMARK(MergePrintToPdf)
    ->ArgNames({"records", "barcode", "picture"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0}})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 1})
    ->Args({100000, 0, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BesideOtherFiles(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    const auto others = static_cast<int>(state.range(1));
    QTemporaryDir folder;
    WriteCsv(folder.filePath(QStringLiteral("list.csv")), records);
    std::unique_ptr<TSheetObject> sheet = BoundDesign(folder.path(), TBenchBarcode::None, false);
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("merge.pdf"));
    int32_t pages = 0;
    double alone = 0;
    double beside = 0;
    uint64_t listings = 0;
    PrintSeconds(*sheet, pdf, pages); // fonts and caches warmed, for both figures alike
    for (auto _ : state) {
        alone = PrintSeconds(*sheet, pdf, pages);
        state.PauseTiming();
        for (int i = 0; i < others; ++i)
            QFile(folder.filePath(QStringLiteral("写真%1.jpg").arg(i))).open(QIODevice::WriteOnly);
        state.ResumeTiming();
        const uint64_t listed = BoundFolderListingCount();
        beside = PrintSeconds(*sheet, pdf, pages);
        listings = BoundFolderListingCount() - listed;
    }
    if (pages != (records + kLabels - 1) / kLabels)
        state.SkipWithError("the job printed another page count");
    state.counters["pages"] = pages;
    state.counters["beside_0_s"] = alone;
    state.counters["beside_others_s"] = beside;
    state.counters["others_over_0"] = beside / alone; // target: 1.05 at most
    state.counters["folder_listings"] = static_cast<double>(listings);
}
BENCHMARK(BesideOtherFiles)
    ->ArgNames({"records", "others"})
    ->Args({10000, 20000})
    ->Args({1000, 2000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void PrePrintCheck(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    WriteCsv(folder.filePath(QStringLiteral("list.csv")), records);
    WritePictures(folder.path());
    std::unique_ptr<TSheetObject> sheet =
        BoundDesign(folder.path(), static_cast<TBenchBarcode>(state.range(1)), state.range(2) != 0);
    int64_t reports = 0;
    std::vector<AnsiString> notices;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const auto found = GatherPrintNotices(*sheet, [&](int64_t, int64_t) { return ++reports > 0; });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        notices = found.value_or(std::vector<AnsiString>{Sjis("stopped")});
    }
    if (!notices.empty()) // the records are all sound: the check has nothing to tell
        state.SkipWithError(SjisToUtf8(notices.front()).c_str());
    state.counters["check_s"] = seconds;
    state.counters["progress_reports"] = static_cast<double>(reports);
}
BENCHMARK(PrePrintCheck)
    ->ArgNames({"records", "barcode", "picture"})
    ->ArgsProduct({{1000, 10000, 100000}, {1, 2}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The print tab's print of a bound design, as the user waits for it: the check in its progress
// window, then the job in the printing window; beside it the job alone, the best of three each.
void GuiMergePrint(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    WriteCsv(folder.filePath(QStringLiteral("list.csv")), records);
    std::unique_ptr<TSheetObject> sheet = BoundDesign(folder.path(), TBenchBarcode::Jan13, false);
    auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
    const QString pdf = folder.filePath(QStringLiteral("merge.pdf"));
    auto printFromTheTab = [&] {
        if (!GatherPrintNoticesWithProgress(*sheet, nullptr).has_value())
            return -1;
        TPrintingDlg dialog;
        dialog.Commander().Printer().OutputFile = pdf;
        auto document = CreateMergePrintDocument(*sheet, settings);
        SelectBuiltInPrinter();
        return dialog.Run(document);
    };
    auto seconds = [](const auto& work, int32_t& pages) {
        const auto begin = std::chrono::steady_clock::now();
        pages = work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    // The best of a few turns of each, taken in turn, so that a busy machine weighs on both alike.
    constexpr int kTurns = 3;
    int32_t pages = 0, alonePages = 0;
    double gui = 0, job = 0;
    for (auto _ : state) {
        gui = job = std::numeric_limits<double>::max();
        for (int turn = 0; turn < kTurns; ++turn) {
            job = std::min(job, PrintSeconds(*sheet, pdf, alonePages));
            gui = std::min(gui, seconds(printFromTheTab, pages));
        }
    }
    if (pages != (records + kLabels - 1) / kLabels || alonePages != pages)
        state.SkipWithError("the print tab printed another page count");
    state.counters["gui_s"] = gui;
    state.counters["job_s"] = job;
    state.counters["over_job"] = gui / job;
}
BENCHMARK(GuiMergePrint)->ArgName("records")->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless another platform is asked for: the print tab's windows cost more on a
    // real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    InstallPlatformPrintersLibrary();
    InstallBarcodeLibrary();
#ifdef RM_YUBIN_DICTIONARY
    InstallPostalDictionary([] { return QStringLiteral(RM_YUBIN_DICTIONARY); });
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
