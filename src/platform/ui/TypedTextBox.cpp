#include "platform/ui/TypedTextBox.h"

#include "platform/ForeignText.h"
#include "platform/TypedTextNote.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

bool IsInside(const QWidget* widget, const QWidget& box)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == &box)
            return true;
    return false;
}

bool IsEnter(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The note of one box, living as the box's child. The edit ends when the focus goes from the
// box (or a part of it, such as a combo box's line) to another control, or when the box is
// hidden with its page or window; focus lost to another program leaves it going on.
class TBoxNote : public QObject {
public:
    explicit TBoxNote(QWidget& box) : QObject(&box), m_box(box)
    {
        box.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (now && IsInside(old, m_box) && !IsInside(now, m_box))
                Note.Announce();
        });
    }

    TTypedTextNote Note;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            Note.Announce();
        else if (IsEnter(*event) && qobject_cast<QLineEdit*>(watched))
            // Once the box has taken its text.
            QMetaObject::invokeMethod(this, [this] { Note.Announce(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_box;
};

TTypedTextNote& NoteOf(QWidget& box)
{
    for (QObject* child : box.children())
        if (auto* note = dynamic_cast<TBoxNote*>(child))
            return note->Note;
    return (new TBoxNote(box))->Note;
}

// The label of the form or grid row the widget sits in.
QString RowLabel(QWidget& widget)
{
    QWidget* parent = widget.parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        if (const auto* label = qobject_cast<const QLabel*>(form->labelForField(&widget)))
            return label->text();
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        const int index = grid->indexOf(&widget);
        int row = 0, column = 0, rows = 0, columns = 0;
        if (index >= 0)
            grid->getItemPosition(index, &row, &column, &rows, &columns);
        const QLayoutItem* first = index >= 0 && column > 0 ? grid->itemAtPosition(row, 0) : nullptr;
        if (const auto* label = first ? qobject_cast<const QLabel*>(first->widget()) : nullptr)
            return label->text();
    }
    return QString();
}

QString CaptionOf(QWidget& box, const QString& given)
{
    if (!given.isEmpty())
        return given;
    for (QWidget* widget = &box; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (!widget->accessibleName().isEmpty())
            return widget->accessibleName();
        if (const QString label = RowLabel(*widget); !label.isEmpty())
            return label;
        if (const auto* group = qobject_cast<const QGroupBox*>(widget); group && group != &box)
            return group->title();
    }
    return QString();
}

} // namespace

AnsiString TakeTypedBoxText(QWidget& box, const QString& typed, const QString& caption)
{
    return NoteOf(box).Take(CaptionOf(box, caption), typed);
}

TStrings TakeTypedBoxLines(QWidget& box, const QStringList& lines, const QString& caption)
{
    return NoteOf(box).TakeLines(CaptionOf(box, caption), lines);
}

void ShowTypedBoxText(QLineEdit& box, const AnsiString& text)
{
    if (TypedTextToModel(box.text()).Text != text)
        box.setText(SjisToQString(text));
}
