/*
 * Finds the catalogue paper for a design by trying an ordered list of predicates. Each rule scans
 * the whole catalogue before the next one starts, so a match by a later rule in an early group
 * cannot beat a match by an earlier rule further on. The result points at the catalogue's own
 * paper, not at a copy.
 */
#include "paper/PaperLocator.h"

#include "foundation/JapaneseText.h"
#include "paper/PaperList.h"

#include <functional>

namespace {

TPaperType* FirstPaper(const TPaperList& catalogue, const std::function<bool(const TPaperType&)>& matches)
{
    for (int32_t g = 0; g < catalogue.GetCount(); ++g) {
        const TPaperGroup& group = catalogue.GetGroup(g);
        for (int32_t p = 0; p < group.GetCount(); ++p)
            if (matches(group.GetPaper(p)))
                return &group.GetPaper(p);
    }
    return nullptr;
}

} // namespace

TPaperType* LocateDesignPaper(const TPaperList& catalogue, const TPaperType& design)
{
    const AnsiString namePart = NormalizeWidthAndCase(ExtractField(design.Name, Sjis("／/"), 1));
    const auto holdsNamePart = [&](const TPaperType& paper) {
        return DbcsPos(namePart, NormalizeWidthAndCase(paper.Name)) > 0;
    };
    // The lambdas hold namePart and design by reference, so the rules must not outlive this call.
    const std::function<bool(const TPaperType&)> rules[] = {
        [&](const TPaperType& paper) { return paper.Name == design.Name && paper.IsEqual(design); },
        [&](const TPaperType& paper) { return holdsNamePart(paper) && paper.IsSameLayout(design); },
        [&](const TPaperType& paper) { return paper.IsSameLayout(design); },
        [&](const TPaperType& paper) {
            // This literal is sought in the name as stored, whereas holdsNamePart compares
            // normalised text.
            return DbcsPos(Sjis("ﾎﾈ-7302Q"), paper.Name) > 0 && holdsNamePart(paper);
        },
    };
    for (const auto& rule : rules)
        if (TPaperType* paper = FirstPaper(catalogue, rule))
            return paper;
    return nullptr;
}
