/*
 * Hooks printing into the rest of the program: sheets get their print settings from the print-info
 * manager, and the sheet view reads the printable area through an adapter over the current
 * printer.
 */
#include "printing/PrintingLibrary.h"

#include "document/DocumentLibrary.h"
#include "document/ObjectsBeyondFaces.h"
#include "document/SheetObject.h"
#include "editor/EditorLibrary.h"
#include "editor/PrintableAreaSource.h"
#include "printing/PrintJobNotices.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"

#include <mutex>

namespace {

// What the current printer can print, for the sheet view's overlay.
class TCurrentPrinterArea : public I_PrintableAreaSource {
public:
    std::optional<TFloatRect> GetPrintableArea() override
    {
        // Asked afresh on each call, so a change of printer shows at the next query.
        TCurrentPrinter* printer = CurrentPrinter();
        if (!printer)
            return std::nullopt;
        return printer->GetPrintableArea();
    }
};

} // namespace

void InstallPrintingLibrary()
{
    static std::once_flag once;
    // Should a step throw, the flag stays unset and a later call runs them all again.
    std::call_once(once, [] {
        InstallDocumentLibrary();
        InstallEditorLibrary();
        SheetManager().PrintSettingsFactory = [] { return PrInfoManager().Create(); };
        SetPrintableAreaSource(std::make_unique<TCurrentPrinterArea>());
        AddPrintNoticeSource(&ObjectsBeyondFacesNotices);
    });
}
