/*
 * Connects the images library to the document library once per process; a thread calling meanwhile
 * waits until the first call is done.
 */
#include "images/ImagesLibrary.h"

#include "document/DocumentLibrary.h"
#include "document/illust/DecoderBitmaps.h"
#include "document/illust/HyperGraphic.h"
#include "images/GifImage.h"
#include "images/PaperPictureIllust.h"

#include <mutex>

void InstallImagesLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallDocumentLibrary();
        RegisterImageDecoder(ImageFormatGIF, [] { return std::make_unique<TGifBitmap>(); });
        // Static, because its address is handed over and must outlive this call.
        static TIllustPaperPictureRenderer paperPictures;
        SetPaperPictureRenderer(&paperPictures);
    });
}
