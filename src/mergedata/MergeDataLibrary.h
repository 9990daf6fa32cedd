#pragma once
// Start-up of the merge-data library (see platform/PlatformLibrary.h for the scheme).

// Installs the document library, then makes the merge data sheet the data sheet of every
// design, the product's sheet and face the classes of every new sheet and face, and
// registers the merge engines under their engine codes. A second call does nothing.
void InstallMergeDataLibrary();
