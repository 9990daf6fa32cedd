/*
 * Separates moves by the program from moves by the user. SetRange and SetPosition raise m_setting
 * around Qt's call, so Moved stays quiet. With Tracking, Moved reports each change; without it,
 * EndScroll reports once if the value differs from m_lastReported.
 */
#include "foundation/ui/MyScrollBar.h"

#include "platform/Exceptions.h"

#include <QStyle>

TMyScrollBar::TMyScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    setSingleStep(1); // SmallChange
    setPageStep(1);   // LargeChange
    setTracking(true); // every move reaches Moved, which decides
    resize(121, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_setting = true;
    setRange(0, m_range - m_page);
    m_setting = false;
    connect(this, &QAbstractSlider::valueChanged, this, [this] { Moved(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { EndScroll(); });
}

void TMyScrollBar::SetKind(Qt::Orientation kind)
{
    if (kind == orientation())
        return;
    if (!Loading)
        resize(height(), width());
    setOrientation(kind);
}

void TMyScrollBar::SetPage(int page)
{
    if (!Loading)
        throw Exception(Sjis("TMyScrollBar.Pageプロパティへの書き込みはデザイン時以外はできません"));
    // Page 10 gives range 1000 and positions 0 to 990.
    if (page > 0)
        SetRange(page * 100, page);
    else
        SetRange(100, 0);
}

void TMyScrollBar::SetRange(int range, int page)
{
    if (range == m_range && page == m_page)
        return;
    m_range = std::max(1, range);
    m_page = std::clamp(page, 0, m_range);
    m_setting = true;
    // A page of 0 counts as 1 here, so range 100 ends at 99.
    setRange(0, std::max(0, m_range - std::max(m_page, 1))); // the thumb ends a page before the range
    m_setting = false;
    // A smaller range can pull the value in; noting it here keeps EndScroll from reporting that as
    // a scroll.
    m_lastReported = value();
}

void TMyScrollBar::SetPosition(int position)
{
    m_setting = true;
    setValue(position);
    m_setting = false;
    m_lastReported = value();
}

void TMyScrollBar::Change()
{
    // An override has to call this base method, or EndScroll would report the same value again.
    m_lastReported = value();
    if (OnChange)
        OnChange(this);
}

void TMyScrollBar::Moved()
{
    if (!m_setting && Tracking)
        Change();
}

void TMyScrollBar::EndScroll()
{
    // One release can arrive both as sliderReleased and through mouseReleaseEvent; the second
    // finds the value already reported.
    if (!Tracking && value() != m_lastReported)
        Change();
}

void TMyScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    EndScroll();
}

void TMyScrollBar::keyReleaseEvent(QKeyEvent* event)
{
    QScrollBar::keyReleaseEvent(event);
    EndScroll();
}
