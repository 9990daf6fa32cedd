#pragma once
// Start-up of the printing library's windows (see platform/PlatformLibrary.h for the scheme).

// Installs the printing library, then offers the program's printer set-up dialog to the
// printer control and the printer of test sheets to the paper editors. A second call does
// nothing.
void InstallPrintingUiLibrary();
