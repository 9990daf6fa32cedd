#pragma once
// Start-up of the image editor's dialogs (see platform/PlatformLibrary.h for the scheme).

// Installs the libraries below and lends the image editor to the image objects
// (DrawIllustPlugins().Editor). A second call does nothing.
void InstallImageEdUiLibrary();
