#include "mergedata/MergeDataLibrary.h"

#include "document/DocumentLibrary.h"
#include "mergedata/RMSheetObject.h"

#include <mutex>

void InstallMergeDataLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallDocumentLibrary();
        // New sheets' data sheets: nine text fields, one empty record.
        SheetManager().DataSheetFactory = [] {
            return std::make_unique<TSheetDataSheetHolder>(TDataSheet::CreateDefault());
        };
    });
}
