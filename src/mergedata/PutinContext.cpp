/*
 * Finds or adds the merge extension of a drawing context and sets its binding.
 */
#include "mergedata/PutinContext.h"

std::unique_ptr<TObjectExtension> TPutinContext::Clone() const
{
    // Only the binding goes along; the copy starts without a RecordLinkTag.
    return std::make_unique<TPutinContext>(Binding);
}

TPutinContext& UsePutinContext(TDrawingContext& context, TPutinInfo* binding)
{
    TPutinContext* putin = context.FindExtension<TPutinContext>();
    if (!putin) {
        auto added = std::make_unique<TPutinContext>();
        putin = added.get();
        context.AddExtension(std::move(added));
    }
    putin->Binding = binding;
    return *putin;
}
