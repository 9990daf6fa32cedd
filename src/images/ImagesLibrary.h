#pragma once
// Start-up of the images library (see platform/PlatformLibrary.h for the scheme).

// Installs the document library, then makes TGifBitmap the decoder of GIF images in designs
// (format code 5). A second call does nothing.
void InstallImagesLibrary();
