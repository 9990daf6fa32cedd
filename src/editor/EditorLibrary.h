#pragma once
// Start-up of the editor library (see platform/PlatformLibrary.h for the scheme).

// Installs the document library and gives groups their grab-handle modifier. A second call
// does nothing.
void InstallEditorLibrary();
