/*
 * Draws a frame and keeps one index in step with the direct child radio buttons, matching each by
 * its tab order.
 */
#include "foundation/ui/MyGroupBox.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MyRadioButton.h"

#include <QPainter>

TMyGroupBox::TMyGroupBox(QWidget* parent) : QWidget(parent) {}

void TMyGroupBox::SetItemIndex(int index)
{
    if (index == m_itemIndex)
        return;
    bool matched = false;
    for (TMyRadioButton* radio : findChildren<TMyRadioButton*>(Qt::FindDirectChildrenOnly)) {
        const bool match = TabOrderOf(radio) == index;
        matched = matched || match;
        radio->SetCheckedSilently(match);
    }
    // An index without a matching button leaves all of them unchecked and is stored as -1, not as
    // given.
    m_itemIndex = matched ? index : -1;
}

void TMyGroupBox::SetCtl3D(bool ctl3D)
{
    m_ctl3D = ctl3D;
    update();
}

void TMyGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintGroupFrame(painter, rect(), m_ctl3D);
}
