#pragma once
// Start-up of the barcode library (see platform/PlatformLibrary.h for the scheme). The
// painters of the symbologies are built into the dispatcher's slots.

// Installs the foundation; the barcode library registers nothing of its own yet.
void InstallBarcodeLibrary();
