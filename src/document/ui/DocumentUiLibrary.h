#pragma once
// Start-up of the document library's windows (see platform/PlatformLibrary.h for the scheme).

// Installs the document library, then lends the numbering tools the numbering dialog. A
// second call does nothing.
void InstallDocumentUiLibrary();
