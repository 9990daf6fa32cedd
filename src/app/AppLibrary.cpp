/*
 * Keeps no state itself; repeated calls go on to InstallEditorLibrary.
 */
#include "app/AppLibrary.h"

#include "editor/EditorLibrary.h"

void InstallAppLibrary()
{
    InstallEditorLibrary();
}
