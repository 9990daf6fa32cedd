#include "foundation/ui/InputBox.h"

#include "foundation/ui/ModalDialog.h"

#include <QInputDialog>

bool InputQuery(const AnsiString& title, const AnsiString& prompt, AnsiString& value, QWidget* parent)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(SjisToQString(title));
    box.setLabelText(SjisToQString(prompt));
    box.setTextValue(SjisToQString(value));
    if (ExecuteModal(box) != QDialog::Accepted)
        return false;
    value = TypedTextToSjis(box.textValue());
    return true;
}
