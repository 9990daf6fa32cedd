#pragma once
// dBASE and FoxPro tables byte for byte, header-only so that the fuzz seeds are written by it
// too: the version byte, the language driver (0x13: code page 932), the field descriptors and
// the records.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One field descriptor as its bytes give it; a text longer than 255 bytes keeps the high byte
// of its length in the decimal count.
struct TDBFColumn {
    const char* Name;
    char Type;
    uint8_t Length;
    uint8_t Decimals = 0;
    uint8_t Flags = 0;
};

// Each record is the bytes of its fields after the deletion flag; a Visual FoxPro table gets
// its back link.
inline std::string DBFTableBytes(uint8_t version, const std::vector<TDBFColumn>& columns,
                                 const std::vector<std::string>& records, char driver = '\x13')
{
    const auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const bool visualFoxPro = version >= 0x30 && version <= 0x32;
    size_t recordSize = 1;
    for (const TDBFColumn& column : columns)
        recordSize += column.Length + (column.Type == 'C' ? 256u * column.Decimals : 0u);
    std::string table(1, static_cast<char>(version));
    table += "\x7C\x01\x05";
    le(table, static_cast<uint32_t>(records.size()), 4);
    le(table, static_cast<uint32_t>(32 + 32 * columns.size() + 1 + (visualFoxPro ? 263 : 0)), 2);
    le(table, static_cast<uint32_t>(recordSize), 2);
    table += std::string(17, '\0') + driver + std::string(2, '\0');
    for (const TDBFColumn& column : columns) {
        std::string d(32, '\0');
        std::memcpy(d.data(), column.Name, std::strlen(column.Name));
        d[11] = column.Type;
        d[16] = static_cast<char>(column.Length);
        d[17] = static_cast<char>(column.Decimals);
        d[18] = static_cast<char>(column.Flags);
        table += d;
    }
    table += '\x0D';
    if (visualFoxPro)
        table.append(263, '\0');
    for (const std::string& record : records)
        table += ' ' + record;
    return table + '\x1A';
}
