// A long name cut at its box beside a date whose box touches it: on the face at its zoom steps,
// in the print preview at its zoom and on paper through whole print jobs (the test run's CUPS
// PDF queue at 300 dpi and the built-in PDF printer), drawn directly and through a bitmap.

#include "SystemPrinterTest.h"
#include "document/CardObject.h"
#include "document/DrawingContext.h"
#include "document/character/DrawCharacter.h"
#include "foundation/StartupConstants.h"
#include "platform/Canvas.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

#include <QPainter>
#include <cstdio>

namespace {

constexpr int kRenderDpi = 400;
// The first label's corner on the page, in mm.
constexpr double kLabelLeft = 18.6;
// The boxes (mm from the label's corner): the name 5..35, the date 35..75.
constexpr double kNameRight = 35;

// Faint edge pixels count: a stroke thinner than a dot of the face is drawn pale.
bool Reddish(QRgb c)
{
    return qRed(c) > qGreen(c) + 25 && qRed(c) > qBlue(c) + 25;
}

bool Bluish(QRgb c)
{
    return qBlue(c) > qRed(c) + 25 && qBlue(c) > qGreen(c) + 25;
}

std::unique_ptr<TDrawCharacter> TextObject(const TCoordRect& frame, const char* utf8, TColor color)
{
    auto object = std::make_unique<TDrawCharacter>();
    object->Frame() = frame;
    object->Char().FontSize = 14;
    object->Char().FontColor = color;
    object->Text().Lines = {Sjis(utf8)};
    return object;
}

// Where, in mm from the label's left edge, the name's ink ends and the date's begins.
struct TInkEdges {
    double NameRight = 0;
    double DateLeft = 0;
};

TInkEdges EdgesOf(const QImage& picture, double dotsPerMm, double labelLeft)
{
    const TRect name = BoxWhere(picture, Reddish);
    const TRect date = BoxWhere(picture, Bluish);
    return {name.Right / dotsPerMm - labelLeft, date.Left / dotsPerMm - labelLeft};
}

class TextOnPaperSystemTest : public TSystemPrinterTest {
protected:
    void SetUp() override
    {
        TSystemPrinterTest::SetUp();
        sheet->NewType(Grid12(), TSheetLayout());
        TCardObject& face = *sheet->FrontCards().GetItem(0);
        face.AddObject(TextObject(TCoordRect(500, 500, 3500, 1200), "山田太郎左衛門之助様御中", clRed));
        face.AddObject(TextObject(TCoordRect(3500, 500, 7500, 1200), "令和6年2月2日(金)", clBlue));
    }
    // The face as the editor draws it at dpi.
    TInkEdges OnTheFace(int dpi)
    {
        const TCardObject& face = *sheet->FrontCards().GetItem(0);
        const TLabelGeometry g = face.GetGeometry();
        QImage picture(g.Width * dpi / 2540, g.Height * dpi / 2540, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            TCanvas canvas(&picture);
            const TCoordSystem system{2540, 2540, dpi, dpi, 0, 0};
            TDrawingContext context;
            face.PaintFaceObjects(system, canvas, {0, 0}, nullptr, context);
        }
        SaveTestPicture(picture, QStringLiteral("name-beside-date-face-%1").arg(dpi));
        return EdgesOf(picture, dpi / 25.4, 0);
    }
    std::shared_ptr<TPrintDocument> OneLabel(bool viaBitmap)
    {
        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        settings.Count = 1;
        settings.ViaBitmap = viaBitmap;
        return std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &settings, 1});
    }
    // The page as the print preview shows it at its zoom (dots per inch).
    TInkEdges Previewed(int dpi)
    {
        QImage page(210 * dpi * 10 / 254, 297 * dpi * 10 / 254, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            TCanvas canvas(&painter);
            OneLabel(false)->GetPageGraphic(TPageSide::Front)->ReplayAll(canvas, {float(dpi), float(dpi)}, {0, 0},
                                                                        TRect{0, 0, page.width(), page.height()});
        }
        SaveTestPicture(page, QStringLiteral("name-beside-date-preview-%1").arg(dpi));
        return EdgesOf(page, dpi / 25.4, kLabelLeft);
    }
    // The first page of a job of one label on printer, as a PDF file.
    QString Printed(const QString& printer, bool viaBitmap)
    {
        Select(printer);
        TPrintCommander commander;
        const bool toFile = printer == BuiltInPdfPrinterName();
        if (toFile)
            commander.Printer().OutputFile = files.filePath(QStringLiteral("名前と日付〜.pdf"));
        const QStringList before = PrintedJobs();
        if (commander.RunPrintJob(OneLabel(viaBitmap)) != 1)
            return {};
        return toFile ? commander.Printer().OutputFile
                      : WaitForNewPrintedJob(before, QueueFileTitle(SjisToQString(AppTitle)));
    }

    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    QTemporaryDir files;
};

// Every view of the design cuts the name at its box and starts the date at its own, to a dot
// of the device: the face at zoom steps, the preview at its zoom, and paper.
TEST_F(TextOnPaperSystemTest, ANameCutAtItsBoxOnTheFaceIsCutThereEverywhere)
{
    struct View {
        std::string Name;
        TInkEdges Ink;
        double Dot; // mm
    };
    std::vector<View> views;
    for (const int zoom : {50, 100, 150, 200})
        views.push_back({"face at " + std::to_string(zoom) + " %", OnTheFace(96 * zoom / 100), 25.4 / (96 * zoom / 100)});
    for (const int dpi : {50, 96, 150})
        views.push_back({"preview at " + std::to_string(dpi) + " dpi", Previewed(dpi), 25.4 / dpi});
    std::vector<std::pair<QString, bool>> printers = {{BuiltInPdfPrinterName(), false}, {BuiltInPdfPrinterName(), true}};
    if (HasTestPrintQueues()) {
        printers.emplace_back(QStringLiteral("PDF"), false);
        printers.emplace_back(QStringLiteral("PDF"), true);
    }
    for (const auto& [printer, viaBitmap] : printers) {
        const std::string name = printer.toStdString() + (viaBitmap ? " through a bitmap" : "");
        const QString pdf = Printed(printer, viaBitmap);
        ASSERT_FALSE(pdf.isEmpty()) << name;
        const QImage page = RenderPdfPage(pdf, 1, kRenderDpi);
        ASSERT_FALSE(page.isNull()) << name;
        SaveTestPicture(page, QStringLiteral("name-beside-date-%1%2").arg(printer, viaBitmap ? "-bitmap" : ""));
        views.push_back({name, EdgesOf(page, kRenderDpi / 25.4, kLabelLeft), 25.4 / 300});
    }
    for (const View& view : views) {
        SCOPED_TRACE(view.Name);
        std::printf("%s: the name ends at %.2f mm, the date starts at %.2f mm\n", view.Name.c_str(),
                    view.Ink.NameRight, view.Ink.DateLeft);
        // The sixth character ends 0.6 mm short of the box; a sliver of the seventh may show.
        EXPECT_GT(view.Ink.NameRight, kNameRight - 1) << "drawn up to the end of its box";
        EXPECT_LE(view.Ink.NameRight, kNameRight + view.Dot + 0.01) << "the name stays in its box";
        EXPECT_GE(view.Ink.DateLeft, kNameRight - view.Dot - 0.01) << "the date starts in its own box";
    }
    if (!HasTestPrintQueues())
        SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
}

} // namespace
