#pragma once
// The table the data grid shows: one row per record and one column per field of its source
// (in data-sheet mode also the new-record row and the new-field column), the copies of
// every record, and column widths that grow over the records read so far, up to the grid's
// client width. The row and column headers are the grid's; this model answers their texts.

#include "mergefields/DataGridSource.h"

#include <QAbstractTableModel>
#include <QFont>
#include <functional>
#include <memory>
#include <vector>

class TDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The margin a column adds to its widest text, its least width and the new-field
    // column's width.
    static constexpr int kTextMargin = 16;
    static constexpr int kMinColumnWidth = 30;
    static constexpr int kNewFieldWidth = 50;

    explicit TDataGridModel(QObject* parent = nullptr);
    ~TDataGridModel() override;

    // Takes the source (none: an empty grid) and measures its header texts in the font,
    // limited to the client width; in data-sheet mode every record is measured and fields of
    // known width keep it. A client width of 0 is not known yet (the grid was never laid
    // out): the limit, and the data sheet's widths, wait for the first SetClientWidth. The
    // copies are the records' (one each when not given).
    void SetSource(std::unique_ptr<TDataGridSource> source, bool sheetMode, const QFont& font, int clientWidth,
                   std::vector<int32_t> copies = {});
    TDataGridSource* Source() const { return m_source.get(); }
    bool SheetMode() const { return m_sheetMode; }
    int RecordCount() const { return m_source ? m_source->RecordCount() : 0; }
    // The model row of the data sheet's new-record row (-1 outside data-sheet mode), and
    // its new-field column.
    int NewRecordRow() const { return m_sheetMode ? RecordCount() : -1; }
    int NewFieldColumn() const { return m_sheetMode ? FieldCount() : -1; }
    int FieldCount() const { return m_source ? m_source->FieldCount() : 0; }

    std::vector<int32_t> Copies;

    // The grid grew wider: columns its former width held back grow towards their widest
    // text (a data sheet's field keeps the width found). A narrower grid changes nothing,
    // unless it is the first width known.
    void SetClientWidth(int clientWidth);
    // Width of model column c, pixels.
    int ColumnWidth(int column) const;
    // The data sheet's fields measured once keep their widths for the rest of the session.
    static void ForgetMeasuredFields();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Data-sheet cells open an editor, which starts from the stored value (not the shown
    // text) and hands its text to StoreCell.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Where a finished edit goes; false when it could not be stored.
    std::function<bool(int row, int column, const QString& text)> StoreCell;
    // Keys typed into the field reach its value: not on image, memo, serial-number and
    // stamp fields.
    bool TakesTypedText(int column) const;
    // The data sheet's field of a model column; none outside data-sheet mode and on the
    // new-field column.
    TDataSheetFieldDef* SheetField(int column) const;
    // The editor of a record cell without a value starts from the field's default value.
    bool OffersDefault(int row, int column) const;
    // Fields whose grid width differs from the stored one take it and keep it from now on;
    // true when one changed.
    bool StoreSheetWidths(const std::function<int(int column)>& gridWidth);
    // The source gains a record (one copy) or a field at its end through append; the
    // new-record row or new-field column moves on and an open editor stays.
    void AppendRecordRow(const std::function<void()>& append);
    void AppendFieldColumn(const std::function<void()>& append);

    // The text of a cell; empty on the new-record row and the new-field column.
    QString CellText(int row, int column) const;
    TDataGridCellStyle CellStyle(int column) const;
    // Forgets what the source answered (its records were changed).
    void ResetTexts();

signals:
    // Column widths grew over records read since; the view takes them later, never while
    // it paints.
    void ColumnWidthsGrown();
    // The first client width known set every column's width.
    void ColumnWidthsMeasured();

private:
    void MeasureHeaders();
    void MeasureSheet();
    // Grows the widths over the records the source read since the last call.
    void MeasureRecordsRead() const;
    int TextWidth(const QString& text) const;
    void TakeFirstClientWidth(int clientWidth);
    static void KeepSheetWidth(TDataSheetFieldDef& def, int width);

    std::unique_ptr<TDataGridSource> m_source;
    bool m_sheetMode = false;
    QFont m_font;
    int m_clientWidth = 0;
    bool m_widthKnown = true;
    mutable std::vector<int> m_widths;
    // The widest text of each column + the margin, whatever the client width.
    mutable std::vector<int> m_textWidths;
};
