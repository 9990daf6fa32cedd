/*
 * Collects helpers that dialogs and number fields build on: stepping arithmetic, layout builders,
 * focus movement, key and number parsing, and width measurement. Focus movement is a chain: an
 * event filter installed by MoveOnWithEnter catches Enter, PostNextDialogControl queues the move,
 * NextTabStop walks Qt's focus chain and CanTakeFocus decides which widget qualifies. The
 * functions keep no state between calls; the event filters belong to the field they watch and are
 * deleted with it.
 */
#include "foundation/ui/ControlSupport.h"

#include "platform/Color.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cmath>

Qt::Alignment ToQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taLeftJustify:
        return Qt::AlignLeft;
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

int64_t NextMultipleAbove(int64_t value, int64_t step)
{
    int64_t q = value / step;
    // Division truncates towards zero, so a negative value with a remainder needs one less: -1234
    // / 10 gives -123, lowered to -124, and (-124 + 1) * 10 is -1230. An exact multiple moves a
    // full step.
    if (value % step != 0 && value < 0)
        --q; // floor
    return (q + 1) * step;
}

int64_t NextMultipleBelow(int64_t value, int64_t step)
{
    int64_t q = value / step;
    // The mirror case: 1234 / 10 gives 123, raised to 124, and (124 - 1) * 10 is 1230.
    if (value % step != 0 && value > 0)
        ++q; // ceiling
    return (q - 1) * step;
}

QGroupBox* CaptionedBox(const QString& caption, QWidget* content)
{
    // The box has no parent yet, so the caller owns it until it is placed; adding the content
    // makes the box its parent.
    auto* box = new QGroupBox(caption);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

QListWidget* MultiSelectList(const char* objectName)
{
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(objectName));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

void LayOutListPair(QWidget* dialog, QWidget* left, QLayout* buttons, QWidget* right, QPushButton* ok,
                    QPushButton* cancel)
{
    auto* lists = new QHBoxLayout;
    lists->addWidget(left);
    lists->addLayout(buttons);
    lists->addWidget(right);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ok);
    closing->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(lists);
    layout->addLayout(closing);
}

void SetFieldColour(QWidget* field, bool enabled)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    const QColor colour = ColorToQColor(enabled ? clWindow : clBtnFace);
    // A palette holds a colour per state, so all three groups are set; otherwise the field could
    // change colour when its window loses the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    field->setPalette(palette);
}

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void WidenToText(QLineEdit* field)
{
    int width = FieldWidthFor(*field, field->displayText());
    if (const QScreen* screen = field->screen())
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    if (width > field->minimumWidth())
        field->setMinimumWidth(width);
}

bool CanTakeFocus(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->isVisible() && widget->window()->isEnabled();
}

QWidget* NextTabStop(QWidget* from)
{
    if (!from)
        return nullptr;
    QWidget* window = from->window();
    // The chain is a ring; coming back to the start means there is no other stop.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // A widget with a focus proxy would hand the focus to another widget, which has its own
        // place in the chain, so it is passed over.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && CanTakeFocus(w) && !w->focusProxy())
            return w;
    }
    return nullptr;
}

namespace {

class TEnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        PostNextDialogControl(static_cast<QWidget*>(watched));
        return true;
    }
};

class TSelectsOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Coming back to the window or closing a popup keeps the selection the user had.
        if (focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason)
            return false;
        // Queued: the click that brought the focus would otherwise put the caret back.
        QMetaObject::invokeMethod(
            watched, [field = QPointer<QLineEdit>(static_cast<QLineEdit*>(watched))] {
                // By the time this runs the focus may have moved on or the field may be gone.
                if (field && field->hasFocus())
                    field->selectAll();
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void SelectAllOnEntry(QLineEdit* field)
{
    field->installEventFilter(new TSelectsOnEntry(field));
}

void MoveOnWithEnter(std::initializer_list<QWidget*> fields)
{
    for (QWidget* field : fields)
        field->installEventFilter(new TEnterMovesOn(field));
}

void PostNextDialogControl(QWidget* from)
{
    if (!from)
        return;
    QMetaObject::invokeMethod(
        from,
        [guard = QPointer<QWidget>(from)] {
            if (!guard)
                return;
            // The move starts from the window's focus widget at the time the call runs; the widget
            // passed in is only the fallback.
            QWidget* current = guard->window()->focusWidget();
            if (QWidget* next = NextTabStop(current ? current : guard.data()))
                next->setFocus(Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
}

int TabOrderOf(const QWidget* control)
{
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return -1;
    int order = 0;
    for (const QWidget* w = parent->nextInFocusChain(); w && w != parent; w = w->nextInFocusChain()) {
        if (w == control)
            return order;
        // Deeper descendants lie in the same chain but do not count, so the first direct child
        // gets 0 and the next 1.
        if (w->parentWidget() == parent)
            ++order;
    }
    return -1;
}

void PaintGroupFrame(QPainter& painter, const QRect& rect, bool ctl3D)
{
    painter.setBrush(Qt::NoBrush);
    if (!ctl3D) {
        painter.setPen(ColorToQColor(clWindowFrame));
        // With a one-pixel pen drawRect covers one pixel more than the width and height given, so
        // both are reduced by one to stay inside rect.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    painter.setPen(ColorToQColor(clBtnHighlight));
    // For a 100 by 50 rect at the origin the highlight covers x 1 to 99 and the shadow x 0 to 98;
    // drawn last, the shadow wins where they cross.
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
    painter.setPen(ColorToQColor(clBtnShadow));
    painter.drawRect(rect.adjusted(0, 0, -2, -2));
}

void Beep()
{
    QApplication::beep();
}

QChar TypedCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() != 1)
        return {};
    const QChar c = text.at(0);
    if (c.unicode() == 0x7F)
        return {}; // Delete edits, it types nothing
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods && c.unicode() >= 0x20)
        return {};
    return c;
}

bool TextToReal(const QString& text, long double& value)
{
    QByteArray bytes = text.trimmed().toLatin1();
    // std::from_chars accepts no leading plus sign, so it is taken off first.
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    long double result = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.constData(), end, result);
    // Unread characters at the end refuse the text, and isfinite refuses "inf" and "nan", which
    // from_chars accepts; value then stays untouched.
    if (error != std::errc() || stop != end || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

QHBoxLayout* ControlRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

int FieldWidthFor(const QLineEdit& field, const QString& text)
{
    // QLineEdit keeps two pixels a side inside its frame, and one for the cursor.
    constexpr int InnerMargin = 2;
    const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field) : 0;
    const QMargins margins = field.textMargins();
    // A text 60 pixels wide with a frame of 2 and no text margins needs 60 + 1 + 4 + 4 = 69.
    return field.fontMetrics().horizontalAdvance(text) + 1 + 2 * InnerMargin + 2 * frame + margins.left() +
           margins.right();
}

void SetComboWidthInCharacters(QComboBox& combo, int characters)
{
    combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo.setMinimumContentsLength(characters);
}

void LetButtonShrinkToCaption(QPushButton& button)
{
    // The style's minimum applies to the whole size; measured wider and taken back, the
    // contents alone remain.
    constexpr int Padding = 200;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QSize contents = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()) + QSize(Padding, 0);
    const QSize needed = button.style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, &button);
    // If the style adds 12 pixels, a 30 pixel caption is measured as 230 and comes back as 242,
    // which leaves 42. Caption and font must be set first, as the width is not measured again.
    button.setMinimumWidth(needed.width() - Padding);
}
