/*
 * Appends parameters in call order and finds them by a linear scan, so the first of several equal
 * names wins.
 */
#include "platform/Params.h"

TParam& TParams::CreateParam(TFieldType type, const AnsiString& name)
{
    TParam param;
    param.Name = name;
    param.DataType = type;
    m_items.push_back(std::move(param));
    return m_items.back();
}

const TParam* TParams::FindParam(const AnsiString& name) const
{
    for (const TParam& param : m_items)
        if (param.Name == name)
            return &param;
    return nullptr;
}
