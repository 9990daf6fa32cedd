#pragma once
// Start-up of the printing library (see platform/PlatformLibrary.h for the scheme).

// Installs the document and editor libraries, then makes the print settings of every new
// sheet this library's TPrintingInfo (through the print-info manager's class) and lets the
// sheet view ask the current printer where it can print. A second call does nothing.
void InstallPrintingLibrary();
