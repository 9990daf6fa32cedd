/*
 * Asks for one line of text in a modal box. The Shift-JIS overload converts its value, lets the
 * QString overload do the asking, and converts the answer back.
 */
#include "foundation/ui/InputBox.h"

#include "foundation/ui/ModalDialog.h"
#include "platform/ModelPath.h"
#include "platform/TypedTextNote.h"

#include <QInputDialog>

bool InputQuery(const AnsiString& title, const AnsiString& prompt, QString& value, QWidget* parent)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(ModelPathToDisplay(title));
    box.setLabelText(ModelPathToDisplay(prompt));
    box.setTextValue(value);
    if (ExecuteModal(box) != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

bool InputQuery(const AnsiString& title, const AnsiString& prompt, AnsiString& value, QWidget* parent)
{
    QString typed = SjisToQString(value);
    if (!InputQuery(title, prompt, typed, parent))
        return false;
    // Reached only after OK, so Cancel leaves value alone. The note converts the typed text, and
    // value is already stored when Announce runs.
    TTypedTextNote note;
    value = note.Take(SjisToDisplayText(prompt), typed);
    note.Announce();
    return true;
}
