#pragma once
// Record dispatch of the player: each record type the player draws has one small handler,
// found through a table indexed by the record's type.

#include <array>
#include <cstdint>
#include <span>

class TMetafilePlayback;
class TRecordView;

using TRecordHandler = void (*)(TMetafilePlayback&, const TRecordView&);

struct TRecordHandlerEntry {
    uint32_t Type;
    TRecordHandler Handler;
};

// Handlers by record type below Size; types the table does not name are skipped.
template <size_t Size> class TRecordHandlerTable {
public:
    explicit TRecordHandlerTable(std::span<const TRecordHandlerEntry> entries)
    {
        for (const TRecordHandlerEntry& entry : entries)
            m_handlers.at(entry.Type) = entry.Handler;
    }

    // Plays one record; false when its type has no handler.
    bool Play(TMetafilePlayback& playback, uint32_t type, const TRecordView& record) const
    {
        if (type >= Size || !m_handlers[type])
            return false;
        m_handlers[type](playback, record);
        return true;
    }

private:
    std::array<TRecordHandler, Size> m_handlers{};
};
