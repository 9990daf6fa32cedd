#include "editor/EditorLibrary.h"

#include "document/DocumentLibrary.h"
#include "document/DrawGroup.h"
#include "editor/GroupModifier.h"

void InstallEditorLibrary()
{
    InstallDocumentLibrary();
    // Groups resize through the editor's group modifier.
    TDrawGroup::GroupModifierClass = &TGroupModifier::ClassInfo();
}
