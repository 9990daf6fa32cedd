/*
 * Gives the platform layer's install step an empty body, so repeated calls change nothing.
 */
#include "platform/PlatformLibrary.h"

void InstallPlatformLibrary() {}
