#pragma once
// How the print panel and the preview start a job: the progress dialog runs it.

#include "printing/SimplePrintDocument.h"

class I_PrintingDlg {
public:
    virtual ~I_PrintingDlg() = default;
    // The job's result: the page count, or 0 when it failed or was cancelled.
    virtual int32_t Execute(const TPrintDocumentRef& document) = 0;
};
