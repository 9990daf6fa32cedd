#pragma once
// What the user is told once before a job of a design starts: records that print no label,
// merge pictures that cannot be read and the like. The subsystems that know of such cases add
// a source each; the print command gathers them all and shows them in one box.

#include "platform/AnsiString.h"

#include <functional>
#include <vector>

class TSheetObject;

// The notices of one subsystem for the design; none when all is well.
using TPrintNoticeSource = std::function<std::vector<AnsiString>(TSheetObject& sheet)>;
void AddPrintNoticeSource(TPrintNoticeSource source);

// Every source's notices for the design, in the order the sources were added.
std::vector<AnsiString> GatherPrintNotices(TSheetObject& sheet);

// Shows the gathered notices in one box and asks whether to print all the same; true at
// once when there are none, false when the user stops the job.
bool ConfirmPrintNotices(TSheetObject& sheet);
