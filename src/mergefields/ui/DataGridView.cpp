/*
 * Shows a TDataGridModel as a table whose headers, cells and column 0 are painted here instead of
 * by the style. Column 0 is no model column: it is the vertical header, which draws the record
 * number, check mark and copies box, with a corner widget above it for the caption. The view keeps
 * its own current row and column, set through SetCurrent, and the headers and delegate read them
 * back while painting. Presses, releases, focus changes and typed text leave as signals or
 * callbacks for the owner to act on. Copies are edited in one reused spin box laid over the row
 * header.
 */
#include "mergefields/ui/DataGridView.h"

#include "mergefields/DataGridModel.h"
#include "mergefields/ui/DataGridPictures.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>

namespace {

const QColor kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kNewMark(255, 0, 0);

QString NewMark()
{
    return QStringLiteral("NEW");
}

// Right-aligned text ending x pixels from the rectangle's left edge.
void DrawRightAligned(QPainter& painter, const QRect& rect, int x, const QString& text)
{
    painter.drawText(QRect(rect.left(), rect.top(), x, rect.height()), Qt::AlignRight | Qt::AlignVCenter, text);
}

// Modes 1 to 3 ask for Japanese input, which Qt has no hint for; 0 leaves the input method
// as it is and any other mode switches it off.
bool LatinInputOnly(const TDataGridModel* model, int column)
{
    // Without a model or a field definition for the column the answer is false, so the editor gets
    // no input hint.
    const TDataSheetFieldDef* field = model ? model->SheetField(column) : nullptr;
    return field && field->InputMode > 3;
}

} // namespace

TColumn0Zone Column0ZoneAt(int x)
{
    // Both ends of the range belong to the toggle. Anything further left counts as the number zone
    // and anything further right as the copies zone, with no outer limit.
    if (x >= TDataGridColumn0::kToggleLeft && x <= TDataGridColumn0::kToggleRight)
        return TColumn0Zone::Toggle;
    return x > TDataGridColumn0::kToggleRight ? TColumn0Zone::Copies : TColumn0Zone::Number;
}

// --- the corner over column 0: the copies caption

class TDataGridView::TCorner : public QWidget {
public:
    explicit TCorner(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(kSilver);
        painter.drawLine(TDataGridColumn0::kRuleX, 0, TDataGridColumn0::kRuleX, height() - 1);
        painter.setPen(palette().buttonText().color());
        painter.drawText(QRect(TDataGridColumn0::kRuleX, 0, TDataGridColumn0::kCaptionWidth, height()),
                         Qt::AlignCenter, QStringLiteral("部数"));
    }
};

// --- headers

TDataGridHeader::TDataGridHeader(Qt::Orientation orientation, TDataGridView& grid)
    : QHeaderView(orientation, &grid), m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

// Replaces the base painting completely. The painter is shared by the sections, so pens, brushes
// and fonts set for one must not carry over to the next.
void TDataGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    if (orientation() == Qt::Vertical)
        PaintRecordHeader(*painter, rect, logicalIndex);
    else
        PaintFieldHeader(*painter, rect, logicalIndex);
    painter->restore();
}

void TDataGridHeader::PaintRecordHeader(QPainter& painter, const QRect& rect, int row) const
{
    const TDataGridModel* model = m_grid.GridModel();
    painter.fillRect(rect, row == m_grid.CurrentRow() ? m_grid.InactiveGradient() : palette().button().color());
    const bool newRecord = model && row == model->NewRecordRow();
    painter.setPen(newRecord ? kNewMark : palette().buttonText().color());
    DrawRightAligned(painter, rect, TDataGridColumn0::kNumberRight, newRecord ? NewMark() : QString::number(row + 1));
    painter.setPen(kSilver);
    painter.drawLine(rect.left() + TDataGridColumn0::kRuleX, rect.top(), rect.left() + TDataGridColumn0::kRuleX,
                     rect.bottom());
    // The NEW row has no copies yet, and a row beyond the Copies list has no entry to read; both
    // end with the number and the rule line.
    if (newRecord || !model || row >= static_cast<int>(model->Copies.size()))
        return;
    const int copies = model->Copies[static_cast<size_t>(row)];
    const QPixmap& mark = CheckMarkPicture(copies >= 1);
    painter.drawPixmap(rect.left() + TDataGridColumn0::kCheckLeft, rect.top() + (rect.height() - mark.height()) / 2,
                       mark);
    // A negative count draws the unchecked mark and no box. Zero also draws the unchecked mark but
    // goes on to the box with "0 部", while 2 gives the checked mark and "2 部".
    if (copies < 0)
        return;
    const QRect box(rect.left() + TDataGridColumn0::kBoxLeft, rect.top(), rect.width() - TDataGridColumn0::kBoxLeft,
                    rect.height());
    painter.setPen(kSilver);
    painter.setBrush(palette().base());
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(m_grid.CopiesFont());
    painter.setPen(palette().text().color());
    DrawRightAligned(painter, rect, TDataGridColumn0::kCopiesRight, QString::number(copies) + QStringLiteral(" 部"));
}

void TDataGridHeader::PaintFieldHeader(QPainter& painter, const QRect& rect, int column) const
{
    const TDataGridModel* model = m_grid.GridModel();
    const bool sheetMode = model && model->SheetMode();
    // Only sheet mode has a current cell, so only there is the current field's header highlighted;
    // otherwise the whole row stands out and the field headers stay plain.
    painter.fillRect(rect, sheetMode && column == m_grid.CurrentColumn() ? m_grid.InactiveGradient()
                                                                          : palette().button().color());
    painter.setPen(kSilver);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    if (!model)
        return;
    const bool newField = column == model->NewFieldColumn();
    painter.setPen(newField ? kNewMark : palette().buttonText().color());
    const QString text = newField ? NewMark() : model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void TDataGridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int section = logicalIndexAt(at);
    if (section < 0)
        return;
    // The signal's x is measured from the header's left edge for records, which is what
    // Column0ZoneAt expects, and from the section's own left edge for fields: a press at 150 in a
    // field starting at 112 reports 38.
    const int x = orientation() == Qt::Vertical ? at.x() : at.x() - sectionViewportPosition(section);
    emit SectionPressed(section, x, event->button());
}

void TDataGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    emit Released();
}

// --- cells

TDataGridDelegate::TDataGridDelegate(TDataGridView& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

void TDataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TDataGridModel* model = m_grid.GridModel();
    if (!model)
        return;
    // Sheet mode marks one cell, the other mode every cell of the current row.
    const bool current = model->SheetMode()
                             ? index.row() == m_grid.CurrentRow() && index.column() == m_grid.CurrentColumn()
                             : index.row() == m_grid.CurrentRow();
    const QRect& rect = option.rect;
    painter->save();
    painter->fillRect(rect, current ? m_grid.ActiveGradient() : QColor(Qt::white));
    const TDataGridCellStyle style = model->CellStyle(index.column());
    painter->setPen(model->SheetMode() && style.Navy ? kNavy : QColor(Qt::black));
    painter->setFont(option.font);
    QString text = model->CellText(index.row(), index.column());
    const QFontMetrics metrics(option.font);
    const QRect inner = rect.adjusted(2, 0, -2, 0);
    if (style.RightAligned) {
        // A right-aligned value too wide for its cell becomes asterisks, so that a cut-off number
        // is not mistaken for a smaller one. At a cell width of 60 and an X 8 pixels wide that
        // makes 7 of them. The inner max keeps a zero-width font from dividing by zero.
        if (model->SheetMode() && metrics.horizontalAdvance(text) > inner.width())
            text = QString(std::max(0, rect.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('X')))),
                           QLatin1Char('*'));
        painter->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, text);
    } else {
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->restore();
}

QWidget* TDataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return editor;
    const TDataGridModel* model = m_grid.GridModel();
    line->setReadOnly(!model || !model->TakesTypedText(index.column()));
    line->setInputMethodHints(LatinInputOnly(model, index.column()) ? Qt::ImhLatinOnly : Qt::ImhNone);
    // The lambda can outlive changes to the rows, so it holds a persistent index, which follows
    // its cell when rows move and turns invalid when the cell is removed. textEdited reports only
    // the user's edits, not text set by the program.
    const QPersistentModelIndex cell(index);
    connect(line, &QLineEdit::textEdited, line, [this, cell](const QString& text) {
        if (cell.isValid() && m_grid.TextTyped)
            m_grid.TextTyped(cell.row(), cell.column(), text);
    });
    return editor;
}

bool TDataGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The commit has to come before the close, which releases the editor. Enter then moves
            // on to the next item; other keys are left to the base class.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- the view

TDataGridView::TDataGridView(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("DataGrid"));
    m_rowHeader = new TDataGridHeader(Qt::Vertical, *this);
    m_columnHeader = new TDataGridHeader(Qt::Horizontal, *this);
    setVerticalHeader(m_rowHeader);
    setHorizontalHeader(m_columnHeader);
    setItemDelegate(new TDataGridDelegate(*this));
    setCornerButtonEnabled(false);
    m_corner = new TCorner(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's selection is switched off because the delegate paints the current cell or row from
    // m_currentRow and m_currentColumn.
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setFrameShape(QFrame::NoFrame);
    // Sideways a field at a time, as the grid's left column is kept: the first field shown
    // starts whole beside column 0 instead of half hidden under it.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    const int height = RowHeight();
    m_rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_rowHeader->setDefaultSectionSize(height);
    m_rowHeader->setMinimumSectionSize(height);
    m_rowHeader->setFixedWidth(TDataGridColumn0::kWidth);
    m_columnHeader->setDefaultSectionSize(112);
    m_columnHeader->setMinimumSectionSize(TDataGridModel::kMinColumnWidth);
    m_columnHeader->setFixedHeight(height);
    m_columnHeader->setSectionResizeMode(QHeaderView::Interactive);
    // Releases over the field header are passed on as the view's own MouseReleased, so the owner
    // hears of them the same way as releases over the cells.
    connect(m_columnHeader, &TDataGridHeader::Released, this, &TDataGridView::MouseReleased);
}

void TDataGridView::SetCellEditing(bool on)
{
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool TDataGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Qt selects the whole text when it opens a line editor, so a first typed key would replace
    // it. For a cell that offers a default the editor is opened without the event, the cursor is
    // put at the end, and the key is sent afterwards: a default of "5" and a typed 3 give "53".
    // Only a key that started the edit by typing is passed on, not the edit key. A cell that
    // already has an editor takes the normal way.
    if (!m_model || !m_model->OffersDefault(index.row(), index.column()) || indexWidget(index))
        return QTableView::edit(index, trigger, event);
    if (!QTableView::edit(index, trigger, nullptr))
        return false;
    auto* line = qobject_cast<QLineEdit*>(indexWidget(index));
    if (line) {
        line->end(false);
        if (event && event->type() == QEvent::KeyPress && trigger == AnyKeyPressed)
            QApplication::sendEvent(line, event);
    }
    return true;
}

void TDataGridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    emit MouseReleased();
}

void TDataGridView::CloseCellEditor()
{
    // Emits no commitData, so closing this way does not write the editor's text to the model; what
    // the user typed was already reported through TextTyped.
    if (QWidget* editor = indexWidget(currentIndex()); editor && state() == QAbstractItemView::EditingState)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

int TDataGridView::RowHeight() const
{
    // The sample mixes a full-height ideograph with a letter that reaches below the baseline, so
    // rows fit both kinds of text; 6 pixels are added as spacing.
    return QFontMetrics(font()).boundingRect(QStringLiteral("漢ag")).height() + 6;
}

void TDataGridView::SetGridModel(TDataGridModel* model)
{
    // Without this the previous model would go on resizing the columns of the new one. A null
    // model is allowed and just leaves the view empty.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (model) {
        connect(model, &TDataGridModel::ColumnWidthsGrown, this, [this] { ApplyColumnWidths(); });
        connect(model, &TDataGridModel::ColumnWidthsMeasured, this, [this] { ApplyColumnWidths(true); });
    }
    ApplyColumnWidths(true);
}

void TDataGridView::ApplyColumnWidths(bool newSource)
{
    if (!m_model)
        return;
    // Widths normally only grow: a column at 150 stays there when the model says 120 and widens
    // when it says 180. With newSource the model's width is taken in both directions.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (newSource || m_columnHeader->sectionSize(c) < m_model->ColumnWidth(c))
            m_columnHeader->resizeSection(c, m_model->ColumnWidth(c));
}

// Sets the view's own position and leaves Qt's current index alone. All three viewports are
// repainted because the cells and both headers highlight from these values.
void TDataGridView::SetCurrent(int row, int column)
{
    m_currentRow = row;
    m_currentColumn = column;
    viewport()->update();
    m_rowHeader->viewport()->update();
    m_columnHeader->viewport()->update();
}

QColor TDataGridView::ActiveGradient() const
{
    return palette().color(QPalette::Active, QPalette::Highlight).lighter(175);
}

QColor TDataGridView::InactiveGradient() const
{
    return palette().color(QPalette::Inactive, QPalette::Highlight).lighter(190);
}

QFont TDataGridView::CopiesFont() const
{
    QFont small = font();
    small.setPointSize(TDataGridColumn0::kCopiesPointSize);
    return small;
}

void TDataGridView::EditCopies(int row, int copies, std::function<void(int, int)> store)
{
    // An edit still open is stored first, while m_editedRow and m_storeCopies still belong to its
    // row.
    CloseCopiesEditor();
    if (!m_copiesEditor) {
        m_copiesEditor = new QSpinBox(m_rowHeader->viewport());
        m_copiesEditor->setObjectName(QStringLiteral("CopiesEditor"));
        // The spin box also clamps the value it is given, so a row with a negative count opens at
        // 0.
        m_copiesEditor->setRange(0, 99999);
        m_copiesEditor->setFont(CopiesFont());
        m_copiesEditor->setFrame(false);
        m_copiesEditor->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // Fires on Enter and on loss of focus, so leaving the box in either way stores the number.
        connect(m_copiesEditor, &QSpinBox::editingFinished, this, &TDataGridView::CloseCopiesEditor);
    }
    m_editedRow = row;
    m_storeCopies = std::move(store);
    m_copiesEditor->setValue(copies);
    m_copiesEditor->setGeometry(TDataGridColumn0::kBoxLeft, m_rowHeader->sectionViewportPosition(row),
                                TDataGridColumn0::kEditorWidth, m_rowHeader->sectionSize(row));
    m_copiesEditor->show();
    m_copiesEditor->setFocus();
    m_copiesEditor->selectAll();
}

void TDataGridView::CloseCopiesEditor()
{
    if (!m_copiesEditor || m_editedRow < 0)
        return;
    // Hiding the box takes its focus and can emit editingFinished, which calls this method again.
    // The row is already -1 by then, so the nested call returns and the value is stored once. The
    // callback is moved out before it runs, so it may itself start another edit.
    const int row = std::exchange(m_editedRow, -1);
    m_copiesEditor->hide();
    auto store = std::exchange(m_storeCopies, {});
    if (store)
        store(row, m_copiesEditor->value());
}

void TDataGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit FocusEntered();
}

void TDataGridView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    emit FocusLeft();
}

void TDataGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The model learns the width left for the cells, without the row header, at each resize.
    if (m_model)
        m_model->SetClientWidth(viewport()->width());
}

void TDataGridView::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class can lay itself out before the constructor has made the corner. Afterwards the
    // corner is fitted to the header sizes at each layout and raised above Qt's own corner button.
    if (m_corner)
        m_corner->setGeometry(frameWidth(), frameWidth(), m_rowHeader->width(), m_columnHeader->height());
    if (m_corner)
        m_corner->raise();
}
