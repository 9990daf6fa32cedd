#pragma once
// What a workbook cell's number format makes of its number, as the spreadsheet decides it:
// a plain number, a date, a time of day or both; and a serial day of either date system as
// a moment.

#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class TExcelFormatKind : uint8_t { Number, Date, Time, DateTime };

// The kind of a format text (UTF-8), from its first section: year, day, era and month codes
// make a date, hours, seconds, elapsed times and AM/PM a time; quoted and escaped text,
// colours, conditions and locales do not count.
TExcelFormatKind ExcelFormatKindOfText(std::string_view format);
// The kind of a built-in format that no FORMAT record of the workbook names, among them the
// Japanese ones (27-36 and 50-58: 和暦, 年月日, 時分).
TExcelFormatKind ExcelBuiltInFormatKind(uint16_t index);

// The moment of a serial number of a format of that kind; none where the spreadsheet shows
// no real day: below day 1 of the 1900 system (which it shows as 1900/1/0), its 1900/2/29
// that never was, before either system's start or after 9999.
std::optional<TDateTime> ExcelSerialMoment(double serial, TExcelFormatKind kind, bool date1904);
