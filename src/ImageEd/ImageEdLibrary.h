#pragma once
// Start-up of the image editor's library (see platform/PlatformLibrary.h for the scheme).

// Installs the images library it builds on; the editor's pixel library registers nothing.
// A second call does nothing.
void InstallImageEdLibrary();
