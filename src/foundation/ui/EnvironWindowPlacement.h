#pragma once
// The widget side of the window placement groups of the settings (foundation/Environ.h).

#include "foundation/Environ.h"

class QWidget;

// Moves and sizes the form to the setting's rectangle, then maximizes it or makes it normal.
void ApplyToForm(const TEnvWindowSetting& setting, QWidget& form);
// Takes the form's state and normal-position rectangle (its geometry when it has none).
void StoreFromForm(TEnvWindowSetting& setting, const QWidget& form);
