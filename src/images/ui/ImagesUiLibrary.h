#pragma once
// Start-up of the image library's dialogs (see platform/PlatformLibrary.h for the scheme).

// Installs the images library, lends the image browser to the image objects, the
// face-background command and the paper editors, the thumbnail grids to the main window's
// panels, and the JPEG quality dialog to the one-face output.
// A second call does nothing.
void InstallImagesUiLibrary();
