/*
 * Decodes a number's Shift-JIS text, then maps each UTF-16 unit through NumberTextChar.
 */
#include "platform/CurrencyText.h"

QString NumberTextToDisplayText(std::string_view sjis)
{
    QString shown = SjisToDisplayText(sjis);
    for (QChar& c : shown)
        c = QChar(static_cast<char16_t>(NumberTextChar(c.unicode())));
    return shown;
}
