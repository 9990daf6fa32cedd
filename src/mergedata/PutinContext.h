#pragma once
// The merge part of a drawing context: the binding of the design being drawn, from which
// merge objects read the record of the context's item number.

#include "document/DrawingContext.h"
#include "platform/AnsiString.h"

#include <optional>

class TPutinInfo;

class TPutinContext : public TContextExtension {
    RM_OBJECT_EXTENSION(TPutinContext)
public:
    explicit TPutinContext(TPutinInfo* binding = nullptr) : Binding(binding) {}

    // A new context extension with the same binding.
    std::unique_ptr<TObjectExtension> Clone() const override;

    // Not owned; none for a design without binding.
    TPutinInfo* Binding = nullptr;

    // In label-face merge mode, the library label that the record being drawn names (empty:
    // the face's own design). It belongs to this drawing only, so a face's stored link and
    // its own objects are never replaced by a record's choice. None outside that mode.
    std::optional<AnsiString> RecordLinkTag;
};

// The context's merge extension, added when missing, holding the binding.
TPutinContext& UsePutinContext(TDrawingContext& context, TPutinInfo* binding);
