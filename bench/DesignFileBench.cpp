// Saving and opening a design of 1,000 mixed objects (rectangles, ellipses, lines, texts) on
// one face: through the design file, and the body alone in memory. Saving is measured on tmpfs
// and on the disk of the build folder: what the user waits for (the design's one synced
// write), and that together with what the save leaves for the idle program (the recent files
// and their settings).

#include "document/DocumentLibrary.h"
#include "document/SheetObject.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"
#include "paper/PaperType.h"
#include "platform/DeferredWrites.h"
#include "platform/Stream.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 1000;

std::unique_ptr<TDrawObject> MixedObject(int i)
{
    const int32_t x = (i % 40) * 200;
    const int32_t y = (i / 40) * 160;
    switch (i % 4) {
    case 0: {
        auto r = std::make_unique<TDrawRectangle>();
        r->Frame() = TCoordRect(x, y, x + 180, y + 140);
        r->Fill().BrushStyle = bsSolid;
        r->Round().Radius = TCoordPoint(20, 20);
        return r;
    }
    case 1: {
        auto e = std::make_unique<TDrawEllipse>();
        e->Frame() = TCoordRect(x, y, x + 180, y + 140);
        return e;
    }
    case 2: {
        auto l = std::make_unique<TDrawLine>();
        l->Ends().Start = TCoordPoint(x, y);
        l->Ends().End = TCoordPoint(x + 180, y + 140);
        l->Arrow().ArrowKind = TArrowKind::AtEnd;
        return l;
    }
    default: {
        auto t = std::make_unique<TDrawCharacter>();
        t->Frame() = TCoordRect(x, y, x + 180, y + 140);
        t->Char().Vertical = (i % 8) == 3;
        t->Text().Lines = {Sjis("品番"), "A-" + std::to_string(i)};
        return t;
    }
    }
}

std::unique_ptr<TSheetObject> MixedDesign()
{
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Name = "A4";
    paper->Size = TCoordPoint(21000, 29700);
    paper->LabelSize = TCoordPoint(21000, 29700);
    paper->Columns = 1;
    paper->Rows = 1;
    auto sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    for (int i = 0; i < kObjects; ++i) {
        std::unique_ptr<TDrawObject> object = MixedObject(i);
        object->SetCard(&face);
        face.Objects.Add(object.release());
    }
    return sheet;
}

AnsiString DesignPath(const QTemporaryDir& dir)
{
    return QStringToSjis(dir.filePath(QStringLiteral("mixed.pmd")));
}

enum class TFolderKind { Tmpfs, Disk };

// A folder on tmpfs or beside the benchmark in the build folder, with the settings and the
// desktop's recent documents kept inside it while it lives.
class TSaveFolder {
public:
    explicit TSaveFolder(TFolderKind kind)
        : m_dir((kind == TFolderKind::Tmpfs ? QStringLiteral("/dev/shm") : QCoreApplication::applicationDirPath()) +
                QStringLiteral("/design-bench-XXXXXX")),
          m_config(qgetenv("XDG_CONFIG_HOME")), m_data(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    }
    ~TSaveFolder()
    {
        RunDeferredWrites();
        qputenv("XDG_CONFIG_HOME", m_config);
        qputenv("XDG_DATA_HOME", m_data);
    }
    TSaveFolder(const TSaveFolder&) = delete;
    TSaveFolder& operator=(const TSaveFolder&) = delete;

    AnsiString Design() const { return DesignPath(m_dir); }

private:
    QTemporaryDir m_dir;
    QByteArray m_config;
    QByteArray m_data;
};

// What the user waits for: the save returns before the recent files are written.
void SaveDesignFile(benchmark::State& state, TFolderKind kind)
{
    const TSaveFolder folder(kind);
    const auto sheet = MixedDesign();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheet->SaveToFile(folder.Design()));
        state.PauseTiming();
        RunDeferredWrites();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(SaveDesignFile, tmpfs, TFolderKind::Tmpfs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveDesignFile, disk, TFolderKind::Disk)->Unit(benchmark::kMillisecond);

// The save and the writes it leaves for the idle program, together.
void SaveDesignFileThenIdle(benchmark::State& state, TFolderKind kind)
{
    const TSaveFolder folder(kind);
    const auto sheet = MixedDesign();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheet->SaveToFile(folder.Design()));
        RunDeferredWrites();
    }
}
BENCHMARK_CAPTURE(SaveDesignFileThenIdle, tmpfs, TFolderKind::Tmpfs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveDesignFileThenIdle, disk, TFolderKind::Disk)->Unit(benchmark::kMillisecond);

// The file alone: the replacing write (flushed to the disk) without the recent files.
void WriteDesignFileOnly(benchmark::State& state, TFolderKind kind)
{
    const TSaveFolder folder(kind);
    const auto sheet = MixedDesign();
    for (auto _ : state) {
        TSafeFileStream file(folder.Design());
        file.WriteBuffer(DesignFileSignature.data(), static_cast<int64_t>(DesignFileSignature.size()));
        WriteWord(file, FormatVersion);
        sheet->WriteBody(file);
        file.Commit();
    }
}
BENCHMARK_CAPTURE(WriteDesignFileOnly, tmpfs, TFolderKind::Tmpfs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteDesignFileOnly, disk, TFolderKind::Disk)->Unit(benchmark::kMillisecond);

void OpenDesignFile(benchmark::State& state)
{
    QTemporaryDir dir;
    MixedDesign()->SaveToFile(DesignPath(dir));
    for (auto _ : state) {
        auto sheet = TSheetObject::ReadDesignFile(DesignPath(dir));
        if (sheet->FrontCards().GetItem(0)->Objects.Count() != kObjects)
            state.SkipWithError("objects lost");
    }
}
BENCHMARK(OpenDesignFile)->Unit(benchmark::kMillisecond);

void WriteBodyInMemory(benchmark::State& state)
{
    const auto sheet = MixedDesign();
    for (auto _ : state) {
        TMemoryStream stream;
        sheet->WriteBody(stream);
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
}
BENCHMARK(WriteBodyInMemory)->Unit(benchmark::kMillisecond);

void ReadBodyInMemory(benchmark::State& state)
{
    TMemoryStream written;
    MixedDesign()->WriteBody(written);
    for (auto _ : state) {
        TMemoryStream stream(written.Bytes());
        auto sheet = SheetManager().NewSheet();
        sheet->ReadBody(stream);
    }
}
BENCHMARK(ReadBodyInMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Saving adds the file to the recent files: keep them away from the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QGuiApplication app(argc, argv);
    InstallDocumentLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
