#pragma once
// The stream between the program and its reader process (tools/DAOReader.cpp): frames of one
// kind byte, a 32-bit little-endian payload length and the payload. Requests name a database
// or a table; replies give table definitions, fields, rows, progress and errors. The program
// reads the replies as outside bytes: every count and length is checked against what is left,
// and a frame that does not parse raises EDAOFrameError.

#include "mergedata/dao/DAOSource.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

RM_DECLARE_EXCEPTION(EDAOFrameError, Exception);
// A table of more cells than the program holds; the reader is still sending it.
RM_DECLARE_EXCEPTION(EDAOTableTooLarge, EDatabaseError);

enum class TDAOFrameKind : uint8_t {
    // Requests.
    OpenSource = 'S',  // source kind, path
    OpenTable = 'T',   // table name
    OpenParadox = 'P', // table path, blob path (UTF-8), table name
    // Replies.
    Progress = 'p',    // nothing: the reader is still going
    Opened = 'o',      // format version, table definitions
    Refused = 'r',     // nothing: the reader does not take the file
    Fields = 'f',      // the table's fields, its record count
    Row = 'd',         // one record's values
    End = 'e',         // the table is complete: its values changed in conversion (count, first field, record)
    Error = 'x',       // the reader's message
};

enum class TDAOSourceKind : uint8_t { Access = 'A', Excel = 'X' };

constexpr size_t kDAOFrameHeadSize = 5;
// No reply is larger: a row holds at most a few blobs of 64 MiB.
constexpr size_t kDAOFrameLimit = 256u << 20;
// The most cells (records times fields) a table read from a reader may have: some hundred
// megabytes of values, far beyond any merge list.
constexpr uint64_t kDAOTableCellLimit = 5000000;
// "テーブルが大きすぎます（レコード数×項目数が5000000を超えています）"
AnsiString TableTooLargeMessage();
// Whether a table of that many records and fields is beyond kDAOTableCellLimit.
bool ExceedsDAOTableCellLimit(uint64_t records, size_t fields);
// The most bytes of texts and binary values such a table may hold: a few cells that each
// hold a long text add up far beyond any merge list long before the cells do.
constexpr uint64_t kDAOTableByteLimit = uint64_t{128} << 20;
// "テーブルが大きすぎます（値が合わせて128MBを超えています）"
AnsiString TableTooManyBytesMessage();

struct TDAOFrame {
    TDAOFrameKind Kind{};
    std::string Payload;
};

// Builds one frame's payload, then the frame.
class TDAOFrameWriter {
public:
    TDAOFrameWriter& U8(uint8_t value);
    TDAOFrameWriter& I32(int32_t value);
    TDAOFrameWriter& U32(uint32_t value);
    TDAOFrameWriter& Text(std::string_view text);
    TDAOFrameWriter& Value(const TDataValue& value);
    TDAOFrameWriter& Fields(const std::vector<TDAOField>& fields);
    TDAOFrameWriter& TableDefs(const std::vector<TDAOTableDef>& defs);
    // The frame's bytes, head and payload, appended to out.
    void AppendTo(TDAOFrameKind kind, std::string& out) const;
    // An empty payload again.
    void Clear() { m_payload.clear(); }

private:
    std::string m_payload;
};

// Reads one frame's payload in the order it was written.
class TDAOFrameReader {
public:
    explicit TDAOFrameReader(std::string_view payload) : m_rest(payload) {}

    uint8_t U8();
    int32_t I32();
    uint32_t U32();
    std::string Text();
    TDataValue Value();
    std::vector<TDAOField> Fields();
    std::vector<TDAOTableDef> TableDefs();
    // Raises EDAOFrameError unless every byte was read.
    void CheckEnd() const;

private:
    std::string_view Take(size_t size);
    // A count of items of at least minimumSize bytes each, checked against the bytes left.
    uint32_t Count(size_t minimumSize);

    std::string_view m_rest;
};

// Cuts a byte stream into frames as the bytes arrive.
class TDAOFrameStream {
public:
    void Append(std::string_view bytes) { m_buffer.append(bytes); }
    // The next whole frame, none while it is incomplete; raises EDAOFrameError for an unknown
    // kind or a length beyond the limit.
    std::optional<TDAOFrame> Next();
    bool Empty() const { return m_buffer.size() == m_read; }

private:
    std::string m_buffer;
    size_t m_read = 0;
};

// A table's fields and rows as replies: Fields with the record count, one Row per record,
// End with the table's text changes. flush takes the bytes so far whenever they reach a few pages.
void AppendTableFrames(TDAOTableReader& table, std::string& out, const std::function<void(std::string&)>& flush);

// The replies read back; EDAOFrameError when they do not parse.
// An Opened reply: the format version and the table definitions.
void ReadOpenedReply(const TDAOFrame& reply, int& version, std::vector<TDAOTableDef>& defs);
// The message of an Error reply.
AnsiString ReadErrorReply(const TDAOFrame& reply);
// A table from the replies that next gives (Fields, Rows, End), as many rows as Fields counts;
// an Error reply in their place raises EDatabaseError with its message. A Fields reply of
// more cells than kDAOTableCellLimit raises EDAOTableTooLarge before any row is read, and the
// Row reply that takes the values beyond kDAOTableByteLimit raises it before it is kept.
std::unique_ptr<TDAOTableReader> ReadTableReplies(const std::function<TDAOFrame()>& next);
