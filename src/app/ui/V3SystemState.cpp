#include "app/ui/V3SystemState.h"

#include "foundation/Environ.h"

void TV3SystemState::ShowSettings()
{
    ShowEnvironDialog(*AppEnviron, m_hooks, m_window);
}
