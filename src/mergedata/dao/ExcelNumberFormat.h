#pragma once
// What a workbook cell's number format makes of its number, as the spreadsheet decides it:
// a plain number, a date, a time of day or both, an elapsed time; and a serial day of either
// date system as a moment.

#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Elapsed: a time that keeps its whole hours, minutes or seconds past a day ([h]:mm:ss).
enum class TExcelFormatKind : uint8_t { Number, Date, Time, DateTime, Elapsed };

// The kind of a format text (UTF-8), from its first section: year, day, era and month codes
// make a date, hours, seconds and AM/PM a time, an elapsed time code ([h], [mm], [s]) an
// elapsed time unless a date stands beside it; quoted and escaped text, colours, conditions
// and locales do not count.
TExcelFormatKind ExcelFormatKindOfText(std::string_view format);
// The kind of a built-in format that no FORMAT record of the workbook names, among them the
// Japanese ones (27-36 and 50-58: 和暦, 年月日, 時分).
TExcelFormatKind ExcelBuiltInFormatKind(uint16_t index);
// The text of built-in format 46, the one elapsed time among them.
constexpr std::string_view kExcelBuiltInElapsedFormat = "[h]:mm:ss";

// A number of days as an elapsed time format (first section) shows it: its largest unit in
// brackets counts whole hours, minutes or seconds, the units below it what is left of them,
// seconds rounded to the fractions shown (ss.00); other characters stand as they are.
// None for a negative number or one beyond the last day (the spreadsheet shows ####).
std::optional<std::string> ExcelElapsedText(double days, std::string_view format);

// The moment of a serial number of a format of that kind; none where the spreadsheet shows
// no real day: below day 1 of the 1900 system (which it shows as 1900/1/0), its 1900/2/29
// that never was, before either system's start or after 9999.
std::optional<TDateTime> ExcelSerialMoment(double serial, TExcelFormatKind kind, bool date1904);
