#pragma once
// Start-up of the merge-fields library (see platform/PlatformLibrary.h for the scheme).

// Installs the merge-data, printing and editor libraries, then registers what this library
// owns. A second call does nothing.
void InstallMergeFieldsLibrary();
