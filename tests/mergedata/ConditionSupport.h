#pragma once
// Conditions of query settings built in one line for the test tables.

#include "mergedata/Constraint.h"

#include <memory>
#include <vector>

inline std::unique_ptr<TGeneralConst> Condition(std::vector<TGeneralConst::TItem> items)
{
    auto condition = std::make_unique<TGeneralConst>();
    condition->Items = std::move(items);
    return condition;
}
