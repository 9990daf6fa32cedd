#pragma once
// Texts between the merge-field dialogs' controls and the model.

#include "platform/AnsiString.h"

class QComboBox;
class QPlainTextEdit;

// Text a person typed, as model text; false (into unchanged) when it holds a character the
// model cannot store, so the control keeps it until it is mended.
bool TakeTypedText(const QString& typed, AnsiString& into);
// An entry equal to text selects it; any other text becomes an editable box's text, and
// leaves a drop-down list without a selection.
void ShowComboEntry(QComboBox* combo, const AnsiString& text);
// A memo's lines as model text; false (into unchanged) when one holds a character the model
// cannot store. An empty memo has no lines.
bool TakeMemoLines(const QPlainTextEdit& memo, TStrings& into);
// Lines as a memo shows them.
QString MemoText(const TStrings& lines);
