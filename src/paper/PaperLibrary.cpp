/*
 * Passes start-up of the paper library on to the foundation library.
 */
#include "paper/PaperLibrary.h"

#include "foundation/FoundationLibrary.h"

void InstallPaperLibrary()
{
    InstallFoundationLibrary();
}
