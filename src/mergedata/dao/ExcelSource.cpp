#include "mergedata/dao/ExcelSource.h"

#include "mergedata/dao/ExcelStreamScan.h"
#include "mergedata/dao/MappedFile.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/Stream.h"

#include <algorithm>
#include <freexl.h>


namespace {

constexpr unsigned kMaxRows = 1u << 20;

class TWorkbook {
public:
    explicit TWorkbook(const void* handle) : Handle(handle) {}
    ~TWorkbook() { freexl_close(Handle); }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;
    const void* Handle;
};

// The kind a column's cells agree on.
int32_t ColumnType(const std::vector<unsigned char>& kinds)
{
    int32_t type = 0;
    for (const unsigned char kind : kinds) {
        int32_t cell = dbText;
        switch (kind) {
        case FREEXL_CELL_NULL:
            continue;
        case FREEXL_CELL_INT:
            cell = dbLong;
            break;
        case FREEXL_CELL_DOUBLE:
            cell = dbDouble;
            break;
        case FREEXL_CELL_DATE:
            cell = dbDate;
            break;
        case FREEXL_CELL_DATETIME:
            cell = dbTimeStamp;
            break;
        case FREEXL_CELL_TIME:
            cell = dbTime;
            break;
        default:
            break;
        }
        if (type == 0 || type == cell)
            type = cell;
        else if ((type == dbLong || type == dbDouble) && (cell == dbLong || cell == dbDouble))
            type = dbDouble;
        else if ((type == dbDate || type == dbTimeStamp) && (cell == dbDate || cell == dbTimeStamp))
            type = dbTimeStamp;
        else
            type = dbText;
    }
    return type == 0 ? dbText : type;
}

class TExcelSource : public TDAOSource {
public:
    TExcelSource(AnsiString path, const void* handle, std::vector<TExcelSheetResults> results)
        : m_path(std::move(path)), m_book(handle), m_results(std::move(results))
    {
    }

    std::vector<TDAOTableDef> TableDefs() override
    {
        std::vector<TDAOTableDef> defs;
        for (const auto& sheet : Sheets())
            defs.push_back({sheet.second, 0});
        return defs;
    }

    std::unique_ptr<TDAOTableReader> OpenTable(const AnsiString& name) override
    {
        for (const auto& sheet : Sheets())
            if (sheet.second == name)
                return ReadSheet(sheet.first);
        throw EDatabaseError(Sjis("テーブル「") + name + Sjis("」がありません"));
    }

    // The values of the active sheet's row of the table's fields.
    void ReadRow(unsigned row, const std::vector<TDAOField>& fields, std::vector<TDataValue>& values,
                 TTextChanges& changes) const;

private:
    // Sheet index and table name of the sheets whose names have a Shift-JIS form.
    std::vector<std::pair<unsigned short, AnsiString>> Sheets() const;
    std::unique_ptr<TDAOTableReader> ReadSheet(unsigned short sheet);
    // freexl's cell, or the result freexl leaves out (formulas, Booleans and errors).
    void ReadCell(unsigned row, unsigned short column, FreeXL_CellValue& cell) const;
    const TExcelSheetResults* ResultsOf(unsigned short sheet) const;
    TDataValue CellValue(const FreeXL_CellValue& cell, int32_t type, const AnsiString& field, unsigned row,
                         TTextChanges& changes) const;

    AnsiString m_path;
    TWorkbook m_book;
    std::vector<TExcelSheetResults> m_results;
    const TExcelSheetResults* m_active = nullptr; // the active sheet's
};

std::vector<std::pair<unsigned short, AnsiString>> TExcelSource::Sheets() const
{
    std::vector<std::pair<unsigned short, AnsiString>> sheets;
    unsigned count = 0;
    if (freexl_get_info(m_book.Handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return sheets;
    for (unsigned i = 0; i < count && i <= 0xFFFF; ++i) {
        const char* utf8 = nullptr;
        if (freexl_get_worksheet_name(m_book.Handle, static_cast<unsigned short>(i), &utf8) != FREEXL_OK || !utf8)
            continue;
        const QString sheet = QString::fromUtf8(utf8);
        if (IsSjisRepresentable(sheet))
            sheets.emplace_back(static_cast<unsigned short>(i), QStringToSjis(sheet) + "$");
    }
    return sheets;
}

void TExcelSource::ReadCell(unsigned row, unsigned short column, FreeXL_CellValue& cell) const
{
    if (freexl_get_cell_value(m_book.Handle, row, column, &cell) != FREEXL_OK)
        cell.type = FREEXL_CELL_NULL;
    // A Boolean cell comes from freexl as an integer, if at all.
    if ((cell.type != FREEXL_CELL_NULL && cell.type != FREEXL_CELL_INT) || !m_active)
        return;
    const TExcelCellResult* result = m_active->Find(row, column);
    if (!result)
        return;
    if (result->IsText) {
        cell.type = FREEXL_CELL_TEXT;
        cell.value.text_value = result->Text.c_str();
    } else {
        cell.type = FREEXL_CELL_DOUBLE;
        cell.value.double_value = result->Number;
    }
}

const TExcelSheetResults* TExcelSource::ResultsOf(unsigned short sheet) const
{
    const char* utf8 = nullptr;
    if (freexl_get_worksheet_name(m_book.Handle, sheet, &utf8) != FREEXL_OK || !utf8)
        return nullptr;
    for (const TExcelSheetResults& results : m_results)
        if (results.Name == utf8)
            return &results;
    // A BIFF2-4 file's one sheet has no name of its own in its stream.
    return m_results.size() == 1 && m_results.front().Name.empty() ? &m_results.front() : nullptr;
}

TDataValue TExcelSource::CellValue(const FreeXL_CellValue& cell, int32_t type, const AnsiString& field,
                                   unsigned row, TTextChanges& changes) const
{
    TDataValue value;
    switch (cell.type) {
    case FREEXL_CELL_INT:
        value = static_cast<int64_t>(cell.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        value = cell.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (cell.value.text_value)
            value = RecordTextToSjis(std::string_view(cell.value.text_value), changes, field, row - 1);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (cell.value.text_value)
            value = MomentOfText(cell.value.text_value);
        break;
    default:
        break;
    }
    if (type == dbText && !std::holds_alternative<AnsiString>(value) && !std::holds_alternative<std::monostate>(value)) {
        const TFieldType kind = std::holds_alternative<int64_t>(value) ? ftInteger
                                : cell.type == FREEXL_CELL_DATE    ? ftDate
                                : cell.type == FREEXL_CELL_TIME    ? ftTime
                                : cell.type == FREEXL_CELL_DATETIME ? ftDateTime
                                                                    : ftFloat;
        value = DataValueText(kind, value);
    }
    return value;
}

// A sheet's records read as they are asked for, so that each goes on as soon as it is read.
// The sheet stays the workbook's active one while it is read.
class TExcelSheetReader : public TDAOTableReader {
public:
    TExcelSheetReader(const TExcelSource& source, std::vector<TDAOField> fields, unsigned rows)
        : m_source(source), m_records(rows ? rows - 1 : 0)
    {
        m_fields = std::move(fields);
    }

    int RecordCount() const override { return static_cast<int>(m_records); }
    void ReadRecord(int n, std::vector<TDataValue>& values) override
    {
        ReportDAOReadProgress();
        m_source.ReadRow(static_cast<unsigned>(n) + 1, m_fields, values, m_textChanges);
    }

private:
    const TExcelSource& m_source;
    unsigned m_records;
};

void TExcelSource::ReadRow(unsigned row, const std::vector<TDAOField>& fields, std::vector<TDataValue>& values,
                           TTextChanges& changes) const
{
    values.clear();
    FreeXL_CellValue cell;
    for (size_t c = 0; c < fields.size(); ++c) {
        ReadCell(row, static_cast<unsigned short>(c), cell);
        values.push_back(CellValue(cell, fields[c].Type, fields[c].Name, row, changes));
    }
}

std::unique_ptr<TDAOTableReader> TExcelSource::ReadSheet(unsigned short sheet)
{
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(m_book.Handle, sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_book.Handle, &rows, &columns) != FREEXL_OK || rows > kMaxRows)
        throw EDatabaseError(m_path + Sjis(" - データベースをオープンできません"));
    m_active = ResultsOf(sheet);
    // The sheet's declared size may hold empty rows and columns at its end: the table ends
    // with the last row and column that hold a value.
    std::vector<std::vector<unsigned char>> kinds(columns);
    unsigned usedRows = 0;
    unsigned short usedColumns = 0;
    FreeXL_CellValue cell;
    TTextChanges names;
    for (unsigned short c = 0; c < columns; ++c) {
        for (unsigned r = 0; r < rows; ++r) {
            ReadCell(r, c, cell);
            if (r > 0)
                kinds[c].push_back(cell.type);
            if (cell.type != FREEXL_CELL_NULL) {
                usedRows = std::max(usedRows, r + 1);
                usedColumns = static_cast<unsigned short>(c + 1);
            }
            ReportDAOReadProgress();
        }
    }
    kinds.resize(usedColumns);
    std::vector<TDAOField> fields(usedColumns);
    for (unsigned short c = 0; c < usedColumns; ++c) {
        kinds[c].resize(usedRows ? usedRows - 1 : 0);
        fields[c].Type = ColumnType(kinds[c]);
        fields[c].Size = fields[c].Type == dbText ? 255 : 0;
        // A formula's result does not name a field.
        const TExcelCellResult* result = m_active ? m_active->Find(0, c) : nullptr;
        ReadCell(0, c, cell);
        const TDataValue header =
            result && result->IsFormula ? TDataValue() : CellValue(cell, dbText, {}, 0, names);
        fields[c].Name = std::holds_alternative<AnsiString>(header) ? std::get<AnsiString>(header)
                                                                   : "F" + std::to_string(c + 1);
    }
    return std::make_unique<TExcelSheetReader>(*this, std::move(fields), usedRows);
}

} // namespace

std::unique_ptr<TDAOSource> OpenExcelWorkbook(const AnsiString& path, int& biffVersion)
{
    TMappedFile file;
    if (!file.Open(ModelPathToNative(path)))
        return nullptr;
    // freexl opens its file by name: it is given the checked one, which the scan reads too.
    const void* handle = nullptr;
    if (freexl_open(DescriptorPath(file.Descriptor()).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return nullptr;
    }
    std::vector<TExcelSheetResults> results = ScanExcelWorkbook(file.Bytes());
    auto source = std::make_unique<TExcelSource>(path, handle, std::move(results));
    unsigned version = 0;
    unsigned password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_VERSION, &version) != FREEXL_OK ||
        freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) != FREEXL_OK || password != FREEXL_BIFF_PLAIN)
        return nullptr;
    biffVersion = static_cast<int>(version);
    return source;
}
