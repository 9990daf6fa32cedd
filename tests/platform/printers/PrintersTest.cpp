// The system's printers through Qt, and the canvas on a printer device.

#include "platform/Canvas.h"
#include "platform/printers/QtPrinters.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(QtPrinters, InstalledAsTheProcessPrinters)
{
    EXPECT_NE(dynamic_cast<TQtPrinters*>(&PlatformPrinters()), nullptr);
}

TEST(QtPrinters, TheCurrentPrinterIsOneOfTheListOrNone)
{
    // Whatever CUPS offers on this machine, the answers agree with each other.
    TQtPrinters printers;
    const QStringList names = printers.PrinterNames();
    const QString current = printers.CurrentPrinterName();
    EXPECT_EQ(current.isEmpty(), names.isEmpty());
    EXPECT_TRUE(current.isEmpty() || names.contains(current)) << current.toStdString();
    printers.SelectPrinter(QStringLiteral("no printer of this name"));
    EXPECT_EQ(printers.CurrentPrinterName(), current) << "an unknown selection is ignored";
    const auto caps = printers.CurrentPrinterCaps();
    EXPECT_TRUE(!names.isEmpty() || !caps) << "no printer, no capabilities";
    EXPECT_TRUE(!caps || (caps->ResolutionX > 0 && caps->ResolutionY > 0));
}

TEST(CanvasOnPrinter, DrawsOnAPrinterInItsResolution)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
    {
        TCanvas canvas(&printer);
        EXPECT_EQ(canvas.PixelsPerInchX(), printer.resolution());
        EXPECT_FALSE(canvas.SupportsRasterOps()) << "a PDF has no raster operations";
        canvas.Pen.Mode = pmXor; // draws as copy there
        canvas.Rectangle(0, 0, 100, 100);
        EXPECT_GT(canvas.DeviceRect().Width(), 1000);
    }
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("p.pdf"))).size(), 0);
}

