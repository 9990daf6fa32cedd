#pragma once
// Start-up of the images library (see platform/PlatformLibrary.h for the scheme).

// Installs the document library, then makes TGifBitmap the decoder of GIF images in designs
// (format code 5) and the image holder the drawer of paper pictures. A second call does
// nothing.
void InstallImagesLibrary();
