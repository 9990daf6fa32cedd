#pragma once
// The walk through a workbook's BIFF record stream: its records one after another, read in
// pieces through a window, and the texts inside them (code page bytes, BIFF8 characters,
// texts continued over CONTINUE records). Every count and length comes from outside bytes
// and is checked against what is left.

#include "document/ole/OleStorage.h"
#include "mergedata/dao/ByteFields.h"

#include <cstdint>
#include <functional>
#include <iconv.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ExcelRecords {

enum TRecordType : uint16_t {
    rtBof2 = 0x0009,
    rtBof3 = 0x0209,
    rtBof4 = 0x0409,
    rtBof = 0x0809,
    rtContinue = 0x003C,
};

constexpr size_t kRecordHeadSize = 4;

struct TRecord {
    uint16_t Type = 0;
    size_t Offset = 0; // of its head in the stream
    std::span<const uint8_t> Data; // valid until the cursor moves on
};

// Copies the stream's next bytes, at most size of them, into `into`; 0 at its end.
using TStreamSource = std::function<size_t(uint8_t* into, size_t size)>;

// The stream's records one after another; a record cut short ends them.
class TRecordCursor {
public:
    TRecordCursor(TStreamSource source, size_t streamSize);

    std::optional<TRecord> Next();
    // The type of the record that Next gives, 0 at the end.
    uint16_t PeekType();
    // The offset of a record the stream's end cuts short; none while the records end whole.
    std::optional<size_t> CutShortAt() const { return m_cutShortAt; }

private:
    std::span<const uint8_t> Unread() const;
    bool Have(size_t count);

    TStreamSource m_source;
    std::vector<uint8_t> m_window;
    size_t m_base = 0; // the stream offset of the window's start
    size_t m_at = 0;
    size_t m_end = 0;
    std::optional<size_t> m_cutShortAt;
};

// The bytes of a file's record stream: the Workbook or Book stream of a compound file, else
// the file itself when it begins with a BIFF2-4 worksheet.
struct TWorkbookStream {
    std::unique_ptr<TOleStreamReader> Ole; // a compound file's stream
    TStreamSource Source; // null when the file has no record stream
    size_t Size = 0;
};
TWorkbookStream OpenWorkbookStream(std::span<const uint8_t> file);
TStreamSource BytesSource(std::span<const uint8_t> bytes);

// Text of the workbook's code page (its CODEPAGE record) as UTF-8, through iconv.
class TCodePageText {
public:
    TCodePageText() { SetCodePage(1252); }
    ~TCodePageText() { Close(); }
    TCodePageText(const TCodePageText&) = delete;
    TCodePageText& operator=(const TCodePageText&) = delete;

    void SetCodePage(uint16_t codePage);
    // Bytes without a character of the code page become U+FFFD.
    std::string Utf8(std::span<const uint8_t> bytes) const;

private:
    void Close();

    iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);
};

// BIFF8 characters, Latin-1 bytes or UTF-16 units, as UTF-8; a lone surrogate becomes U+FFFD.
class TUnicodeText {
public:
    void Append(std::span<const uint8_t> bytes, bool wide, size_t count);
    std::string Finish();

private:
    void Unit(uint16_t unit);
    void FlushSurrogate();

    std::string m_out;
    uint16_t m_high = 0;
};

// A record's data and that of the CONTINUE records after it, read as one: a BIFF8 text's
// characters that go on in the next record start there with an option byte of their own.
class TContinuedData {
public:
    explicit TContinuedData(std::span<const uint8_t> data);
    // Takes the CONTINUE records that follow.
    void TakeContinues(TRecordCursor& records);

    size_t Left() const { return m_bytes.size() - m_at; }
    std::optional<uint8_t> U8();
    std::optional<uint16_t> U16();
    std::optional<uint32_t> U32();
    // Skips bytes that are no characters (rich and phonetic runs); false past the end.
    bool Skip(size_t count);
    // A BIFF8 text: a count of countBytes bytes, an option byte (characters of two bytes,
    // phonetic and rich runs), the characters, the runs. None when its head is cut short.
    std::optional<std::string> UnicodeText(int countBytes);

private:
    // The next CONTINUE record's start after the read position, or the end.
    size_t NextBreak() const;

    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_breaks; // where each CONTINUE record's data starts
    size_t m_at = 0;
};

// A byte text of code page bytes after a count of one or two bytes. Writers differ in the
// count's width where the layout names two: the one that fits the record's length wins.
std::string ByteText(std::span<const uint8_t> data, size_t at, int countBytes, const TCodePageText& codePage);

} // namespace ExcelRecords
