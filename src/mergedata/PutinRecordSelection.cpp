/*
 * Maps labels to records through two vectors that grow in step. Since no entry of 0 copies is
 * stored, the running ends strictly increase, which lets a label be found by binary search.
 */
#include "mergedata/PutinRecordSelection.h"

#include "mergedata/PutinExceptions.h"

#include <algorithm>
#include <limits>

void TPutinRecordSelection::Add(int32_t record, int32_t copies)
{
    copies = std::clamp(copies, 0, kMaxCopies);
    if (copies == 0)
        return;
    m_records.push_back(record);
    m_ends.push_back((m_ends.empty() ? 0 : m_ends.back()) + copies);
}

void TPutinRecordSelection::Reserve(size_t records)
{
    m_records.reserve(records);
    m_ends.reserve(records);
}

void TPutinRecordSelection::Clear()
{
    m_records.clear();
    m_ends.clear();
}

int32_t TPutinRecordSelection::Count() const
{
    const int64_t total = m_ends.empty() ? 0 : m_ends.back();
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

int32_t TPutinRecordSelection::GetRecordIndex(int32_t n) const
{
    if (n < 0 || n >= Count())
        throw EPutinInfoException(AnsiString("TPutinRecordSelection.GetRecordIndex"));
    // The first end above n owns label n: copies 2 and 3 give ends 2 and 5, so label 1 falls to
    // the first entry and label 2 to the second.
    const auto end = std::upper_bound(m_ends.begin(), m_ends.end(), int64_t{n});
    return m_records[static_cast<size_t>(end - m_ends.begin())];
}

int32_t TPutinRecordSelection::FirstLabelOf(int32_t record) const
{
    const auto found = std::find(m_records.begin(), m_records.end(), record);
    if (found == m_records.end())
        return -1;
    const size_t entry = static_cast<size_t>(found - m_records.begin());
    // An entry starts where the one before it ends; a record added twice answers with its earlier
    // entry.
    const int64_t first = entry == 0 ? 0 : m_ends[entry - 1];
    return first > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(first);
}
