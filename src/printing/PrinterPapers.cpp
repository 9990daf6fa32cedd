/*
 * Reads a printer's papers and paper sources from the back end once, and translates between their
 * list indexes and the settings in the printer record. Selecting writes into those settings; the
 * selected index is not stored but searched for in them on each call, so a change made to the
 * record elsewhere shows at once. The lists belong to the printer the record named at
 * construction, so a record given another device name needs new objects.
 */
#include "printing/PrinterPapers.h"

#include "foundation/Containers.h"
#include "printing/PrinterList.h"
#include "printing/PrinterRecord.h"

#include <algorithm>
#include <string>

namespace {

// DMPAPER_USER: a size of the user's.
constexpr uint16_t OwnSizePaperId = 256;

// Width and length are tenths of a millimetre, so 2100 and 2970 are named 210 x 297 mm. Own sizes
// share one id, which is why each also gets a key made from its size.
TPrinterPaper OwnSizePaper(int32_t width, int32_t length)
{
    return {OwnSizePaperId, width, length,
            QStringLiteral("用紙の大きさ %1 x %2 mm").arg(QString::number(width / 10.0), QString::number(length / 10.0)),
            OwnPaperSizeKey(width, length)};
}

} // namespace

TPrinterPapers::TPrinterPapers(TPrinterRecord& record)
    : m_record(record), m_papers(PrinterBackend().Papers(PrinterQName(record.DeviceName))),
      m_ownSizes(PrinterBackend().CustomPapers(PrinterQName(record.DeviceName)))
{
    ListOwnSizeOfSettings();
}

void TPrinterPapers::ListOwnSizeOfSettings()
{
    const auto& settings = m_record.Settings();
    if (m_ownSizes && settings && IsOwnPaperSizeKey(settings->PaperKey))
        m_papers.push_back(OwnSizePaper(settings->PaperWidth, settings->PaperLength));
}

bool TPrinterPapers::SelectOwnSize(TPoint size)
{
    // Settings are required up front because SelectPaper silently does nothing without them, and
    // the list would then show a size that was not chosen.
    if (!m_ownSizes || !m_ownSizes->Holds(size.X, size.Y) || !m_record.Settings())
        return false;
    // An own size listed earlier stands last, so the new one takes its place and the indexes of
    // the printer's own papers stay as they were.
    if (!m_papers.empty() && IsOwnPaperSizeKey(m_papers.back().Key))
        m_papers.pop_back();
    m_papers.push_back(OwnSizePaper(size.X, size.Y));
    SelectPaper(Count() - 1);
    return true;
}

AnsiString TPrinterPapers::ListedNames() const
{
    constexpr int Shown = 12;
    AnsiString names;
    for (int i = 0; i < std::min(Count(), Shown); ++i)
        names += (names.empty() ? AnsiString() : Sjis("、")) + GetName(i);
    // With 15 papers, twelve names are followed by a remainder of 3.
    if (Count() > Shown)
        names += Sjis("ほか ") + std::to_string(Count() - Shown) + Sjis(" 種類");
    return names;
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
    // An own size is looked for by key first, because its id does not tell one own size from
    // another. If the key is not listed, the search goes on by id and then by size.
    if (IsOwnPaperSizeKey(settings->PaperKey))
        for (int i = 0; i < Count(); ++i)
            if (m_papers[static_cast<size_t>(i)].Key == settings->PaperKey)
                return i;
    for (int i = 0; i < Count(); ++i)
        if (m_papers[static_cast<size_t>(i)].Id == settings->PaperSize)
            return i;
    // The last resort is the first paper of the same size in either direction: settings of 2970 x
    // 2100 find a paper of 2100 x 2970.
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
    // Looked up before the settings are tested, so a bad index raises even when there is nothing
    // to write to.
    const TPrinterPaper& paper = Paper(index);
    TDeviceSettings* settings = m_record.MutableSettings();
    if (!settings)
        return;
    settings->PaperSize = paper.Id;
    // The size and name go with the id, so that the job asks for this very paper.
    settings->PaperWidth = paper.Width;
    settings->PaperLength = paper.Length;
    // This must also replace the key of an own size chosen before, since GetSelectedIndex goes by
    // such a key before it looks at the id.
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
        // GetSelectedIndex finds the bin by this id; the keyword is written with it so that both
        // name the same bin.
        settings->DefaultSource = bin.Id;
        settings->SourceKeyword = bin.Keyword;
    }
}
