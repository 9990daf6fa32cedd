#pragma once
// One dBASE or FoxPro table read from its bytes: the 32-byte header, the field descriptors
// up to their terminator, and the records, deleted ones left out. Field types C N F D L M of
// dBASE and FoxPro's I B Y T G V Q; memos and general fields come from the .DBT file (dBASE III
// blocks ended by 0x1A, dBASE IV blocks with their length) or the .FPT file (typed blocks of
// the size its header gives). Texts are read in the code page the header's language driver
// names (or its .cpg file), as ForeignText.h converts; a table without one (or of code page
// 932) is kept as it is.
// Every count, offset and block number is checked against the bytes there are before it is
// used; a table that does not add up raises EDatabaseError, but for a record length one byte
// short of its fields (its deletion flag left out of the count), read as the fields describe
// it with a note (ReadNote).

#include "mergedata/dao/DAOSource.h"

#include <span>

enum class TDBFMemoKind : uint8_t { None, DBase3, DBase4, FoxPro };

// The iconv code page of a header's language-driver byte; null for code page 932, none or an
// unknown driver.
const char* CodePageOfLanguageDriver(uint8_t driver);

// The code page a .cpg file beside a table names (QGIS, GDAL and ArcGIS write one for a
// shapefile: "UTF-8", "1252", "ANSI 1251", "88591", "CP932", ...) as iconv names it; empty
// when it names none that iconv knows.
std::string CodePageOfCpgText(std::string_view text);

class TDBFTable : public TDAOTableReader {
public:
    // The bytes must outlive the table; memo is empty when there is no memo file. codePage,
    // unless empty, is the table's code page in place of its language driver's.
    TDBFTable(AnsiString name, std::span<const uint8_t> table, std::span<const uint8_t> memo,
              const std::string& codePage = {});

    int RecordCount() const override { return static_cast<int>(m_records.size()); }
    void ReadRecord(int n, std::vector<TDataValue>& values) override;

private:
    struct TColumn {
        char Type;
        size_t Offset;
        size_t Length;
        // Bits of the null flags field: the value is null; the value is shorter than the field.
        int NullBit = -1;
        int LengthBit = -1;
    };
    void ReadHeader();
    // The record's length the fields describe, its deletion flag included.
    size_t ReadDescriptors(size_t headerSize);
    void IndexRecords(size_t headerSize, size_t recordSize, uint32_t count);
    // A table of another code page is read once when it opens, so that the user is told of
    // its changed values before its records are asked for.
    void CountTextChanges();
    TDataValue Value(const TColumn& column, std::span<const uint8_t> bytes) const;
    TDataValue MemoValue(const TColumn& column, std::span<const uint8_t> bytes) const;
    // The block's data, or an empty span for a block outside the file.
    std::span<const uint8_t> MemoBlock(uint64_t block, bool& text) const;
    [[noreturn]] void Fail(const char* reasonUtf8) const;

    AnsiString m_name;
    std::span<const uint8_t> m_table;
    std::span<const uint8_t> m_memo;
    uint8_t m_version = 0;
    TDBFMemoKind m_memoKind = TDBFMemoKind::None;
    std::string m_givenCodePage;
    const char* m_codePage = nullptr;
    bool m_changesCounted = false;
    std::vector<TColumn> m_columns;
    // Offset and length of FoxPro's hidden null flags field (none: length 0).
    std::pair<size_t, size_t> m_nullFlags{0, 0};
    std::vector<size_t> m_records; // offsets of the live records
};
