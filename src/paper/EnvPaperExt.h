#pragma once
// The settings group that remembers the paper last chosen in the paper dialog, so that the
// dialog preselects it the next time.

#include "foundation/Environ.h"

class TEnvPaperExt : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvPaperExt)
public:
    std::unique_ptr<TObjectExtension> Clone() const override;
    // Called at the settings root's "\Settings" key. A registry error leaves the values
    // as they were.
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    AnsiString DefaultPaperGroup;
    AnsiString DefaultPaperName;
};
