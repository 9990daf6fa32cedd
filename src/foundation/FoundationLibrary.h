#pragma once
// Start-up of the foundation library (see platform/PlatformLibrary.h for the scheme).

// Installs the platform; the foundation registers nothing of its own yet.
void InstallFoundationLibrary();
