#pragma once
// The paper dialog for designs: a new design on a chosen paper, and a design's paper
// changed.

#include <memory>

class TSheetObject;

// A new design of the sheet manager's class on the paper and layout chosen, or none.
std::unique_ptr<TSheetObject> ShowNewSheetDialog();

// True when the design's paper was changed. The change goes through the main window's
// control when there is one (SetPaperChangeControl); a double-sided design keeps its back
// faces.
bool ShowChangePaperDialog(TSheetObject& sheet);
