#pragma once
// The printer the program prints on, with its record (names and settings) and papers, and
// the checks of the printer's paper against a design before a job.

#include "foundation/Coordinate.h"
#include "printing/PrinterPapers.h"
#include "printing/PrinterRecord.h"

#include <memory>

// What the process's printer tells of its device.
enum class TDeviceCapsIndex { LogPixelsX, LogPixelsY, PhysicalOffsetX, PhysicalOffsetY, HorzRes, VertRes };

// How a paper fits a wanted size.
enum class TPaperFit { Same, Turned, Different };
// Same: both axes within tolerance (mm); Turned: within it with the axes crossed.
TPaperFit FitPaper(TFloatPoint paper, TFloatPoint wanted, float tolerance);

class TCurrentPrinter {
public:
    explicit TCurrentPrinter(std::unique_ptr<TPrinterRecord> record);

    TPrinterRecord& GetRecord() { return *m_record; }
    TPrinterPapers& GetPapers();
    // The selected paper's size in tenths of a millimetre; when the settings match none of
    // the printer's papers, the size the settings give.
    TPoint GetPaperSize();
    // The printable part of the paper in mm, from the device's offsets, printable pixels and
    // pixels per inch; the whole paper when the device tells nothing.
    TFloatRect GetPrintableArea();
    AnsiString GetDeviceName() const { return m_record->DeviceName; }
    AnsiString GetDriverName() const { return m_record->DriverName; }
    AnsiString GetPortName() const { return m_record->PortName; }
    // 0 when the device tells nothing.
    int GetDeviceCaps(TDeviceCapsIndex index);
    TPoint GetResolution();

    // Asks whether to print with the printer's paper on a design of sizeMM (width and height
    // swapped when rotated): "start?" when they agree within 1 mm, an offer to turn the paper
    // when they agree crossed, an offer of the printer set-up otherwise. True: print.
    bool ConfirmPaper(TFloatPoint sizeMM, bool rotated);
    // Selects the first paper within 2 mm of sizeMM, turning the record for a crossed fit;
    // false when none fits. True without change when the settings match no paper.
    bool SelectMatchingPaper(TFloatPoint sizeMM, bool rotated);

private:
    bool RecordIsLandscape() const;

    std::unique_ptr<TPrinterRecord> m_record;
    std::unique_ptr<TPrinterPapers> m_papers;
};
