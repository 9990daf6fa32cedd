/*
 * Sets up the images library and hooks its dialogs into the code that needs them, once per run;
 * the JPEG hook drops the compressed image and reports only whether OK was pressed.
 */
#include "images/ui/ImagesUiLibrary.h"

#include "images/ImagesLibrary.h"
#include "images/ui/ImageBrowserEntries.h"
#include "images/ui/ImageGridSelector.h"
#include "images/ui/JpegQualityDlg.h"
#include "printing/ui/OneCardDlg.h"

#include <mutex>

void InstallImagesUiLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallImagesLibrary();
        InstallImageBrowsers();
        InstallThumbnailGrids();
        SetJpegQualityDialog([](const QImage& face, QWidget* parent) {
            TBitmap bitmap;
            bitmap.SetImage(face, TPixelFormat::pf24bit);
            return ShowJpegQualityDialog(bitmap, {}, parent) != nullptr;
        });
    });
}
