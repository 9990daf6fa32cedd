/*
 * Keeps the installed checks and runs them in the order they were added, up to the first refusal.
 */
#include "printing/PrintPreflight.h"

#include <vector>

namespace {

std::vector<TPrintPreflight>& Preflights()
{
    static std::vector<TPrintPreflight> checks;
    return checks;
}

} // namespace

void AddPrintPreflight(TPrintPreflight check)
{
    // Calling an empty function would throw.
    if (check)
        Preflights().push_back(std::move(check));
}

bool PassesPrintPreflights(TSheetObject& sheet)
{
    for (const TPrintPreflight& check : Preflights())
        if (!check(sheet))
            return false;
    return true;
}
