/*
 * Adds one value to the window-setting base: load and save run the base's step first, then handle
 * PreviewDPI, logging a standard exception from that value instead of passing it on.
 */
#include "foundation/EnvironPreviewer.h"

#include <QtDebug>

TEnvPreviewerExt::TEnvPreviewerExt() : TEnvWindowSetting("PreviewMaximized", "PreviewWin")
{
}

std::unique_ptr<TObjectExtension> TEnvPreviewerExt::Clone() const
{
    auto copy = std::make_unique<TEnvPreviewerExt>(*this);
    // The copy starts detached, whatever environ the source belonged to.
    copy->SetEnviron(nullptr);
    return copy;
}

void TEnvPreviewerExt::LoadFromRegistry(TRegistry& registry)
{
    TEnvWindowSetting::LoadFromRegistry(registry);
    try {
        PreviewDPI = registry.ValueExists("PreviewDPI") ? registry.ReadInteger("PreviewDPI") : 0;
    } catch (const std::exception& e) {
        qWarning("settings: PreviewDPI: %s", e.what());
        // A failed read ends the same way as an absent value.
        PreviewDPI = 0;
    }
}

void TEnvPreviewerExt::SaveToRegistry(TRegistry& registry)
{
    TEnvWindowSetting::SaveToRegistry(registry);
    try {
        registry.WriteInteger("PreviewDPI", PreviewDPI);
    } catch (const std::exception& e) {
        qWarning("settings: PreviewDPI: %s", e.what());
    }
}
