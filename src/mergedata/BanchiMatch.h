#pragma once
// The block-number conditions of the postal-code dictionary: a row's Banchi text (what its
// code covers, "（１～１９丁目）", "（２丁目「１０番地」を除く）", "（１階）", "（その他）") tested
// against the block numbers of an address, and the choice among the rows of one town area.

#include "platform/AnsiString.h"

#include <array>
#include <cstdint>
#include <vector>

// Numerals as ASCII digits ("一".."〇", full-width digits, "壱弐参四伍"), "、" and "，" as ",",
// blanks dropped, "「" and "」" kept, everything else in its comparison form
// (NormalizeWidthAndCase); with trailingComma a "," is appended.
AnsiString NormalizeNumberText(const AnsiString& text, bool trailingComma);

// One level of parsed block numbers: the name text met before its number, the unit text
// after it (both as read so far in the text), and the number (0 when none or too large).
struct TItemLevelVal {
    AnsiString Name;
    AnsiString Unit;
    int32_t Number = 0;

    bool operator==(const TItemLevelVal&) const = default;
};

struct TItemVal {
    static constexpr int kMaxLevels = 5;
    int32_t Count = 0;
    std::array<TItemLevelVal, kMaxLevels> Levels;
};

// Parses normalised text into levels; group 0 keeps every group that makes a level, group k
// only the k-th group closed.
TItemVal ParseItemLevels(const AnsiString& text, int group);

// A condition (normalised, with its trailing comma) against the levels of an address.
bool MatchItemText(const AnsiString& condition, const TItemVal& address);

// A condition (normalised, with its trailing comma) against the rest of an address after
// its town area, tried from the whole rest down to its leading number part.
bool MatchBanchi(const AnsiString& condition, const AnsiString& rest);

// What the rows of one town area say about an address.
struct TBanchiRecord {
    AnsiString Banchi;
    AnsiString ZIP7;
};
enum class TBanchiDecision {
    Undecided, // no row covers it: a shorter town name may
    Code,      // the code found
    Ambiguous, // rows without condition give different codes: no unique answer
};
struct TBanchiAnswer {
    TBanchiDecision Decision = TBanchiDecision::Undecided;
    AnsiString ZIP7;
};

// The rows in record-id order: one row gives its code; otherwise the conditions are tested in
// order (texts of a split row joined up to the first "）"), and a row without condition is the
// fallback when no condition holds.
TBanchiAnswer MatchBanchiRecords(const std::vector<TBanchiRecord>& records, const AnsiString& rest);
