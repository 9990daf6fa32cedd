#pragma once
// The colour dialog behind "other colours": any colour, full open, with a custom-colour
// list of "ColorA=XXXXXX" lines passed in and handed back as the dialog leaves it.

#include "platform/Color.h"

#include <QStringList>

// True on OK with color set to the choice. customLines comes back unchanged when the user
// left the custom colours alone, else as sixteen lines.
bool RunOtherColorDialog(TColor& color, QStringList& customLines);
