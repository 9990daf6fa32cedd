#pragma once
// Start-up of the editor library (see platform/PlatformLibrary.h for the scheme).

// Installs the document library; the editor registers nothing of its own yet. A second call
// does nothing.
void InstallEditorLibrary();
