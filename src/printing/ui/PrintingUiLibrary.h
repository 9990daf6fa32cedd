#pragma once
// Start-up of the printing library's windows (see platform/PlatformLibrary.h for the scheme).

// Installs the printing library, then offers the program's printer set-up dialog to the
// printer control. A second call does nothing.
void InstallPrintingUiLibrary();
