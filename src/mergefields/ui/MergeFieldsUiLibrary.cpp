/*
 * Runs the start-up steps under a once flag, so concurrent first calls also install one time, base
 * library first.
 */
#include "mergefields/ui/MergeFieldsUiLibrary.h"

#include "mergefields/MergeFieldsLibrary.h"
#include "mergefields/ui/PutinObjectCommands.h"
#include "mergefields/ui/PutinSettingsForm.h"

#include <mutex>

void InstallMergeFieldsUiLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallMergeFieldsLibrary();
        SetPutinFieldSettingsEditor(&EditPutinFieldSettings);
    });
}
