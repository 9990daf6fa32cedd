#pragma once
// The process-wide paper manager: the paper kinds (the position of a paper class in its list
// is the kind number written in paper records: grid 0, free 1, one label 2) with the editor
// dialog of each kind, and the built-in sheet sizes offered when a paper is made.

#include "foundation/Coordinate.h"
#include "paper/PaperType.h"
#include "platform/AnsiString.h"

#include <vector>

// Defined by the paper editors' user interface; the manager only keeps the reference.
struct TPaperEditorClassInfo;
using TPaperEditorClass = const TPaperEditorClassInfo*;

struct TDefaultPaper {
    AnsiString Name;
    TCoordPoint Size;
};

class TPaperManager {
public:
    TPaperManager();

    // The editor dialogs, one per kind in kind order, given by the paper editors' library. A
    // second call raises EPaperDefException "Initialize"; a list of another length raises it too.
    void SetEditorClasses(const std::vector<TPaperEditorClass>& editors);

    // EPaperDefException "PaperTypeToNumber" for an unregistered class.
    int32_t PaperTypeToNumber(TPaperTypeClass paperType) const;
    // EListError for a number outside the registry.
    TPaperTypeClass NumberToPaperType(int32_t number) const;
    TPaperEditorClass GetEditorClass(TPaperTypeClass paperType) const;

    int32_t GetDefaultPaperCount() const { return static_cast<int32_t>(m_defaultPapers.size()); }
    TDefaultPaper GetDefaultPaper(int32_t index) const;

private:
    bool m_editorsSet = false;
    std::vector<TPaperTypeClass> m_paperTypes;
    std::vector<TPaperEditorClass> m_editors;
    std::vector<TDefaultPaper> m_defaultPapers;
};

// The single manager, made on first use.
TPaperManager& PaperManager();
