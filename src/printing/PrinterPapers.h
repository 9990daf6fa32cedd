#pragma once
// The papers and paper sources of one printer, and which of them a printer record's settings
// choose.

#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/PlatformPrinters.h"

class TPrinterRecord;

class TPrinterPapers {
public:
    // The papers of the record's printer; the record is not owned and must outlive this.
    explicit TPrinterPapers(TPrinterRecord& record);

    int Count() const { return static_cast<int>(m_papers.size()); }
    // Out-of-range indexes raise EListError.
    uint16_t GetId(int index) const;
    // Width and length in tenths of a millimetre.
    TPoint GetSize(int index) const;
    AnsiString GetName(int index) const;
    // The paper of the settings' paper id, else the first of the settings' size either way
    // round; -1 when none.
    int GetSelectedIndex() const;
    void SelectPaper(int index);

    // The printer takes papers of any size within a range (a queue with custom page sizes).
    bool TakesOwnSizes() const { return m_ownSizes.has_value(); }
    // Chooses a paper of that very size (tenths of a millimetre), listed after the printer's
    // own; false, nothing chosen, when the printer takes no such size.
    bool SelectOwnSize(TPoint size);
    // The papers' names joined with "、", at most a dozen of them.
    AnsiString ListedNames() const;

private:
    const TPrinterPaper& Paper(int index) const;
    // The settings' own-size paper, when they hold one, listed after the printer's papers.
    void ListOwnSizeOfSettings();

    TPrinterRecord& m_record;
    std::vector<TPrinterPaper> m_papers;
    std::optional<TCustomPaperRange> m_ownSizes;
};

class TPrinterBins {
public:
    explicit TPrinterBins(TPrinterRecord& record);

    int Count() const { return static_cast<int>(m_bins.size()); }
    uint16_t GetId(int index) const;
    AnsiString GetName(int index) const;
    // The bin of the settings' source id; -1 when none.
    int GetSelectedIndex() const;
    void SelectBin(int index);

private:
    const TPrinterBin& Bin(int index) const;

    TPrinterRecord& m_record;
    std::vector<TPrinterBin> m_bins;
};
