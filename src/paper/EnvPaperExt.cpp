/*
 * Copies the paper dialog's settings and moves them between memory and the registry. Loading
 * treats the settings in separate groups, so a value that cannot be read does not stop the others,
 * while saving stops at the first failure.
 */
#include "paper/EnvPaperExt.h"

#include "platform/Registry.h"

#include <algorithm>

std::unique_ptr<TObjectExtension> TEnvPaperExt::Clone() const
{
    // Each value is copied by name; a field added to the class must be added here too, or clones
    // carry its default.
    auto copy = std::make_unique<TEnvPaperExt>();
    copy->DefaultPaperGroup = DefaultPaperGroup;
    copy->DefaultPaperName = DefaultPaperName;
    copy->MaintenanceCode = MaintenanceCode;
    copy->WebServer = WebServer;
    return copy;
}

void TEnvPaperExt::LoadFromRegistry(TRegistry& registry)
{
    try {
        // Both are read before either is assigned, so a failure on the name cannot leave a new
        // group beside an old name.
        AnsiString group = registry.ReadString("DefaultPaperGroup");
        AnsiString name = registry.ReadString("DefaultPaperName");
        DefaultPaperGroup = std::move(group);
        DefaultPaperName = std::move(name);
    } catch (const std::exception&) {
        // Never stored yet, or unreadable: the paper dialog starts without a preselection.
    }
    try {
        const AnsiString code = registry.ReadString("MaintenanceCode");
        if (IsMaintenanceCode(code))
            MaintenanceCode = code;
    } catch (const std::exception&) {
        // Not configured: the default stays.
    }
    try {
        WebServer = registry.ReadString("WebServer");
    } catch (const std::exception&) {
        // Not configured: no server.
    }
}

void TEnvPaperExt::SaveToRegistry(TRegistry& registry)
{
    // One try covers all four writes: if the second throws, the first stays stored and the last
    // two are skipped.
    try {
        registry.WriteString("DefaultPaperGroup", DefaultPaperGroup);
        registry.WriteString("DefaultPaperName", DefaultPaperName);
        registry.WriteString("MaintenanceCode", MaintenanceCode);
        registry.WriteString("WebServer", WebServer);
    } catch (const std::exception&) {
        // Losing the preselection is not worth stopping the program's shutdown for.
    }
}

bool TEnvPaperExt::IsMaintenanceCode(const AnsiString& code)
{
    // "ABCDE" passes; "ABCD" and "abcde" do not.
    return code.size() == 5 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
