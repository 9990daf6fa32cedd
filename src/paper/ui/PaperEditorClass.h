#pragma once
// The editor dialog of a paper kind as the paper manager keeps it (TPaperManager::
// SetEditorClasses, one per kind, set by the editors' library). The catalogue control edits
// and makes papers through it and knows no editor itself.

#include "platform/AnsiString.h"

class TPaperType;

struct TPaperEditorClassInfo {
    // The editor's registered caption (UTF-8).
    const char* Name;
    // Edits paper in place and answers true on OK. caption: the paper's name in the title,
    // empty for a new paper; systemPaper: the paper is one of the built-in ones.
    bool (*Execute)(TPaperType& paper, const AnsiString& caption, bool systemPaper);
};

// Runs the editor of the paper's kind. Without one for the kind, "サポートされていません" is
// shown and the answer is false.
bool EditPaperOfKind(TPaperType& paper, const AnsiString& caption, bool systemPaper);
