#pragma once
// New designs in tests stand on the first paper of the catalogue the program ships, as the
// paper selection would give them.

#include "document/SheetObject.h"

#include <memory>

// The first paper of the first group of the shipped catalogue (none when it cannot be read).
std::unique_ptr<TPaperType> FirstCataloguePaper();
// A new design on that paper.
std::unique_ptr<TSheetObject> NewSheetOnCataloguePaper();
