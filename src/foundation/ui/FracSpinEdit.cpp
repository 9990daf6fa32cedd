/*
 * Keeps an integer m_value and shows it in a text field as a decimal number. Typed text goes
 * through ApplyText, which parses, scales, limits and stores it; clicks and arrow keys go through
 * SpinUp or SpinDown into SpinTo. Both paths store by way of SetValueShown, which rewrites the
 * field, and only they call OnChange; the setters stay silent. m_fraction and m_scale must change
 * together, since text is converted with them in both directions.
 */
#include "foundation/ui/FracSpinEdit.h"

#include "platform/MessageService.h"
#include "platform/Rounding.h"

#include <QResizeEvent>
#include <algorithm>

namespace {

// Bound on the scaled number, a little below the 2147483647 an int32_t holds. With two decimal
// places, typed numbers up to 20000000.00 pass.
constexpr int64_t RoundLimit = 2000000000;

int64_t PowerOfTen(int exponent)
{
    int64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

} // namespace

TFracSpinEdit::TFracSpinEdit(QWidget* parent) : QWidget(parent), m_edit(new TMyEdit(TAlignment::taLeftJustify, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    m_edit->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { EditKeyDown(key, shift); };
    m_edit->OnReturn = [this] { return EditReturn(); };
    // Judges single characters only; the form of the whole number is left to ApplyText. Codes
    // below 0x20 are control characters such as Backspace.
    m_edit->OnKeyPress = [](QChar c) {
        const bool passes = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                            c == QLatin1Char('.') || c.unicode() < 0x20;
        if (!passes)
            Beep();
        return passes;
    };
    m_edit->OnEnter = [this] { m_edit->selectAll(); };
    m_edit->OnExit = [this] { EditExit(); };
    const QSize editSize = m_edit->sizeHint();
    resize(editSize.width(), editSize.height());
    CreateSpinButton(0);
    UpdateText();
    ArrangeControls();
}

void TFracSpinEdit::SetValueShown(int32_t value)
{
    m_value = value;
    UpdateText();
    m_edit->selectAll();
}

void TFracSpinEdit::SetValue(int32_t value)
{
    if (value != m_value)
        SetValueShown(value);
}

void TFracSpinEdit::SetOffset(int32_t offset)
{
    if (offset == m_offset)
        return;
    // m_value stays and the number shown moves: 150 with one decimal place reads 15.0, and 10.0
    // once the offset is 50.
    m_offset = offset;
    UpdateText();
    m_edit->selectAll();
    updateGeometry();
}

void TFracSpinEdit::SetMinValue(int32_t value)
{
    if (value == m_minValue)
        return;
    m_minValue = value;
    // std::clamp in ClampValue needs minimum <= maximum, so the other limit moves first. From
    // 0..0, a minimum of 10 gives 10..10 and lifts a value of 0 to 10.
    if (m_maxValue < value)
        m_maxValue = value;
    ClampValue();
    updateGeometry();
}

void TFracSpinEdit::SetMaxValue(int32_t value)
{
    if (value == m_maxValue)
        return;
    m_maxValue = value;
    if (m_minValue > value)
        m_minValue = value;
    ClampValue();
    updateGeometry();
}

void TFracSpinEdit::ClampValue()
{
    SetValueShown(std::clamp(m_value, m_minValue, m_maxValue));
}

void TFracSpinEdit::SetFraction(int fraction)
{
    fraction = std::clamp(fraction, 0, MaxFraction);
    if (fraction == m_fraction)
        return;
    for (int place = fraction + 1; place < SpinCount; ++place) {
        delete m_spins[place];
        m_spins[place] = nullptr;
    }
    m_fraction = fraction;
    m_scale = PowerOfTen(fraction);
    UpdateText();
    m_edit->selectAll();
    ArrangeControls();
    updateGeometry();
}

TFracSpinOptions TFracSpinEdit::SpinOptions() const
{
    TFracSpinOptions options;
    for (int place = 0; place < SpinCount; ++place)
        if (m_spins[place])
            options.Include(TFracSpinOption(place));
    return options;
}

void TFracSpinEdit::SetSpinOptions(TFracSpinOptions options)
{
    if (options == SpinOptions())
        return;
    const int fractionBefore = m_fraction;
    for (int place = 0; place < SpinCount; ++place) {
        const bool wanted = options.Contains(TFracSpinOption(place));
        if (wanted && !m_spins[place]) {
            // The places grow to give the button a digit to step; removing a button does not take
            // them back. A value of 5 without decimals reads 0.05 once the second-place button is
            // added.
            if (m_fraction < place) {
                m_fraction = place;
                m_scale = PowerOfTen(place);
            }
            CreateSpinButton(place);
        } else if (!wanted && m_spins[place]) {
            delete m_spins[place];
            m_spins[place] = nullptr;
        }
    }
    if (m_fraction != fractionBefore)
        UpdateText();
    ArrangeControls();
    updateGeometry();
}

// The slot must be empty, as its old pointer is overwritten without a delete. show() is needed
// because Qt keeps a child added to a visible parent hidden.
void TFracSpinEdit::CreateSpinButton(int place)
{
    auto* button = new TMySpinButton(this);
    button->setProperty("place", place); // the button's tag
    button->SetFocusControl(m_edit);
    button->setEnabled(m_enabled);
    button->OnUpClick = [this, place](TMySpinButton*) { SpinUp(place); };
    button->OnDownClick = [this, place](TMySpinButton*) { SpinDown(place); };
    button->show();
    m_spins[place] = button;
}

void TFracSpinEdit::SetUnitLabel(const QString& text)
{
    if (text == m_unitText)
        return;
    m_unitText = text;
    if (text.isEmpty()) {
        delete m_label;
        m_label = nullptr;
    } else if (!m_label) {
        m_label = new QLabel(this);
        m_label->show();
    }
    // ArrangeControls puts the text into the label, so it runs before updateGeometry, whose size
    // hint measures that label.
    ArrangeControls();
    updateGeometry();
}

void TFracSpinEdit::SetAlignment(TAlignment alignment)
{
    if (alignment == m_edit->Alignment())
        return;
    m_edit->SetAlignment(alignment);
    UpdateText();
}

void TFracSpinEdit::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_edit->setEnabled(enabled);
    SetFieldColour(m_edit, enabled);
    for (TMySpinButton* button : m_spins)
        if (button)
            button->setEnabled(enabled);
    setEnabled(enabled);
}

QString TFracSpinEdit::TextOf(int32_t value) const
{
    const double shown = (static_cast<double>(value) - m_offset) / static_cast<double>(m_scale);
    return QString::asprintf("%.*f", m_fraction, shown);
}

void TFracSpinEdit::UpdateText()
{
    m_edit->setText(TextOf(m_value));
}

// The arrow buttons are half as wide as the control is high.
int TFracSpinEdit::SpinButtonWidth() const
{
    return height() / 2;
}

QSize TFracSpinEdit::minimumSizeHint() const
{
    const int height = m_edit->sizeHint().height();
    // Both limits are measured, as the minus sign can make the minimum the longer text, as in
    // -100..50.
    int width = std::max(FieldWidthFor(*m_edit, TextOf(m_minValue)), FieldWidthFor(*m_edit, TextOf(m_maxValue)));
    const auto spins = std::count_if(m_spins.begin(), m_spins.end(), [](const TMySpinButton* s) { return s; });
    if (spins > 0)
        width += static_cast<int>(spins) * (height / 2) + 2;
    if (m_label)
        width += m_label->sizeHint().width() + 2;
    return {width, height};
}

// Places from the right edge inwards: label, finest button to whole-number button, then the field
// in what is left. With width 100, height 20, a label 15 wide and one button, the label starts at
// 85, the button at 73, and the field gets 71.
void TFracSpinEdit::ArrangeControls()
{
    const int h = height();
    int x = width();
    if (m_label) {
        m_label->setText(m_unitText);
        m_label->adjustSize();
        m_label->move(width() - m_label->width(), (h - m_label->height()) / 2);
        x = m_label->x() - 2;
    }
    bool anySpin = false;
    for (int place = SpinCount - 1; place >= 0; --place) {
        if (TMySpinButton* button = m_spins[place]) {
            const int w = SpinButtonWidth();
            button->setGeometry(x - w, 0, w, h);
            x -= w;
            anySpin = true;
        }
    }
    if (anySpin)
        x -= 2;
    m_edit->setGeometry(0, 0, std::max(0, x), h);
}

void TFracSpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeControls();
}

int64_t TFracSpinEdit::StepOf(int place) const
{
    return place >= m_fraction ? 1 : PowerOfTen(m_fraction - place);
}

void TFracSpinEdit::SpinUp(int place)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    // The offset is taken off for the search and put back after it, so the multiples are those of
    // the number shown. 64-bit arithmetic keeps the subtraction from overflowing.
    const int64_t moved = NextMultipleAbove(int64_t(m_value) - m_offset, StepOf(place)) + m_offset;
    SpinTo(std::min<int64_t>(moved, m_maxValue));
}

void TFracSpinEdit::SpinDown(int place)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    const int64_t moved = NextMultipleBelow(int64_t(m_value) - m_offset, StepOf(place)) + m_offset;
    SpinTo(std::max<int64_t>(moved, m_minValue));
}

void TFracSpinEdit::SpinTo(int64_t value)
{
    SetValueShown(ClampToInt32(value));
    if (OnChange)
        OnChange(this); // every click, also when the value stayed
}

int TFracSpinEdit::FirstSpinButton() const
{
    for (int place = 0; place < SpinCount; ++place)
        if (m_spins[place])
            return place;
    return -1;
}

void TFracSpinEdit::SpinByKey(bool up)
{
    const int place = FirstSpinButton();
    if (place < 0)
        return;
    if (up)
        SpinUp(place);
    else
        SpinDown(place);
}

void TFracSpinEdit::EditKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    const bool up = key == Qt::Key_Up;
    // The step is queued so that it runs after the key event has been handled; with this as the
    // context, Qt drops it if the control is destroyed first.
    key = 0;
    QMetaObject::invokeMethod(this, [this, up] { SpinByKey(up); }, Qt::QueuedConnection);
}

bool TFracSpinEdit::EditReturn()
{
    // Moving on does not apply the text here; leaving the field does, through EditExit. In the
    // other mode a refused text returns true, which keeps Enter from the default button.
    if (m_nextByReturn) {
        PostNextDialogControl(m_edit);
        return true;
    }
    return !ApplyText();
}

void TFracSpinEdit::EditExit()
{
    if (ApplyText())
        UpdateText();
}

void TFracSpinEdit::ShowTextError(const AnsiString& message)
{
    // m_value is untouched, so UpdateText brings back the last accepted number. The focus is set
    // after the box has closed, since the box takes it.
    ShowError(message);
    UpdateText();
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}

bool TFracSpinEdit::ApplyText()
{
    long double typed = 0;
    if (!TextToReal(m_edit->text(), typed)) {
        ShowTextError(Sjis("書式が違います"));
        return false;
    }
    const int64_t scaled = Round(typed * m_scale);
    if (scaled < -RoundLimit || scaled > RoundLimit) {
        // Refused like a format error, so the field never shows a number it does not hold.
        ShowTextError(Sjis("数値が大き過ぎます"));
        return false;
    }
    // A number outside the limits is pulled to the nearer one without an error: with one decimal
    // place, offset 0 and a maximum of 1000, typing 250 gives 2500, then 1000, shown as 100.0.
    const int64_t n = std::clamp<int64_t>(scaled, m_minValue, m_maxValue);
    const int32_t before = m_value;
    SetValueShown(ClampToInt32(n + m_offset));
    if (m_value != before && OnChange)
        OnChange(this);
    return true;
}
