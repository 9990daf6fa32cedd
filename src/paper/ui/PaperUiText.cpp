#include "paper/ui/PaperUiText.h"

#include "platform/MessageService.h"

QString ToUiText(const AnsiString& text)
{
    QString shown = SjisToDisplayText(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

bool ToCatalogueText(const QString& text, AnsiString& result)
{
    if (!IsSjisRepresentable(text)) {
        ShowError(Sjis("用紙情報に使えない文字が含まれています"));
        return false;
    }
    result = QStringToSjis(text);
    return true;
}
