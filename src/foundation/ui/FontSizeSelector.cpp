/*
 * Makes a combo box an editable font-size field that accepts whole numbers in a fixed range. Typed
 * text is checked when the focus leaves the field and a picked item at once, both through the same
 * check, which stores a good value and puts the old one back otherwise. Sizes set by the program
 * skip that check and call no handler. The extended selector adds one or two spin buttons, which
 * work from the text in the field and report each change directly.
 */
#include "foundation/ui/FontSizeSelector.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MySpinButton.h"
#include "platform/MessageService.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int MinSize = 1;
constexpr int MaxSize = 999;

void Warn(const char* utf8)
{
    MessageService().Show(Sjis(utf8), TMsgIcon::Warning, TMsgButtons::Ok);
}

} // namespace

TFontSizeSelector::TFontSizeSelector(QComboBox* combo) : QObject(combo), m_combo(combo)
{
    // Must come first: a combo has no line edit until it is editable, and the lines below use it.
    m_combo->setEditable(true);
    // A typed size is applied but does not become a new item in the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_combo->setEnabled(false);
    // Called directly, since SetEnabled(false) would return early on a combo that is already
    // disabled.
    SetFieldColour(m_combo, false);
    m_combo->installEventFilter(this);
    m_combo->lineEdit()->installEventFilter(this);
    connect(m_combo, &QComboBox::activated, this, [this] { ApplyText(); });
    FillSizes(); // GetSizeList of a derived class is only reachable after construction
}

std::vector<int> TFontSizeSelector::GetSizeList() const
{
    return {3, 5, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 62, 72, 80, 90, 100, 120, 130};
}

void TFontSizeSelector::FillSizes()
{
    // Clearing and refilling the list overwrite the edit's text, so it is saved here and put back
    // last, after the index is reset to -1.
    const QString text = m_combo->currentText();
    m_combo->clear();
    for (const int size : GetSizeList())
        m_combo->addItem(QString::number(size));
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(text);
}

void TFontSizeSelector::SetFontSize(int size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    // Zero or less is shown as an empty field, meaning that no single size is set.
    m_combo->setEditText(size > 0 ? QString::number(size) : QString());
}

void TFontSizeSelector::StoreSize(int size)
{
    // Unlike SetFontSize this writes the text even when the size is the same, so typed text that
    // was never applied is replaced.
    m_fontSize = size;
    m_combo->setEditText(QString::number(size));
}

void TFontSizeSelector::SetEnabled(bool enabled)
{
    if (m_combo->isEnabled() == enabled)
        return;
    m_combo->setEnabled(enabled);
    SetFieldColour(m_combo, enabled);
}

void TFontSizeSelector::RestoreText()
{
    m_combo->setEditText(QString::number(m_fontSize));
}

void TFontSizeSelector::ApplyText()
{
    const QString text = m_combo->currentText();
    // An empty field while the size is 0 is a valid state, so leaving it gives no warning.
    if (!(m_fontSize == 0 && text.isEmpty())) {
        bool isNumber = false;
        // Blanks around the number are accepted: " 12 " gives 12, while "12.5" and "abc" are
        // refused.
        const int value = text.trimmed().toInt(&isNumber);
        if (!isNumber) {
            Warn("整数値を指定してください");
            RestoreText();
        } else if (value < MinSize || value > MaxSize) {
            Warn("フォントサイズは１～９９９を指定してください");
            RestoreText();
        } else if (value != m_fontSize) {
            // Stored before OnChange runs, so the handler already finds the new size.
            m_fontSize = value;
            if (OnChange)
                OnChange(this);
        }
    }
    // Runs after every check, also when the input was refused or the size is unchanged, whereas
    // OnChange needs a new value.
    if (OnApply)
        OnApply(this);
}

bool TFontSizeSelector::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_combo && OnEnter)
            OnEnter(this);
        break;
    case QEvent::FocusOut:
        // Leaving the field, not moving between the combo and its own edit or list.
        if (watched == m_combo && !m_combo->view()->isVisible())
            ApplyText();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PostNextDialogControl(m_combo); // leaving the field runs the check
            // Taking the key here keeps Enter from also pressing the dialog's default button.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

TFontSizeSelectorEx::TFontSizeSelectorEx(QComboBox* combo, TMySpinButton* upDown, TMySpinButton* secondUpDown,
                                         bool useSecond)
    : TFontSizeSelector(combo), m_upDown(upDown), m_secondUpDown(useSecond ? secondUpDown : nullptr),
      m_useSecond(useSecond && secondUpDown)
{
    for (TMySpinButton* spin : {m_upDown, m_secondUpDown}) {
        // A missing spin button is skipped. The second one counts as missing too unless the caller
        // asked for it.
        if (!spin)
            continue;
        spin->OnUpClick = [this](TMySpinButton* sender) { UpDownChangingEx(sender, true); };
        spin->OnDownClick = [this](TMySpinButton* sender) { UpDownChangingEx(sender, false); };
    }
}

void TFontSizeSelectorEx::SetEnabled(bool enabled)
{
    // The combo and the buttons may have got out of step, so all of them are compared before the
    // call is taken as having nothing to do.
    const bool differs = m_combo->isEnabled() != enabled || (m_upDown && m_upDown->isEnabled() != enabled) ||
                         (m_secondUpDown && m_secondUpDown->isEnabled() != enabled);
    if (!differs)
        return;
    m_combo->setEnabled(enabled);
    SetFieldColour(m_combo, enabled);
    for (TMySpinButton* spin : {m_upDown, m_secondUpDown})
        if (spin)
            spin->setEnabled(enabled);
}

void TFontSizeSelectorEx::UpDownChangingEx(TMySpinButton* upDown, bool up)
{
    // With two buttons the first moves by ten and the second by one; a single button moves by one.
    const int step = upDown == m_upDown && m_useSecond ? 10 : 1;
    bool isNumber = false;
    int value = m_combo->currentText().trimmed().toInt(&isNumber);
    if (!isNumber)
        value = 0;
    // The step stops at the limits: 995 plus 10 gives 999, and 5 minus 10 gives 1. Text that is no
    // number counts as 0, so a step down from it gives 1.
    const int next = up ? std::min(value + step, 999) : std::max(value - step, 1);
    // At a limit nothing moves, so OnChange stays silent.
    if (next == value)
        return;
    StoreSize(next);
    if (OnChange)
        OnChange(this);
}
