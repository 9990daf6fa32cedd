#pragma once
// The postal-code dictionary's table: an SQLite file "YUBIN.DB" with the table YUBIN (a
// record id and six Shift-JIS texts stored as blobs, so that keys compare byte by byte and a
// prefix is the range from the key to the key followed by 0xFF), the ten indexes the lookups
// walk, and one row naming the data's source, version and date. Written once by the
// converter; read only.

#include "platform/AnsiString.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

struct TYubinRow {
    AnsiString Todoufuken;   // prefecture
    AnsiString Shikucyouson; // city, ward, town or village
    AnsiString Cyouiki;      // town area
    AnsiString Banchi;       // block numbers the row's code covers; may be empty
    AnsiString ZIP5;         // old three- or five-digit code; may be empty
    AnsiString ZIP7;

    bool operator==(const TYubinRow&) const = default;
};

// Where the rows came from (ASCII).
struct TYubinSource {
    std::string Name;
    std::string Version;
    std::string Date;

    bool operator==(const TYubinSource&) const = default;
};

// Writes a new table file at path with the rows, their record ids 1, 2, ... in the order
// given; an older file there is replaced only once the new one is complete. Raises
// EDatabaseError when it cannot be written.
void WriteYubinTable(const QString& path, const std::vector<TYubinRow>& rows, const TYubinSource& source);

// The indexes, named and keyed as the lookups use them.
enum class TYubinIndex {
    Todoufuken,       // iTodoufuken: Todoufuken
    ZIP5,             // iZIP5: ZIP5, Todoufuken
    ZIP7,             // iZIP7: ZIP7, Todoufuken
    Shikucyouson,     // iShikucyouson: Shikucyouson
    TodoShiku,        // iTodoShiku: Todoufuken, Shikucyouson
    ShikuCyou,        // ixShikuCYou: Shikucyouson, Cyouiki
    TodoCyou,         // iTodoCyou: Todoufuken, Cyouiki
    TodoCyouShiku,    // iTodoCyouShiku: Todoufuken, Cyouiki, Shikucyouson
    TodoShikuCyou,    // iTodoShikuCyou: Todoufuken, Shikucyouson, Cyouiki
    TodoShikuCyouID,  // iTodoShikuCyouID: Todoufuken, Shikucyouson, Cyouiki, record id
};

// How the last key given is compared; the keys before it compare exactly.
enum class TKeyMatch {
    Exact,
    Prefix,
};

struct TYubinRecord {
    int64_t Id = 0;
    TYubinRow Row;
};

class TYubinTable {
public:
    // Opens the file read-only. Raises EDatabaseError when it is missing or holds no table.
    explicit TYubinTable(const QString& path);
    ~TYubinTable();
    TYubinTable(const TYubinTable&) = delete;
    TYubinTable& operator=(const TYubinTable&) = delete;

    // At most limit records whose leading keys of the index are keys, in index order (equal
    // keys in record-id order).
    std::vector<TYubinRecord> Find(TYubinIndex index, std::initializer_list<std::string_view> keys, TKeyMatch last,
                                   int limit);
    // The prefecture that every record whose code (ZIP5 or ZIP7 index) begins with prefix
    // shares; empty when there is none or there are several.
    AnsiString SharedPrefecture(TYubinIndex codeIndex, std::string_view prefix);
    const TYubinSource& Source() const { return m_source; }

private:
    sqlite3_stmt* Statement(TYubinIndex index, size_t keyCount, TKeyMatch last);
    sqlite3_stmt* Prepare(const std::string& sql);
    [[noreturn]] void Fail() const;

    sqlite3* m_db = nullptr;
    QString m_path;
    TYubinSource m_source;
    std::map<std::string, sqlite3_stmt*> m_statements; // by their SQL, prepared at first use
};
