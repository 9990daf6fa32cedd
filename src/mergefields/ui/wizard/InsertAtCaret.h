#pragma once
// Text pasted into a memo at its caret, the caret left where it was.

#include <QString>

class QPlainTextEdit;

// Nothing to insert changes nothing.
void InsertAtCaret(QPlainTextEdit& memo, const QString& text);
