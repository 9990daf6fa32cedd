/*
 * Opens the settings dialog with the stored hooks, and the about box.
 */
#include "app/ui/V3SystemState.h"

#include "app/ui/AboutBox.h"
#include "foundation/Environ.h"

void TV3SystemState::ShowSettings()
{
    ShowEnvironDialog(*AppEnviron, m_hooks, m_window);
}

void TV3SystemState::ShowAbout()
{
    RunAboutBox(m_window);
}
