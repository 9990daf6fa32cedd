/*
 * Gives the tests their editor library by handing on to InstallEditorLibrary().
 */
#include "support/LibrariesUnderTest.h"

#include "editor/EditorLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallEditorLibrary();
}
