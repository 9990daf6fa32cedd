/*
 * Presents a scanned workbook as tables, one for each worksheet. OpenExcelWorkbook maps and scans
 * the file, ExcelWorkbookOfScan turns a refusal into an exception, and TExcelSource matches a
 * table name to its sheet, checks the sheet's limits and builds a TExcelSheetReader. The reader
 * settles field names and types once, then converts cells record by record, relying on the scan's
 * order of cells by row and then column. It keeps references into the source's scan, so the source
 * must outlive its readers.
 */
#include "mergedata/dao/ExcelSource.h"

#include "mergedata/MergeRecordLimit.h"
#include "mergedata/TableNameKeys.h"
#include "mergedata/dao/DAOFrames.h"
#include "mergedata/dao/MappedFile.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <algorithm>

namespace {

// The most bytes of text a sheet gives, some hundred thousand cells of a long text each.
constexpr size_t kSheetTextLimit = size_t(256) << 20;

AnsiString OpenError(const AnsiString& path)
{
    return path + Sjis(" - データベースをオープンできません");
}

AnsiString RefusalReason(const TExcelWorkbookScan& scan)
{
    switch (scan.Refusal) {
    case TExcelRefusal::OpenXml:
        return Sjis("Excel 2007 以降の形式（.xlsx）のブックです。Excel 97-2003 ブック（.xls）で保存したものを指定してください");
    case TExcelRefusal::Encrypted:
        return Sjis("ブックがパスワードで暗号化されているため読み込めません");
    case TExcelRefusal::Damaged:
        // The offset counts bytes of the record stream, which in a compound file are not bytes of
        // the file itself.
        return Sjis("ブックが壊れています（ブックのデータの ") + std::to_string(scan.DamagedAt) +
               Sjis(" バイト目のレコードが途中で切れています）");
    case TExcelRefusal::NoWorkbookStream:
        return Sjis("ブックのデータが見つかりません（ファイルが壊れているか、Excel のブックではありません）");
    case TExcelRefusal::DamagedFile:
        return Sjis("ブックが壊れています（ファイルの構造が正しくありません）");
    default:
        return Sjis("Excel のブック（.xls）ではありません");
    }
}

// One past the last column that holds a value; a cell in column 0xFFFF gives 65,536.
uint32_t ColumnCount(const TExcelSheetResults& sheet)
{
    uint32_t columns = 0;
    // Cells are ordered by row first, so the last cell need not lie in the last column and each
    // one is looked at.
    for (const TExcelCellResult& cell : sheet.Cells)
        columns = std::max(columns, uint32_t{cell.Column} + 1);
    return columns;
}

// The engine's type of a cell of that kind, and the platform's kind its text is written as
// in a text column.
struct TCellTypes {
    int32_t Type;
    TFieldType Shown;
};

TCellTypes TypesOf(TExcelCellKind kind)
{
    switch (kind) {
    case TExcelCellKind::Integer:
        // Integer cells come from 30-bit RK values or 16-bit BIFF2 integers, so a 32-bit dbLong
        // holds them.
        return {dbLong, ftInteger};
    case TExcelCellKind::Number:
        return {dbDouble, ftFloat};
    case TExcelCellKind::Date:
        return {dbDate, ftDate};
    case TExcelCellKind::Time:
        return {dbTime, ftTime};
    case TExcelCellKind::DateTime:
        return {dbTimeStamp, ftDateTime};
    default:
        return {dbText, ftString};
    }
}

// The type of a column whose cells so far agree on `type`, with one more cell.
int32_t JoinedType(int32_t type, int32_t cell)
{
    // Type 0 means no cell so far. Text is final, since it belongs to neither pair below: integer,
    // number and text end as text in any order. A date and a time of day also meet only in text.
    if (type == 0 || type == cell)
        return cell;
    if ((type == dbLong || type == dbDouble) && (cell == dbLong || cell == dbDouble))
        return dbDouble;
    if ((type == dbDate || type == dbTimeStamp) && (cell == dbDate || cell == dbTimeStamp))
        return dbTimeStamp;
    return dbText;
}

// One worksheet's records: row 0 names the fields, each later row is a record.
class TExcelSheetReader : public TDAOTableReader {
public:
    TExcelSheetReader(const TExcelWorkbookScan& book, const TExcelSheetResults& sheet);

    int RecordCount() const override { return m_rows > 0 ? static_cast<int>(m_rows - 1) : 0; }
    void ReadRecord(int n, std::vector<TDataValue>& values) override;

private:
    std::span<const TExcelCellResult> Row(uint32_t row) const;
    TDataValue Value(const TExcelCellResult& cell, const TDAOField& field, uint32_t row, TTextChanges& changes) const;

    const TExcelWorkbookScan& m_book;
    const TExcelSheetResults& m_sheet;
    uint32_t m_rows = 0;
    std::vector<size_t> m_rowStarts; // each row's first cell, and the end
};

TExcelSheetReader::TExcelSheetReader(const TExcelWorkbookScan& book, const TExcelSheetResults& sheet)
    : m_book(book), m_sheet(sheet)
{
    const std::vector<TExcelCellResult>& cells = sheet.Cells;
    m_rows = cells.empty() ? 0 : cells.back().Row + 1;
    m_rowStarts.assign(size_t(m_rows) + 1, cells.size());
    // Backwards, so the first cell of a row is written last; rows without cells then take the
    // start of the row after. Cells in rows 0, 0 and 2 give 0, 3, 2, 3 and then 0, 2, 2, 3, so row
    // 1 spans 2 to 2, no cells.
    for (size_t i = cells.size(); i-- > 0;)
        m_rowStarts[cells[i].Row] = i;
    for (size_t r = m_rows; r-- > 0;)
        m_rowStarts[r] = std::min(m_rowStarts[r], m_rowStarts[r + 1]);
    const uint32_t columns = ColumnCount(sheet);
    m_fields.resize(columns);
    // Row 0 is left out, or a text heading would turn a column of numbers into text.
    for (const TExcelCellResult& cell : cells)
        if (cell.Row > 0)
            m_fields[cell.Column].Type = JoinedType(m_fields[cell.Column].Type, TypesOf(cell.Kind).Type);
    TTextChanges names;
    for (uint32_t c = 0; c < columns; ++c) {
        TDAOField& field = m_fields[c];
        if (field.Type == 0)
            field.Type = dbText;
        field.Size = field.Type == dbText ? 255 : 0;
        // A formula names its field by its result, as a plain cell would.
        const TExcelCellResult* header = sheet.Find(0, static_cast<uint16_t>(c));
        // A text field makes Value write a number as text, so a numeric heading can name its field
        // too. Changes made to headings go to names, not to the records' m_textChanges.
        TDAOField asText;
        asText.Type = dbText;
        const TDataValue name = header ? Value(*header, asText, 0, names) : TDataValue();
        const AnsiString* text = std::get_if<AnsiString>(&name);
        // Columns count from 0 here but from 1 in the name: an empty heading at c = 2 gives F3.
        field.Name = text && !text->empty() ? *text : "F" + std::to_string(c + 1);
    }
}

std::span<const TExcelCellResult> TExcelSheetReader::Row(uint32_t row) const
{
    if (row >= m_rows)
        return {};
    return std::span<const TExcelCellResult>(m_sheet.Cells).subspan(m_rowStarts[row], m_rowStarts[row + 1] - m_rowStarts[row]);
}

TDataValue TExcelSheetReader::Value(const TExcelCellResult& cell, const TDAOField& field, uint32_t row,
                                    TTextChanges& changes) const
{
    TDataValue value;
    switch (cell.Kind) {
    // A text needs no look at field.Type, because one text cell below the heading makes its column
    // dbText in JoinedType. Row 1 is record 0, hence row - 1; a heading counts as -1.
    case TExcelCellKind::Text:
        return RecordTextToSjis(std::string_view(m_book.TextOf(cell)), changes, field.Name, int64_t(row) - 1);
    case TExcelCellKind::Integer:
        value = static_cast<int64_t>(cell.Number);
        break;
    default:
        value = cell.Number;
        break;
    }
    // In a text column each value is written in the manner of its own cell's kind, so a date among
    // numbers is still written as a date.
    return field.Type == dbText ? TDataValue(DataValueText(TypesOf(cell.Kind).Shown, value)) : value;
}

void TExcelSheetReader::ReadRecord(int n, std::vector<TDataValue>& values)
{
    ReportDAOReadProgress();
    const uint32_t row = static_cast<uint32_t>(n) + 1;
    // Clears the record read before; columns without a cell in this row keep the default value.
    values.assign(m_fields.size(), TDataValue());
    for (const TExcelCellResult& cell : Row(row))
        values[cell.Column] = Value(cell, m_fields[cell.Column], row, m_textChanges);
}

class TExcelSource : public TDAOSource {
public:
    TExcelSource(AnsiString path, TExcelWorkbookScan book) : m_path(std::move(path)), m_book(std::move(book)) {}

    std::vector<TDAOTableDef> TableDefs() override
    {
        // Missing and oversized sheets are listed too; they raise only when opened, so the other
        // sheets stay readable.
        std::vector<TDAOTableDef> defs;
        for (const auto& sheet : Sheets())
            defs.push_back({sheet.second, 0});
        return defs;
    }

    std::unique_ptr<TDAOTableReader> OpenTable(const AnsiString& name) override
    {
        // The names are made by the same function as in TableDefs, so one taken from there matches
        // exactly. Of two equal names the first sheet wins.
        for (const auto& [sheet, table] : Sheets())
            if (table == name)
                return ReadSheet(*sheet, table);
        throw EDatabaseError(Sjis("テーブル「") + name + Sjis("」がありません"));
    }

private:
    // The sheets and their table names (TableNameKeys.h).
    std::vector<std::pair<const TExcelSheetResults*, AnsiString>> Sheets() const;
    std::unique_ptr<TDAOTableReader> ReadSheet(const TExcelSheetResults& sheet, const AnsiString& table) const;

    AnsiString m_path;
    TExcelWorkbookScan m_book;
};

std::vector<std::pair<const TExcelSheetResults*, AnsiString>> TExcelSource::Sheets() const
{
    std::vector<std::pair<const TExcelSheetResults*, AnsiString>> sheets;
    for (const TExcelSheetResults& sheet : m_book.Sheets) {
        // A BIFF2-4 worksheet file names its one sheet nowhere.
        const QString name = sheet.Name.empty() ? QStringLiteral("Worksheet") : QString::fromStdString(sheet.Name);
        sheets.emplace_back(&sheet, TableKeyOfName(name) + "$");
    }
    return sheets;
}

std::unique_ptr<TDAOTableReader> TExcelSource::ReadSheet(const TExcelSheetResults& sheet, const AnsiString& table) const
{
    if (sheet.Missing)
        throw EDatabaseError(OpenError(m_path) + "\r" + Sjis("ブックが壊れています（シート「") + table.substr(0, table.size() - 1) +
                             Sjis("」のデータが見つかりません）"));
    size_t textBytes = 0;
    // Each cell counts its text in full even where cells share one string, as each is converted by
    // itself when read: 1,000 cells of one 300-byte text count 300,000.
    for (const TExcelCellResult& cell : sheet.Cells)
        textBytes += cell.Kind == TExcelCellKind::Text ? m_book.TextOf(cell).size() : 0;
    // The scan drops the cells of such a sheet, so only this flag tells it from an empty one.
    if (sheet.TooLarge)
        throw EDatabaseError(TableTooLargeMessage());
    if (ColumnCount(sheet) > uint32_t{kMaxMergeFields})
        throw EDatabaseError(TooManyFieldsMessage(table));
    if (textBytes > kSheetTextLimit)
        throw EDatabaseError(Sjis("テーブルが大きすぎます（文字の量が") + std::to_string(kSheetTextLimit >> 20) +
                             Sjis("MBを超えています）"));
    return std::make_unique<TExcelSheetReader>(m_book, sheet);
}

} // namespace

std::unique_ptr<TDAOSource> OpenExcelWorkbook(const AnsiString& path, int& biffVersion)
{
    TMappedFile file;
    if (!file.Open(ModelPathToNative(path)))
        throw EDatabaseError(OpenError(path));
    // The scan runs to its end while the file is still mapped; the source then works from the scan
    // alone.
    return ExcelWorkbookOfScan(path, ScanExcelWorkbook(file.Bytes()), biffVersion);
}

std::unique_ptr<TDAOSource> ExcelWorkbookOfScan(const AnsiString& path, TExcelWorkbookScan book, int& biffVersion)
{
    // A refused book raises before biffVersion is written, so the caller's variable keeps its
    // value.
    if (book.Refusal != TExcelRefusal::None)
        throw EDatabaseError(OpenError(path) + "\r" + RefusalReason(book));
    biffVersion = book.Biff;
    return std::make_unique<TExcelSource>(path, std::move(book));
}
