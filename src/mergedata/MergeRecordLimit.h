#pragma once
// The most records and fields one merge source may hold. Each record costs the binding, the data grid and
// the record navigation a few bytes; a source far beyond it would take the machine's memory.

#include "platform/AnsiString.h"

#include <cstdint>

constexpr int32_t kMaxMergeRecords = 1000000;

// "レコードが多すぎます。差し込みに使えるのは1,000,000件までです", after the source's
// name when one is given ("「name」のレコードが…").
AnsiString TooManyRecordsMessage(const AnsiString& sourceName = {});

// Excel's own column count: a table of more fields is no list but damage, and each field
// costs the binding and the data grid before any value is read.
constexpr int32_t kMaxMergeFields = 16384;

// "項目が多すぎます。差し込みに使えるのは16,384項目までです", after the source's name when
// one is given.
AnsiString TooManyFieldsMessage(const AnsiString& sourceName = {});
