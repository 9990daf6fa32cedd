#pragma once
// Start-up of the document library's windows (see platform/PlatformLibrary.h for the scheme).

// Installs the document library, then lends the numbering tools the numbering dialog and the
// arc text tool its creation dialog. A second call does nothing.
void InstallDocumentUiLibrary();
