/*
 * Turns a sheet into recorded pages for the print job. The caller sets a page, then asks for one
 * of its sides; RecordPage draws it with the bleed and the print selection switched on, and the
 * finished recording is kept until the page changes or the other side is wanted. The merge source
 * is asked whether its data are still the ones read, and ReadSourceAgainIfChanged brings the page
 * list and the page count up to date after new data.
 */
#include "printing/PrintDocument.h"

#include "foundation/CanvasHelpers.h"
#include "paper/PaperMarks.h"
#include "paper/PaperType.h"
#include "printing/PrintMergeSource.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"

namespace {

// Paper sizes are kept in hundredths and swapped for a rotated layout: 21000 by 29700 becomes 210
// by 297, or 297 by 210 when rotated. Without a paper type the size is zero.
TFloatPoint PageSizeOf(const TSheetObject& sheet)
{
    const TPaperType* paper = sheet.GetPaperType();
    if (!paper)
        return {};
    TFloatPoint size{paper->Size.X.Value / 100.0f, paper->Size.Y.Value / 100.0f};
    if (sheet.Layout.Rotated)
        std::swap(size.X, size.Y);
    return size;
}

// Holds the print selection of the sheet's merge binding while a page is recorded.
class TPrintSelectionGuard {
public:
    explicit TPrintSelectionGuard(TSheetObject& sheet) : m_sheet(sheet)
    {
        if (PrintSelectionSwitch())
            PrintSelectionSwitch()(m_sheet, true);
    }
    // Also runs when recording throws, so the sheet does not stay switched to the print selection.
    ~TPrintSelectionGuard()
    {
        if (PrintSelectionSwitch())
            PrintSelectionSwitch()(m_sheet, false);
    }
    TPrintSelectionGuard(const TPrintSelectionGuard&) = delete;
    TPrintSelectionGuard& operator=(const TPrintSelectionGuard&) = delete;

private:
    TSheetObject& m_sheet;
};

} // namespace

TPrintSelectionSwitch& PrintSelectionSwitch()
{
    static TPrintSelectionSwitch instance;
    return instance;
}

// Sheet and Settings must not be null, and the sheet has to outlive the document, which keeps only
// a pointer to it. The page list is copied, so later edits of the setting have no effect until the
// source is read again.
TPrintDocument::TPrintDocument(const TPrintDocumentSource& source)
    : TSimplePrintDocument(*source.Settings, PageSizeOf(*source.Sheet), source.SheetTotal),
      m_sheet(source.Sheet),
      m_objectOffset(source.ObjectOffset),
      m_pageList(source.Settings->PageList),
      m_sheetTotalAfterRead(source.SheetTotalAfterRead)
{
    if (m_sheet->Layout.BackSideMirror)
        m_settings->PrintSides = TPrintSides::Back;
}

void TPrintDocument::SetCurrentPage(int32_t page)
{
    TSimplePrintDocument::SetCurrentPage(page);
    // A recording belongs to one page, so setting a page drops it, even when the number stays the
    // same.
    m_graphic.reset();
}

std::shared_ptr<TGraphicsRecorder> TPrintDocument::GetPageGraphic(TPageSide side)
{
    if (m_graphic && m_graphicSide == side)
        return m_graphic;
    auto recorder = std::make_shared<TGraphicsRecorder>();
    RecordPage(*recorder, side);
    // Kept only once complete: a failed recording is made again on the next request.
    m_graphic = recorder;
    m_graphicSide = side;
    return recorder;
}

bool TPrintDocument::SourceAsRead()
{
    I_PrintMergeSource* merge = PrintMergeSource();
    return !merge || merge->AsRead(*m_sheet);
}

bool TPrintDocument::ReadSourceAgainIfChanged()
{
    if (SourceAsRead())
        return false;
    // The source exists here: without one, SourceAsRead has already answered true. The data are
    // read first, because the new sheet total depends on them.
    PrintMergeSource()->Readable(*m_sheet);
    m_graphic.reset();
    m_pageList = m_settings->PageList;
    if (m_sheetTotalAfterRead)
        m_pageCount = m_sheetTotalAfterRead();
    return true;
}

void TPrintDocument::RecordPage(TGraphicsRecorder& recorder, TPageSide side)
{
    TWaitCursorGuard wait;
    TObjectOffsetGuard bleed(*m_sheet, m_objectOffset);
    TPrintSelectionGuard selection(*m_sheet);
    // Without a page list the current page is the sheet index itself; with one, the list maps the
    // position to a sheet. The number printed is the sheet's, counted from 1, not the position in
    // the job.
    const int32_t index = m_pageList.empty() ? m_currentPage : TPrintingInfo::ListedPageIndex(m_pageList, m_currentPage);
    const bool back = side == TPageSide::Back;
    if (m_settings->PrintPageNumber) {
        TCurrentPrinter* printer = CurrentPrinter();
        const TFloatRect area = printer ? printer->GetPrintableArea() : FloatRect(0, 0, m_pageSize.X, m_pageSize.Y);
        AddPageNumberElement(recorder, area, index + 1);
    }
    // At -1 the list names no sheet for this position, and no labels are drawn.
    if (index != -1)
        m_sheet->PrintPage(recorder, m_settings->PrintFrame, back, index);
    if (m_settings->PrintTombo && m_sheet->GetPaperType())
        m_sheet->GetPaperType()->AddTomboMarks(recorder, m_sheet->Layout.Rotated != 0, back, {0, 0});
}
