#pragma once
// The process-wide paper manager: the kind registry (the position of a paper class in it
// is the kind number written in paper records) with the editor dialog of each kind, and
// the built-in sheet sizes offered when a paper is made.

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

    // Registers pair i under kind number i. A second call raises EPaperDefException
    // "Initialize"; arrays of different length raise it too.
    void Initialize(const std::vector<TPaperTypeClass>& paperTypes,
                    const std::vector<TPaperEditorClass>& editors);
    bool IsInitialized() const { return m_initialized; }

    // EPaperDefException "PaperTypeToNumber" for an unregistered class.
    int32_t PaperTypeToNumber(TPaperTypeClass paperType) const;
    // EListError for a number outside the registry.
    TPaperTypeClass NumberToPaperType(int32_t number) const;
    TPaperEditorClass GetEditorClass(TPaperTypeClass paperType) const;

    int32_t GetDefaultPaperCount() const { return static_cast<int32_t>(m_defaultPapers.size()); }
    TDefaultPaper GetDefaultPaper(int32_t index) const;

private:
    bool m_initialized = false;
    std::vector<TPaperTypeClass> m_paperTypes;
    std::vector<TPaperEditorClass> m_editors;
    std::vector<TDefaultPaper> m_defaultPapers;
};

// The single manager, made on first use.
TPaperManager& PaperManager();

// Registers the three kinds (grid 0, free 1, one label 2) without editors unless the
// registry is filled already; for programs and tests that read papers without the main
// window.
void EnsurePaperKindsRegistered();
