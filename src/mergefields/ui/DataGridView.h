#pragma once
// The grid of the merge panel: a table view whose row header is the grid's fixed column 0
// (record number, check mark and copies box) and whose column header is its fixed row 0
// (field names), with the corner "部数". Cells are drawn as the grid draws them: the current
// cell (data sheet) or the current row (database) in the caption gradient colour, numbers
// right-aligned, "*" for numbers that do not fit, navy for memo, image and stamp fields.

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class QSpinBox;
class TDataGridModel;

// Column 0's layout, pixels from the cell's left edge.
struct TDataGridColumn0 {
    static constexpr int kWidth = 112;
    static constexpr int kNumberRight = 43;
    static constexpr int kCheckLeft = 47;
    static constexpr int kToggleLeft = 45;
    static constexpr int kToggleRight = 61;
    static constexpr int kRuleX = 65;
    static constexpr int kBoxLeft = 69;
    static constexpr int kCopiesRight = 109;
    static constexpr int kEditorWidth = 43;
    static constexpr int kCaptionWidth = 50;
    static constexpr int kCopiesPointSize = 8;
};

// Where a press on column 0 landed.
enum class TColumn0Zone { Number, Toggle, Copies };
TColumn0Zone Column0ZoneAt(int x);

class TDataGridView;

// Column 0 and row 0.
class TDataGridHeader : public QHeaderView {
    Q_OBJECT
public:
    TDataGridHeader(Qt::Orientation orientation, TDataGridView& grid);

signals:
    // A press on section (model row or column) at x from the section's left edge.
    void SectionPressed(int section, int x, Qt::MouseButton button);

    // A mouse button was released over the header (a column may have been resized).
    void Released();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintRecordHeader(QPainter& painter, const QRect& rect, int row) const;
    void PaintFieldHeader(QPainter& painter, const QRect& rect, int column) const;

    TDataGridView& m_grid;
};

class TDataGridDelegate : public QStyledItemDelegate {
public:
    explicit TDataGridDelegate(TDataGridView& grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The in-place editor of a data-sheet cell: read-only on fields that take no typed
    // keys, Latin input on fields whose input mode is off, every change reported to the
    // grid's TextTyped.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Enter stores the text and moves to the next column; Escape leaves the stored value.
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    TDataGridView& m_grid;
};

class TDataGridView : public QTableView {
    Q_OBJECT
public:
    explicit TDataGridView(QWidget* parent = nullptr);

    void SetGridModel(TDataGridModel* model);
    TDataGridModel* GridModel() const { return m_model; }
    TDataGridHeader& RowHeader() const { return *m_rowHeader; }
    TDataGridHeader& ColumnHeader() const { return *m_columnHeader; }

    // The current record row and field column (model indexes), drawn highlighted.
    int CurrentRow() const { return m_currentRow; }
    int CurrentColumn() const { return m_currentColumn; }
    void SetCurrent(int row, int column);
    // Takes the model's column widths: all of them for a new source, else those that grew.
    void ApplyColumnWidths(bool newSource = false);
    // The row height: the text height of "漢ag" + 6.
    int RowHeight() const;

    // Colours of the current cell or row and of the current headers.
    QColor ActiveGradient() const;
    QColor InactiveGradient() const;
    QFont CopiesFont() const;

    // The copies editor over the row's box, created on first use; its value is stored when
    // it is left (Enter or focus elsewhere).
    void EditCopies(int row, int copies, std::function<void(int row, int copies)> store);
    QSpinBox* CopiesEditor() const { return m_copiesEditor; }
    // Stores and hides the copies editor when it is shown.
    void CloseCopiesEditor();

    // Data-sheet cells open their in-place editor on a key, a double click or F2.
    void SetCellEditing(bool on);
    // Closes the current cell's editor without storing its text.
    void CloseCellEditor();
    // Every change of a cell editor's text (model row and column).
    std::function<void(int row, int column, const QString& text)> TextTyped;
    using QTableView::edit;

signals:
    void FocusEntered();
    void FocusLeft();
    // A mouse button was released over the cells or the field names.
    void MouseReleased();

protected:
    // A cell that offers its field's default value opens with the caret after it, so that
    // the key that opened the editor adds to the default instead of replacing it.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    // A grid shown wider than it was when its source came lets the held-back columns grow.
    void resizeEvent(QResizeEvent* event) override;

private:
    class TCorner;

    TDataGridModel* m_model = nullptr;
    TDataGridHeader* m_rowHeader = nullptr;
    TDataGridHeader* m_columnHeader = nullptr;
    TCorner* m_corner = nullptr;
    QSpinBox* m_copiesEditor = nullptr;
    int m_editedRow = -1;
    std::function<void(int, int)> m_storeCopies;
    int m_currentRow = 0;
    int m_currentColumn = 0;
};
