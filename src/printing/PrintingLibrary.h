#pragma once
// Start-up of the printing library (see platform/PlatformLibrary.h for the scheme).

// Installs the document library, then makes the print settings of every new sheet this
// library's TPrintingInfo (through the print-info manager's class). A second call does nothing.
void InstallPrintingLibrary();
