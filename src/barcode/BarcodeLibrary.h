#pragma once
// Start-up of the barcode library (see platform/PlatformLibrary.h for the scheme). The
// painters of the symbologies are built into the dispatcher's slots.

// Installs the libraries the barcode objects build on and registers the barcode object kinds.
void InstallBarcodeLibrary();
