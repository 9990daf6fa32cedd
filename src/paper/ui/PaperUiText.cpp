/*
 * Decodes catalogue text for display, with carriage returns as line feeds.
 */
#include "paper/ui/PaperUiText.h"

QString ToUiText(const AnsiString& text)
{
    QString shown = SjisToDisplayText(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
