/*
 * Pairs each of the three paper dialogs with its caption and its launch function, and hands these
 * records to the paper manager once per process.
 */
#include "paper/ui/PaperUiLibrary.h"

#include "paper/PaperLibrary.h"
#include "paper/PaperManager.h"
#include "paper/ui/FixedPaperDlg.h"
#include "paper/ui/FreePaperDlg.h"
#include "paper/ui/OnePaperDlg.h"
#include "paper/ui/PaperEditorClass.h"

#include <mutex>

namespace {

// These live at namespace scope because the manager is handed their addresses, not temporaries.
const TPaperEditorClassInfo FixedPaperEditor{TFixedPaperDlg::RegisteredCaption, &ExecutePaperEditor<TFixedPaperDlg>};
const TPaperEditorClassInfo FreePaperEditor{TFreePaperDlg::RegisteredCaption, &ExecutePaperEditor<TFreePaperDlg>};
const TPaperEditorClassInfo OnePaperEditor{TOnePaperDlg::RegisteredCaption, &ExecutePaperEditor<TOnePaperDlg>};

} // namespace

void InstallPaperUiLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallPaperLibrary();
        PaperManager().SetEditorClasses({&FixedPaperEditor, &FreePaperEditor, &OnePaperEditor});
    });
}
