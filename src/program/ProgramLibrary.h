#pragma once
// The program's wiring: installs every library and fills the main window's places (its hosted
// panels, insert tools and plug-ins) with what the libraries above the window offer. The
// program's main calls it once, before the first window; a second call does nothing.

void InstallProgramLibrary();
