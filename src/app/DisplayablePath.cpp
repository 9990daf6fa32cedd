/*
 * Converts a path to Shift-JIS by whole code points, so an unrepresentable surrogate pair becomes
 * one "?", not two.
 */
#include "app/DisplayablePath.h"

AnsiString DisplayablePath(const QString& path)
{
    AnsiString shown;
    for (const char32_t codePoint : path.toStdU32String()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        shown += IsSjisRepresentable(character) ? QStringToSjis(character) : AnsiString("?");
    }
    return shown;
}
