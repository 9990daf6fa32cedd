/*
 * Carries whole tables, table lists and error texts between two programs as a stream of byte
 * frames, and rebuilds them at the other end. The writer gathers a payload and puts the kind and
 * length before it; the stream cuts arriving bytes back into frames; the reader then takes each
 * payload apart in the order it was written. A table travels as one Fields frame, its Row frames
 * and an End frame, and an Error frame may come instead of Fields or End. Payloads name none of
 * their parts, so each writing method and its reading twin must change together. Bytes that break
 * the format raise EDAOFrameError, while a well-formed table over a limit raises
 * EDAOTableTooLarge.
 */
#include "mergedata/dao/DAOFrames.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// These numbers, 0 to 5, are the bytes sent before each value, so both ends must agree on them; a
// new tag belongs at the end.
enum TValueTag : uint8_t { vtNull, vtText, vtInteger, vtNumber, vtBoolean, vtBytes };

// The size is tested before a row is appended, so the buffer can pass it by one row.
constexpr size_t kFlushSize = 64 * 1024;
// The most cells a table's record count reserves at once: the count comes from outside, and
// a larger table grows as its rows come.
constexpr size_t kReservedCells = size_t(1) << 20;

// A new frame kind must be listed here too, or the stream refuses it as unknown.
bool IsKnownKind(uint8_t kind)
{
    switch (static_cast<TDAOFrameKind>(kind)) {
    case TDAOFrameKind::OpenSource:
    case TDAOFrameKind::OpenTable:
    case TDAOFrameKind::OpenParadox:
    case TDAOFrameKind::Progress:
    case TDAOFrameKind::Opened:
    case TDAOFrameKind::Refused:
    case TDAOFrameKind::Fields:
    case TDAOFrameKind::Row:
    case TDAOFrameKind::End:
    case TDAOFrameKind::Error:
        return true;
    }
    return false;
}

// Low byte first whatever the machine's own order: 0x0102 in 4 bytes goes out as 02 01 00 00. At
// most 8 bytes, the size of the local buffer.
void AppendLe(std::string& out, uint64_t value, int bytes)
{
    char le[8];
    for (int i = 0; i < bytes; ++i)
        le[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.append(le, static_cast<size_t>(bytes));
}

// Takes at most 8 bytes, as a longer shift would pass the width of the result. The cast to
// unsigned char keeps a byte such as 0xFF from spreading its sign into the higher bits.
uint64_t ReadLe(std::string_view bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

// Being noreturn, it may end a branch that otherwise owes a value, as in TDAOFrameReader::Value.
[[noreturn]] void Garbage(const char* what)
{
    throw EDAOFrameError(what);
}

} // namespace

// --- TDAOFrameWriter

TDAOFrameWriter& TDAOFrameWriter::U8(uint8_t value)
{
    m_payload += static_cast<char>(value);
    return *this;
}

TDAOFrameWriter& TDAOFrameWriter::I32(int32_t value)
{
    AppendLe(m_payload, static_cast<uint32_t>(value), 4);
    return *this;
}

TDAOFrameWriter& TDAOFrameWriter::U32(uint32_t value)
{
    AppendLe(m_payload, value, 4);
    return *this;
}

// The length counts bytes and no terminator follows, so the text may hold zero bytes: "ab" becomes
// 02 00 00 00 61 62.
TDAOFrameWriter& TDAOFrameWriter::Text(std::string_view text)
{
    U32(static_cast<uint32_t>(text.size()));
    m_payload += text;
    return *this;
}

TDAOFrameWriter& TDAOFrameWriter::Value(const TDataValue& value)
{
    if (const auto* text = std::get_if<AnsiString>(&value))
        return U8(vtText).Text(*text);
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        U8(vtInteger);
        AppendLe(m_payload, static_cast<uint64_t>(*integer), 8);
        return *this;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        // The number travels as its bit pattern, so nothing is lost to rounding through text.
        uint64_t bits = 0;
        std::memcpy(&bits, number, sizeof bits);
        U8(vtNumber);
        AppendLe(m_payload, bits, 8);
        return *this;
    }
    if (const auto* boolean = std::get_if<bool>(&value))
        return U8(vtBoolean).U8(*boolean ? 1 : 0);
    if (const auto* bytes = std::get_if<TBlobData>(&value))
        return U8(vtBytes).Text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return U8(vtNull);
}

TDAOFrameWriter& TDAOFrameWriter::Fields(const std::vector<TDAOField>& fields)
{
    U32(static_cast<uint32_t>(fields.size()));
    for (const TDAOField& field : fields)
        Text(field.Name).I32(field.Type).I32(field.Size).U8(field.Required ? 1 : 0).I32(field.Attributes);
    return *this;
}

TDAOFrameWriter& TDAOFrameWriter::TableDefs(const std::vector<TDAOTableDef>& defs)
{
    U32(static_cast<uint32_t>(defs.size()));
    for (const TDAOTableDef& def : defs)
        Text(def.Name).U32(def.Attributes);
    return *this;
}

// The length covers the payload alone, not the kind and length bytes. The payload stays in the
// writer, so a reused writer needs Clear before its next frame.
void TDAOFrameWriter::AppendTo(TDAOFrameKind kind, std::string& out) const
{
    out += static_cast<char>(kind);
    AppendLe(out, m_payload.size(), 4);
    out += m_payload;
}

// --- TDAOFrameReader

std::string_view TDAOFrameReader::Take(size_t size)
{
    // The check comes first because every read passes through here. The result is a view into the
    // payload and lives no longer than it.
    if (size > m_rest.size())
        Garbage("frame cut short");
    const std::string_view taken = m_rest.substr(0, size);
    m_rest.remove_prefix(size);
    return taken;
}

// Bounds a count before anything is allocated for it: with 100 bytes left and items of at least
// 17, a count above 5 is refused. Dividing rather than multiplying cannot overflow; minimumSize
// must not be 0.
uint32_t TDAOFrameReader::Count(size_t minimumSize)
{
    const uint32_t count = U32();
    if (count > m_rest.size() / minimumSize)
        Garbage("count beyond the frame");
    return count;
}

uint8_t TDAOFrameReader::U8()
{
    return static_cast<uint8_t>(Take(1)[0]);
}

int32_t TDAOFrameReader::I32()
{
    // FF FF FF FF is read as 4294967295 and becomes -1 again through the 32-bit cast.
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLe(Take(4))));
}

uint32_t TDAOFrameReader::U32()
{
    return static_cast<uint32_t>(ReadLe(Take(4)));
}

std::string TDAOFrameReader::Text()
{
    const uint32_t size = U32();
    return std::string(Take(size));
}

TDataValue TDAOFrameReader::Value()
{
    switch (U8()) {
    case vtNull:
        return {};
    case vtText:
        return Text();
    case vtInteger:
        return static_cast<int64_t>(ReadLe(Take(8)));
    case vtNumber: {
        const uint64_t bits = ReadLe(Take(8));
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case vtBoolean:
        return U8() != 0;
    case vtBytes: {
        const std::string_view bytes = Take(U32());
        return TBlobData(bytes.begin(), bytes.end());
    }
    default:
        Garbage("unknown value");
    }
}

std::vector<TDAOField> TDAOFrameReader::Fields()
{
    // The smallest field has an empty name: 4 bytes of name length, 4 of type, 4 of size, 1 for
    // required and 4 of attributes, 17 in all.
    constexpr size_t kFieldSize = 4 + 4 + 4 + 1 + 4;
    std::vector<TDAOField> fields(Count(kFieldSize));
    for (TDAOField& field : fields) {
        field.Name = Text();
        field.Type = I32();
        field.Size = I32();
        field.Required = U8() != 0;
        field.Attributes = I32();
    }
    return fields;
}

std::vector<TDAOTableDef> TDAOFrameReader::TableDefs()
{
    std::vector<TDAOTableDef> defs(Count(4 + 4));
    for (TDAOTableDef& def : defs) {
        def.Name = Text();
        def.Attributes = U32();
    }
    return defs;
}

// Called after the last read of a payload, so a writer and reader that disagree on the layout are
// noticed.
void TDAOFrameReader::CheckEnd() const
{
    if (!m_rest.empty())
        Garbage("bytes after the frame");
}

// --- TDAOFrameStream

std::optional<TDAOFrame> TDAOFrameStream::Next()
{
    // An empty result means that more bytes are needed; nothing is consumed then, and the next
    // call starts at the same frame.
    const std::string_view rest = std::string_view(m_buffer).substr(m_read);
    if (rest.size() < kDAOFrameHeadSize)
        return std::nullopt;
    if (!IsKnownKind(static_cast<uint8_t>(rest[0])))
        Garbage("unknown frame");
    // Kind and length are judged as soon as the head is there, so a false length is refused
    // instead of being waited for.
    const uint64_t length = ReadLe(rest.substr(1, 4));
    if (length > kDAOFrameLimit)
        Garbage("frame beyond the limit");
    if (rest.size() < kDAOFrameHeadSize + length)
        return std::nullopt;
    // The payload is copied because the erase below would invalidate a view into the buffer.
    TDAOFrame frame{static_cast<TDAOFrameKind>(rest[0]), std::string(rest.substr(kDAOFrameHeadSize, length))};
    m_read += kDAOFrameHeadSize + length;
    // The bytes read go once they are half the buffer, so the buffer stays small.
    if (m_read > m_buffer.size() / 2) {
        m_buffer.erase(0, m_read);
        m_read = 0;
    }
    return frame;
}

// --- the tables

void AppendTableFrames(TDAOTableReader& table, std::string& out, const std::function<void(std::string&)>& flush)
{
    // The record count goes ahead of the rows: the receiver checks it against its limits, reserves
    // by it and holds the rows to it.
    TDAOFrameWriter()
        .Fields(table.Fields())
        .U32(static_cast<uint32_t>(table.RecordCount()))
        .AppendTo(TDAOFrameKind::Fields, out);
    std::vector<TDataValue> values;
    // One writer for every row keeps its buffer.
    TDAOFrameWriter row;
    // flush has to empty the buffer, or it is called again for every later row.
    for (int n = 0; n < table.RecordCount(); ++n) {
        table.ReadRecord(n, values);
        row.Clear();
        row.U32(static_cast<uint32_t>(values.size()));
        for (const TDataValue& value : values)
            row.Value(value);
        // The last rows go with the End reply: the program takes them at one wake.
        if (out.size() >= kFlushSize)
            flush(out);
        row.AppendTo(TDAOFrameKind::Row, out);
    }
    const TTextChanges& changes = table.TextChanges();
    // The numbers are fitted to 32 bits: a larger count is sent as 4294967295, a negative first
    // record as 0.
    TDAOFrameWriter()
        .U32(static_cast<uint32_t>(std::min<int64_t>(changes.Count, UINT32_MAX)))
        .Text(changes.FirstField)
        .U32(static_cast<uint32_t>(std::clamp<int64_t>(changes.FirstRecord, 0, UINT32_MAX)))
        .AppendTo(TDAOFrameKind::End, out);
}

namespace {

// The table made from a Fields reply and its Row replies. Its cells are taken at once for
// the record count: growing them row by row costs more than the rows on machines where fresh
// memory is dear.
class TDAOTableBuilder {
public:
    TDAOTableBuilder(std::vector<TDAOField> fields, uint32_t records);
    void AddRow(TDAOFrameReader& row);
    std::unique_ptr<TDAOTableReader> Finish(TTextChanges changes);

private:
    std::vector<TDAOField> m_fields;
    // m_added may not pass this while rows come, and must equal it in Finish.
    uint32_t m_records;
    uint32_t m_added = 0;
    uint64_t m_bytes = 0; // of the texts and binary values taken
    TRowTable m_rows;
    std::vector<TDataValue> m_values;
};

TDAOTableBuilder::TDAOTableBuilder(std::vector<TDAOField> fields, uint32_t records)
    : m_fields(std::move(fields)), m_records(records)
{
    // Tested before any cell is reserved. The parameter has been moved from by now, so the size
    // comes from m_fields.
    if (ExceedsDAOTableCellLimit(records, m_fields.size()))
        throw EDAOTableTooLarge(TableTooLargeMessage());
    std::vector<TRowColumn> columns;
    for (const TDAOField& field : m_fields)
        columns.push_back({field.Name, ftUnknown, field.Size});
    m_rows = TRowTable(std::move(columns));
    // With 10 fields at most 104857 rows are reserved, 1048576 / 10. The lower bound of 1 avoids a
    // division by zero for a table without fields.
    m_rows.Reserve(std::min<size_t>(records, kReservedCells / std::max<size_t>(m_fields.size(), 1)));
}

void TDAOTableBuilder::AddRow(TDAOFrameReader& row)
{
    if (m_added == m_records)
        Garbage("more rows than counted");
    ++m_added;
    const uint32_t count = row.U32();
    if (count != m_fields.size())
        Garbage("values unlike the fields");
    m_values.clear();
    for (uint32_t i = 0; i < count; ++i) {
        m_values.push_back(row.Value());
        if (const auto* text = std::get_if<AnsiString>(&m_values.back()))
            m_bytes += text->size();
        else if (const auto* blob = std::get_if<TBlobData>(&m_values.back()))
            m_bytes += blob->size();
    }
    // Tested once the row's values are read, so the total may pass the limit by one row before it
    // throws. Numbers and booleans are not counted; the cell limit bounds those.
    if (m_bytes > kDAOTableByteLimit)
        throw EDAOTableTooLarge(TableTooManyBytesMessage());
    row.CheckEnd();
    m_rows.AddRow(std::move(m_values));
    // A moved-from vector has no promised content, so a fresh one takes its place.
    m_values = {};
}

// Moves the fields and rows out, so the builder is finished with after this call.
std::unique_ptr<TDAOTableReader> TDAOTableBuilder::Finish(TTextChanges changes)
{
    if (m_added != m_records)
        Garbage("fewer rows than counted");
    return std::make_unique<TStoredTableReader>(std::move(m_fields), std::move(m_rows), std::move(changes));
}

} // namespace

AnsiString TableTooLargeMessage()
{
    return Sjis("テーブルが大きすぎます（レコード数×項目数が") + std::to_string(kDAOTableCellLimit) +
           Sjis("を超えています）");
}

bool ExceedsDAOTableCellLimit(uint64_t records, size_t fields)
{
    // The product is taken in 64 bits: 3000000000 records of 2 fields give 6000000000 rather than
    // wrapping.
    return records * fields > kDAOTableCellLimit;
}

AnsiString TableTooManyBytesMessage()
{
    return Sjis("テーブルが大きすぎます（値が合わせて") + std::to_string(kDAOTableByteLimit >> 20) +
           Sjis("MBを超えています）");
}

void ReadOpenedReply(const TDAOFrame& reply, int& version, std::vector<TDAOTableDef>& defs)
{
    if (reply.Kind != TDAOFrameKind::Opened)
        Garbage("no Opened reply");
    TDAOFrameReader reader(reply.Payload);
    version = reader.I32();
    defs = reader.TableDefs();
    reader.CheckEnd();
}

AnsiString ReadErrorReply(const TDAOFrame& reply)
{
    // The kind is not tested here; the caller does that first.
    TDAOFrameReader reader(reply.Payload);
    AnsiString message = reader.Text();
    reader.CheckEnd();
    return message;
}

std::unique_ptr<TDAOTableReader> ReadTableReplies(const std::function<TDAOFrame()>& next)
{
    // next must give one whole frame a call and keep Progress frames to itself, as one arriving
    // here counts as a wrong reply.
    TDAOFrame frame = next();
    if (frame.Kind == TDAOFrameKind::Error)
        throw EDatabaseError(ReadErrorReply(frame));
    if (frame.Kind != TDAOFrameKind::Fields)
        Garbage("no Fields reply");
    TDAOFrameReader head(frame.Payload);
    std::vector<TDAOField> fields = head.Fields();
    const uint32_t records = head.U32();
    head.CheckEnd();
    // A reader counts its records in an int.
    if (records > uint32_t(std::numeric_limits<int32_t>::max()))
        Garbage("a record count beyond any table");
    TDAOTableBuilder table(std::move(fields), records);
    // The row reader views the current frame's payload, so a row is finished before next replaces
    // the frame. A table without rows goes straight on to End.
    for (frame = next(); frame.Kind == TDAOFrameKind::Row; frame = next()) {
        TDAOFrameReader row(frame.Payload);
        table.AddRow(row);
    }
    // The source may fail midway; the rows taken so far are then dropped with the builder.
    if (frame.Kind == TDAOFrameKind::Error)
        throw EDatabaseError(ReadErrorReply(frame));
    if (frame.Kind != TDAOFrameKind::End)
        Garbage("no End reply");
    TDAOFrameReader end(frame.Payload);
    TTextChanges changes;
    changes.Count = end.U32();
    changes.FirstField = end.Text();
    changes.FirstRecord = end.U32();
    end.CheckEnd();
    return table.Finish(std::move(changes));
}
