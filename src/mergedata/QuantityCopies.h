#pragma once
// The copies a record's quantity (部数) asks for: a whole number, full-width digits read as
// half-width ones, at most TPutinRecordSelection::kMaxCopies. Anything else (empty, negative,
// a fraction, not a number) asks for none that can be read: the record takes no label, and
// the user is told before a job.

#include "platform/AnsiString.h"

#include <cstdint>
#include <optional>

class TField;

std::optional<int32_t> CopiesOfText(const AnsiString& text);
std::optional<int32_t> CopiesOfField(const TField& quantity);
