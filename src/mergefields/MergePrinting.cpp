#include "mergefields/MergePrinting.h"

#include "mergedata/SheetPutinExt.h"
#include "printing/PrintDocument.h"
#include "printing/PrintingInfo.h"

namespace {

TPutinInfo* BindingOf(TSheetObject& sheet)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    return ext ? ext->PutinInfo() : nullptr;
}

} // namespace

void InstallMergePrinting()
{
    PrintSelectionSwitch() = [](TSheetObject& sheet, bool printing) {
        if (TPutinInfo* binding = BindingOf(sheet))
            binding->UsePrintSelection = printing;
    };
}

int32_t MergePrintLabelCount(TSheetObject& sheet)
{
    TPutinInfo* binding = BindingOf(sheet);
    if (!binding)
        return -1;
    const bool used = binding->UsePrintSelection;
    binding->UsePrintSelection = true;
    const int32_t labels = binding->DataCount();
    binding->UsePrintSelection = used;
    return labels;
}

std::shared_ptr<TPrintDocument> CreateMergePrintDocument(TSheetObject& sheet, TPrintingInfo& settings)
{
    const int32_t labels = MergePrintLabelCount(sheet);
    settings.PrepareForSheet(sheet, labels);
    return std::make_shared<TPrintDocument>(
        TPrintDocumentSource{&sheet, &settings, settings.GetPageCount(sheet, labels)});
}
