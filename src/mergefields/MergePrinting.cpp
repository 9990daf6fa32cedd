#include "mergefields/MergePrinting.h"

#include "mergedata/SheetPutinExt.h"
#include "printing/PrintDocument.h"
#include "printing/PrintMergeSource.h"
#include "printing/PrintingInfo.h"

namespace {

TPutinInfo* BindingOf(TSheetObject& sheet)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    return ext ? ext->PutinInfo() : nullptr;
}

int32_t LabelCount(TPutinInfo& binding, bool printSelection)
{
    const bool used = binding.UsePrintSelection;
    binding.UsePrintSelection = printSelection;
    const int32_t labels = binding.DataCount();
    binding.UsePrintSelection = used;
    return labels;
}

// What the print tab asks of a design's binding.
class TMergePrintSource : public I_PrintMergeSource {
public:
    bool HasMergeData(TSheetObject& sheet) override { return BindingOf(sheet) != nullptr; }
    int32_t DataCount(TSheetObject& sheet, bool printSelection) override
    {
        TPutinInfo* binding = BindingOf(sheet);
        return binding && binding->IsOpen() ? LabelCount(*binding, printSelection) : 0;
    }
    bool Readable(TSheetObject& sheet) override
    {
        TPutinInfo* binding = BindingOf(sheet);
        if (!binding || binding->IsOpen())
            return true;
        // The file may be back in its place; SetActive tells the user when it is not.
        sheet.FindExtension<TSheetPutinExt>()->SetActive(true);
        return binding->IsOpen();
    }
    void ClearPrintSelection(TSheetObject& sheet) override
    {
        if (TPutinInfo* binding = BindingOf(sheet))
            binding->SetPrintSelection(nullptr);
    }
};

} // namespace

void InstallMergePrinting()
{
    SetPrintMergeSource(std::make_unique<TMergePrintSource>());
    PrintSelectionSwitch() = [](TSheetObject& sheet, bool printing) {
        if (TPutinInfo* binding = BindingOf(sheet))
            binding->UsePrintSelection = printing;
    };
}

int32_t MergePrintLabelCount(TSheetObject& sheet)
{
    TPutinInfo* binding = BindingOf(sheet);
    return binding ? LabelCount(*binding, true) : -1;
}

std::shared_ptr<TPrintDocument> CreateMergePrintDocument(TSheetObject& sheet, TPrintingInfo& settings)
{
    const int32_t labels = MergePrintLabelCount(sheet);
    settings.PrepareForSheet(sheet, labels);
    return std::make_shared<TPrintDocument>(
        TPrintDocumentSource{&sheet, &settings, settings.GetPageCount(sheet, labels)});
}
