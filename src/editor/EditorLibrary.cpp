#include "editor/EditorLibrary.h"

#include "document/DocumentLibrary.h"

void InstallEditorLibrary()
{
    InstallDocumentLibrary();
}
