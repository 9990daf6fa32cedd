#pragma once
// Designs the whole-program tests make in the test process before the program opens them.

#include "document/SheetObject.h"
#include "mergefields/MergeBindingChange.h"
#include "platform/AnsiString.h"

#include <functional>
#include <memory>

class TDrawObject;

// A new design of one A4 sheet of 2 x 6 labels.
std::unique_ptr<TSheetObject> TwelveUpSheet();

// A 12-up design bound as the copy says, with the object on its first face, saved at the
// model path; prepare readies it before it is bound. The binding opens over a main control's
// current design, as in the program. False when it did not bind or save.
bool SaveBoundDesign(const AnsiString& path, TMergeBindingCopy binding, std::unique_ptr<TDrawObject> object,
                     const std::function<void(TSheetObject&)>& prepare = {});
