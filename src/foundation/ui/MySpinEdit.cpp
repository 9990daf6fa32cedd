#include "foundation/ui/MySpinEdit.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <limits>

#include <QLocale>
#include <QRegularExpression>

namespace {

// A whole number too long for 32 bits reads as the 32-bit bound on its side, so that the
// range clamps it like any other number beyond it instead of it reading as no number.
bool ParseInteger(const QString& text, int32_t& value)
{
    bool ok = false;
    const int result = text.toInt(&ok, 10);
    if (ok) {
        value = result;
        return true;
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)[0-9]+\\s*$"));
    const QRegularExpressionMatch match = wholeNumber.match(text);
    if (!match.hasMatch())
        return false;
    value = match.captured(1) == QLatin1String("-") ? std::numeric_limits<int32_t>::min()
                                                    : std::numeric_limits<int32_t>::max();
    return true;
}

} // namespace

TMySpinEdit::TMySpinEdit(QWidget* parent)
    : QWidget(parent), m_edit(new TMyEdit(TAlignment::taLeftJustify, this)), m_button(new TMySpinButton(this))
{
    setFocusProxy(m_edit);
    m_edit->setText(QStringLiteral("0"));
    m_button->SetFocusControl(m_edit);
    m_button->OnUpClick = [this](TMySpinButton*) { UpClick(); };
    m_button->OnDownClick = [this](TMySpinButton*) { DownClick(); };
    m_edit->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Up)
            UpClick();
        else if (key == Qt::Key_Down)
            DownClick();
        else
            return;
        key = 0;
    };
    m_edit->OnKeyPress = [this](QChar c) {
        if (AcceptsCharacter(c))
            return true;
        Beep();
        return false;
    };
    m_edit->OnExit = [this] { EditExit(); };
    // Enter takes what was typed as leaving the field would, then goes on to the dialog's
    // default button, which would otherwise close the dialog without it.
    m_edit->OnReturn = [this] {
        EditExit();
        return false;
    };
    connect(m_edit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    resize(sizeHint());
}

void TMySpinEdit::SetMinValue(int32_t value)
{
    m_minValue = value;
    updateGeometry();
}

void TMySpinEdit::SetMaxValue(int32_t value)
{
    m_maxValue = value;
    updateGeometry();
}

QSize TMySpinEdit::minimumSizeHint() const
{
    const int digits = std::max(FieldWidthFor(*m_edit, QString::number(m_minValue)),
                                FieldWidthFor(*m_edit, QString::number(m_maxValue)));
    return {digits + ButtonWidth, 22};
}

bool TMySpinEdit::AcceptsCharacter(QChar c) const
{
    if (!m_editorEnabled)
        return c.unicode() < 0x20 && c.unicode() != 0x08;
    if (c.unicode() < 0x20)
        return true;
    return c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLocale().decimalPoint();
}

int32_t TMySpinEdit::Value() const
{
    int32_t value = m_minValue;
    ParseInteger(m_edit->text(), value);
    return value;
}

int32_t TMySpinEdit::CheckValue(int32_t value) const
{
    if (m_maxValue < m_minValue)
        return value;
    return std::clamp(value, m_minValue, m_maxValue);
}

void TMySpinEdit::SetValue(int32_t value)
{
    m_edit->setText(QString::number(CheckValue(value)));
    m_pendingChange = false;
}

void TMySpinEdit::UpClick()
{
    Spin(m_increment);
}

void TMySpinEdit::DownClick()
{
    Spin(-int64_t(m_increment));
}

void TMySpinEdit::Spin(int64_t delta)
{
    if (ReadOnly()) {
        Beep();
        return;
    }
    const bool typedBefore = m_pendingChange;
    m_spinClick = true;
    SetValue(ClampToInt32(int64_t(Value()) + delta));
    if (m_spinClick) {
        // The text stayed (at a bound): the flag must not make the next keystroke an
        // announced change, and a typed change the arrow did not alter is still pending.
        m_spinClick = false;
        m_pendingChange = typedBefore;
    }
    m_edit->selectAll();
}

void TMySpinEdit::TextChanged()
{
    if (m_spinClick) {
        m_spinClick = false;
        m_pendingChange = false;
        if (OnChange)
            OnChange(this);
    } else {
        m_pendingChange = true;
    }
}

void TMySpinEdit::EditExit()
{
    int32_t typed = 0;
    if (!ParseInteger(m_edit->text(), typed))
        m_edit->setText(QString::number(CheckValue(m_minValue)));
    else if (CheckValue(typed) != typed)
        m_edit->setText(QString::number(CheckValue(typed)));
    if (m_pendingChange) {
        m_pendingChange = false;
        if (OnChange)
            OnChange(this);
    }
}

void TMySpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int buttonWidth = std::min(ButtonWidth, width());
    m_edit->setGeometry(0, 0, width() - buttonWidth, height());
    m_button->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}
