/*
 * Edits a length held in hundredths of a millimetre, by typing or by two spin buttons. Typed text
 * goes through UpdateValue and ParseLength, a spin click through SpinUp or SpinDown and then Spin;
 * both paths store into the bound TCoordValue, refresh the text with ShowValue and may then call
 * OnChange. The field shows the distance from m_origin, while the stored Value is absolute. The
 * editor writes into the caller's own object, and SetValue(nullptr) ends that binding.
 */
#include "foundation/ui/CoordEditor.h"

#include "platform/MessageService.h"
#include "platform/Rounding.h"

#include <QEvent>
#include <QFrame>

namespace {

constexpr int64_t RoundLimit = 2000000000;

const QString& UnitText()
{
    static const QString mm = QStringLiteral("mm");
    return mm;
}

bool IsNumberCharacter(QChar c)
{
    // Neither a plus sign nor an "e" belongs here: in "1e3" the number ends after 1 and "e3" is
    // then looked up as a unit.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Millimetres per unit typed after the number; 0 for an unknown unit.
long double MillimetersPerUnit(const QString& unit)
{
    if (unit.isEmpty())
        return 1;
    if (unit == QLatin1String("i") || unit == QLatin1String("in") || unit == QLatin1String("inch"))
        return MillimetersPerInch;
    if (unit == QLatin1String("p") || unit == QLatin1String("pt") || unit == QLatin1String("point"))
        return MillimetersPerPoint;
    return 0;
}

} // namespace

TCoordEditor::TCoordEditor(QWidget* panel, TCoordEditorOptions options)
    : QObject(panel),
      m_panel(panel),
      m_options(options),
      m_edit(new TMyEdit(TAlignment::taLeftJustify, panel)),
      m_fineSpin(new TMySpinButton(panel)),
      m_coarseSpin(new TMySpinButton(panel)),
      m_label(new QLabel(UnitText(), panel))
{
    if (auto* frame = qobject_cast<QFrame*>(panel))
        frame->setFrameShape(QFrame::NoFrame);
    if (options.testFlag(TCoordEditorOption::OpaqueBackground)) {
        m_shape = new QWidget(panel);
        m_shape->setAutoFillBackground(true);
        QPalette palette = m_shape->palette();
        palette.setColor(QPalette::Window, panel->palette().color(QPalette::Window));
        m_shape->setPalette(palette);
        m_shape->lower();
    }
    panel->setFocusProxy(m_edit);
    m_edit->setMaxLength(10);
    m_edit->OnExit = [this] { UpdateValue(); };
    m_edit->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        if (OnKeyDown)
            OnKeyDown(this, key, shift);
    };
    // Enter only moves the focus; the value is committed by OnExit as the field is left.
    m_edit->OnReturn = [this] {
        PostNextDialogControl(m_edit);
        return true;
    };
    for (TMySpinButton* spin : {m_fineSpin, m_coarseSpin}) {
        const int step = spin == m_fineSpin ? FineStep : CoarseStep;
        spin->SetFocusControl(m_edit);
        spin->OnUpClick = [this, step](TMySpinButton*) { SpinUp(step); };
        spin->OnDownClick = [this, step](TMySpinButton*) { SpinDown(step); };
    }
    QFont small = m_label->font();
    small.setPointSize(8);
    m_label->setFont(small);
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    panel->installEventFilter(this);
    // The label's font must be final here, as Layout measures the unit text with it.
    Layout();
}

void TCoordEditor::Layout()
{
    if (!m_panel)
        return;
    const int w = m_panel->width();
    const int h = m_panel->height();
    if (m_shape)
        m_shape->setGeometry(0, 0, w, h);
    // Placed from right to left: label, fine spin, coarse spin, then the edit takes what is left,
    // never less than 0. Measuring UnitText and not the label's text keeps the positions when the
    // label is cleared.
    const QSize labelSize = QFontMetrics(m_label->font()).size(Qt::TextSingleLine, UnitText());
    m_label->setGeometry(w - labelSize.width(), (h - labelSize.height()) / 2, labelSize.width(), labelSize.height());
    const int editHeight = m_edit->sizeHint().height();
    const int editTop = (h - editHeight) / 2;
    const int fineLeft = m_label->x() - 1 - SpinWidth;
    m_fineSpin->setGeometry(fineLeft, editTop, SpinWidth, editHeight);
    m_coarseSpin->setGeometry(fineLeft - SpinWidth, editTop, SpinWidth, editHeight);
    m_edit->setGeometry(0, editTop, std::max(0, m_coarseSpin->x() - 1), editHeight);
}

bool TCoordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        Layout();
    return QObject::eventFilter(watched, event);
}

QString TCoordEditor::FormatValue(const char* format, double value)
{
    QString text = QString::asprintf(format, value);
    // 12.50 becomes 12.5 and 100.00 becomes 100. The format must print a decimal point, or zeros
    // of the whole number would go too.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

void TCoordEditor::ShowValue()
{
    // Subtracting as double keeps the difference from overflowing. With Value 5000 and origin 2000
    // the field shows 30.
    if (m_value)
        m_edit->setText(FormatValue("%.2f", (double(m_value->Value) - m_origin) / 100.0));
}

void TCoordEditor::SetPartsEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    SetFieldColour(m_edit, enabled);
    m_fineSpin->setEnabled(enabled);
    m_coarseSpin->setEnabled(enabled);
}

void TCoordEditor::SetValue(TCoordValue* value)
{
    m_value = value;
    if (value) {
        ShowValue();
        m_label->setText(UnitText());
        m_label->show();
        SetPartsEnabled(m_enabled);
    } else {
        m_edit->clear();
        // m_enabled is left as it was, so the next bound value gets the last setting back.
        SetPartsEnabled(false);
        m_label->clear();
        m_label->hide();
    }
}

void TCoordEditor::SetOrigin(int32_t origin)
{
    m_origin = origin;
    ShowValue();
}

void TCoordEditor::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    SetPartsEnabled(enabled);
}

bool TCoordEditor::Focused() const
{
    return (m_panel && m_panel->hasFocus()) || m_edit->hasFocus();
}

void TCoordEditor::Refuse(const char* message)
{
    ShowError(Sjis(message));
    // The old value is shown before the focus returns, so the refused text is not parsed again on
    // leaving.
    ShowValue();
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool TCoordEditor::ParseLength(int64_t& length, const char*& error) const
{
    const QString text = m_edit->text();
    qsizetype end = 0;
    while (end < text.size() && IsNumberCharacter(text.at(end)))
        ++end;
    long double number = 0;
    if (!TextToReal(text.left(end), number)) {
        error = "書式が違います";
        return false;
    }
    const long double perUnit = MillimetersPerUnit(text.mid(end).toLower());
    if (perUnit == 0) {
        error = "単位が違っています";
        return false;
    }
    // "1.5in" at 25.4 mm an inch is 1.5 * 25.4 * 100 = 3810.
    length = Round(perUnit * number * 100);
    if (length < -RoundLimit || length > RoundLimit) {
        error = "数値が大きすぎます";
        return false;
    }
    return true;
}

bool TCoordEditor::UpdateValue()
{
    if (!m_value)
        return true; // nothing bound, nothing to commit
    int64_t length = 0;
    const char* error = nullptr;
    if (!ParseLength(length, error)) {
        Refuse(error);
        return false;
    }
    length += m_origin;
    // The limit is on the absolute value: with origin 1000, typing -15 gives -1500 + 1000 = -500,
    // stored as 0 and shown as -10.
    if (!m_options.testFlag(TCoordEditorOption::AllowNegative) && length < 0)
        length = 0;
    const int32_t result = ClampToInt32(length);
    const bool changed = result != m_value->Value;
    m_value->Value = result;
    // Shown even when unchanged, so "5.00" turns into "5" and a typed unit is converted.
    ShowValue();
    if (changed && OnChange)
        OnChange(this);
    return true;
}

void TCoordEditor::SpinUp(int step)
{
    // Multiples are counted from the origin: with Value 1234, origin 1000 and step 100, 234 goes
    // up to 300 and Value becomes 1300.
    if (m_value)
        Spin(NextMultipleAbove(int64_t(m_value->Value) - m_origin, step));
}

void TCoordEditor::SpinDown(int step)
{
    if (m_value)
        Spin(NextMultipleBelow(int64_t(m_value->Value) - m_origin, step));
}

// Needs a bound value; SpinUp and SpinDown test for it before they call.
void TCoordEditor::Spin(int64_t moved)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    if (!m_options.testFlag(TCoordEditorOption::AllowNegative) && moved + m_origin < 0)
        moved = -int64_t(m_origin);
    m_value->Value = ClampToInt32(moved + m_origin);
    ShowValue();
    // Called after each step, even if the limit left Value as it was.
    if (OnChange)
        OnChange(this);
}
