#pragma once
// The display format of a data-sheet field split into what the field dialog shows,
// and put together again from it (line layout in mergedata/ValueConversion.h).

#include "platform/AnsiString.h"

#include <vector>

struct TTextSpecParts {
    AnsiString Before;
    AnsiString After;
    AnsiString Empty;
    AnsiString Removal; // blank-separated texts in double quotes, kept as written
};

// Lines 1-3 must be empty or begin with a double quote: raises Exception "not quoted".
TTextSpecParts ReadTextSpec(const AnsiString& spec);
// Each of the first three texts in double quotes (nothing for an empty one).
AnsiString BuildTextSpec(const TTextSpecParts& parts);

struct TNumberSpecParts {
    bool Comma = false;
    int Decimals = 0;
    int NegativeForm = 0;
    AnsiString Zero; // "<SHOW>" shows the zero itself
    AnsiString Before;
    AnsiString After;
};

// What an empty number format stands for.
AnsiString DefaultNumberSpec();
// An empty format reads as DefaultNumberSpec(); a line that is no number reads as 0.
TNumberSpecParts ReadNumberSpec(const AnsiString& spec);
AnsiString BuildNumberSpec(const TNumberSpecParts& parts);

// The ready-made entries of the dialog's combo boxes, Shift-JIS; the first is always empty.
struct TFieldSpecLists {
    std::vector<AnsiString> TextBefore;
    std::vector<AnsiString> TextAfter;
    std::vector<AnsiString> TextEmpty;
    std::vector<AnsiString> TextRemoval;
    std::vector<AnsiString> NumberBefore;
    std::vector<AnsiString> NumberAfter;
    std::vector<AnsiString> NumberZero; // the first stands for "<SHOW>"
};
const TFieldSpecLists& FieldSpecLists();
