/*
 * Makes radio buttons that enter themselves in their group's list and leave it when destroyed. A
 * click goes through nextCheckState, then the clicked signal tells the group; both steps ask
 * Modifiable first, so a group that cannot be modified sees no change. The arrow keys walk round
 * the same list.
 */
#include "foundation/ui/GroupButton.h"

#include "foundation/ui/MyRadioGroup.h"

#include <QKeyEvent>
#include <algorithm>

TGroupButton::TGroupButton(TMyRadioGroup* group) : QRadioButton(group), m_group(group)
{
    setAutoExclusive(false); // the group keeps exactly its ItemIndex checked
    hide();
    m_group->m_buttons.push_back(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Modifiable())
            m_group->ButtonClick(this);
    });
}

TGroupButton::~TGroupButton()
{
    if (!m_group)
        return;
    auto& buttons = m_group->m_buttons;
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

bool TGroupButton::Modifiable() const
{
    return m_group && m_group->CanModify();
}

void TGroupButton::nextCheckState()
{
    // Never unchecks: clicking the checked button leaves it checked.
    if (Modifiable())
        setChecked(true);
}

void TGroupButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Swallowed here and on release, so that the button of a locked group is not even pressed
    // down.
    if ((key == Qt::Key_Space || key == Qt::Key_Backspace) && !Modifiable()) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Down || key == Qt::Key_Right) {
        MoveToNeighbour(key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

void TGroupButton::keyReleaseEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Backspace) && !Modifiable()) {
        event->accept();
        return;
    }
    QRadioButton::keyReleaseEvent(event);
}

// The arrows move to the previous or next button and select it, as radio buttons do.
void TGroupButton::MoveToNeighbour(int step)
{
    const auto& buttons = m_group->m_buttons;
    const auto it = std::find(buttons.begin(), buttons.end(), this);
    if (it == buttons.end())
        return;
    const int count = static_cast<int>(buttons.size());
    // Adding count keeps the sum from going negative: of 3 buttons, step -1 from index 0 gives (0
    // - 1 + 3) % 3 = 2, the last one.
    const int next = (static_cast<int>(it - buttons.begin()) + step + count) % count;
    TGroupButton* target = buttons[next];
    target->setFocus(Qt::TabFocusReason);
    target->click();
}
