/*
 * Starts the foundation by passing the call to the platform's installer.
 */
#include "foundation/FoundationLibrary.h"

#include "platform/PlatformLibrary.h"

void InstallFoundationLibrary()
{
    InstallPlatformLibrary();
}
