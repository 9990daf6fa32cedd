/*
 * Holds the list that registration objects fill during static initialisation and that the
 * accessors then read. It also installs the libraries the targets need and keeps the process-wide
 * switch for reader crashes.
 */
#include "FuzzTarget.h"

#include "barcode/BarcodeLibrary.h"
#include "images/ImagesLibrary.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergedata/tools/BuiltDAOReader.h"
#include "printing/PrintingLibrary.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::vector<TFuzzTarget>& Registry()
{
    // A local static exists by the first registration, whichever source file's static objects are
    // built first.
    static std::vector<TFuzzTarget> targets;
    return targets;
}

bool g_abortOnReaderCrashes = false;

// The reader processes take the options from the environment they are started in.
void AbortOnSanitizerReports(const char* variable)
{
    const char* given = std::getenv(variable);
    // The added option goes last so that it wins over an earlier setting: "detect_leaks=0" becomes
    // "detect_leaks=0:abort_on_error=1".
    const std::string options = given && *given ? std::string(given) + ":abort_on_error=1" : "abort_on_error=1";
    setenv(variable, options.c_str(), 1);
}

} // namespace

TFuzzTargetRegistration::TFuzzTargetRegistration(const TFuzzTarget& target)
{
    Registry().push_back(target);
}

const std::vector<TFuzzTarget>& FuzzTargets()
{
    return Registry();
}

// The pointer refers into the vector, so a later registration can invalidate it.
const TFuzzTarget* FindFuzzTarget(const char* name)
{
    for (const TFuzzTarget& t : Registry())
        if (std::strcmp(t.Name, name) == 0)
            return &t;
    return nullptr;
}

void InstallFuzzedLibraries()
{
    InstallImagesLibrary();
    InstallMergeDataLibrary();
    UseTheBuildsDAOReader();
    InstallBarcodeLibrary();
    InstallPrintingLibrary();
}

void AbortOnReaderCrashes()
{
    g_abortOnReaderCrashes = true;
    AbortOnSanitizerReports("ASAN_OPTIONS");
    AbortOnSanitizerReports("UBSAN_OPTIONS");
}

bool AbortsOnReaderCrashes()
{
    return g_abortOnReaderCrashes;
}
