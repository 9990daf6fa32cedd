#pragma once
// Settings of the print preview window: its placement and the resolution it renders at.
// Registered by the main window with TEnviron::AddExtension, so it reads and writes at
// "\Settings" of the program's key.

#include "foundation/Environ.h"

class TEnvPreviewerExt : public TEnvWindowSetting {
    RM_OBJECT_EXTENSION(TEnvPreviewerExt)
public:
    TEnvPreviewerExt();
    std::unique_ptr<TObjectExtension> Clone() const override;
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    // Dots per inch of the preview; 0 when none was stored.
    int32_t PreviewDPI = 0;
};
