#pragma once
// Start-up of the paper library's windows (see platform/PlatformLibrary.h for the scheme).

// Installs the paper library, then registers the editor of each paper kind with the paper
// manager in kind order: grid, free layout, one label. A second call does nothing.
void InstallPaperUiLibrary();
