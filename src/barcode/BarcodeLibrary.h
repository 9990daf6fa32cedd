#pragma once
// Start-up of the barcode library (see platform/PlatformLibrary.h for the scheme). The
// painters of the symbologies are built into the dispatcher's slots.

class TDrawObjManager;

// The barcode object kinds under their stored ids (tests fill registries of their own with it).
void RegisterBarcodeObjectKinds(TDrawObjManager& registry);

// Installs the libraries the barcode objects build on, registers the barcode object kinds and
// makes the product sheet read designs of the earlier product.
void InstallBarcodeLibrary();
