#pragma once
// Start-up of the libraries. Each library has one install function that first installs the
// libraries it builds on and then registers what it owns (kinds, readers, factories), so that
// the program's start and the test start each call the install function of their top libraries
// and nothing else. A second call does nothing.

// The platform layer registers nothing yet; the libraries above call it first all the same, so
// that what it comes to own is installed before them.
void InstallPlatformLibrary();
