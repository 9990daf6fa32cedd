#pragma once
// The integers of table and workbook files, read from their bytes. Every offset comes from
// outside bytes, so a field that runs past them reads as 0.

#include <cstddef>
#include <cstdint>
#include <span>

inline uint16_t Le16(std::span<const uint8_t> bytes, size_t at)
{
    return at + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

inline uint32_t Le32(std::span<const uint8_t> bytes, size_t at)
{
    return at + 4 <= bytes.size() ? static_cast<uint32_t>(Le16(bytes, at) | (Le16(bytes, at + 2) << 16)) : 0;
}

inline uint64_t Le64(std::span<const uint8_t> bytes, size_t at)
{
    return Le32(bytes, at) | (static_cast<uint64_t>(Le32(bytes, at + 4)) << 32);
}

inline uint32_t Be32(std::span<const uint8_t> bytes, size_t at)
{
    return at + 4 <= bytes.size() ? (static_cast<uint32_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
                                        (bytes[at + 2] << 8) | bytes[at + 3]
                                  : 0;
}
