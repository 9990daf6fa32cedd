#include "mergefields/PutinLabel.h"

#include "mergedata/PutinContext.h"
#include "mergedata/PutinInfo.h"

TPutinInfo* SelectPutinLabel(const TDrawingContext& context)
{
    const TPutinContext* putin = context.FindExtension<TPutinContext>();
    if (!putin || !putin->Binding)
        return nullptr;
    TPutinInfo* binding = putin->Binding;
    try {
        if (context.ItemNumber < 0 || context.ItemNumber >= binding->DataCount())
            return nullptr;
        binding->SetDataIndex(context.ItemNumber);
    } catch (...) {
        // A source that fails to move leaves the label without value; drawing goes on.
        return nullptr;
    }
    return binding;
}
