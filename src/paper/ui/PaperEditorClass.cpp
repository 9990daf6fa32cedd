/*
 * Looks up the editor for the paper's ClassType and runs it; a kind without one gets an error
 * message and false.
 */
#include "paper/ui/PaperEditorClass.h"

#include "paper/PaperManager.h"
#include "platform/MessageService.h"

bool EditPaperOfKind(TPaperType& paper, const AnsiString& caption, bool systemPaper)
{
    const TPaperEditorClass editor = PaperManager().GetEditorClass(paper.ClassType());
    if (!editor || !editor->Execute) {
        ShowError(Sjis("サポートされていません"));
        return false;
    }
    return editor->Execute(paper, caption, systemPaper);
}
