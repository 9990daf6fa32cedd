/*
 * Lends the image editor dialog to the image objects as their Editor plug-in, once per process,
 * after installing two libraries.
 */
#include "ImageEd/ui/ImageEdUiLibrary.h"

#include "ImageEd/ImageEdLibrary.h"
#include "ImageEd/ui/ImageEditDlgInterface.h"
#include "images/ui/ImagesUiLibrary.h"

#include <mutex>

void InstallImageEdUiLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallImageEdLibrary();
        InstallImagesUiLibrary();
        DrawIllustPlugins().Editor = std::make_shared<TImageEditDlgInterface>();
    });
}
