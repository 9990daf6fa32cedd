#pragma once
// How a property panel's colour box shows an object's interior.

class TFillProperty;
class TMyColorComboBox;

// A clear brush shows no colour (clNone), a solid brush its colour, a hatch its colour and
// hatch, a gradient both colours and its kind.
void ShowFillInColorCombo(TMyColorComboBox& combo, const TFillProperty& fill);
