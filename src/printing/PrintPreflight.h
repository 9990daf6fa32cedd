#pragma once
// Checks a design gets before its print job starts. The subsystems above printing install
// them; each tells the user once what would not print right and answers whether the job
// still goes ahead.

#include <functional>

class TSheetObject;

using TPrintPreflight = std::function<bool(TSheetObject& sheet)>;

void AddPrintPreflight(TPrintPreflight check);
// False as soon as a check stops the job; every check before it has run.
bool PassesPrintPreflights(TSheetObject& sheet);
