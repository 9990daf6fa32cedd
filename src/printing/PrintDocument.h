#pragma once
// The pages of a design as they print: for each page, every label face of that sheet with its
// merge record, the label frames, crop marks and page number, recorded once per page and side.
// The objects move by the bleed only while a page is recorded.

#include "document/SheetObject.h"
#include "printing/SimplePrintDocument.h"

#include <functional>

class TPrintingInfo;

// What the print settings panel hands a print document.
struct TPrintDocumentSource {
    TSheetObject* Sheet = nullptr;
    // The sheet's settings.
    TPrintingInfo* Settings = nullptr;
    // Sheets the panel computed for the settings.
    int32_t SheetTotal = 0;
    // Bleed in 1/100 mm.
    int32_t ObjectOffset = 200;
    // The sheets after the merge data were read again; none: the count stays.
    std::function<int32_t()> SheetTotalAfterRead = nullptr;
};

class TPrintDocument : public TSimplePrintDocument {
public:
    // A design whose back sides are mirrored prints its backs only.
    explicit TPrintDocument(const TPrintDocumentSource& source);

    void SetCurrentPage(int32_t page) override;
    std::shared_ptr<TGraphicsRecorder> GetPageGraphic(TPageSide side) override;
    bool SourceAsRead() override;
    bool ReadSourceAgainIfChanged() override;

    TSheetObject& Sheet() const { return *m_sheet; }

private:
    void RecordPage(TGraphicsRecorder& recorder, TPageSide side);

    TSheetObject* m_sheet;
    int32_t m_objectOffset;
    AnsiString m_pageList;
    std::function<int32_t()> m_sheetTotalAfterRead;
    std::shared_ptr<TGraphicsRecorder> m_graphic;
    TPageSide m_graphicSide = TPageSide::Front;
};

// Switches a sheet's merge binding to the record selection chosen for printing while pages
// are recorded; the merge subsystem installs it.
using TPrintSelectionSwitch = std::function<void(TSheetObject& sheet, bool printing)>;
TPrintSelectionSwitch& PrintSelectionSwitch();
