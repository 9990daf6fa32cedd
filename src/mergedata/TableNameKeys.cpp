/*
 * Turns table names into model keys and finds the key a stored name means, preferring an exact
 * match.
 */
#include "mergedata/TableNameKeys.h"

#include "platform/ForeignText.h"
#include "platform/ModelPath.h"

#include <algorithm>

AnsiString TableKeyOfName(const QString& name)
{
    return PathToModel(name);
}

std::optional<size_t> FindTableKey(const std::vector<AnsiString>& keys, const AnsiString& stored)
{
    if (const auto same = std::find(keys.begin(), keys.end(), stored); same != keys.end())
        return size_t(same - keys.begin());
    std::optional<size_t> near;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Plain Shift-JIS keys were already compared exactly above.
        if (IsPlainSjisPath(keys[i]) || ForeignTextToSjis(ModelPathToDisplay(keys[i])).Text != stored)
            continue;
        // Two keys sharing one near form are ambiguous, so neither is chosen.
        if (near)
            return std::nullopt;
        near = i;
    }
    return near;
}
