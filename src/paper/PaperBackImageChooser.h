#pragma once
// The picture chooser of the paper editors' guide and shape pictures. The image library
// installs it (its browser with the clear button); until then the editors' picture buttons
// stay off.

#include "paper/PaperPicture.h"

#include <functional>

// What the chooser answers: a new picture, or cleared (the editor removes its picture), or
// neither when the user cancelled.
struct TPaperPictureChoice {
    TPaperPictureRef Picture;
    bool Cleared = false;
};

using TPaperBackImageChooser = std::function<TPaperPictureChoice(const TPaperPictureRef& current)>;

// The image library installs its chooser; an empty function removes it.
void SetPaperBackImageChooser(TPaperBackImageChooser chooser);
bool HasPaperBackImageChooser();
// Runs the installed chooser on the current picture (or none); without one, nothing is
// chosen.
TPaperPictureChoice SelectPaperBackImage(const TPaperPictureRef& current);
