/*
 * Inserts text at a memo's caret and puts the caret back in front of it.
 */
#include "mergefields/ui/wizard/InsertAtCaret.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void InsertAtCaret(QPlainTextEdit& memo, const QString& text)
{
    if (text.isEmpty())
        return;
    // textCursor returns a copy, so the memo's caret moves only with setTextCursor.
    QTextCursor cursor = memo.textCursor();
    const int caret = cursor.position();
    cursor.insertText(text);
    cursor.setPosition(caret);
    memo.setTextCursor(cursor);
}
