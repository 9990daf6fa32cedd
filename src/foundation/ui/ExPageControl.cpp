/*
 * Keeps a stack of pages, shows the active one and paints the icon tabs that switch between them.
 * m_pages holds the pages in order, m_tabs those with a tab, and m_active the one shown. Tab
 * clicks, SetTabIndex, insertion and a sheet being shown all go through ChangeActivePage, which
 * moves the focus off the old page, asks OnPageChanging, swaps the pages and then reports
 * OnPageChanged. Sheets call the private methods as a friend to join, leave or change their tab.
 * The pages sit in no layout, so AlignPages places them by hand.
 */
#include "foundation/ui/ExPageControl.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ExTabSheet.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr TColor TabMarkerPen = 0x2C8BE6;
constexpr TColor TabMarkerFill = 0x3CC8FF;
// Shifts the hint to the right of the tab's left edge, in pixels.
constexpr int HintCursorWidth = 16;
// Milliseconds, as QToolTip::showText takes them: 100 seconds.
constexpr int HintShowTime = 100000;

// The first control inside page that takes the focus with Tab, or nullptr.
QWidget* FirstControlOf(QWidget* page)
{
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // page, and controls outside page have to be skipped.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && CanTakeFocus(w))
            return w;
    }
    return nullptr;
}

} // namespace

TExPageControl::TExPageControl(QWidget* parent) : QWidget(parent)
{
    resize(150, 150);
}

// The sheets are child widgets and are deleted only after this body, by the QWidget destructor.
// Clearing their m_control first keeps their own destructors from calling RemovePage on a control
// that is already gone.
TExPageControl::~TExPageControl()
{
    for (TExTabSheet* page : m_pages)
        page->m_control = nullptr;
    m_pages.clear();
    m_tabs.clear();
    m_active = nullptr;
}

void TExPageControl::SetTabWidth(int width)
{
    m_tabWidth = width;
    AlignPages();
    update();
}

void TExPageControl::SetTabHeight(int height)
{
    // At least 1, because clicks and hints divide by the height to find the row.
    m_tabHeight = std::max(1, height);
    update();
}

void TExPageControl::SetImages(const TImageList* images)
{
    // Only the pointer is kept, so the list must live as long as it is set here.
    m_images = images;
    UpdateTabs();
}

void TExPageControl::SetImageNums(int count)
{
    // At least 1, because DrawTabIcon divides the picture width by it.
    m_imageNums = std::max(1, count);
    UpdateTabs();
}

void TExPageControl::SetShowTab(bool show)
{
    m_showTab = show;
    AlignPages();
    update();
}

void TExPageControl::SetShowTabMarker(bool show)
{
    m_showTabMarker = show;
    UpdateTabs();
}

void TExPageControl::SetShowBorder(bool show)
{
    m_showBorder = show;
    update();
}

int TExPageControl::TabIndexOf(const TExTabSheet* page) const
{
    const auto it = std::find(m_tabs.begin(), m_tabs.end(), page);
    return it == m_tabs.end() ? -1 : static_cast<int>(it - m_tabs.begin());
}

int TExPageControl::TabIndex() const
{
    return m_active ? TabIndexOf(m_active) : -1;
}

void TExPageControl::SetTabIndex(int index)
{
    // An index outside the tabs becomes nullptr, which leaves no page active.
    ChangeActivePage(index >= 0 && index < static_cast<int>(m_tabs.size()) ? m_tabs[index] : nullptr);
}

QRect TExPageControl::PageClientRect() const
{
    // At 150 x 150 without tabs this gives 140 x 140 at (5, 5). With tabs 32 wide, setLeft moves
    // only the left edge, to 37, and leaves 108 x 140.
    QRect r = rect().adjusted(PageInset, PageInset, -PageInset, -PageInset);
    if (m_showTab)
        r.setLeft(r.left() + m_tabWidth);
    return r;
}

// A hidden page tells no one that its controls came to need more room: its layout's
// request, or at the latest its showing, is the sign.
bool TExPageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

QSize TExPageControl::minimumSizeHint() const
{
    QSize largest(0, 0);
    // Hidden pages count too, so that switching pages does not change the minimum. If the largest
    // page asks for 200 x 100, tabs 32 wide make it 242 x 110.
    for (const TExTabSheet* page : m_pages)
        largest = largest.expandedTo(page->minimumSizeHint());
    const int tabs = m_showTab ? m_tabWidth : 0;
    return largest + QSize(2 * PageInset + tabs, 2 * PageInset);
}

void TExPageControl::AlignPages()
{
    const QRect area = PageClientRect();
    for (TExTabSheet* page : m_pages)
        page->setGeometry(area);
}

void TExPageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignPages();
}

void TExPageControl::ShowPage(TExTabSheet* page, bool visible)
{
    page->QWidget::setVisible(visible); // not the sheet's own: that would switch pages
}

// The focus leaves page for the page itself; false when a control there refused to let go
// (a field that did not accept its text keeps the focus).
bool TExPageControl::ReleaseFocusFrom(TExTabSheet* page)
{
    // The window's own focus widget is asked, as it is known even while another window is active.
    // When the page itself has the focus there is nothing to release.
    QWidget* form = window();
    QWidget* focus = form->focusWidget();
    if (!focus || !page->isAncestorOf(focus))
        return true;
    page->setFocus(Qt::OtherFocusReason);
    return form->focusWidget() == page;
}

// Switches to page, or to none with nullptr; a switch to none does not ask OnPageChanging. The
// switch can stop at two points, a control that keeps the focus or a handler that clears allow,
// and both come before m_active or the visibility of a page changes.
void TExPageControl::ChangeActivePage(TExTabSheet* page)
{
    if (page == m_active)
        return;
    QWidget* form = window();
    // Guarded, because code that runs when the focus leaves, or OnPageChanging, may delete the
    // control.
    const QPointer<QWidget> focusBefore = form->focusWidget();
    if (m_active && !ReleaseFocusFrom(m_active)) {
        UpdateTabs();
        return;
    }
    if (page) {
        bool allow = true;
        if (OnPageChanging)
            OnPageChanging(this, page, allow);
        if (!allow) {
            if (focusBefore && form->focusWidget() != focusBefore && CanTakeFocus(focusBefore))
                focusBefore->setFocus(Qt::OtherFocusReason); // the focus stays where it was
            return;
        }
        // The new page is raised and shown before the old one is hidden; both fill the same
        // rectangle, so the new one covers the old.
        page->raise();
        ShowPage(page, true);
        // ReleaseFocusFrom left the focus on the old page. It must move on before that page is
        // hidden, or Qt would pass it to the next widget in the focus chain.
        if (m_active && form->focusWidget() == m_active) {
            if (CanTakeFocus(page))
                page->setFocus(Qt::OtherFocusReason);
            else
                setFocus(Qt::OtherFocusReason);
        }
    }
    if (m_active)
        ShowPage(m_active, false);
    m_active = page;
    UpdateTabs();
    // The focus was only parked on the page; it now goes to the first control there that Tab would
    // reach.
    if (page && form->focusWidget() == page)
        if (QWidget* first = FirstControlOf(page))
            first->setFocus(Qt::TabFocusReason);
    // Called last, so that the handler already finds the new page in ActivePage.
    if (OnPageChanged)
        OnPageChanged(this);
}

// Adds page as the last one and tries to make it active. Its m_control and geometry are set before
// ChangeActivePage, because showing the page can run its OnShow handler. If OnPageChanging
// refuses, the page is still added but stays hidden.
void TExPageControl::InsertPage(TExTabSheet* page)
{
    m_pages.push_back(page);
    RebuildTabList(page);
    page->m_control = this;
    page->installEventFilter(this);
    updateGeometry();
    page->setGeometry(PageClientRect());
    ChangeActivePage(page);
}

// Also runs from the sheet's destructor, so every pointer to page must be gone from here when it
// returns. A page that is not in m_pages is ignored.
void TExPageControl::RemovePage(TExTabSheet* page)
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end())
        return;
    m_pages.erase(it);
    page->m_control = nullptr;
    page->removeEventFilter(this);
    updateGeometry();
    const int tab = TabIndexOf(page);
    const bool wasActive = page == m_active;
    if (wasActive) {
        // The page is going: it is never kept as the active page, with or without a tab.
        m_active = nullptr;
        ShowPage(page, false);
    }
    if (tab >= 0)
        m_tabs.erase(m_tabs.begin() + tab);
    // After a tab goes, the tab now in its place (or the first) is shown; a page without a
    // tab that was not shown changes nothing.
    TExTabSheet* next = m_active;
    // With tabs A, B, C, removing B at 1 leaves A, C and picks C; removing C at 2 finds no tab
    // there and picks A.
    if (tab >= 0 || wasActive) {
        if (tab >= 0 && tab < static_cast<int>(m_tabs.size()))
            next = m_tabs[tab];
        else
            next = m_tabs.empty() ? nullptr : m_tabs.front();
    }
    try {
        // m_active is already nullptr here, so ChangeActivePage(nullptr) would return at once
        // without telling anyone.
        if (wasActive && !next && OnPageChanged)
            OnPageChanged(this); // from the page that went to none
        else
            ChangeActivePage(next);
    } catch (...) {
        // A handler failing while a page goes away must not keep it.
    }
    UpdateTabs();
}

// Builds the list from m_pages, so that a tab shown again returns to its page's place in the order
// and not to the end.
void TExPageControl::RebuildTabList(TExTabSheet* page)
{
    m_tabs.clear();
    for (TExTabSheet* p : m_pages)
        if (p->TabVisible())
            m_tabs.push_back(p);
    if (TabIndexOf(page) < 0)
        m_tabs.push_back(page);
    UpdateTabs();
}

// Takes away only the tab: the page stays in m_pages and, if it was active, stays shown, with
// TabIndex at -1.
void TExPageControl::DeleteTab(TExTabSheet* page)
{
    const int tab = TabIndexOf(page);
    if (tab >= 0)
        m_tabs.erase(m_tabs.begin() + tab);
    UpdateTabs();
}

void TExPageControl::UpdateTabs()
{
    // A few pixels past the column, to take in the line at its right edge that DrawTabs paints.
    if (m_showTab)
        update(0, 0, m_tabWidth + 4, height());
}

void TExPageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Pen.Style = m_showBorder ? psSolid : psClear;
    canvas.Pen.Color = clGray;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    // Painted first, since the active tab then draws over a part of this frame's left edge.
    canvas.Rectangle(m_showTab ? m_tabWidth : 0, 0, width(), height());
    DrawTabs(canvas);
}

void TExPageControl::DrawActiveTab(TCanvas& canvas, const TRect& row)
{
    const int w = m_tabWidth;
    QRegion clip(row.ToQRect());
    canvas.SelectClipRgn(&clip);
    canvas.Pen = TPen{clGray, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWindow, bsSolid};
    // Drawn 3 pixels wider than the row but clipped to it: the right border and round corners are
    // cut away, and the tab looks open towards the page.
    canvas.RoundRect(0, row.Top, w + 3, row.Bottom, 5, 5);
    if (m_showTabMarker) {
        // The marker is an 18 pixel wide shape of which the clip lets only the leftmost 3 pixels
        // through.
        QRegion marker(TRect{0, row.Top, 3, row.Bottom + 1}.ToQRect());
        canvas.SelectClipRgn(&marker);
        canvas.Pen = TPen{TabMarkerPen, 1, psSolid, pmCopy};
        canvas.Brush = TBrush{TabMarkerFill, bsSolid};
        canvas.RoundRect(0, row.Top, 18, row.Bottom, 3, 5);
    }
    // Without this the clip would also cut off what is drawn next.
    canvas.SelectClipRgn(nullptr);
}

void TExPageControl::DrawTabs(TCanvas& canvas)
{
    if (!m_showTab)
        return;
    const int w = m_tabWidth;
    const TColor face = QColorToColor(palette().color(QPalette::Window));
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        const TRect row{0, i * m_tabHeight, w, (i + 1) * m_tabHeight};
        const bool active = m_tabs[i] == m_active;
        if (active) {
            DrawActiveTab(canvas, row);
        } else {
            canvas.Brush = TBrush{face, bsSolid};
            canvas.FillRect(row);
        }
        // At the active tab the window colour wipes out the frame's edge, which joins tab and
        // page; beside the other tabs the edge stays grey.
        canvas.Pen = TPen{active ? clWindow : clGray, 1, psSolid, pmCopy};
        canvas.MoveTo(w, row.Top);
        canvas.LineTo(w, row.Bottom);
        if (active) {
            canvas.Pen.Color = clGray;
            canvas.MoveTo(w, row.Top);
            canvas.LineTo(w + 1, row.Top);
        }
        DrawTabIcon(canvas, m_tabs[i], i, active, active ? clWindow : face);
    }
}

void TExPageControl::DrawTabIcon(TCanvas& canvas, const TExTabSheet* sheet, int row, bool active, TColor background)
{
    if (!m_images)
        return;
    const TRect rowRect{0, row * m_tabHeight, m_tabWidth, (row + 1) * m_tabHeight};
    // A sheet whose index is not in the list gets a plain grey row instead of an icon.
    if (!m_images->HasIndex(sheet->ImageIndex())) {
        canvas.Brush = TBrush{clGray, bsSolid};
        canvas.FillRect(rowRect);
        return;
    }
    const QImage& image = m_images->Image(sheet->ImageIndex());
    // Pictures 48 x 24 with two variants give parts 24 wide; in a 32 x 32 tab the part of row 1
    // lands at x 4, y 36.
    const int partWidth = m_images->Width() / m_imageNums;
    const int x = (m_tabWidth - partWidth) / 2;
    const int y = (m_tabHeight - m_images->Height()) / 2 + row * m_tabHeight;
    if (m_imageNums == 1) {
        canvas.Draw(x, y, image);
        return;
    }
    // The part has no alpha channel, so it is filled with the tab's own background for the
    // transparent areas of the picture to show.
    QImage part(partWidth, m_images->Height(), QImage::Format_RGB32);
    part.fill(ColorToQColor(background));
    QPainter painter(&part);
    // Shifting the picture left by one part brings the second variant into view.
    painter.drawImage(active ? -partWidth : 0, 0, image);
    painter.end();
    canvas.Draw(x, y, part);
}

void TExPageControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A negative y must be ruled out, because the division rounds towards zero and would make -5
    // row 0.
    if (event->button() == Qt::LeftButton && m_showTab && p.x() <= m_tabWidth && p.y() >= 0) {
        const int row = p.y() / m_tabHeight;
        // The tab of a disabled sheet does nothing, yet the click is accepted, as is one below the
        // last tab.
        if (row < static_cast<int>(m_tabs.size()) && m_tabs[row]->isEnabled()) {
            ChangeActivePage(m_tabs[row]);
            UpdateTabs();
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool TExPageControl::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint p = help->pos();
    const int row = p.y() / m_tabHeight;
    if (m_showTab && p.x() <= m_tabWidth && p.y() >= 0 && row < static_cast<int>(m_tabs.size())) {
        const TExTabSheet* sheet = m_tabs[row];
        if (sheet->ShowHint() && !sheet->Hint().isEmpty()) {
            const QRect rowRect(0, row * m_tabHeight, m_tabWidth, m_tabHeight);
            const QPoint at = mapToGlobal(QPoint(rowRect.left() + HintCursorWidth, rowRect.top() + 2));
            // Qt hides the hint when the mouse leaves rowRect, so the next tab can bring up its
            // own.
            QToolTip::showText(at, sheet->Hint(), this, rowRect, HintShowTime);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}
