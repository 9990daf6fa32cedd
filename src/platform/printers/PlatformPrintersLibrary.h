#pragma once
// Start-up of the printer library (see platform/PlatformLibrary.h for the scheme). It is the
// one library that links Qt PrintSupport, and with it Qt Widgets.

// Installs the platform, then makes the system's printers (CUPS through Qt) the process's
// printers. A second call does nothing.
void InstallPlatformPrintersLibrary();
