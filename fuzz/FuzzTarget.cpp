#include "FuzzTarget.h"

#include "barcode/BarcodeLibrary.h"
#include "images/ImagesLibrary.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergedata/tools/BuiltDAOReader.h"
#include "printing/PrintingLibrary.h"

#include <cstring>

namespace {

std::vector<TFuzzTarget>& Registry()
{
    static std::vector<TFuzzTarget> targets;
    return targets;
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
