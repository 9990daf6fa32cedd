#include "mergefields/ui/PutinControlText.h"

#include <QComboBox>
#include <QPlainTextEdit>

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

bool TakeMemoLines(const QPlainTextEdit& memo, TStrings& into)
{
    const QString text = memo.toPlainText();
    TStrings lines;
    for (const QString& line : text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'))) {
        lines.emplace_back();
        if (!TakeTypedText(line, lines.back()))
            return false;
    }
    into = std::move(lines);
    return true;
}

QString MemoText(const TStrings& lines)
{
    QStringList text;
    for (const AnsiString& line : lines)
        text << SjisToQString(line);
    return text.join(QLatin1Char('\n'));
}
