/*
 * Moves text between combo boxes or memos and the model's strings, converting the encoding in each
 * direction.
 */
#include "mergefields/ui/PutinControlText.h"

#include "platform/ui/TypedTextBox.h"

#include <QComboBox>
#include <QPlainTextEdit>

void ShowComboEntry(QComboBox* combo, const AnsiString& text)
{
    const QString shown = SjisToQString(text);
    const int index = combo->findText(shown, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(shown);
}

TStrings TakeMemoLines(QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    // Splitting an empty string would give one empty line, so it is tested first; "a" plus a
    // newline still gives two lines.
    return TakeTypedBoxLines(memo, text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

QString MemoText(const TStrings& lines)
{
    QStringList text;
    for (const AnsiString& line : lines)
        text << SjisToQString(line);
    return text.join(QLatin1Char('\n'));
}
