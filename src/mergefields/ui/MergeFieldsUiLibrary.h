#pragma once
// Start-up of the merge-field library's windows (see platform/PlatformLibrary.h for the scheme).

// Installs the merge-field library, then offers the merge-field settings dialog to the field
// processing of the data grid and the main window. A second call does nothing.
void InstallMergeFieldsUiLibrary();
