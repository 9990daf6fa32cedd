/*
 * Keeps one button per string and at most one selected index in step. Each change of the items
 * goes through ItemsChange, which corrects the index, and UpdateButtons, which matches the number
 * of buttons, their texts and checks, and then places them. A click comes back through
 * ButtonClick, which the m_updating flag shuts while the group itself is checking buttons.
 */
#include "foundation/ui/MyRadioGroup.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/GroupButton.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

TMyRadioGroup::TMyRadioGroup(QWidget* parent) : QWidget(parent) {}

TMyRadioGroup::~TMyRadioGroup()
{
    // The child buttons are deleted only in ~QWidget, after m_buttons is gone, so they must forget
    // the group before that.
    for (TGroupButton* button : m_buttons)
        button->m_group = nullptr; // the widgets go with the group
    m_buttons.clear();
}

void TMyRadioGroup::SetItems(const QStringList& items)
{
    m_items = items;
    ItemsChange();
}

void TMyRadioGroup::AddItem(const QString& item)
{
    m_items.append(item);
    ItemsChange();
}

void TMyRadioGroup::InsertItem(int index, const QString& item)
{
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), item);
    ItemsChange();
}

void TMyRadioGroup::DeleteItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    ItemsChange();
}

void TMyRadioGroup::ItemsChange()
{
    // The index is kept as a number, not tied to its text: with item 2 of four selected, deleting
    // item 0 leaves 2, the former item 3. Emptying the list gives -1.
    if (m_itemIndex >= m_items.size())
        m_itemIndex = static_cast<int>(m_items.size()) - 1;
    UpdateButtons();
}

void TMyRadioGroup::SetButtonCount(int count)
{
    // Nothing is stored here: the loop relies on the button's constructor to enter it in
    // m_buttons.
    while (static_cast<int>(m_buttons.size()) < count)
        new TGroupButton(this);
    while (static_cast<int>(m_buttons.size()) > count)
        delete m_buttons.back(); // its destructor takes it off the list
}

void TMyRadioGroup::CheckButton(int index, bool checked)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    // Restoring the earlier value instead of false keeps ButtonClick shut if this runs inside
    // another update.
    const bool was = m_updating;
    m_updating = true;
    m_buttons[index]->setChecked(checked);
    m_updating = was;
}

void TMyRadioGroup::UpdateButtons()
{
    SetButtonCount(static_cast<int>(m_items.size()));
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(m_items[qsizetype(i)]);
        CheckButton(static_cast<int>(i), static_cast<int>(i) == m_itemIndex);
    }
    ArrangeButtons();
}

void TMyRadioGroup::SetItemIndex(int index)
{
    index = std::clamp(index, -1, static_cast<int>(m_buttons.size()) - 1);
    if (index == m_itemIndex)
        return;
    // An index of -1 needs no special case, as CheckButton ignores indexes outside the list.
    CheckButton(m_itemIndex, false);
    m_itemIndex = index;
    CheckButton(m_itemIndex, true);
}

void TMyRadioGroup::SetColumns(int columns)
{
    columns = std::clamp(columns, 1, MaxColumns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    ArrangeButtons();
}

void TMyRadioGroup::SetCtl3D(bool ctl3D)
{
    m_ctl3D = ctl3D;
    update();
}

void TMyRadioGroup::ArrangeButtons()
{
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    // Rounded up, so five buttons in two columns need (5 + 1) / 2 = 3 rows, and button 3 starts
    // column 1.
    const int rows = (count + m_columns - 1) / m_columns;
    const int columnWidth = (width() - 10) / m_columns;
    const int rowHeight = (height() - 5) / rows;
    // Pixels left over by the row height are halved above the rows: height 100 with 3 rows leaves
    // 95 % 3 = 2, so the margin is 2 / 2 + 2 = 3.
    const int topMargin = ((height() - 5) % rows) / 2 + 2;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        m_buttons[i]->setGeometry(column * columnWidth + 8, row * rowHeight + topMargin, columnWidth, rowHeight);
        m_buttons[i]->show();
    }
}

void TMyRadioGroup::ButtonClick(TGroupButton* button)
{
    if (m_updating)
        return;
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (it == m_buttons.end())
        return;
    // The index is set before OnClick so the handler reads the new one. A click on the item
    // already selected changes nothing but still fires OnClick.
    SetItemIndex(static_cast<int>(it - m_buttons.begin()));
    if (OnClick)
        OnClick(this);
}

void TMyRadioGroup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}

void TMyRadioGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeButtons();
}

void TMyRadioGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintGroupFrame(painter, rect(), m_ctl3D);
}
