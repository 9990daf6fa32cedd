#pragma once
// What a print job and the preview print: pages of one size, each recorded on demand for a
// side, with the print settings that say how.

#include "foundation/Coordinate.h"
#include "foundation/GraphicsRecorder.h"

#include <memory>

class TPrintingInfo;

enum class TPageSide { Front = 0, Back = 1 };

class I_PrintDocument {
public:
    virtual ~I_PrintDocument() = default;
    virtual TPrintingInfo& GetPrintingInfo() = 0;
    // Millimetres.
    virtual TFloatPoint GetPageSize() = 0;
    virtual int32_t GetPageCount() = 0;
    // Zero-based.
    virtual int32_t GetCurrentPage() = 0;
    // Selects the page whose graphic GetPageGraphic gives next.
    virtual void SetCurrentPage(int32_t page) = 0;
    // The current page's recording; the document keeps it while the page and side stay.
    virtual std::shared_ptr<TGraphicsRecorder> GetPageGraphic(TPageSide side) = 0;
    // Whether what the pages print from is as it was read (the merge data): each document
    // says, so that no way of printing goes on from a data file written since.
    virtual bool SourceAsRead() = 0;
    // At a view's operation (a preview's page turn or its page print): what the pages print
    // from read again when it changed since it was read, the user told; true when it was, the
    // pages and their count then being those of the records read again.
    virtual bool ReadSourceAgainIfChanged() { return false; }
};

using TPrintDocumentRef = std::shared_ptr<I_PrintDocument>;

// A document of fixed page size and count; the recording of a page is the subclass's.
class TSimplePrintDocument : public I_PrintDocument {
public:
    TSimplePrintDocument(TPrintingInfo& settings, TFloatPoint pageSize, int32_t pageCount)
        : m_settings(&settings), m_pageSize(pageSize), m_pageCount(pageCount) {}

    TPrintingInfo& GetPrintingInfo() override { return *m_settings; }
    TFloatPoint GetPageSize() override { return m_pageSize; }
    int32_t GetPageCount() override { return m_pageCount; }
    int32_t GetCurrentPage() override { return m_currentPage; }
    void SetCurrentPage(int32_t page) override { m_currentPage = page; }

protected:
    // Not owned.
    TPrintingInfo* m_settings;
    TFloatPoint m_pageSize;
    int32_t m_pageCount;
    int32_t m_currentPage = 0;
};
