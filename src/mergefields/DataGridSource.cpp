/*
 * Turns the records of a merge source into one-line cell texts and copy counts. For a database, a
 * cell request becomes a page request; a missing page is filled by moving the dataset's cursor and
 * converting every field, and the least recently used page makes room. m_cursor mirrors the
 * dataset's position, so whatever moves the dataset must update it as well. For a data sheet
 * nothing is cached: each call reads the live sheet.
 */
#include "mergefields/DataGridSource.h"

#include "foundation/TextLines.h"
#include "mergedata/PutinRecordSelection.h"
#include "mergedata/QuantityCopies.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/SQLSetting.h"
#include "mergedata/ValueConversion.h"

#include <algorithm>

namespace {

// A memo streamed is read up to this many bytes: only its first line is shown.
constexpr int64_t kMemoPeek = 4096;

// A search by bytes is enough: Shift-JIS trail bytes start at 0x40, so CR or LF is never half of a
// character.
AnsiString FirstLine(const AnsiString& text)
{
    const size_t end = text.find_first_of("\r\n");
    return end == AnsiString::npos ? text : text.substr(0, end);
}

AnsiString MemoCellText(TDataSet& dataSet, const TField& field)
{
    try {
        auto stream = dataSet.CreateBlobStream(field);
        // A memo of 10000 bytes gets a buffer of 4096, and a negative size counts as 0. The resize
        // below then drops what Read did not fill.
        std::string text(static_cast<size_t>(std::clamp<int64_t>(stream->GetSize(), 0, kMemoPeek)), '\0');
        text.resize(static_cast<size_t>(stream->Read(text.data(), static_cast<int64_t>(text.size()))));
        const TStrings lines = SplitTextLines(text);
        return lines.empty() ? AnsiString() : lines.front();
    } catch (const Exception&) {
        // Streaming failed, so the field's plain value is used. If this raises too,
        // DatabaseCellText catches it and the cell is empty.
        const AnsiString raw = field.AsString();
        const size_t end = raw.find_first_of("\r\n");
        return end == AnsiString::npos ? raw : raw.substr(0, end) + "...";
    }
}

} // namespace

AnsiString DatabaseCellText(TDataSet& dataSet, const TField& field)
{
    try {
        // Memos are picked out before the blob test, so a memo shows its text whatever IsBlob
        // answers for it.
        if (field.DataType() == ftMemo || field.DataType() == ftFmtMemo)
            return MemoCellText(dataSet, field);
        if (field.IsBlob())
            return Sjis("<画像>");
        return FirstLine(field.AsString());
    } catch (const Exception&) {
        // One value that cannot be converted leaves its own cell empty, and the rest of the page
        // is still read.
        return AnsiString();
    }
}

// --- a database source

TDatabaseGridSource::TDatabaseGridSource(const TSQLSetting& setting, const TPutinDatabase& database)
    : m_database(database.Clone())
{
    // The connection must be open before the dataset is opened on it.
    m_database->Open();
    m_dataset = setting.Clone()->OpenDataset(*m_database, false);
    Start();
}

TDatabaseGridSource::TDatabaseGridSource(TOpenDatasetRef dataset) : m_dataset(std::move(dataset))
{
    Start();
}

void TDatabaseGridSource::Start()
{
    m_dataSet = &m_dataset->GetDataSet();
    if (!m_dataSet->Active())
        m_dataSet->Open();
    // A negative count is taken as an empty source. The count is fixed from here on, and First()
    // makes the position agree with m_cursor, which starts at 0.
    m_recordCount = std::max(0, m_dataSet->RecordCount());
    m_dataSet->First();
}

TDatabaseGridSource::~TDatabaseGridSource() = default;

int TDatabaseGridSource::FieldCount() const
{
    return m_dataSet->FieldCount();
}

AnsiString TDatabaseGridSource::FieldName(int field) const
{
    return m_dataSet->Fields(field).FieldName();
}

int TDatabaseGridSource::FieldType(int field) const
{
    return m_dataSet->Fields(field).DataType();
}

TDataGridCellStyle TDatabaseGridSource::CellStyle(int field) const
{
    switch (m_dataSet->Fields(field).DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        // Right-aligned but not Navy; NumberText stays false, so the model converts these as
        // ordinary texts.
        return {true, false};
    default:
        return {};
    }
}

AnsiString TDatabaseGridSource::CellText(int record, int field)
{
    if (record < 0 || record >= m_recordCount || field < 0)
        return AnsiString();
    // Record 130 is row 2 of page 2. A page can be shorter than expected when the dataset ended
    // early; its missing rows answer empty.
    const TPage& page = Page(record / kPageSize);
    const size_t row = static_cast<size_t>(record % kPageSize);
    if (row >= page.size() || static_cast<size_t>(field) >= page[row].size())
        return AnsiString();
    return page[row][static_cast<size_t>(field)];
}

std::vector<int> TDatabaseGridSource::TakeRecordsRead()
{
    return std::exchange(m_readSinceTaken, {});
}

const TDatabaseGridSource::TPage& TDatabaseGridSource::Page(int page)
{
    auto found = m_pages.find(page);
    if (found != m_pages.end()) {
        // Moves the page to the front, so that the back of the list is the page unused for
        // longest.
        m_pageOrder.remove(page);
        m_pageOrder.push_front(page);
        return found->second;
    }
    // Room is made before the new page goes in, so at most 48 pages, 3072 records, are held. The
    // reference returned is good until its page is dropped.
    if (static_cast<int>(m_pages.size()) >= kMaxPages) {
        m_pages.erase(m_pageOrder.back());
        m_pageOrder.pop_back();
    }
    // Map and order list both know the page before it is read, so they still agree if reading
    // raises. A page that could not be filled stays cached as it is until it is dropped.
    TPage& rows = m_pages[page];
    m_pageOrder.push_front(page);
    ReadPage(page, rows);
    return rows;
}

void TDatabaseGridSource::ReadPage(int page, TPage& rows)
{
    ++m_pagesRead;
    const int first = page * kPageSize;
    const int last = std::min(m_recordCount, first + kPageSize);
    if (!MoveCursorTo(first))
        return;
    for (int record = first; record < last; ++record) {
        TStrings texts;
        texts.reserve(static_cast<size_t>(m_dataSet->FieldCount()));
        for (int f = 0; f < m_dataSet->FieldCount(); ++f)
            texts.push_back(DatabaseCellText(*m_dataSet, m_dataSet->Fields(f)));
        rows.push_back(std::move(texts));
        ++m_recordsRead;
        m_readSinceTaken.push_back(record);
        // No step after the page's last record: the cursor stays on a real record. With 150
        // records, page 2 covers 128 to 149 and the cursor rests on 149.
        if (record + 1 < last) {
            Step(1);
            if (m_dataSet->Eof())
                break;
        }
    }
}

bool TDatabaseGridSource::MoveCursorTo(int record)
{
    const int fromHere = std::abs(record - m_cursor);
    const int fromFirst = record;
    const int fromLast = m_recordCount - 1 - record;
    // With 1000 records and the cursor on 500, record 960 is 460 away from here but 39 from the
    // last, so the cursor goes to 999 and back 39. Record 100 is 400 from here and 100 from the
    // first, so it starts there. On a tie the cursor moves from where it stands.
    if (fromFirst < fromHere && fromFirst <= fromLast) {
        m_dataSet->First();
        m_cursor = 0;
    } else if (fromLast < fromHere) {
        m_dataSet->Last();
        m_cursor = m_recordCount - 1;
    }
    Step(record - m_cursor);
    return m_cursor == record && !m_dataSet->IsEmpty();
}

void TDatabaseGridSource::Step(int distance)
{
    if (distance == 0)
        return;
    // MoveBy may stop early at either end; counting what it really moved keeps m_cursor true and
    // lets MoveCursorTo notice the shortfall.
    const int moved = m_dataSet->MoveBy(distance);
    m_cursor += moved;
    m_recordsMoved += std::abs(moved);
}

std::vector<int32_t> TDatabaseGridSource::ReadCopies(const AnsiString& quantityField)
{
    std::vector<int32_t> copies(static_cast<size_t>(m_recordCount), 1);
    TField* quantity = quantityField.empty() ? nullptr : m_dataSet->FindField(quantityField);
    if (!quantity)
        return copies;
    m_dataSet->First();
    // If the dataset ends before the counted records do, the rest keep their 1. A quantity without
    // a value gives 0.
    for (size_t record = 0; record < copies.size() && !m_dataSet->Eof(); ++record, m_dataSet->Next()) {
        try {
            copies[record] = CopiesOfField(*quantity).value_or(0);
        } catch (const Exception&) {
            copies[record] = 0; // unreadable: no label, and the user is told before a job
        }
    }
    m_recordsMoved += m_recordCount;
    // The pass moved the dataset without Step, so both it and m_cursor are put back to the first
    // record for the next page read.
    m_dataSet->First();
    m_cursor = 0;
    return copies;
}

// --- the data sheet

AnsiString DataSheetCellText(const TDataSheet& sheet, int record, int field)
{
    // An exception from the record, the field or the formatting gives an empty cell.
    try {
        const TDataSheetRecord& row = sheet.GetRecord(record);
        const TDataSheetFieldDef& def = sheet.FieldDefs().GetFieldDef(field);
        if (def.Kind == dfkImage)
            return row.GetImageValue(field) ? Sjis("<画像>") : AnsiString();
        if (def.Kind == dfkMemo) {
            const AnsiString& value = row.GetValue(field);
            const size_t end = value.find_first_of("\r\n");
            return end == AnsiString::npos ? value : value.substr(0, end) + Sjis("…");
        }
        return FirstLine(row.GetFormatString(field));
    } catch (const Exception&) {
        return AnsiString();
    }
}

TDataGridCellStyle TDataSheetGridSource::CellStyle(int field) const
{
    const TDataSheetFieldDef& def = m_sheet.FieldDefs().GetFieldDef(field);
    TDataGridCellStyle style;
    style.RightAligned = FormatsAsNumber(def);
    style.NumberText = FormatsAsNumber(def);
    // The Navy fields are the same ones whose typed text TDataGridModel::TakesTypedText refuses.
    style.Navy = def.Kind == dfkMemo || def.Kind == dfkImage || def.Option == dfoSerialNumber || def.Option == dfoStamp;
    return style;
}

std::vector<int32_t> TDataSheetGridSource::ReadCopies(const AnsiString& quantityField) const
{
    std::vector<int32_t> copies(static_cast<size_t>(m_sheet.RecordCount()), 1);
    const int field = quantityField.empty() ? -1 : m_sheet.IndexOfFieldName(quantityField);
    // An empty or unknown field name leaves one copy each, whereas a field whose text gives no
    // number yields 0.
    if (field < 0)
        return copies;
    for (size_t record = 0; record < copies.size(); ++record) {
        // Reads the formatted text the cell shows, not the stored value.
        copies[record] = CopiesOfText(DataSheetCellText(m_sheet, static_cast<int>(record), field)).value_or(0);
    }
    return copies;
}
