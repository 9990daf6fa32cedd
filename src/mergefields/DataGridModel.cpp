/*
 * Answers a Qt table view from a TDataGridSource and works out the column widths in pixels.
 * SetSource swaps the source inside a model reset and measures the headers, in data-sheet mode the
 * records too. Outside that mode widths grow later: asking for a cell text can make the source
 * read records, which are then measured. Each column has two numbers, the width it wants and the
 * width in use, normally the first limited to the client width. Data-sheet widths also go into the
 * field definitions and a set shared by all models, so a later SetSource finds them again.
 */
#include "mergefields/DataGridModel.h"

#include "platform/CurrencyText.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

// Input modes a measured data-sheet field starts with: Japanese input for double-byte
// texts, none otherwise.
constexpr uint8_t kInputHiragana = 1;
constexpr uint8_t kInputOff = 4;

// Field definitions whose Width is settled, one set for all models. The pointers serve as keys and
// are never followed.
std::unordered_set<const TDataSheetFieldDef*>& MeasuredFields()
{
    static std::unordered_set<const TDataSheetFieldDef*> fields;
    return fields;
}

bool HasDoubleByte(const AnsiString& text)
{
    // Bytes need no pairing: in Shift-JIS a trail byte in the lead range follows a lead byte,
    // which has already answered true.
    return std::any_of(text.begin(), text.end(), [](char c) { return IsSjisLeadByte(static_cast<unsigned char>(c)); });
}

QString CellDisplayText(const TDataGridCellStyle& style, const AnsiString& text)
{
    return style.NumberText ? NumberTextToDisplayText(text) : SjisToDisplayText(text);
}

} // namespace

TDataGridModel::TDataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataGridModel::~TDataGridModel() = default;

void TDataGridModel::ForgetMeasuredFields()
{
    MeasuredFields().clear();
}

void TDataGridModel::SetSource(std::unique_ptr<TDataGridSource> source, bool sheetMode, const QFont& font,
                               int clientWidth, std::vector<int32_t> copies)
{
    beginResetModel();
    m_source = std::move(source);
    // Data-sheet mode promises that the source is a TDataSheetGridSource; the static_casts below
    // rely on it, so the caller must pass the flag only with such a source.
    m_sheetMode = m_source && sheetMode;
    m_font = font;
    m_widthKnown = clientWidth > 0;
    // While the width is unknown the limit is the largest int, so every std::min against it gives
    // the text's own width. A known width of 20 counts as 30.
    m_clientWidth = m_widthKnown ? std::max(clientWidth, kMinColumnWidth) : std::numeric_limits<int>::max();
    // Counted after m_source is replaced, so that the ones match the new source's records.
    if (copies.empty())
        copies.assign(static_cast<size_t>(RecordCount()), 1);
    Copies = std::move(copies);
    // Headers come first: MeasureSheet only widens what they leave in m_textWidths.
    MeasureHeaders();
    if (m_sheetMode)
        MeasureSheet();
    endResetModel();
}

int TDataGridModel::TextWidth(const QString& text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text) + kTextMargin;
}

void TDataGridModel::MeasureHeaders()
{
    // columnCount() includes the new-field column, which the loop does not reach and which so
    // keeps 50. A header text of 100 pixels wants 116; with a client width of 80 the column gets
    // 80 and m_textWidths remembers 116.
    m_widths.assign(static_cast<size_t>(columnCount()), kNewFieldWidth);
    m_textWidths = m_widths;
    for (int f = 0; f < FieldCount(); ++f) {
        const size_t c = static_cast<size_t>(f);
        m_textWidths[c] = std::max(kMinColumnWidth, TextWidth(SjisToDisplayText(m_source->FieldName(f))));
        m_widths[c] = std::min(m_clientWidth, m_textWidths[c]);
    }
}

void TDataGridModel::MeasureSheet()
{
    auto& sheetSource = static_cast<TDataSheetGridSource&>(*m_source);
    TDataSheet& sheet = sheetSource.Sheet();
    for (int f = 0; f < FieldCount(); ++f) {
        TDataSheetFieldDef& def = sheet.FieldDefs().GetFieldDef(f);
        int& width = m_widths[static_cast<size_t>(f)];
        int& textWidth = m_textWidths[static_cast<size_t>(f)];
        // A settled width is taken as it is, even beyond the client width, and the field's input
        // mode stays too. Setting both numbers alike keeps SetClientWidth from widening the column
        // later.
        if (MeasuredFields().count(&def)) {
            width = textWidth = def.Width;
            continue;
        }
        def.InputMode = kInputOff;
        for (int r = 0; r < sheet.RecordCount(); ++r) {
            const AnsiString text = DataSheetCellText(sheet, r, f);
            if (HasDoubleByte(text))
                def.InputMode = kInputHiragana;
            textWidth = std::max(textWidth, TextWidth(CellDisplayText(m_source->CellStyle(f), text)));
        }
        width = std::min(m_clientWidth, textWidth);
        // Without a client width this width has no limit yet, so it is not stored;
        // TakeFirstClientWidth stores it once the limit is known.
        if (m_widthKnown)
            KeepSheetWidth(def, width);
    }
}

// Const because CellText calls it, possibly while the view paints; hence the mutable width
// vectors.
void TDataGridModel::MeasureRecordsRead() const
{
    if (!m_source || m_sheetMode)
        return;
    bool grown = false;
    for (int record : m_source->TakeRecordsRead()) {
        for (int f = 0; f < FieldCount(); ++f) {
            int& textWidth = m_textWidths[static_cast<size_t>(f)];
            textWidth =
                std::max(textWidth, TextWidth(CellDisplayText(m_source->CellStyle(f), m_source->CellText(record, f))));
            const int width = std::min(m_clientWidth, textWidth);
            int& column = m_widths[static_cast<size_t>(f)];
            if (width > column) {
                column = width;
                grown = true;
            }
        }
    }
    // Queued, so the signal arrives from the event loop and not inside the paint that asked for
    // the text. One signal covers all columns grown in this call.
    if (grown)
        QMetaObject::invokeMethod(const_cast<TDataGridModel*>(this), &TDataGridModel::ColumnWidthsGrown,
                                  Qt::QueuedConnection);
}

void TDataGridModel::KeepSheetWidth(TDataSheetFieldDef& def, int width)
{
    def.Width = width;
    MeasuredFields().insert(&def);
}

void TDataGridModel::SetClientWidth(int clientWidth)
{
    if (!m_widthKnown) {
        TakeFirstClientWidth(std::max(clientWidth, kMinColumnWidth));
        return;
    }
    // Widths only grow here. A column that wants 350 under a limit of 200 has 200; a client width
    // of 300 gives it 300, one of 400 gives it 350, and going back to 250 changes nothing.
    if (clientWidth <= m_clientWidth)
        return;
    m_clientWidth = clientWidth;
    bool grown = false;
    for (int c = 0; c < static_cast<int>(m_widths.size()); ++c) {
        const size_t i = static_cast<size_t>(c);
        const int width = std::min(m_clientWidth, m_textWidths[i]);
        if (width <= m_widths[i])
            continue;
        m_widths[i] = width;
        if (TDataSheetFieldDef* def = SheetField(c))
            def->Width = width;
        grown = true;
    }
    if (grown)
        QMetaObject::invokeMethod(this, &TDataGridModel::ColumnWidthsGrown, Qt::QueuedConnection);
}

void TDataGridModel::TakeFirstClientWidth(int clientWidth)
{
    m_widthKnown = true;
    m_clientWidth = clientWidth;
    for (int c = 0; c < static_cast<int>(m_widths.size()); ++c) {
        int& width = m_widths[static_cast<size_t>(c)];
        width = std::min(m_clientWidth, m_textWidths[static_cast<size_t>(c)]);
        TDataSheetFieldDef* def = SheetField(c);
        // A field settled earlier keeps its stored Width, though its column in this grid is
        // limited like the others.
        if (def && !MeasuredFields().count(def))
            KeepSheetWidth(*def, width);
    }
    QMetaObject::invokeMethod(this, &TDataGridModel::ColumnWidthsMeasured, Qt::QueuedConnection);
}

int TDataGridModel::ColumnWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_widths.size()))
        return kNewFieldWidth;
    return m_widths[static_cast<size_t>(column)];
}

int TDataGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    // The extra row of data-sheet mode follows the last record, so its index equals RecordCount().
    return RecordCount() + (m_sheetMode ? 1 : 0);
}

int TDataGridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return FieldCount() + (m_sheetMode ? 1 : 0);
}

QString TDataGridModel::CellText(int row, int column) const
{
    if (!m_source || row < 0 || row >= RecordCount() || column < 0 || column >= FieldCount())
        return {};
    const QString text = CellDisplayText(m_source->CellStyle(column), m_source->CellText(row, column));
    // Must follow the fetch above: that is what may have read new records, and TakeRecordsRead
    // hands each out once.
    MeasureRecordsRead();
    return text;
}

TDataGridCellStyle TDataGridModel::CellStyle(int column) const
{
    if (!m_source || column < 0 || column >= FieldCount())
        return {};
    return m_source->CellStyle(column);
}

void TDataGridModel::ResetTexts()
{
    // The model stores no cell texts, so a reset is enough to make the views ask again. Widths and
    // Copies stay.
    beginResetModel();
    endResetModel();
}

QVariant TDataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::EditRole) {
        // The new-record row and new-field column have no stored value, so their editor starts
        // empty.
        if (!m_sheetMode || index.row() >= RecordCount() || index.column() >= FieldCount())
            return QString();
        if (OffersDefault(index.row(), index.column()))
            return SjisToDisplayText(SheetField(index.column())->DefaultValue);
        const TDataSheet& sheet = static_cast<TDataSheetGridSource&>(*m_source).Sheet();
        return SjisToDisplayText(sheet.GetRecord(index.row()).GetValue(index.column()));
    }
    if (role != Qt::DisplayRole)
        return {};
    return CellText(index.row(), index.column());
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The new-record row is editable in every column, even where the field itself takes no typed
    // text.
    if (m_sheetMode && index.isValid() &&
        (index.row() == NewRecordRow() || index.column() == NewFieldColumn() || TakesTypedText(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !StoreCell)
        return false;
    const bool stored = StoreCell(index.row(), index.column(), value.toString());
    // Sent even when StoreCell refused the text, so the view fetches the cell again and shows what
    // is really stored.
    emit dataChanged(index, index);
    return stored;
}

bool TDataGridModel::TakesTypedText(int column) const
{
    const TDataSheetFieldDef* def = SheetField(column);
    // No field in data-sheet mode means the new-field column, which does take typing; outside that
    // mode nothing does.
    if (!def)
        return m_sheetMode;
    return def->Kind != dfkImage && def->Kind != dfkMemo && def->Option != dfoSerialNumber &&
           def->Option != dfoStamp;
}

TDataSheetFieldDef* TDataGridModel::SheetField(int column) const
{
    if (!m_sheetMode || column < 0 || column >= FieldCount())
        return nullptr;
    return &static_cast<TDataSheetGridSource&>(*m_source).Sheet().FieldDefs().GetFieldDef(column);
}

bool TDataGridModel::OffersDefault(int row, int column) const
{
    const TDataSheetFieldDef* def = SheetField(column);
    // The row limit leaves out the new-record row, which has no record to look up.
    if (!def || def->DefaultValue.empty() || row < 0 || row >= RecordCount())
        return false;
    return static_cast<TDataSheetGridSource&>(*m_source).Sheet().GetRecord(row).GetValue(column).empty();
}

bool TDataGridModel::StoreSheetWidths(const std::function<int(int)>& gridWidth)
{
    bool changed = false;
    for (int f = 0; f < FieldCount() && m_sheetMode; ++f) {
        TDataSheetFieldDef& def = *SheetField(f);
        const int width = gridWidth(f);
        if (width == def.Width)
            continue;
        def.Width = width;
        // The wanted width is overwritten as well: a column set from 200 to 120 stays at 120 when
        // the grid later grows wider.
        m_widths[static_cast<size_t>(f)] = m_textWidths[static_cast<size_t>(f)] = width;
        MeasuredFields().insert(&def);
        changed = true;
    }
    return changed;
}

void TDataGridModel::AppendRecordRow(const std::function<void()>& append)
{
    // The row is announced after the new-record row, not before it. With 5 records the new-record
    // row is 5 and row 6 is inserted; row 5 then becomes the sixth record, and an editor open on
    // it keeps its index. This needs data-sheet mode, and append must add exactly one record, as
    // Qt expects the row count to match the announcement.
    const int row = NewRecordRow() + 1;
    beginInsertRows({}, row, row);
    append();
    Copies.push_back(1);
    endInsertRows();
}

void TDataGridModel::AppendFieldColumn(const std::function<void()>& append)
{
    // Same scheme as the rows: with 3 fields, column 3 turns into the new field and column 4 is
    // the new-field column. The width entry that column 3 already had passes to the field, and the
    // entries pushed below serve column 4.
    const int column = NewFieldColumn() + 1;
    beginInsertColumns({}, column, column);
    append();
    m_widths.push_back(kNewFieldWidth);
    m_textWidths.push_back(kNewFieldWidth);
    endInsertColumns();
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_source)
        return {};
    // Records are numbered from 1; the new-record row has no number.
    if (orientation == Qt::Vertical)
        return section < RecordCount() ? QVariant(section + 1) : QVariant();
    return section < FieldCount() ? QVariant(SjisToDisplayText(m_source->FieldName(section))) : QVariant();
}
