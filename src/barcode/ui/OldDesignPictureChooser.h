#pragma once
// The file dialog an older design's import opens when the user wants to name a picture that
// could not be read.

#include "platform/AnsiString.h"

class QWidget;

// Shows the open dialog for picture files (through ExecuteModal) in the folder of the file
// path names; false when cancelled or the chosen path has no model form.
bool ChooseOldDesignPicture(AnsiString& path, QWidget* parent = nullptr);
// Makes the import use that dialog (OldDesignHooks).
void InstallOldDesignPictureChooser();
