// One face printed alone through the test run's CUPS PDF queue: one A4 page with the card
// centred, its crop marks outside it and its 2 mm margin printed with it.

#include "../BoxedSheet.h"
#include "SystemPrinterTest.h"
#include "document/SheetTestSupport.h"
#include "printing/CardOutputModel.h"
#include "printing/PrintCommander.h"
#include "printing/PrinterControl.h"
#include "support/PrintQueueSupport.h"

#include <QDir>

namespace {

constexpr int kDpi = 100;

class OneCardPrintSystemTest : public TSystemPrinterTest {};

// Ink within a pixel or two of the point: thin lines land on either side of it.
bool InkNearMM(const QImage& page, float x, float y, int dpi)
{
    const float pixel = 25.4f / dpi;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (InkAtMM(page, x + dx * pixel, y + dy * pixel, dpi))
                return true;
    return false;
}

// Jobs carry the program's title: earlier ones go first, so that the wait finds this job's
// file, and this one goes after, so that later tests find theirs.
constexpr const char* kJobFiles = "*-VARNEK*.pdf";

void RemoveProgramJobs()
{
    QDir dir(qEnvironmentVariable("RM_TEST_PRINT_DIR"));
    for (const QString& name : dir.entryList({QString::fromLatin1(kJobFiles)}, QDir::Files))
        dir.remove(name);
}

// A 91 x 55 mm card whose background is black, so that the margin shows as ink.
std::unique_ptr<TSheetObject> BlackCardSheet()
{
    auto paper = MakeGridPaper(2, 2);
    paper->LabelSize = TCoordPoint(9100, 5500);
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout());
    // Reaching 1 mm beyond the card on every side, into the margin.
    sheet->FrontCards().GetItem(0)->AddObject(BlackBox(TCoordRect(-100, -100, 9200, 5600)));
    return sheet;
}

TEST_F(OneCardPrintSystemTest, OneFacePrintsCentredOnOnePageOfTheQueue)
{
    if (!HasTestPrintQueues())
        SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
    TPrinterControl& control = PrinterControl();
    control.SelectPrinter(control.GetPrinterList().IndexOf("PDF", "", ""));
    ASSERT_EQ(CurrentPrinter()->GetDeviceName(), "PDF");
    auto sheet = BlackCardSheet();
    TDrawingContext context;
    TPrinterOutputModel model;
    model.SetFace(*sheet->FrontCards().GetItem(0), context);
    RemoveProgramJobs();
    TPrintCommander commander;
    ASSERT_EQ(commander.RunPrintJob(std::make_shared<TOneCardPrintDocument>(model)), 1);

    // The title pattern of the job's file name.
    const QString pdf = WaitForPrintedJob(QStringLiteral("VARNEK*"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("595 x 842"));
    const QImage page = RenderPdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    // The card spans 59.5..150.5 x 121..176 mm; the margin prints 1 mm beyond it here.
    EXPECT_TRUE(InkAtMM(page, 105, 148.5f, kDpi));
    EXPECT_TRUE(InkAtMM(page, 59.5f - 0.5f, 148.5f, kDpi)) << "the margin is printed";
    EXPECT_FALSE(InkAtMM(page, 59.5f - 1.6f, 148.5f, kDpi)) << "the card's design ends 1 mm out";
    // The crop marks: an L 3 mm outside each corner.
    EXPECT_TRUE(InkNearMM(page, 59.5f - 3, 121 - 10, kDpi));
    EXPECT_TRUE(InkNearMM(page, 150.5f + 3, 176 + 10, kDpi));
    EXPECT_FALSE(InkNearMM(page, 59.5f - 8, 121 - 8, kDpi)) << "nothing between the marks";
    EXPECT_FALSE(InkAtMM(page, 30, 148.5f, kDpi));
    RemoveProgramJobs();
}

} // namespace
