#include "paper/EnvPaperExt.h"

#include "platform/Registry.h"

std::unique_ptr<TObjectExtension> TEnvPaperExt::Clone() const
{
    auto copy = std::make_unique<TEnvPaperExt>();
    copy->DefaultPaperGroup = DefaultPaperGroup;
    copy->DefaultPaperName = DefaultPaperName;
    return copy;
}

void TEnvPaperExt::LoadFromRegistry(TRegistry& registry)
{
    try {
        AnsiString group = registry.ReadString("DefaultPaperGroup");
        AnsiString name = registry.ReadString("DefaultPaperName");
        DefaultPaperGroup = std::move(group);
        DefaultPaperName = std::move(name);
    } catch (const std::exception&) {
        // Never stored yet, or unreadable: the paper dialog starts without a preselection.
    }
}

void TEnvPaperExt::SaveToRegistry(TRegistry& registry)
{
    try {
        registry.WriteString("DefaultPaperGroup", DefaultPaperGroup);
        registry.WriteString("DefaultPaperName", DefaultPaperName);
    } catch (const std::exception&) {
        // Losing the preselection is not worth stopping the program's shutdown for.
    }
}
