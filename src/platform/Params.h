/*
 * Keeps a query's parameters as an ordered list of names, types and values, compared as a whole.
 */
#pragma once
// Typed parameters of a query, bound by name. Every parameter is an input.

#include "platform/DataSet.h"

class TParam {
public:
    AnsiString Name;
    TFieldType DataType = ftUnknown;
    TDataValue Value;

    bool IsNull() const { return std::holds_alternative<std::monostate>(Value); }
    AnsiString AsString() const { return DataValueText(DataType, Value); }
    friend bool operator==(const TParam&, const TParam&) = default;
};

class TParams {
public:
    // Appends without looking for an equal name; the returned reference may dangle after the next
    // CreateParam or Clear.
    TParam& CreateParam(TFieldType type, const AnsiString& name);
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range outside 0 to Count() - 1; a negative index becomes a huge one.
    const TParam& operator[](int i) const { return m_items.at(static_cast<size_t>(i)); }
    TParam& operator[](int i) { return m_items.at(static_cast<size_t>(i)); }
    // Exact name; none when absent.
    const TParam* FindParam(const AnsiString& name) const;

    friend bool operator==(const TParams&, const TParams&) = default;

private:
    std::vector<TParam> m_items;
};
