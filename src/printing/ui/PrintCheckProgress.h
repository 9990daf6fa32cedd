#pragma once
// Before a job: the check of what it will leave out (GatherPrintNotices) in a progress window
// with a cancel button, shown once the check takes longer than a moment.

#include "platform/AnsiString.h"

#include <optional>
#include <vector>

class QWidget;
class TSheetObject;

// The notices; none when the user stopped the check.
std::optional<std::vector<AnsiString>> GatherPrintNoticesWithProgress(TSheetObject& sheet, QWidget* parent,
                                                                      int showAfterMs = 300);
