#include "mergedata/dao/ExcelStreamScan.h"

#include "mergedata/dao/DAOSource.h"
#include "mergedata/dao/ExcelNumberFormat.h"
#include "mergedata/dao/ExcelRecords.h"

#include <algorithm>
#include <cstring>
#include <map>

using namespace ExcelRecords;

namespace {

enum TCellRecordType : uint16_t {
    rtEof = 0x000A,
    rtBoundSheet = 0x0085,
    rtBundleSheet = 0x008E, // BIFF4's sheet list
    rtCodePage = 0x0042,
    rtDateMode = 0x0022,
    rtFilePass = 0x002F,
    rtSst = 0x00FC,
    rtFormat2 = 0x001E,
    rtFormat = 0x041E,
    rtXf2 = 0x0043,
    rtXf3 = 0x0243,
    rtXf4 = 0x0443,
    rtXf = 0x00E0,
    rtInteger2 = 0x0002,
    rtNumber2 = 0x0003,
    rtNumber = 0x0203,
    rtRk = 0x027E,
    rtMulRk = 0x00BD,
    rtLabel2 = 0x0004,
    rtLabel = 0x0204,
    rtRString = 0x00D6,
    rtLabelSst = 0x00FD,
    rtFormula = 0x0006, // BIFF2, BIFF5 and 8
    rtFormula3 = 0x0206,
    rtFormula4 = 0x0406,
    rtString2 = 0x0007,
    rtString = 0x0207,
    rtBoolErr2 = 0x0005,
    rtBoolErr = 0x0205,
};

// The BOF record's kinds of substream.
constexpr uint16_t kGlobalsSubstream = 0x0005;
constexpr uint16_t kWorksheetSubstream = 0x0010;
constexpr uint16_t kChartSubstream = 0x0020;
constexpr uint16_t kModuleSubstream = 0x0006;
// The sheet list's kind of a worksheet (BIFF5 and 8).
constexpr uint8_t kWorksheetEntry = 0x00;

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

double RkNumber(uint32_t rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = static_cast<int32_t>(rk) >> 2;
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// An RK number that is an integer, not one divided by 100.
bool IsRkInteger(uint32_t rk)
{
    return (rk & 0x03) == 0x02;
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

bool IsBof(uint16_t type)
{
    return type == rtBof || type == rtBof2 || type == rtBof3 || type == rtBof4;
}

// A cell's number format: its kind, and the text of an elapsed time, which the cell shows by it.
struct TCellFormat {
    TExcelFormatKind Kind = TExcelFormatKind::Number;
    std::string_view Elapsed;
};

// What the workbook's globals say of every sheet (in BIFF2-4 the one sheet's own records
// say it): code page, date system, number formats and cell formats, shared strings.
class TWorkbookState {
public:
    explicit TWorkbookState(TExcelWorkbookScan& scan) : m_scan(scan) { m_scan.Texts.emplace_back(); }

    // Takes a record of the workbook's state; false for a record of another kind.
    bool Take(const TRecord& record, TRecordCursor& records);
    const TCodePageText& CodePage() const { return m_codePage; }
    int Biff() const { return m_scan.Biff; }
    bool Encrypted() const { return m_scan.Refusal == TExcelRefusal::Encrypted; }
    // The number format of a cell format (BIFF3-8) or a number format (BIFF2 cells).
    TCellFormat FormatOfXf(uint16_t xf) const;
    TCellFormat FormatOfIndex(uint16_t format) const;
    uint32_t AddText(std::string text);
    // The one index of a text many cells show (TRUE, #N/A, ...).
    uint32_t ConstantText(const char* text);
    // The text index of a shared string; 0 (the empty text) when there is none.
    uint32_t SharedText(uint32_t index) const;

private:
    void Format(std::span<const uint8_t> data);
    void SharedStrings(const TRecord& record, TRecordCursor& records);

    TExcelWorkbookScan& m_scan;
    TCodePageText m_codePage;
    struct TFormat {
        TExcelFormatKind Kind;
        std::string Elapsed;
    };
    std::map<uint16_t, TFormat> m_formats;
    uint16_t m_formatsSeen = 0;
    std::vector<uint16_t> m_xfFormats;
    std::map<std::string, uint32_t> m_constants;
    uint32_t m_sharedFirst = 0;
    uint32_t m_sharedCount = 0;
};

bool TWorkbookState::Take(const TRecord& record, TRecordCursor& records)
{
    const std::span<const uint8_t> data = record.Data;
    switch (record.Type) {
    case rtCodePage:
        m_codePage.SetCodePage(Le16(data, 0));
        return true;
    case rtDateMode:
        m_scan.Date1904 = Le16(data, 0) == 1;
        return true;
    case rtFormat:
    case rtFormat2:
        Format(data);
        return true;
    case rtXf:
        m_xfFormats.push_back(Le16(data, 2));
        return true;
    case rtXf3:
    case rtXf4:
        m_xfFormats.push_back(data.size() > 1 ? data[1] : 0);
        return true;
    case rtXf2:
        m_xfFormats.push_back(data.size() > 2 ? data[2] & 0x3F : 0);
        return true;
    case rtSst:
        SharedStrings(record, records);
        return true;
    case rtFilePass:
        m_scan.Refusal = TExcelRefusal::Encrypted;
        return true;
    default:
        return false;
    }
}

// BIFF2-4 number their formats in order; BIFF5 and 8 give each its index.
void TWorkbookState::Format(std::span<const uint8_t> data)
{
    const int biff = m_scan.Biff;
    uint16_t index = m_formatsSeen++;
    std::string text;
    if (biff >= 5)
        index = Le16(data, 0);
    if (biff == 8) {
        TContinuedData in(data.subspan(std::min<size_t>(2, data.size())));
        text = in.UnicodeText(2).value_or(std::string());
    } else {
        text = ByteText(data, biff == 4 || biff == 5 ? 2 : 0, 1, m_codePage);
    }
    const TExcelFormatKind kind = ExcelFormatKindOfText(text);
    m_formats[index] = {kind, kind == TExcelFormatKind::Elapsed ? std::move(text) : std::string()};
}

void TWorkbookState::SharedStrings(const TRecord& record, TRecordCursor& records)
{
    TContinuedData in(record.Data);
    in.TakeContinues(records);
    in.Skip(4);
    const uint32_t count = in.U32().value_or(0);
    m_sharedFirst = static_cast<uint32_t>(m_scan.Texts.size());
    m_sharedCount = 0;
    // Each text takes at least three bytes: a count beyond them is not believed.
    while (m_sharedCount < count && in.Left() >= 3) {
        std::optional<std::string> text = in.UnicodeText(2);
        if (!text)
            break;
        m_scan.Texts.push_back(std::move(*text));
        ++m_sharedCount;
    }
}

TCellFormat TWorkbookState::FormatOfIndex(uint16_t format) const
{
    if (const auto it = m_formats.find(format); it != m_formats.end())
        return {it->second.Kind, it->second.Elapsed};
    const TExcelFormatKind kind = ExcelBuiltInFormatKind(format);
    return {kind, kind == TExcelFormatKind::Elapsed ? kExcelBuiltInElapsedFormat : std::string_view()};
}

TCellFormat TWorkbookState::FormatOfXf(uint16_t xf) const
{
    return xf < m_xfFormats.size() ? FormatOfIndex(m_xfFormats[xf]) : TCellFormat();
}

uint32_t TWorkbookState::ConstantText(const char* text)
{
    const auto [it, added] = m_constants.try_emplace(text, 0);
    if (added)
        it->second = AddText(text);
    return it->second;
}

uint32_t TWorkbookState::AddText(std::string text)
{
    m_scan.Texts.push_back(std::move(text));
    return static_cast<uint32_t>(m_scan.Texts.size() - 1);
}

uint32_t TWorkbookState::SharedText(uint32_t index) const
{
    return index < m_sharedCount ? m_sharedFirst + index : 0;
}

// The records of one worksheet substream, from its BOF to its EOF.
class TSheetScan {
public:
    explicit TSheetScan(TWorkbookState& workbook) : m_workbook(workbook) {}

    void Read(TRecordCursor& records);
    TExcelSheetResults Finish(const TExcelWorkbookScan& scan);

private:
    void Cell(const TRecord& record, TRecordCursor& records);
    void Formula(std::span<const uint8_t> data);
    void BoolErr(std::span<const uint8_t> data);
    void String(TRecordCursor& records, std::span<const uint8_t> data);
    std::string CellText(uint16_t type, std::span<const uint8_t> data) const;
    // The kind of a number of the cell whose record this is.
    TCellFormat FormatOf(std::span<const uint8_t> data) const;
    // integral: the record keeps an integer (RK, BIFF2 INTEGER), not a floating-point number.
    void AddNumber(uint32_t row, uint16_t column, double number, const TCellFormat& format, bool formula,
                   bool integral = false);
    void AddText(uint32_t row, uint16_t column, uint32_t text, bool formula);
    // A text of its own, kept only while the sheet takes more cells.
    void AddOwnText(uint32_t row, uint16_t column, std::string text, bool formula);
    void Add(const TExcelCellResult& cell);

    TWorkbookState& m_workbook;
    TExcelSheetResults m_results;
    // The formula whose text result the next STRING record holds.
    std::optional<std::pair<uint32_t, uint16_t>> m_pendingText;
};

void TSheetScan::Read(TRecordCursor& records)
{
    int depth = 0; // BOF records of embedded charts inside the sheet
    while (std::optional<TRecord> record = records.Next()) {
        ReportDAOReadProgress();
        if (IsBof(record->Type)) {
            ++depth;
        } else if (record->Type == rtEof) {
            if (depth-- == 0)
                return;
        } else if (depth == 0 && !m_workbook.Take(*record, records)) {
            Cell(*record, records);
        } else if (m_workbook.Encrypted()) {
            return;
        }
    }
}

void TSheetScan::Cell(const TRecord& record, TRecordCursor& records)
{
    const std::span<const uint8_t> data = record.Data;
    const uint32_t row = Le16(data, 0);
    const uint16_t column = Le16(data, 2);
    switch (record.Type) {
    case rtInteger2:
        if (data.size() >= 9)
            AddNumber(row, column, Le16(data, 7), FormatOf(data), false, true);
        break;
    case rtNumber2:
    case rtNumber:
        if (const size_t at = record.Type == rtNumber2 ? 7 : 6; data.size() >= at + 8) {
            double number = 0;
            std::memcpy(&number, data.data() + at, sizeof number);
            AddNumber(row, column, number, FormatOf(data), false);
        }
        break;
    case rtRk:
        if (data.size() >= 10)
            AddNumber(row, column, RkNumber(Le32(data, 6)), FormatOf(data), false, IsRkInteger(Le32(data, 6)));
        break;
    case rtMulRk:
        // A run that goes past column 0xFFFF, the last a cell can name, ends there.
        for (uint32_t at = 4, c = column; at + 6 + 2 <= data.size() && c <= 0xFFFF; at += 6, ++c)
            AddNumber(row, static_cast<uint16_t>(c), RkNumber(Le32(data, at + 2)), m_workbook.FormatOfXf(Le16(data, at)),
                      false, IsRkInteger(Le32(data, at + 2)));
        break;
    case rtLabel2:
    case rtLabel:
    case rtRString:
        if (data.size() >= 6)
            AddOwnText(row, column, CellText(record.Type, data), false);
        break;
    case rtLabelSst:
        if (data.size() >= 10)
            AddText(row, column, m_workbook.SharedText(Le32(data, 6)), false);
        break;
    case rtFormula:
    case rtFormula3:
    case rtFormula4:
        Formula(data);
        break;
    case rtBoolErr:
    case rtBoolErr2:
        BoolErr(data);
        break;
    case rtString:
    case rtString2:
        String(records, data);
        break;
    default:
        break;
    }
}

std::string TSheetScan::CellText(uint16_t type, std::span<const uint8_t> data) const
{
    const TCodePageText& codePage = m_workbook.CodePage();
    if (type == rtLabel2)
        return ByteText(data, 7, 1, codePage);
    if (m_workbook.Biff() == 8) {
        TContinuedData in(data.subspan(6));
        return in.UnicodeText(2).value_or(std::string());
    }
    // A BIFF5 rich text's runs follow its characters.
    if (type == rtRString) {
        const size_t count = std::min<size_t>(Le16(data, 6), data.size() - std::min<size_t>(8, data.size()));
        return codePage.Utf8(data.subspan(std::min<size_t>(8, data.size()), count));
    }
    return ByteText(data, 6, 2, codePage);
}

TCellFormat TSheetScan::FormatOf(std::span<const uint8_t> data) const
{
    // BIFF2 cells keep their number format in their second attribute byte.
    if (m_workbook.Biff() == 2)
        return data.size() > 5 ? m_workbook.FormatOfIndex(data[5] & 0x3F) : TCellFormat();
    return m_workbook.FormatOfXf(Le16(data, 4));
}

void TSheetScan::Formula(std::span<const uint8_t> data)
{
    m_pendingText.reset();
    // BIFF2 keeps three attribute bytes where later versions keep an XF index.
    const size_t resultAt = m_workbook.Biff() == 2 ? 7 : 6;
    if (data.size() < resultAt + 8)
        return;
    const uint32_t row = Le16(data, 0);
    const uint16_t column = Le16(data, 2);
    const std::span<const uint8_t> result = data.subspan(resultAt, 8);
    if (Le16(result, 6) != 0xFFFF) {
        double number = 0;
        std::memcpy(&number, result.data(), sizeof number);
        AddNumber(row, column, number, FormatOf(data), true);
        return;
    }
    switch (result[0]) {
    case 0:
        m_pendingText.emplace(row, column);
        break;
    case 1:
    case 2:
        if (const char* text = BoolErrText(result[2], result[0] == 2))
            AddText(row, column, m_workbook.ConstantText(text), true);
        break;
    case 3:
        AddText(row, column, 0, true);
        break;
    default:
        break;
    }
}

void TSheetScan::BoolErr(std::span<const uint8_t> data)
{
    const size_t valueAt = m_workbook.Biff() == 2 ? 7 : 6;
    if (data.size() < valueAt + 2)
        return;
    if (const char* text = BoolErrText(data[valueAt], data[valueAt + 1] != 0))
        AddText(Le16(data, 0), Le16(data, 2), m_workbook.ConstantText(text), false);
}

void TSheetScan::String(TRecordCursor& records, std::span<const uint8_t> data)
{
    if (!m_pendingText)
        return;
    const auto [row, column] = *m_pendingText;
    m_pendingText.reset();
    std::string text;
    if (m_workbook.Biff() == 8) {
        TContinuedData in(data);
        in.TakeContinues(records);
        text = in.UnicodeText(2).value_or(std::string());
    } else {
        text = ByteText(data, 0, m_workbook.Biff() == 2 ? 1 : 2, m_workbook.CodePage());
    }
    AddOwnText(row, column, std::move(text), true);
}

void TSheetScan::AddNumber(uint32_t row, uint16_t column, double number, const TCellFormat& format, bool formula,
                           bool integral)
{
    // An elapsed time is its text: no time of day holds its whole hours.
    if (format.Kind == TExcelFormatKind::Elapsed) {
        if (std::optional<std::string> text = ExcelElapsedText(number, format.Elapsed))
            AddOwnText(row, column, std::move(*text), formula);
        return;
    }
    const TExcelFormatKind kind = format.Kind;
    // A date keeps its serial until the sheet ends, when the date system is sure.
    const TExcelCellKind cellKind = kind == TExcelFormatKind::Date   ? TExcelCellKind::Date
                                    : kind == TExcelFormatKind::Time ? TExcelCellKind::Time
                                    : kind == TExcelFormatKind::DateTime ? TExcelCellKind::DateTime
                                    : integral                           ? TExcelCellKind::Integer
                                                                         : TExcelCellKind::Number;
    Add({row, column, cellKind, formula, number, 0});
}

void TSheetScan::AddOwnText(uint32_t row, uint16_t column, std::string text, bool formula)
{
    if (m_results.Cells.size() >= kExcelSheetCellLimit) {
        m_results.TooLarge = true;
        return;
    }
    AddText(row, column, m_workbook.AddText(std::move(text)), formula);
}

void TSheetScan::AddText(uint32_t row, uint16_t column, uint32_t text, bool formula)
{
    Add({row, column, TExcelCellKind::Text, formula, 0, text});
}

void TSheetScan::Add(const TExcelCellResult& cell)
{
    if (m_results.Cells.size() >= kExcelSheetCellLimit) {
        m_results.TooLarge = true;
        return;
    }
    m_results.Cells.push_back(cell);
}

// A date's serial as its moment; none for a serial that is no real day.
std::optional<TExcelCellResult> ShownCell(TExcelCellResult cell, bool date1904)
{
    switch (cell.Kind) {
    case TExcelCellKind::Date:
    case TExcelCellKind::Time:
    case TExcelCellKind::DateTime: {
        const TExcelFormatKind kind = cell.Kind == TExcelCellKind::Date   ? TExcelFormatKind::Date
                                      : cell.Kind == TExcelCellKind::Time ? TExcelFormatKind::Time
                                                                          : TExcelFormatKind::DateTime;
        const std::optional<TDateTime> moment = ExcelSerialMoment(cell.Number, kind, date1904);
        if (!moment)
            return std::nullopt;
        cell.Number = *moment;
        return cell;
    }
    default:
        return cell;
    }
}

TExcelSheetResults TSheetScan::Finish(const TExcelWorkbookScan& scan)
{
    auto& cells = m_results.Cells;
    if (m_results.TooLarge) {
        cells.clear();
        return std::move(m_results);
    }
    const auto byPlace = [](const TExcelCellResult& a, const TExcelCellResult& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    };
    // A cell written twice keeps its last record.
    std::stable_sort(cells.begin(), cells.end(), byPlace);
    auto out = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (std::next(it) != cells.end() && !byPlace(*it, *std::next(it)))
            continue;
        if (std::optional<TExcelCellResult> cell = ShownCell(*it, scan.Date1904))
            *out++ = *cell;
    }
    cells.erase(out, cells.end());
    return std::move(m_results);
}

// The name in a BOUNDSHEET record: after the BOF offset and two option bytes, a count of
// characters (BIFF8: an option byte and Latin-1 bytes or UTF-16 units; BIFF4-5: code page bytes).
std::string SheetName(std::span<const uint8_t> data, int biff, const TCodePageText& codePage)
{
    if (biff < 8)
        return ByteText(data, 6, 1, codePage);
    TContinuedData in(data.subspan(std::min<size_t>(6, data.size())));
    return in.UnicodeText(1).value_or(std::string());
}

struct TListedSheet {
    size_t Offset = 0;
    std::string Name;
};

struct TSheetBody {
    size_t Offset = 0; // of its BOF
    uint16_t Kind = 0;
    TExcelSheetResults Results;
};

TExcelWorkbookScan ScanRecords(TRecordCursor& records)
{
    TExcelWorkbookScan scan;
    TWorkbookState workbook(scan);
    std::vector<TListedSheet> listed;
    std::vector<TSheetBody> found;
    bool inGlobals = false;
    bool globalsEnded = false;
    while (std::optional<TRecord> record = records.Next()) {
        ReportDAOReadProgress();
        if (scan.Biff == 0 && !IsBof(record->Type))
            break;
        if (IsBof(record->Type)) {
            const int biff = BiffOfBof(record->Type, record->Data);
            if (scan.Biff == 0)
                scan.Biff = biff;
            // BIFF2 and 3 have no kind of substream: the file is one worksheet.
            const uint16_t kind = biff <= 3 ? kWorksheetSubstream : Le16(record->Data, 2);
            if (kind == kGlobalsSubstream || kind == 0x0100) {
                inGlobals = true;
                continue;
            }
            TSheetScan sheet(workbook);
            sheet.Read(records);
            if (scan.Refusal == TExcelRefusal::Encrypted)
                return scan;
            found.push_back({record->Offset, kind, sheet.Finish(scan)});
            continue;
        }
        if (record->Type == rtEof && inGlobals) {
            inGlobals = false;
            globalsEnded = true;
            continue;
        }
        if (workbook.Take(*record, records)) {
            // What follows the password is encrypted.
            if (scan.Refusal == TExcelRefusal::Encrypted)
                return scan;
            continue;
        }
        if (record->Type == rtBoundSheet || (record->Type == rtBundleSheet && scan.Biff == 4)) {
            const std::span<const uint8_t> data = record->Data;
            // BIFF5 and 8 name the kind of each sheet: charts and modules are no tables.
            if (scan.Biff >= 5 && data.size() > 5 && data[5] != kWorksheetEntry)
                continue;
            listed.push_back({Le32(data, 0), SheetName(data, scan.Biff, workbook.CodePage())});
        }
    }
    if (scan.Biff == 0) {
        scan.Refusal = TExcelRefusal::NotWorkbook;
        return scan;
    }
    if (records.CutShortAt() && (inGlobals || (!globalsEnded && found.empty()))) {
        scan.Refusal = TExcelRefusal::Damaged;
        scan.DamagedAt = *records.CutShortAt();
        return scan;
    }
    if (listed.empty()) {
        for (TSheetBody& body : found)
            if (body.Kind == kWorksheetSubstream)
                scan.Sheets.push_back(std::move(body.Results));
        return scan;
    }
    for (TListedSheet& sheet : listed) {
        // The list names the sheet a worksheet: a body of a kind unknown is taken as one.
        const auto it = std::find_if(found.begin(), found.end(), [&](const TSheetBody& body) {
            return body.Offset == sheet.Offset && body.Kind != kChartSubstream && body.Kind != kModuleSubstream;
        });
        if (it != found.end()) {
            scan.Sheets.push_back(std::move(it->Results));
        } else {
            scan.Sheets.emplace_back();
            scan.Sheets.back().Missing = true;
        }
        scan.Sheets.back().Name = std::move(sheet.Name);
    }
    return scan;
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

TExcelWorkbookScan ScanExcelRecordStream(std::span<const uint8_t> stream)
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

TExcelWorkbookScan ScanExcelWorkbook(std::span<const uint8_t> file)
{
    TExcelWorkbookScan scan;
    TWorkbookStream stream = OpenWorkbookStream(file);
    if (!stream.Source) {
        const auto startsWith = [&](const char* magic, size_t size) {
            return file.size() >= size && std::memcmp(file.data(), magic, size) == 0;
        };
        scan.Refusal = startsWith("PK\3\4", 4)                         ? TExcelRefusal::OpenXml
                       : startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) ? TExcelRefusal::NoWorkbookStream
                                                                            : TExcelRefusal::NotWorkbook;
        return scan;
    }
    TRecordCursor records(std::move(stream.Source), stream.Size);
    scan = ScanRecords(records);
    // As ReadOleStorage, a compound file libgsf calls invalid is not trusted.
    if (stream.Ole && stream.Ole->Damaged()) {
        scan = TExcelWorkbookScan();
        scan.Refusal = TExcelRefusal::DamagedFile;
    }
    return scan;
}
