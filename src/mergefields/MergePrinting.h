#pragma once
// A print run of a design with merge data: the binding uses the records chosen for printing
// while pages are recorded, and the run prints as many labels as the binding fills.

#include <memory>

class TPrintDocument;
class TPrintingInfo;
class TSheetObject;

// Makes print documents switch the sheet's binding to its print selection while a page is
// recorded, and answers the print tab's questions about a design's merge data.
void InstallMergePrinting();

// The labels the sheet's binding fills in a print run; -1 without a binding.
int32_t MergePrintLabelCount(TSheetObject& sheet);

// A print document of the sheet with its settings fitted to the binding's labels, its page
// count taken from them.
std::shared_ptr<TPrintDocument> CreateMergePrintDocument(TSheetObject& sheet, TPrintingInfo& settings);
