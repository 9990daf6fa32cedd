#pragma once
// Finding a design's paper in the catalogue when the design is opened in the paper dialog:
// the same paper, or failing that a paper with the same layout, preferably of the same
// product line.

class TPaperList;
class TPaperType;

// The first rule that finds a paper wins:
// 1. the same name and IsEqual;
// 2. the normalised name up to the first "／" or "/" within the catalogue paper's normalised
//    name, and IsSameLayout;
// 3. IsSameLayout alone;
// 4. a "ﾎﾈ-7302Q" paper whose normalised name holds that name part.
// nullptr when none does (the design's paper is then not registered).
TPaperType* LocateDesignPaper(const TPaperList& catalogue, const TPaperType& design);
