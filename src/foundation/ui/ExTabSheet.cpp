/*
 * Implements a page that registers itself with its control and leaves it again when destroyed.
 * Showing a sheet from code is turned into a page switch of the control, which then shows the
 * widget itself. Changes to tab or icon are stored here and passed on to the control for its tab
 * list and painting. OnShow and OnHide run from the Qt show and hide events.
 */
#include "foundation/ui/ExTabSheet.h"

#include "foundation/ui/ExPageControl.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <QEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <string>

namespace {

// Runs a show or hide handler; what it raises is shown as the application shows errors.
template <typename F>
void RunShowingHandler(F&& handler)
{
    // Only Exception and what derives from it is caught; anything else passes on to the caller.
    try {
        handler();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

} // namespace

TExTabSheet::TExTabSheet(TExPageControl* control) : QWidget(nullptr)
{
    // Marks the sheet as hidden on purpose, so that Qt does not show it along with its parent;
    // only a page switch should.
    setAttribute(Qt::WA_WState_ExplicitShowHide);
    setAttribute(Qt::WA_WState_Hidden);
    if (control)
        SetPageControl(control);
}

TExTabSheet::~TExTabSheet()
{
    // Keeps the control from holding a pointer to a deleted sheet. m_control is already null when
    // the control is destroyed first.
    if (m_control)
        m_control->RemovePage(this);
}

void TExTabSheet::SetPageControl(TExPageControl* control)
{
    if (control == m_control)
        return;
    if (m_control)
        m_control->RemovePage(this);
    // The new parent must be set before InsertPage, which places the sheet in the control's
    // coordinates and may show it; a sheet without a parent would open as a window.
    setParent(control);
    if (control)
        control->InsertPage(this);
}

int TExTabSheet::PageIndex() const
{
    if (!m_control)
        return -1;
    const auto& pages = m_control->m_pages;
    const auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TExTabSheet::SetPageIndex(int index)
{
    if (!m_control)
        return;
    const int last = m_control->PageCount() - 1;
    // The index is checked but otherwise not used: with three pages, 0 to 2 pass and 3 raises.
    if (index < 0 || index > last) {
        const std::string text = "PageIndex には " + std::to_string(index) + " を設定できません。PageIndex は 0 から " +
                                 std::to_string(last) + " までの値でなければなりません。";
        throw EListError(Sjis(text));
    }
    m_control->SetTabIndex(m_control->TabIndexOf(this));
}

bool TExTabSheet::HasTab() const
{
    return m_control && m_control->TabIndexOf(this) >= 0;
}

void TExTabSheet::SetTabVisible(bool visible)
{
    if (visible == m_tabVisible)
        return;
    m_tabVisible = visible;
    UpdateTabShowing();
}

void TExTabSheet::UpdateTabShowing()
{
    if (!m_control)
        return;
    // Showing rebuilds the whole list to find the tab's place; hiding just takes the one entry
    // out.
    if (m_tabVisible)
        m_control->RebuildTabList(this);
    else
        m_control->DeleteTab(this);
}

void TExTabSheet::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    if (HasTab())
        m_control->UpdateTabs();
}

void TExTabSheet::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (HasTab()) {
        m_control->UpdateTabs();
        update();
    }
}

void TExTabSheet::setVisible(bool visible)
{
    // Showing a page from code makes it the active page; the control hides the one before.
    if (visible && m_control && m_control->m_active != this) {
        // ChangeActivePage shows the sheet through QWidget::setVisible, so it does not come back
        // here. If the switch is refused, the sheet stays hidden.
        m_control->ChangeActivePage(this);
        return;
    }
    // Hiding goes straight to the widget: the control still counts the sheet as its active page.
    QWidget::setVisible(visible);
}

void TExTabSheet::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TExTabSheet::DoShow()
{
    if (OnShow)
        OnShow(this);
}

bool TExTabSheet::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return true; // the control shows the sheet's hint over its tab, never the sheet
    return QWidget::event(event);
}

void TExTabSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}

void TExTabSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when the window is minimized or restored,
    // and do not run the handlers.
    if (!event->spontaneous())
        RunShowingHandler([this] { DoShow(); });
}

void TExTabSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        RunShowingHandler([this] { DoHide(); });
}
