/*
 * Shows a message as a modal QMessageBox and returns the user's answer. ShowBox turns the
 * service's icon and button values into Qt's, lets the box build its buttons, then replaces their
 * captions and widens the layout before it runs the box. The standard button that exec returns is
 * finally turned back into the service's result.
 */
#include "platform/ui/WidgetMessageService.h"

#include "platform/ModelPath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

QMessageBox::Icon IconOf(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Confirmation:
        return QMessageBox::Question;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok:
        return QMessageBox::Ok;
    case TMsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TMsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case TMsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TMsgButtons::YesCancel:
        return QMessageBox::Yes | QMessageBox::Cancel;
    case TMsgButtons::YesNoCancelAll:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::NoToAll |
               QMessageBox::YesToAll;
    }
    // Reached only by a value outside the cases above; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

// The buttons' own captions: Qt's translations do not give all of them as the program
// names them.
struct TButtonCaption {
    QMessageBox::StandardButton Button;
    const char* Caption;
};
constexpr TButtonCaption ButtonCaptions[] = {
    {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "キャンセル"},    {QMessageBox::Yes, "はい"},
    {QMessageBox::No, "いいえ"},      {QMessageBox::YesToAll, "すべてはい"}, {QMessageBox::NoToAll, "すべていいえ"},
};

// Room for the title beside the frame's icon and buttons, whatever the window manager draws.
constexpr int TitleFrameAllowance = 160;

// A short message would make the box narrower than its title, which the frame then cuts.
void WidenForTitle(QMessageBox& box)
{
    // QMessageBox sets its own size from its layout, so the width has to come from inside the grid
    // and not from a resize.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont title = box.font();
    title.setBold(true);
    // Measured in bold, as a frame may draw the title so: a title 200 pixels wide asks for 360.
    const int width = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + TitleFrameAllowance;
    // A new last row across all columns, with no height: it sets a least width without moving the
    // icon, text or buttons. The grid takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

TMsgResult TWidgetMessageService::ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons)
{
    // Paths inside a message show as their real names.
    QString body = ModelPathToDisplay(text);
    // A carriage return becomes a line feed, so that "A\rB" shows as two lines.
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(IconOf(icon), QApplication::applicationName(), body, ButtonsOf(buttons), m_parent);
    // button() returns null for a button the box does not have, so one table serves every set of
    // buttons.
    for (const TButtonCaption& caption : ButtonCaptions)
        if (QAbstractButton* button = box.button(caption.Button))
            button->setText(QString::fromUtf8(caption.Caption));
    WidenForTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TMsgResult::Yes;
    case QMessageBox::No:
        return TMsgResult::No;
    case QMessageBox::Cancel:
        return TMsgResult::Cancel;
    case QMessageBox::NoToAll:
        return TMsgResult::NoToAll;
    case QMessageBox::YesToAll:
        return TMsgResult::YesToAll;
    // Ok itself comes here, as does anything else exec may return.
    default:
        return TMsgResult::Ok;
    }
}
