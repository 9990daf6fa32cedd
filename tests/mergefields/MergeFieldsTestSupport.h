/*
 * Serves merge data from maps in memory, so that merge objects can be tested without a data
 * source. DataIndex() picks the map and the field name its entry. AddFields fills a separate list
 * of names and types; neither side is derived from the other, so a test sets up the one it needs.
 */
#pragma once
// A binding over records held in memory, for the merge objects' tests.

#include "mergedata/PutinInfo.h"
#include "mergedata/SQLSetting.h"

#include <initializer_list>
#include <map>
#include <vector>

class TRecordsBinding : public TPutinInfo {
public:
    using TRecord = std::map<AnsiString, AnsiString>;

    explicit TRecordsBinding(std::vector<TRecord> records = {}) : Records(std::move(records))
    {
        Database = TPutinDatabase::CreateForEngine(ecDataSheet);
        SQLSetting = std::make_unique<TEasySQL>();
        ResetDataIndex();
    }

    bool IsOpen() const override { return true; }
    int32_t DataCount() const override { return static_cast<int32_t>(Records.size()); }
    bool GetFieldValue(const AnsiString& field, TStrings& lines) override
    {
        // Failed reads count too.
        ++FieldReads;
        // Set before the checks, so a caller that gets false still finds exactly one empty line.
        lines = {AnsiString()};
        if (DataIndex() < 0 || DataIndex() >= DataCount())
            return false;
        const TRecord& record = Records[static_cast<size_t>(DataIndex())];
        const auto found = record.find(field);
        if (found == record.end())
            return false;
        lines = {found->second};
        return true;
    }

    // Fields of the types given (ftString...) at the end of its field list.
    void AddFields(std::initializer_list<std::pair<const char*, uint8_t>> fields)
    {
        // The cast holds because the constructor stores a TEasySQL; a test that resets SQLSetting
        // can no longer call this.
        auto& list = static_cast<TEasySQL&>(*SQLSetting).FieldList;
        for (const auto& [name, type] : fields)
            list.Add(Sjis(name), type, nullptr);
    }

    std::vector<TRecord> Records;
    int FieldReads = 0;
};
