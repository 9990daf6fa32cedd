#include "mergefields/ui/PutinControlText.h"

#include <QComboBox>

bool TakeTypedText(const QString& typed, AnsiString& into)
{
    if (!IsSjisRepresentable(ToCp932Forms(typed)))
        return false;
    into = TypedTextToSjis(typed);
    return true;
}

void ShowComboEntry(QComboBox* combo, const AnsiString& text)
{
    const QString shown = SjisToQString(text);
    const int index = combo->findText(shown, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(shown);
}
