/*
 * Defines the program folder's single variable, which start-up code must fill.
 */
#include "foundation/StartupConstants.h"

AnsiString ProgramFolder;
