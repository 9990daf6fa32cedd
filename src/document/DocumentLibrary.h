#pragma once
// Start-up of the document library (see platform/PlatformLibrary.h for the scheme).

// Installs the paper library, then registers the drawing-object kinds of this library under
// their class ids. A second call does nothing.
void InstallDocumentLibrary();

class TDrawObjManager;
// Registers the drawing-object kinds of this library under their class ids (a registry of
// the process's or one a test puts in its place).
void RegisterDocumentObjectKinds(TDrawObjManager& registry);
