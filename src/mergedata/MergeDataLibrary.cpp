#include "mergedata/MergeDataLibrary.h"

#include "document/DocumentLibrary.h"
#include "mergedata/BDEEngineDatabase.h"
#include "mergedata/DAONativeDatabase.h"
#include "mergedata/DataSheetDatabase.h"
#include "mergedata/GYSheetObject.h"
#include "mergedata/RMCardObject.h"
#include "mergedata/TextEngineDatabase.h"
#include "mergedata/YubinDictionary.h"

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
        // The program's sheets and faces are the product's.
        SheetManager().SheetClass = TGYSheetObject::ClassInfo();
        CardManager().CardClass = [](I_CardOwner* owner) { return std::make_unique<TRMCardObject>(owner); };
        // Stored connections load as the engines this library builds.
        TPutinDatabase::RegisterEngine(ecDataSheet, [] { return std::make_unique<TDataSheetDatabase>(); });
        TPutinDatabase::RegisterEngine(ecTextEngine, [] { return std::make_unique<TTextEngineDatabase>(); });
        // ZIP7 and JPC read the postal-code dictionary that ships with the program.
        InstallPostalDictionary(ProgramPostalDictionaryPath);
        // Access, Excel, Paradox, dBASE and FoxPro through the DAO engine's readers.
        StartDAOSession();
        TPutinDatabase::RegisterEngine(ecDaoNative, [] { return std::make_unique<TDAONativeDatabase>(); });
        // Designs of the BDE's time: files through the readers above, data sources through ODBC.
        TPutinDatabase::RegisterEngine(ecBdeNative, [] { return std::make_unique<TBDENativeDatabase>(); });
        TPutinDatabase::RegisterEngine(ecBdeOdbc, [] { return std::make_unique<TBDEODBCDatabase>(); });
        TPutinDatabase::RegisterEngine(ecBdeAlias, [] { return std::make_unique<TBDEAliasDatabase>(); });
        TPutinDatabase::RegisterEngine(ecBdeDsn, [] { return std::make_unique<TBDEDSNDatabase>(); });
    });
}
