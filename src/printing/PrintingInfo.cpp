/*
 * Starts a design's print settings from the default printer, fits them to a sheet, and works out
 * from them how many sheets a job takes and which pages are chosen. PrepareForSheet does the
 * fitting and then makes the stored printer current through PrinterControl. The page functions use
 * the fields as they stand, so the settings must be fitted first when the sheet or its paper has
 * changed. The printer record is owned here and may be absent.
 */
#include "printing/PrintingInfo.h"

#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "printing/PrinterControl.h"

#include <algorithm>
#include <limits>

namespace {

std::unique_ptr<TPrintingInfo> CreatePrintingInfo()
{
    return std::make_unique<TPrintingInfo>();
}

int32_t LabelCountOf(const TSheetObject& sheet)
{
    const TPaperType* paper = sheet.GetPaperType();
    // At least 1, also for a sheet without a paper, since GetPageCount divides by it.
    return paper ? std::max<int32_t>(1, paper->GetLabelCount()) : 1;
}

} // namespace

TPrintingInfo::TPrintingInfo()
{
    TPrinterControl& control = PrinterControl();
    const int index = control.GetDefaultIndex();
    // Without printers the index is negative and m_printer stays null, which the methods using it
    // test for.
    if (index >= 0) {
        const TPrinterIndirect item = control.GetPrinterList().GetItem(index);
        m_printer = std::make_unique<TPrinterRecord>(item.GetDeviceName(), item.GetDriverName(), item.GetPortName(), true);
    }
}

TPrintingInfo::~TPrintingInfo() = default;

void TPrintingInfo::SetPrinterRecord(std::unique_ptr<TPrinterRecord> record)
{
    m_printer = std::move(record);
}

void TPrintingInfo::Assign(const TSheetPrintSettings& other)
{
    TSheetPrintSettings::Assign(other);
    // Settings of another class give only their base part. A field added to this class must be
    // added to the copies below too, or it is silently lost.
    const auto* source = dynamic_cast<const TPrintingInfo*>(&other);
    if (!source)
        return;
    Used = source->Used;
    PrintFrame = source->PrintFrame;
    ViaBitmap = source->ViaBitmap;
    Mirror = source->Mirror;
    Flag3 = source->Flag3;
    PrintTombo = source->PrintTombo;
    PrintSides = source->PrintSides;
    SidesInPasses = source->SidesInPasses;
    ConfirmSides = source->ConfirmSides;
    FromLastSheet = source->FromLastSheet;
    VertReverse = source->VertReverse;
    VertAdjust.Assign(source->VertAdjust);
    HorzAdjust.Assign(source->HorzAdjust);
    Copies = source->Copies;
    Collate = source->Collate;
    PageList = source->PageList;
    PrintPageNumber = source->PrintPageNumber;
    if (source->m_printer)
        TakePrinter(*source->m_printer);
    else
        m_printer.reset();
}

void TPrintingInfo::TakePrinter(const TPrinterRecord& record)
{
    // An existing record is filled in place, so a pointer got from GetPrinter stays valid.
    if (!m_printer)
        m_printer = std::make_unique<TPrinterRecord>();
    m_printer->Assign(record);
    m_printer->DriverName = record.DriverName;
}

void TPrintingInfo::SelectStoredPrinter()
{
    if (!m_printer)
        return;
    try {
        PrinterControl().RestorePrinter(*m_printer);
    } catch (const std::exception&) {
        // The print panel tells the user when it binds the design; switching designs is silent.
    }
}

void TPrintingInfo::PrepareForSheet(TSheetObject& sheet, int32_t records)
{
    const bool doubleSided = sheet.Layout.DoubleSided != 0;
    const int32_t labels = LabelCountOf(sheet);
    if (Used) {
        // The records from StartIndex on: 100 records with StartIndex 30 give 70, and with
        // StartIndex 120 give 0 rather than a negative count.
        if (records >= 0)
            Count = ClampToInt32(std::max<int64_t>(0, static_cast<int64_t>(records) - StartIndex));
        else if (CountsTheWholeSheetOf(sheet, m_preparedLabels))
            Count = labels; // a sheet's worth stays one on another paper
        // A single-sided sheet has no side to choose. On a double-sided one an earlier choice is
        // kept, and only Unchosen becomes Both.
        if (!doubleSided)
            PrintSides = TPrintSides::Unchosen;
        else if (PrintSides == TPrintSides::Unchosen)
            PrintSides = TPrintSides::Both;
    } else {
        // Settings not used yet start afresh: all records, or without merge data one full sheet
        // when labels take successive records, else 1.
        Count = records >= 0 ? records : (sheet.LabelsTakeSuccessiveRecords() ? labels : 1);
        Iterations = 1;
        if (doubleSided)
            PrintSides = TPrintSides::Both;
    }
    // Must follow the test above, which needs the labels of the earlier paper. A count of 12
    // fitted to 12 labels becomes 10 on a 10-label paper, while a count of 5 stays 5.
    m_preparedLabels = labels;
    if (!m_printer)
        return;
    try {
        PrinterControl().RestorePrinter(*m_printer);
    } catch (const Exception& e) {
        // The sides and count are already fitted by now, so they stand even when the printer
        // cannot be restored.
        ShowInformation(e.Message());
    }
}

bool TPrintingInfo::CountsTheWholeSheetOf(const TSheetObject& sheet, int32_t labelsBefore) const
{
    // labelsBefore is 0 until the first fitting, so a count loaded from a file is not taken for a
    // full sheet then.
    return sheet.LabelsTakeSuccessiveRecords() && labelsBefore > 0 && StartIndex <= 0 && Count == labelsBefore;
}

int32_t TPrintingInfo::GetPageCount(const TSheetObject& sheet, int32_t records) const
{
    const int64_t labelsPerSheet = LabelCountOf(sheet);
    const int64_t n = records >= 0 ? records : Count;
    // With successive records each record fills one label, otherwise a whole sheet. For 25
    // records, one iteration, 10 labels and StartLabel 3, the rounded-up division below gives 37 /
    // 10 = 3 sheets in the first case and 262 / 10 = 26 in the second.
    const int64_t labels = sheet.LabelsTakeSuccessiveRecords() ? n * Iterations : n * labelsPerSheet * Iterations;
    return ClampToInt32((labels + StartLabel + labelsPerSheet - 1) / labelsPerSheet);
}

TSelectedPages TPrintingInfo::CountSelectedPages(const TSheetObject& sheet, int32_t records) const
{
    const TPageSelection pages = ParsePageList(PageList, GetPageCount(sheet, records));
    return {ClampToInt32(pages.Count()), pages.HasFirstPage, pages.HasLastPage};
}

AnsiString TPrintingInfo::NormalizePageList(const TSheetObject& sheet, int32_t records) const
{
    return ParsePageList(PageList, GetPageCount(sheet, records)).Normalized;
}

int32_t TPrintingInfo::ListedPageIndex(const AnsiString& pageList, int64_t n)
{
    // Only the list is known here, so the largest number stands in for the page count. Pages are
    // numbered from 1 and the result from 0: page 5 gives 4.
    const int32_t page = ParsePageList(pageList, std::numeric_limits<int32_t>::max()).NthPage(n);
    return page < 0 ? -1 : page - 1;
}

bool TPrintingInfo::IgnoresStartLabel(const TSheetObject& sheet)
{
    const TPaperType* paper = sheet.GetPaperType();
    if (!paper || paper->GetLabelCount() == 1)
        return true;
    // Designs per label are not enough by themselves; the paper must be a TFreePaperType too.
    return sheet.Layout.PerLabelDesigns && dynamic_cast<const TFreePaperType*>(paper) != nullptr;
}

void TPrintingInfo::SetBitmapPrinting(bool value)
{
    if (value == ViaBitmap)
        return;
    // This and SetMirrorPrinting keep the rule that Mirror implies ViaBitmap. Both fields are
    // public, and writing them directly bypasses it.
    ViaBitmap = value;
    if (!value)
        Mirror = false;
}

void TPrintingInfo::SetMirrorPrinting(bool value)
{
    if (value == Mirror)
        return;
    Mirror = value;
    // Switching mirroring off again leaves bitmap printing on.
    if (value)
        ViaBitmap = true;
}

TPrInfoManager& PrInfoManager()
{
    // Made on the first call and shared from then on. Replacing its InfoClass affects only
    // settings objects created afterwards.
    static TPrInfoManager manager{&CreatePrintingInfo};
    return manager;
}
