#pragma once
// The insert tools of the merge and barcode libraries as the main window's insert-tool table
// takes them (app/ui/MainPanels.h): the drag creator and the insertion in the middle of the view.

#include "app/ui/MainPanels.h"

// Merge text: the drag asks "差込項目選択"; the merge commands drop one bound to their field;
// the data grid's new-object drag asks with its field chosen.
TMainInsertTool MergeTextInsertTool();
TMainInsertTool MergeBarcodeInsertTool();
// Numbering barcodes take no field.
TMainInsertTool NumberingBarcodeInsertTool();
TMainInsertTool MergeImageInsertTool();
