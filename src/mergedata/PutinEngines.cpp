/*
 * Registers the data-sheet engine's factory; the static initialiser runs on the first call only.
 */
#include "mergedata/PutinEngines.h"

#include "mergedata/DataSheetDatabase.h"

void RegisterPutinEngines()
{
    static const bool registered = [] {
        TPutinDatabase::RegisterEngine(ecDataSheet, [] { return std::make_unique<TDataSheetDatabase>(); });
        return true;
    }();
    (void)registered;
}
