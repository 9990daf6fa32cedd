#pragma once
// Start-up of the application shell's library (see platform/PlatformLibrary.h for the scheme).

// Installs the editor library; the shell registers nothing of its own. A second call does
// nothing.
void InstallAppLibrary();
