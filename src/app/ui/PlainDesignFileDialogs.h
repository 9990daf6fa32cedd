#pragma once
// The plain file dialogs the document commands use to open and save designs until the
// program's own design file dialog, with its thumbnails, takes their place.

class QWidget;

// Fills the open and save members of DocumentDialogs() with dialogs over parent.
void InstallPlainDesignFileDialogs(QWidget* parent);
