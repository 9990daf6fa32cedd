/*
 * Installs the program library when the test support asks for libraries.
 */
#include "support/LibrariesUnderTest.h"

#include "program/ProgramLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallProgramLibrary();
}
