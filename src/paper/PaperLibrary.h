#pragma once
// Start-up of the paper library (see platform/PlatformLibrary.h for the scheme). The paper
// kinds are built into the paper manager; only their editor dialogs come from the editors'
// library.

// Installs the foundation; the paper library registers nothing of its own.
void InstallPaperLibrary();
