#pragma once
// The records a binding fills, each with its copies, in the order added. Labels map to
// records through the running total of copies, so memory follows the records, not the
// labels, and a total beyond the 32-bit range is held without wrapping.

#include <cstddef>
#include <cstdint>
#include <vector>

class TPutinRecordSelection {
public:
    // The copies editor's range.
    static constexpr int32_t kMaxCopies = 99999;

    // Copies are clamped to 0..kMaxCopies; a record of 0 copies takes no label.
    void Add(int32_t record, int32_t copies);
    // Room for that many entries, so that a large selection is built without moving.
    void Reserve(size_t records);
    void Clear();
    // The labels, at most INT32_MAX.
    int32_t Count() const;
    // The record of label n (0 <= n < Count).
    int32_t GetRecordIndex(int32_t n) const;
    // The first label of the record; -1 when the record takes none (left out, or no copies)
    // or its first label lies beyond the 32-bit range.
    int32_t FirstLabelOf(int32_t record) const;
    int EntryCount() const { return static_cast<int>(m_records.size()); }
    // The record of entry n (0 <= n < EntryCount), in the order added.
    int32_t EntryRecord(int n) const { return m_records[static_cast<std::size_t>(n)]; }

private:
    std::vector<int32_t> m_records;
    std::vector<int64_t> m_ends; // labels up to and including each record
};
