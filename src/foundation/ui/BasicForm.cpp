/*
 * Gives the forms shared behaviour: a painting hook, enabling of whole control groups, a common
 * font and pop-up placement. SetControlsEnabled walks down the widget tree one level per call and
 * resets check boxes and radio groups as it disables them. PlaceFormNearPoint gathers the sizes
 * and moves the form, while FormPositionNearPoint does the arithmetic without touching a widget.
 */
#include "foundation/ui/BasicForm.h"

#include "foundation/ui/ControlSupport.h"


#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

TBasicForm::TBasicForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

bool TBasicForm::PaletteChanged(bool)
{
    return true;
}

TPaintablePanel::TPaintablePanel(QWidget* parent) : QFrame(parent) {}

void TPaintablePanel::paintEvent(QPaintEvent* event)
{
    // The frame is painted first; the other way round it could cover what the owner draws.
    QFrame::paintEvent(event);
    if (OnPaint)
        OnPaint(this);
}

namespace {

bool IsEdit(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// A group box whose direct children include radio buttons.
QRadioButton* FirstRadioButton(QWidget* w)
{
    if (!qobject_cast<QGroupBox*>(w))
        return nullptr;
    const auto radios = w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    return radios.isEmpty() ? nullptr : radios.first();
}

} // namespace

void SetControlsEnabled(QWidget* parent, bool enabled)
{
    if (!parent)
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Child windows such as dialogs are left alone, with everything inside them.
        if (child->isWindow())
            continue;
        child->setEnabled(enabled);
        if (IsEdit(child) || qobject_cast<QComboBox*>(child))
            SetFieldColour(child, enabled);
        if (auto* box = qobject_cast<QCheckBox*>(child); box && !enabled)
            box->setChecked(false);
        // Radio buttons exclude each other by default, so checking the first clears the others.
        if (QRadioButton* first = FirstRadioButton(child); first && !enabled)
            first->setChecked(true);
        if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            SetControlsEnabled(child, enabled);
    }
}

void SetStandardFormFont(QWidget* form)
{
    if (!form)
        return;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(9);
    form->setFont(font);
}

TPoint FormPositionNearPoint(const TPoint& p, int formWidth, int formHeight, int screenWidth, int screenHeight)
{
    // With p (100, 700), a 300 by 200 form and a 1024 by 768 screen, X goes from -50 to 0; Y
    // starts at 710, 710 + 200 passes 768, so the form goes above at 700 - 200 - 10 = 490.
    TPoint at{p.X - formWidth / 2, p.Y + 10};
    if (at.X < 0)
        at.X = 0;
    else if (at.X + formWidth > screenWidth)
        at.X = screenWidth - formWidth;
    if (at.Y + formHeight > screenHeight) {
        at.Y = p.Y - formHeight - 10;
        if (at.Y < 0)
            at.Y = 0;
    }
    return at;
}

void PlaceFormNearPoint(QWidget* form, const TPoint& p)
{
    if (!form)
        return;
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(form->width(), form->height());
    const TPoint at = FormPositionNearPoint(p, form->width(), form->height(), size.width(), size.height());
    form->move(at.X, at.Y);
}
