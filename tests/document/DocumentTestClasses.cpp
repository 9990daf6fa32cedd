/*
 * Holds the single macro expansion outside the header for each test kind.
 */
#include "DocumentTestClasses.h"

RM_DRAW_OBJECT_CLASS_IMPL(TTestBox)
RM_DRAW_OBJECT_CLASS_IMPL(TTestLine)
