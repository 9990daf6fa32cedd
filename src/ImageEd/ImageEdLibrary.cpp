/*
 * Hands start-up straight on to the images library, adding no step.
 */
#include "ImageEd/ImageEdLibrary.h"

#include "images/ImagesLibrary.h"

void InstallImageEdLibrary()
{
    InstallImagesLibrary();
}
