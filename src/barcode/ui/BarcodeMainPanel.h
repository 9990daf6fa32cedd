#pragma once
// The barcode panels as the main window hosts them (app/ui/MainPanels.h).

#include "app/ui/MainPanels.h"
#include "barcode/ui/BarcodePanel.h"

// The factory of the numbering-barcode place (Numbering) or the merge-barcode place (Merge).
TMainPanelFactory BarcodeMainPanelFactory(TBarcodePanelKind kind);
