#include "mergedata/dao/ExcelStreamScan.h"

#include "document/ole/OleStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <memory>
#include <optional>

namespace {

constexpr size_t kRecordHeadSize = 4;
// A text result holds at most this many characters (a STRING record's 16-bit count).
constexpr size_t kMaxTextCharacters = 0xFFFF;

enum TRecordType : uint16_t {
    rtBof2 = 0x0009,
    rtBof3 = 0x0209,
    rtBof4 = 0x0409,
    rtBof = 0x0809,
    rtEof = 0x000A,
    rtBoundSheet = 0x0085,
    rtCodePage = 0x0042,
    rtContinue = 0x003C,
    rtFormula = 0x0006, // BIFF2, BIFF5 and 8
    rtFormula3 = 0x0206,
    rtFormula4 = 0x0406,
    rtString2 = 0x0007,
    rtString = 0x0207,
    rtBoolErr2 = 0x0005,
    rtBoolErr = 0x0205,
};

// The BOF record's kind of substream.
constexpr uint16_t kWorksheetSubstream = 0x0010;

uint16_t Le16(std::span<const uint8_t> bytes, size_t at)
{
    return at + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

uint32_t Le32(std::span<const uint8_t> bytes, size_t at)
{
    return at + 4 <= bytes.size() ? static_cast<uint32_t>(Le16(bytes, at) | (Le16(bytes, at + 2) << 16)) : 0;
}

struct TRecord {
    uint16_t Type = 0;
    size_t Offset = 0; // of its head in the stream
    std::span<const uint8_t> Data; // valid until the cursor moves on
};

// Copies the stream's next bytes, at most size of them, into `into`; 0 at its end.
using TStreamSource = std::function<size_t(uint8_t* into, size_t size)>;

// Room for the longest record and more: a workbook stream of megabytes passes through it in
// pieces, never copied whole.
constexpr size_t kWindowSize = size_t(1) << 17;

// The stream's records one after another; a record cut short ends them.
class TRecordCursor {
public:
    TRecordCursor(TStreamSource source, size_t streamSize)
        : m_source(std::move(source)), m_window(std::min(streamSize, kWindowSize))
    {
    }

    std::optional<TRecord> Next()
    {
        if (!Have(kRecordHeadSize))
            return std::nullopt;
        const size_t length = Le16(Unread(), 2);
        if (!Have(kRecordHeadSize + length))
            return std::nullopt;
        const std::span<const uint8_t> unread = Unread();
        TRecord record{Le16(unread, 0), m_base + m_at, unread.subspan(kRecordHeadSize, length)};
        m_at += kRecordHeadSize + length;
        return record;
    }
    // The type of the record that Next gives, 0 at the end.
    uint16_t PeekType() { return Have(kRecordHeadSize) ? Le16(Unread(), 0) : 0; }

private:
    std::span<const uint8_t> Unread() const { return std::span<const uint8_t>(m_window).subspan(m_at, m_end - m_at); }

    // At least count unread bytes in the window, unless the stream ends before them. Moves
    // the unread bytes to the window's start.
    bool Have(size_t count)
    {
        if (m_end - m_at >= count)
            return true;
        if (count > m_window.size())
            return false;
        std::memmove(m_window.data(), m_window.data() + m_at, m_end - m_at);
        m_base += m_at;
        m_end -= m_at;
        m_at = 0;
        while (m_end < count) {
            const size_t read = m_source(m_window.data() + m_end, m_window.size() - m_end);
            if (read == 0)
                return false;
            m_end += read;
        }
        return true;
    }

    TStreamSource m_source;
    std::vector<uint8_t> m_window;
    size_t m_base = 0; // the stream offset of the window's start
    size_t m_at = 0;
    size_t m_end = 0;
};

// Text of the workbook's code page (its CODEPAGE record) as UTF-8, through iconv.
class TCodePageText {
public:
    TCodePageText() { SetCodePage(1252); }
    ~TCodePageText() { Close(); }
    TCodePageText(const TCodePageText&) = delete;
    TCodePageText& operator=(const TCodePageText&) = delete;

    void SetCodePage(uint16_t codePage)
    {
        Close();
        // 32768 and 10000: Apple Roman; 32769: Windows Latin 1 (BIFF2-4); 367: ASCII.
        const std::string name = codePage == 32768 || codePage == 10000 ? std::string("MACINTOSH")
                                 : codePage == 32769 || codePage == 367 ? std::string("CP1252")
                                                                        : "CP" + std::to_string(codePage);
        m_iconv = iconv_open("UTF-8", name.c_str());
        if (m_iconv == reinterpret_cast<iconv_t>(-1))
            m_iconv = iconv_open("UTF-8", "CP1252");
    }

    // Bytes without a character of the code page become U+FFFD.
    std::string Utf8(std::span<const uint8_t> bytes) const
    {
        std::string out;
        if (m_iconv == reinterpret_cast<iconv_t>(-1))
            return out;
        iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        char buffer[256];
        auto* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        size_t inLeft = bytes.size();
        while (inLeft > 0) {
            char* at = buffer;
            size_t outLeft = sizeof buffer;
            const size_t done = iconv(m_iconv, &in, &inLeft, &at, &outLeft);
            out.append(buffer, static_cast<size_t>(at - buffer));
            if (done == static_cast<size_t>(-1) && errno != E2BIG) {
                out += "\xEF\xBF\xBD";
                ++in;
                --inLeft;
            }
        }
        return out;
    }

private:
    void Close()
    {
        if (m_iconv != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_iconv);
        m_iconv = reinterpret_cast<iconv_t>(-1);
    }

    iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);
};

void AppendUtf8(uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// BIFF8 characters, Latin-1 bytes or UTF-16 units, as UTF-8; a lone surrogate becomes U+FFFD.
class TUnicodeText {
public:
    void Append(std::span<const uint8_t> bytes, bool wide, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Unit(wide ? Le16(bytes, 2 * i) : bytes[i]);
    }
    std::string Finish()
    {
        FlushSurrogate();
        return std::move(m_out);
    }

private:
    void Unit(uint16_t unit)
    {
        if (m_high && unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00), m_out);
            m_high = 0;
            return;
        }
        FlushSurrogate();
        if (unit >= 0xD800 && unit <= 0xDBFF)
            m_high = unit;
        else
            AppendUtf8(unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit, m_out);
    }
    void FlushSurrogate()
    {
        if (m_high)
            AppendUtf8(0xFFFD, m_out);
        m_high = 0;
    }

    std::string m_out;
    uint16_t m_high = 0;
};

const char* ErrorText(uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return nullptr;
    }
}

// A Boolean or an error as the spreadsheet shows it; null for an unknown error code.
const char* BoolErrText(uint8_t value, bool isError)
{
    if (isError)
        return ErrorText(value);
    return value ? "TRUE" : "FALSE";
}

// The records of one worksheet substream, from its BOF to its EOF.
class TSheetScan {
public:
    TSheetScan(int biff, TCodePageText& codePage) : m_biff(biff), m_codePage(codePage) {}

    void Read(TRecordCursor& records);
    TExcelSheetResults Finish();

private:
    void Formula(std::span<const uint8_t> data);
    void BoolErr(std::span<const uint8_t> data);
    void String(TRecordCursor& records, std::span<const uint8_t> data);
    std::string UnicodeString(TRecordCursor& records, std::span<const uint8_t> data) const;
    void AddText(uint32_t row, uint16_t column, std::string text, bool formula);

    int m_biff;
    // A BIFF2-4 file names its code page inside its one sheet.
    TCodePageText& m_codePage;
    TExcelSheetResults m_results;
    // The formula whose text result the next STRING record holds.
    std::optional<std::pair<uint32_t, uint16_t>> m_pendingText;
};

void TSheetScan::Read(TRecordCursor& records)
{
    int depth = 0; // BOF records of embedded charts inside the sheet
    while (std::optional<TRecord> record = records.Next()) {
        switch (record->Type) {
        case rtBof:
        case rtBof2:
        case rtBof3:
        case rtBof4:
            ++depth;
            break;
        case rtEof:
            if (depth-- == 0)
                return;
            break;
        case rtFormula:
        case rtFormula3:
        case rtFormula4:
            if (depth == 0)
                Formula(record->Data);
            break;
        case rtBoolErr:
        case rtBoolErr2:
            if (depth == 0)
                BoolErr(record->Data);
            break;
        case rtString:
        case rtString2:
            if (depth == 0)
                String(records, record->Data);
            break;
        case rtCodePage:
            m_codePage.SetCodePage(Le16(record->Data, 0));
            break;
        default:
            break;
        }
    }
}

void TSheetScan::Formula(std::span<const uint8_t> data)
{
    m_pendingText.reset();
    // BIFF2 keeps three attribute bytes where later versions keep an XF index.
    const size_t resultAt = m_biff == 2 ? 7 : 6;
    if (data.size() < resultAt + 8)
        return;
    const uint32_t row = Le16(data, 0);
    const uint16_t column = Le16(data, 2);
    const std::span<const uint8_t> result = data.subspan(resultAt, 8);
    if (Le16(result, 6) != 0xFFFF) {
        double number = 0;
        std::memcpy(&number, result.data(), sizeof number);
        m_results.Cells.push_back({row, column, false, true, number, {}});
        return;
    }
    switch (result[0]) {
    case 0:
        m_pendingText.emplace(row, column);
        break;
    case 1:
    case 2:
        if (const char* text = BoolErrText(result[2], result[0] == 2))
            AddText(row, column, text, true);
        break;
    case 3:
        AddText(row, column, std::string(), true);
        break;
    default:
        break;
    }
}

void TSheetScan::BoolErr(std::span<const uint8_t> data)
{
    const size_t valueAt = m_biff == 2 ? 7 : 6;
    if (data.size() < valueAt + 2)
        return;
    if (const char* text = BoolErrText(data[valueAt], data[valueAt + 1] != 0))
        AddText(Le16(data, 0), Le16(data, 2), text, false);
}

void TSheetScan::String(TRecordCursor& records, std::span<const uint8_t> data)
{
    if (!m_pendingText)
        return;
    const auto [row, column] = *m_pendingText;
    m_pendingText.reset();
    if (m_biff == 8) {
        AddText(row, column, UnicodeString(records, data), true);
    } else if (m_biff == 2) {
        const size_t count = data.empty() ? 0 : std::min<size_t>(data[0], data.size() - 1);
        AddText(row, column, m_codePage.Utf8(data.subspan(1, count)), true);
    } else {
        const size_t count = data.size() < 2 ? 0 : std::min<size_t>(Le16(data, 0), data.size() - 2);
        AddText(row, column, m_codePage.Utf8(data.subspan(data.size() < 2 ? data.size() : 2, count)), true);
    }
}

// A BIFF8 text: its character count, an option byte (bit 0: two bytes a character), the
// characters, continued in CONTINUE records that each begin with an option byte of their own.
std::string TSheetScan::UnicodeString(TRecordCursor& records, std::span<const uint8_t> data) const
{
    if (data.size() < 3)
        return std::string();
    size_t left = std::min<size_t>(Le16(data, 0), kMaxTextCharacters);
    TUnicodeText text;
    std::span<const uint8_t> part = data.subspan(3);
    bool wide = data[2] & 1;
    for (;;) {
        const size_t here = std::min(left, wide ? part.size() / 2 : part.size());
        text.Append(part, wide, here);
        left -= here;
        if (left == 0 || records.PeekType() != rtContinue)
            break;
        // The CONTINUE record may be cut short by the stream's end.
        const std::optional<TRecord> next = records.Next();
        if (!next || next->Data.empty())
            break;
        wide = next->Data[0] & 1;
        part = next->Data.subspan(1);
    }
    return text.Finish();
}

void TSheetScan::AddText(uint32_t row, uint16_t column, std::string text, bool formula)
{
    m_results.Cells.push_back({row, column, true, formula, 0, std::move(text)});
}

TExcelSheetResults TSheetScan::Finish()
{
    auto& cells = m_results.Cells;
    const auto byPlace = [](const TExcelCellResult& a, const TExcelCellResult& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    };
    // A cell written twice keeps its last record.
    std::stable_sort(cells.begin(), cells.end(), byPlace);
    const auto samePlace = [](const TExcelCellResult& a, const TExcelCellResult& b) {
        return a.Row == b.Row && a.Column == b.Column;
    };
    auto out = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (std::next(it) != cells.end() && samePlace(*it, *std::next(it)))
            continue;
        if (out != it)
            *out = std::move(*it);
        ++out;
    }
    cells.erase(out, cells.end());
    return std::move(m_results);
}

int BiffOfBof(uint16_t type, std::span<const uint8_t> data)
{
    switch (type) {
    case rtBof2:
        return 2;
    case rtBof3:
        return 3;
    case rtBof4:
        return 4;
    default:
        return Le16(data, 0) == 0x0600 ? 8 : 5;
    }
}

// The name in a BOUNDSHEET record: after the BOF offset and two option bytes, a count of
// characters (BIFF8: an option byte and Latin-1 bytes or UTF-16 units; BIFF5: code page bytes).
std::string SheetName(std::span<const uint8_t> data, int biff, const TCodePageText& codePage)
{
    if (data.size() < 7)
        return std::string();
    const size_t count = data[6];
    if (biff < 8)
        return codePage.Utf8(data.subspan(7, std::min(count, data.size() - 7)));
    if (data.size() < 8)
        return std::string();
    const bool wide = data[7] & 1;
    const std::span<const uint8_t> chars = data.subspan(8);
    TUnicodeText text;
    text.Append(chars, wide, std::min(count, wide ? chars.size() / 2 : chars.size()));
    return text.Finish();
}


std::vector<TExcelSheetResults> ScanRecords(TRecordCursor& records)
{
    TCodePageText codePage;
    std::vector<std::pair<size_t, std::string>> listed; // each listed sheet's BOF offset and name
    std::vector<TExcelSheetResults> sheets;
    std::vector<std::pair<size_t, TExcelSheetResults>> found; // by BOF offset
    int biff = 8;
    while (std::optional<TRecord> record = records.Next()) {
        switch (record->Type) {
        case rtBof:
        case rtBof2:
        case rtBof3:
        case rtBof4: {
            biff = BiffOfBof(record->Type, record->Data);
            // BIFF2 and 3 have no kind of substream: the file is one worksheet.
            const uint16_t kind = biff <= 3 ? kWorksheetSubstream : Le16(record->Data, 2);
            if (kind != kWorksheetSubstream)
                break;
            TSheetScan sheet(biff, codePage);
            sheet.Read(records);
            found.emplace_back(record->Offset, sheet.Finish());
            break;
        }
        case rtBoundSheet:
            listed.emplace_back(Le32(record->Data, 0), SheetName(record->Data, biff, codePage));
            break;
        case rtCodePage:
            codePage.SetCodePage(Le16(record->Data, 0));
            break;
        default:
            break;
        }
    }
    if (listed.empty()) {
        for (auto& [offset, results] : found)
            sheets.push_back(std::move(results));
        return sheets;
    }
    for (auto& sheet : listed) {
        const size_t offset = sheet.first;
        const auto it = std::find_if(found.begin(), found.end(), [&](const auto& body) { return body.first == offset; });
        sheets.push_back(it != found.end() ? std::move(it->second) : TExcelSheetResults());
        sheets.back().Name = std::move(sheet.second);
    }
    return sheets;
}

TStreamSource BytesSource(std::span<const uint8_t> bytes)
{
    return [bytes, at = size_t(0)](uint8_t* into, size_t size) mutable {
        const size_t count = std::min(size, bytes.size() - at);
        if (count)
            std::memcpy(into, bytes.data() + at, count);
        at += count;
        return count;
    };
}

struct TWorkbookStream {
    std::unique_ptr<TOleStreamReader> Ole; // a compound file's stream
    TStreamSource Source; // null when the file has no record stream
    size_t Size = 0;
};

// The Workbook or Book stream of a compound file, else the file itself when it begins with a
// BIFF2-4 worksheet.
TWorkbookStream OpenWorkbookStream(std::span<const uint8_t> file)
{
    TWorkbookStream stream;
    const uint16_t first = Le16(file, 0);
    if (first == rtBof2 || first == rtBof3 || first == rtBof4) {
        stream.Source = BytesSource(file);
        stream.Size = file.size();
        return stream;
    }
    stream.Ole = TOleStreamReader::Open(file, {"Workbook", "Book"});
    if (!stream.Ole)
        return stream;
    TOleStreamReader* ole = stream.Ole.get();
    stream.Source = [ole](uint8_t* into, size_t size) { return ole->Read(into, size); };
    stream.Size = ole->Size();
    return stream;
}

} // namespace

const TExcelCellResult* TExcelSheetResults::Find(uint32_t row, uint16_t column) const
{
    const auto it = std::lower_bound(Cells.begin(), Cells.end(), std::pair(row, column),
                                     [](const TExcelCellResult& cell, const std::pair<uint32_t, uint16_t>& place) {
                                         return cell.Row != place.first ? cell.Row < place.first
                                                                        : cell.Column < place.second;
                                     });
    return it != Cells.end() && it->Row == row && it->Column == column ? &*it : nullptr;
}

std::vector<TExcelSheetResults> ScanExcelRecordStream(std::span<const uint8_t> stream)
{
    TRecordCursor records(BytesSource(stream), stream.size());
    return ScanRecords(records);
}

std::vector<uint8_t> ExcelRecordStream(std::span<const uint8_t> file)
{
    TWorkbookStream stream = OpenWorkbookStream(file);
    std::vector<uint8_t> bytes(stream.Size);
    bytes.resize(stream.Size ? stream.Source(bytes.data(), bytes.size()) : 0);
    return stream.Ole && stream.Ole->Damaged() ? std::vector<uint8_t>() : bytes;
}

std::vector<TExcelSheetResults> ScanExcelWorkbook(std::span<const uint8_t> file)
{
    TWorkbookStream stream = OpenWorkbookStream(file);
    if (!stream.Source)
        return {};
    TRecordCursor records(std::move(stream.Source), stream.Size);
    std::vector<TExcelSheetResults> sheets = ScanRecords(records);
    // As ReadOleStorage, a compound file libgsf calls invalid is not trusted.
    return stream.Ole && stream.Ole->Damaged() ? std::vector<TExcelSheetResults>() : sheets;
}
