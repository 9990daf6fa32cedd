/*
 * Edits a sheet's vertical and horizontal guides in one list widget behind two tabs. Execute turns
 * the guides into texts measured from the bleed and keeps them per tab in m_lists; the shown tab's
 * rows live in the widget and return to m_lists on a tab change or in WriteGuides. A single length
 * editor lies over the selected row: LoadRow binds it to m_value, and ValueChanged copies accepted
 * lengths into the row's text. Changing the row or tab, adding a row and OK first go through
 * CommitEditor, which can refuse. m_row is the row being edited, -1 for none.
 */
#include "editor/ui/GuideSetDlg.h"

#include "document/SheetObject.h"
#include "editor/LengthText.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/ForeignText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The widest text a row takes: the face is at most 1000 mm, positions keep to it.
const char* const WidestEntry = "-1000.00";

// Counterpart of EntryText. The lists hold positions as text only, so both must keep to one format
// and unit: 10.00 mm is 1000.
int32_t EntryValue(const QString& entry)
{
    TCoordValue value;
    value.SetTextValue(TypedTextToModel(entry).Text);
    return value.Value;
}

QString EntryText(int32_t hundredths)
{
    return SjisToQString(MillimetreText(hundredths));
}

// Rows of equal height: the entry and "mm" right-aligned over a grey line; the selected row
// stays blank under the editor that covers it.
class TValueRowDelegate : public QStyledItemDelegate {
public:
    TValueRowDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), m_rowHeight(rowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is replaced. The editor panel gets the same height, so that it covers
        // its row exactly.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect row = option.rect;
        painter->fillRect(row, option.palette.color(QPalette::Base));
        if (!(option.state & QStyle::State_Selected)) {
            const QString text = index.data().toString() + QStringLiteral("mm");
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(row.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
        painter->setPen(QColor(128, 128, 128));
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }

private:
    int m_rowHeight;
};

} // namespace

TGuideSetDlg::TGuideSetDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GuideSetDlg"));
    setWindowTitle(QStringLiteral("ｶﾞｲﾄﾞﾊﾞｰの設定"));
    SetStandardFormFont(this);
    m_deleteAll = NewButton("DelAllBtn", "すべて削除", &TGuideSetDlg::DeleteAllClick);
    m_ok = NewButton("OKBtn", "OK", &TGuideSetDlg::OkClick);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_snap = new QCheckBox(QStringLiteral("ガイドバーに吸着"), this);
    m_snap->setObjectName(QStringLiteral("GuideSnapCheck"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_deleteAll);
    side->addStretch();
    side->addWidget(m_ok);
    side->addWidget(m_cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(NewListArea(), 0, 0);
    layout->addLayout(side, 0, 1);
    layout->addWidget(m_snap, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TGuideSetDlg::~TGuideSetDlg() = default;

QPushButton* TGuideSetDlg::NewButton(const char* name, const char* caption, void (TGuideSetDlg::*click)())
{
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, click);
    return button;
}

// The tabs over the add and delete buttons and the list, with the editor on the list's viewport.
QWidget* TGuideSetDlg::NewListArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("TabArea"));
    m_tabs = new QTabBar(area);
    m_tabs->setObjectName(QStringLiteral("TabControl"));
    m_tabs->addTab(QStringLiteral("縦ガイド"));
    m_tabs->addTab(QStringLiteral("横ガイド"));
    m_tabs->setExpanding(false);
    // Connected after the tabs are added: the first addTab already emits currentChanged, and
    // TabChanged needs the list and editor created further down.
    connect(m_tabs, &QTabBar::currentChanged, this, &TGuideSetDlg::TabChanged);
    m_add = NewButton("AddBtn", "追加(&A)", &TGuideSetDlg::AddClick);
    m_delete = NewButton("DeleteBtn", "削除(&D)", &TGuideSetDlg::DeleteClick);

    m_list = new QListWidget(area);
    m_list->setObjectName(QStringLiteral("ValueList"));
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A child of the viewport, so it is clipped with the rows and can be placed by visualItemRect
    // without conversion.
    m_panel = new QWidget(m_list->viewport());
    m_panel->setObjectName(QStringLiteral("CoordEditorPanel"));
    m_panel->hide();
    m_editor = std::make_unique<TCoordEditor>(m_panel, TCoordEditorOption::OpaqueBackground);
    m_editor->OnChange = [this](TCoordEditor*) { ValueChanged(); };
    m_editor->OnKeyDown = [this](TCoordEditor*, int& key, Qt::KeyboardModifiers) { EditorKeyDown(key); };
    // Tall enough for the edit field plus one pixel for the grey line.
    const int rowHeight = std::max(RowHeight, m_editor->Edit()->sizeHint().height() + 1);
    m_list->setItemDelegate(new TValueRowDelegate(rowHeight, m_list));
    // The editor's room: the widest entry, its arrows and its unit, as the list's client width.
    const int editorWidth = FieldWidthFor(*m_editor->Edit(), QString::fromLatin1(WidestEntry)) +
                            2 * TCoordEditor::SpinWidth + m_editor->UnitLabel()->sizeHint().width() + 4;
    const int frame = 2 * m_list->frameWidth();
    m_list->setFixedSize(std::max(112, editorWidth + 5 + m_list->verticalScrollBar()->sizeHint().width() + frame),
                         VisibleRows * rowHeight + frame);
    // The 5 pixels taken off are the 2 that PlaceEditor leaves on the left and 3 on the right.
    m_panel->resize(m_list->width() - frame - m_list->verticalScrollBar()->sizeHint().width() - 5, rowHeight);
    connect(m_list, &QListWidget::currentRowChanged, this, &TGuideSetDlg::RowChanged);
    // Scrolling moves the editor along with its row; false keeps PlaceEditor from scrolling the
    // row back into view.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditor(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
    // Adding the row of buttons here also makes them children of area; NewButton had created them
    // under the dialog.
    column->addLayout(buttons);
    column->addWidget(m_list);
    return area;
}

void TGuideSetDlg::InsertSorted(QStringList& list, int32_t position)
{
    // Inserts before the first larger entry, so the list stays ascending and an equal one goes
    // behind its twin: 500 into 200, 500, 900 lands before 900.
    const auto greater = std::find_if(list.begin(), list.end(),
                                      [position](const QString& entry) { return EntryValue(entry) > position; });
    list.insert(greater, EntryText(position));
}

bool TGuideSetDlg::Execute(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed)
{
    m_faceSize = faceSize;
    m_bleed = bleed;
    for (int tab = 0; tab < 2; ++tab) {
        const TGuideLineList& guides = tab == 0 ? sheet.VerticalGuides : sheet.HorizontalGuides;
        // Entries count from the bleed: a guide at 1300 with a bleed of 300 is listed as 1000,
        // that is 10.00 mm.
        const int32_t origin = tab == 0 ? bleed.X : bleed.Y;
        m_lists[tab].clear();
        for (int i = 0; i < guides.Count(); ++i)
            InsertSorted(m_lists[tab], guides.GetItem(i).Value - origin);
    }
    {
        // Without the blocker, a dialog last left on the second tab would run TabChanged here and
        // save its old rows over the list just filled.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    // The first time, the widget's rows are not this sheet's and must not be saved to m_lists.
    ShowTab(0, true);
    m_snap->setChecked(sheet.GuideSnap);
    m_modified = false;
    const bool confirmed = ExecuteModal(*this) == QDialog::Accepted;
    UnbindEditor();
    if (!confirmed)
        return false;
    // Without a change the sheet's guides are not rewritten and keep their order and duplicates.
    if (m_modified) {
        WriteGuides(sheet);
        sheet.SetModified();
    }
    if (m_snap->isChecked() != sheet.GuideSnap) {
        sheet.GuideSnap = m_snap->isChecked();
        sheet.SetModified();
    }
    return true;
}

// The shown list, without later duplicates, and the other tab's list replace the sheet's.
void TGuideSetDlg::WriteGuides(TSheetObject& sheet)
{
    QStringList shown = ListEntries();
    shown.removeDuplicates();
    m_lists[m_shownTab] = shown;
    for (int tab = 0; tab < 2; ++tab) {
        TGuideLineList& guides = tab == 0 ? sheet.VerticalGuides : sheet.HorizontalGuides;
        const int32_t origin = tab == 0 ? m_bleed.X : m_bleed.Y;
        guides.Clear();
        // Written in list order, so an added or edited row keeps its place; the next Execute sorts
        // again.
        for (const QString& entry : m_lists[tab])
            guides.AddItem().Value = EntryValue(entry) + origin;
    }
}

QStringList TGuideSetDlg::ListEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries << m_list->item(i)->text();
    return entries;
}

// Vertical guides have an X position and horizontal ones a Y, so the shown tab decides the axis
// here and in FaceLength.
int32_t TGuideSetDlg::Origin() const
{
    return m_shownTab == 0 ? m_bleed.X : m_bleed.Y;
}

int32_t TGuideSetDlg::FaceLength() const
{
    return m_shownTab == 0 ? m_faceSize.X : m_faceSize.Y;
}

void TGuideSetDlg::ShowTab(int tab, bool firstTime)
{
    if (!firstTime)
        m_lists[m_shownTab] = ListEntries();
    // Switched only after the old tab's rows are saved, and before Origin() is asked for the new
    // axis.
    m_shownTab = tab;
    {
        // Keeps RowChanged out while the rows are replaced; the first row is selected and loaded
        // explicitly below.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(m_lists[tab]);
    }
    // Unbound before the origin changes, so the old tab's value is never shown against the new
    // origin. An empty list stays in this state.
    UnbindEditor();
    m_editor->SetOrigin(Origin());
    if (m_list->count() == 0)
        return;
    SelectRow(0);
    LoadRow(0);
}

void TGuideSetDlg::TabChanged(int tab)
{
    // The tab bar has already switched when this runs. If the typed length is refused it is set
    // back, blocked so that this method is not entered again.
    if (!CommitEditor()) {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_shownTab);
        return;
    }
    ShowTab(tab, false);
}

bool TGuideSetDlg::CommitEditor()
{
    // True when no value is bound or the editor is disabled, as there is nothing to commit then;
    // otherwise the editor decides whether it takes the typed length.
    return !m_editor->Value() || !m_editor->GetEnabled() || m_editor->UpdateValue();
}

void TGuideSetDlg::UnbindEditor()
{
    m_panel->hide();
    m_editor->SetEnabled(false);
    m_editor->SetValue(nullptr);
    m_delete->setEnabled(false);
    // With -1, ValueChanged and PlaceEditor touch no row, which matters when the row has just been
    // removed.
    m_row = -1;
}

// Selects without a signal, so RowChanged does not run and the caller has to load the row itself.
void TGuideSetDlg::SelectRow(int row)
{
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(row);
}

// The row's position becomes the edited value.
void TGuideSetDlg::LoadRow(int row)
{
    // While the editor is disabled CommitEditor passes over it, so a half-loaded row cannot be
    // committed.
    m_editor->SetEnabled(false);
    m_row = row;
    // Back to a position from the face's edge, the form that ValueChanged clamps: 1000 plus a
    // bleed of 300 gives 1300.
    m_value.Value = EntryValue(m_list->item(row)->text()) + Origin();
    m_editor->SetValue(&m_value);
    m_editor->SetEnabled(true);
    m_delete->setEnabled(true);
    PlaceEditor();
}

void TGuideSetDlg::RowChanged(int row)
{
    // The list reports -1 when it has no current row.
    if (row < 0)
        return;
    // The widget is already on the new row but m_row still names the old one, so a committed
    // length goes to the row it was typed for, and a refusal can return there.
    if (!CommitEditor()) {
        SelectRow(m_row);
        return;
    }
    LoadRow(row);
}

void TGuideSetDlg::ValueChanged()
{
    const int32_t origin = Origin();
    // With a face of 9100 and a bleed of 300, 95.00 typed means 9800, is cut to 8800 and shows as
    // 85.00. The max keeps the limits in order on a face shorter than two bleeds.
    const int32_t clamped = std::clamp(m_value.Value, origin, std::max(origin, FaceLength() - origin));
    if (clamped != m_value.Value) {
        m_value.Value = clamped;
        m_editor->SetValue(&m_value);
    }
    if (m_row >= 0)
        m_list->item(m_row)->setText(EntryText(m_value.Value - origin));
    PlaceEditor();
    m_modified = true;
}

void TGuideSetDlg::AddClick()
{
    if (!CommitEditor())
        return;
    // A new guide starts on the bleed and at the end of the list, not in sorted order.
    m_list->addItem(EntryText(0));
    const int row = m_list->count() - 1;
    SelectRow(row);
    LoadRow(row);
    m_modified = true;
}

void TGuideSetDlg::DeleteClick()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    {
        // takeItem changes the current row; unblocked, RowChanged would commit and load while the
        // editor is still bound to the removed row. The taken item belongs to the caller, hence
        // the delete.
        const QSignalBlocker blocker(m_list);
        delete m_list->takeItem(row);
    }
    m_modified = true;
    UnbindEditor();
    if (m_list->count() == 0)
        return;
    // The row that moved up takes the place; after deleting the last of five, row 4, it is row 3.
    const int next = std::min(row, m_list->count() - 1);
    SelectRow(next);
    LoadRow(next);
}

void TGuideSetDlg::DeleteAllClick()
{
    // Empties both tabs, not only the shown one.
    m_lists = {};
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    UnbindEditor();
    m_modified = true;
}

void TGuideSetDlg::OkClick()
{
    if (CommitEditor())
        accept();
}

// Up and Down take the typed length and move to the row above or below.
void TGuideSetDlg::EditorKeyDown(int& key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    const int step = key == Qt::Key_Up ? -1 : 1;
    // Cleared before the checks, so the arrow key comes back as 0 even when no move follows.
    key = 0;
    if (m_row < 0 || !m_editor->UpdateValue())
        return;
    // Up on the first row or Down on the last stays on the same row, and nothing is loaded again.
    const int row = std::clamp(m_row + step, 0, m_list->count() - 1);
    if (row == m_row)
        return;
    SelectRow(row);
    LoadRow(row);
}

// Lays the editor over its row, or hides it when no row is bound or the row is not wholly visible.
// With focus set it also scrolls to the row and takes the keyboard focus.
void TGuideSetDlg::PlaceEditor(bool focus)
{
    if (m_row < 0 || !m_editor->Value()) {
        m_panel->hide();
        return;
    }
    QListWidgetItem* item = m_list->item(m_row);
    // A scroll here fires valueChanged and so a nested call with focus off, which does not scroll
    // again.
    if (focus)
        m_list->scrollToItem(item);
    const QRect row = m_list->visualItemRect(item);
    if (!m_list->viewport()->rect().contains(row)) {
        m_panel->hide();
        return;
    }
    m_panel->move(2, row.top());
    m_panel->show();
    m_panel->raise();
    // Queued, so the focus moves after the current event is done. The editor may have been unbound
    // by then, hence the check inside.
    if (focus && !m_editor->Focused())
        QMetaObject::invokeMethod(
            this, [this] {
                if (m_editor->GetEnabled() && m_editor->Value())
                    m_panel->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
}

bool ExecuteGuideSetDlg(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed, QWidget* parent)
{
    TGuideSetDlg dialog(parent);
    return dialog.Execute(sheet, faceSize, bleed);
}
