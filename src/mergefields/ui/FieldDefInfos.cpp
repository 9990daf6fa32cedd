/*
 * Keeps a row of cells in step with the working list: cell i shows item i, and one empty cell
 * follows the last item. A cell's signal arrives with its pointer, is turned into an index, and
 * then either changes the list here or goes to the owner through a callback; Rebuild afterwards
 * brings the cells back in line with the list. The list and the field names are held by reference
 * and must outlive the chain. The constructor makes no cells, so Rebuild has to run before
 * SetCurrent or FocusCurrent.
 */
#include "mergefields/ui/FieldDefInfos.h"

#include "mergefields/PutinFormatItems.h"
#include "mergefields/ui/FieldDefInfo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>

TFieldDefInfos::TFieldDefInfos(TStrings& items, QWidget* container, const TStrings& fieldNames)
    : QObject(container), m_items(items), m_container(container), m_layout(new QHBoxLayout(container)),
      m_fieldNames(fieldNames)
{
    m_layout->setContentsMargins(4, 4, 4, 4);
    // The stretch stays last and packs the cells to the left; SetCellCount inserts in front of it.
    m_layout->addStretch();
}

TFieldDefInfos::~TFieldDefInfos() = default;

void TFieldDefInfos::SetCellCount(int count)
{
    while (Count() < count) {
        auto* cell = new TFieldDefInfo(m_container);
        // With two cells the new one goes in at index 2, where the stretch was, and the stretch
        // moves to 3.
        m_layout->insertWidget(Count(), cell);
        connect(cell, &TFieldDefInfo::Clicked, this, &TFieldDefInfos::Clicked);
        connect(cell, &TFieldDefInfo::ValueChanged, this, &TFieldDefInfos::ValueChanged);
        connect(cell, &TFieldDefInfo::Pressed, this, &TFieldDefInfos::Pressed);
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
        m_cells.push_back(cell);
    }
    while (Count() > count) {
        TFieldDefInfo* cell = m_cells.back();
        m_cells.pop_back();
        // The cell may be the sender of the signal being handled, so it is cut off and hidden now
        // but deleted only from the event loop.
        cell->disconnect(this);
        m_layout->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
}

void TFieldDefInfos::Rebuild()
{
    SetCellCount(static_cast<int>(m_items.size()) + 1);
    for (size_t i = 0; i < m_items.size(); ++i) {
        TPutinItemType type;
        TPutinFieldKind kind;
        AnsiString caption;
        ParsePutinFormatItem(m_items[i], type, kind, caption);
        // An Added item becomes a fixed-text cell; any other type becomes a field cell.
        m_cells[i]->SetKind(type == TPutinItemType::Added, m_fieldNames);
        m_cells[i]->ShowText(PutinFormatItemText(m_items[i]));
    }
    m_cells.back()->SetKind(false, m_fieldNames);
    m_cells.back()->ShowText(AnsiString());
    // The list may have shrunk. Three items make four cells, so 0 to 3 are valid and the empty
    // cell can be current.
    m_current = std::clamp(m_current, 0, Count() - 1);
    LayOut();
}

void TFieldDefInfos::LayOut()
{
    const int last = Count() - 1;
    for (int i = 0; i <= last; ++i) {
        TFieldDefInfo* cell = Cell(i);
        cell->Combo()->setEnabled(true);
        cell->PlusLabel()->setVisible(i != last);
        cell->MoveLeftButton()->setEnabled(i > 0);
        cell->DeleteButton()->setEnabled(i < static_cast<int>(m_items.size()));
        cell->MoveRightButton()->setEnabled(i != last);
        // The current test comes first, so the empty cell looks current when it is selected.
        cell->SetFrameLook(i == m_current ? TFieldDefInfo::TFrameLook::Current
                           : i == last    ? TFieldDefInfo::TFrameLook::Empty
                                          : TFieldDefInfo::TFrameLook::Item);
    }
}

void TFieldDefInfos::SetCurrent(int i)
{
    m_current = std::clamp(i, 0, Count() - 1);
    LayOut();
    // Scrolls the nearest enclosing scroll area to the cell; without one nothing is scrolled.
    for (QWidget* w = m_container; w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(Cell(m_current));
            break;
        }
    }
}

void TFieldDefInfos::FocusCurrent()
{
    Cell(m_current)->Combo()->setFocus();
}

int TFieldDefInfos::IndexOf(const TFieldDefInfo* cell) const
{
    const auto found = std::find(m_cells.begin(), m_cells.end(), cell);
    return found == m_cells.end() ? -1 : static_cast<int>(found - m_cells.begin());
}

void TFieldDefInfos::Clicked(TFieldDefInfo* cell, int tag)
{
    const int i = IndexOf(cell);
    if (i < 0)
        return;
    switch (tag) {
    case TFieldDefInfo::MoveLeftTag:
        if (i > 0)
            MoveItem(i, i - 1);
        break;
    case TFieldDefInfo::MoveRightTag:
        if (i < Count() - 1)
            MoveItem(i, i + 1);
        break;
    case TFieldDefInfo::DeleteTag:
        if (i < static_cast<int>(m_items.size()))
            DeleteItem(i);
        break;
    case TFieldDefInfo::FieldTag:
    case TFieldDefInfo::FixedTag:
        ChangeKind(i, tag == TFieldDefInfo::FixedTag);
        break;
    default:
        break;
    }
}

void TFieldDefInfos::MoveItem(int i, int target)
{
    // Moving the last of three items right (i 2, target 3) grows the list to four; the swap leaves
    // an empty item at 2 and the moved one at 3.
    while (static_cast<int>(m_items.size()) <= std::max(i, target))
        m_items.emplace_back();
    std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(target)]);
    m_current = target;
    Rebuild();
    SetCurrent(target);
    FocusCurrent();
    Fire(OnCurrentChanged, target);
}

void TFieldDefInfos::DeleteItem(int i)
{
    m_items.erase(m_items.begin() + i);
    // The item before the deleted one becomes current. Deleting the first keeps index 0, which is
    // the empty cell once the list is empty.
    m_current = std::max(i - 1, 0);
    Rebuild();
    SetCurrent(m_current);
    FocusCurrent();
    Fire(OnCurrentChanged, m_current);
}

// A click on the kind the cell has already changes nothing: the item keeps its field or text.
void TFieldDefInfos::ChangeKind(int i, bool fixedText)
{
    TFieldDefInfo* cell = Cell(i);
    if (cell->FixedText() == fixedText)
        return;
    // The cell takes the new kind before the callback, so the owner can read it there. Rebuild
    // then sets the kind from the item again, so what lasts is what the owner made of the item.
    cell->SetKind(fixedText, m_fieldNames);
    Fire(OnModeChanged, i);
    Rebuild();
    SetCurrent(i);
    FocusCurrent();
}

void TFieldDefInfos::ValueChanged(TFieldDefInfo* cell)
{
    const int i = IndexOf(cell);
    if (i < 0)
        return;
    if (i != m_current)
        SetCurrent(i);
    Fire(OnValueChanged, i);
    // Only a changed item count calls for a rebuild, as when the owner appends an item for the
    // empty cell. Otherwise the combo box being typed in is not refilled.
    if (Count() != static_cast<int>(m_items.size()) + 1)
        Rebuild();
}

void TFieldDefInfos::Pressed(TFieldDefInfo* cell)
{
    const int i = IndexOf(cell);
    // FocusCurrent also ends up here through the combo box's focus event; the cell is current by
    // then, so nothing is reported twice.
    if (i < 0 || i == m_current)
        return;
    SetCurrent(i);
    Fire(OnCurrentChanged, i);
}

void TFieldDefInfos::Fire(const TCellEvent& event, int cell)
{
    if (event)
        event(*this, cell);
}
