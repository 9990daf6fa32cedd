#include "printing/PrinterPapers.h"

#include "foundation/Containers.h"
#include "printing/PrinterList.h"
#include "printing/PrinterRecord.h"

TPrinterPapers::TPrinterPapers(TPrinterRecord& record)
    : m_record(record), m_papers(PrinterBackend().Papers(PrinterQName(record.DeviceName)))
{
}

const TPrinterPaper& TPrinterPapers::Paper(int index) const
{
    CheckListIndex(index, Count());
    return m_papers[static_cast<size_t>(index)];
}

uint16_t TPrinterPapers::GetId(int index) const
{
    return Paper(index).Id;
}

TPoint TPrinterPapers::GetSize(int index) const
{
    return {Paper(index).Width, Paper(index).Length};
}

AnsiString TPrinterPapers::GetName(int index) const
{
    return DisplayText(Paper(index).Name);
}

int TPrinterPapers::GetSelectedIndex() const
{
    const auto& settings = m_record.Settings();
    if (!settings)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_papers[static_cast<size_t>(i)].Id == settings->PaperSize)
            return i;
    for (int i = 0; i < Count(); ++i) {
        const TPrinterPaper& p = m_papers[static_cast<size_t>(i)];
        if ((p.Width == settings->PaperWidth && p.Length == settings->PaperLength) ||
            (p.Width == settings->PaperLength && p.Length == settings->PaperWidth))
            return i;
    }
    return -1;
}

void TPrinterPapers::SelectPaper(int index)
{
    const TPrinterPaper& paper = Paper(index);
    TDeviceSettings* settings = m_record.MutableSettings();
    if (!settings)
        return;
    settings->PaperSize = paper.Id;
    // The size and name go with the id, so that the job asks for this very paper.
    settings->PaperWidth = paper.Width;
    settings->PaperLength = paper.Length;
    settings->PaperKey = paper.Key;
}

TPrinterBins::TPrinterBins(TPrinterRecord& record)
    : m_record(record), m_bins(PrinterBackend().Bins(PrinterQName(record.DeviceName)))
{
}

const TPrinterBin& TPrinterBins::Bin(int index) const
{
    CheckListIndex(index, Count());
    return m_bins[static_cast<size_t>(index)];
}

uint16_t TPrinterBins::GetId(int index) const
{
    return Bin(index).Id;
}

AnsiString TPrinterBins::GetName(int index) const
{
    return DisplayText(Bin(index).Name);
}

int TPrinterBins::GetSelectedIndex() const
{
    const auto& settings = m_record.Settings();
    if (!settings)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_bins[static_cast<size_t>(i)].Id == settings->DefaultSource)
            return i;
    return -1;
}

void TPrinterBins::SelectBin(int index)
{
    const TPrinterBin& bin = Bin(index);
    if (TDeviceSettings* settings = m_record.MutableSettings()) {
        settings->DefaultSource = bin.Id;
        settings->SourceKeyword = bin.Keyword;
    }
}
