#pragma once
// Texts between the merge-field dialogs' controls and the model.

#include "platform/AnsiString.h"

class QComboBox;
class QPlainTextEdit;

// An entry equal to text selects it; any other text becomes an editable box's text, and
// leaves a drop-down list without a selection.
void ShowComboEntry(QComboBox* combo, const AnsiString& text);
// A memo's lines as model text (TakeTypedBoxLines: near forms, the user told when the edit
// ends). An empty memo has no lines.
TStrings TakeMemoLines(QPlainTextEdit& memo);
// Lines as a memo shows them.
QString MemoText(const TStrings& lines);
