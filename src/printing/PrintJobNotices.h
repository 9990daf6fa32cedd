#pragma once
// What the user is told once before a job of a design starts: records that print no label,
// merge pictures that cannot be read and the like. The subsystems that know of such cases add
// a source each; the print command gathers them all, showing how far the check has come, and
// shows them in one box.

#include "foundation/StepProgress.h"
#include "platform/AnsiString.h"

#include <functional>
#include <optional>
#include <vector>

class TSheetObject;

// The notices of one subsystem for the design; none when all is well. A source that walks
// the records tells its progress and ends as soon as it is stopped.
using TPrintNoticeSource = std::function<std::vector<AnsiString>(TSheetObject& sheet, const TStepProgress& progress)>;
void AddPrintNoticeSource(TPrintNoticeSource source);

// Every source's notices for the design, in the order the sources were added; the progress is
// that of the whole check. None when the user stopped the check.
std::optional<std::vector<AnsiString>> GatherPrintNotices(TSheetObject& sheet, const TStepProgress& progress = {});

// Shows the notices in one box and asks whether to print all the same; true at once when
// there are none, false when the user stops the job.
bool ConfirmPrintNotices(const std::vector<AnsiString>& notices);
// Gathers and confirms; false when the user stops the check or the job.
bool ConfirmPrintNotices(TSheetObject& sheet, const TStepProgress& progress = {});
