#pragma once
// The command reference of the macro language: one entry per operator and function, with
// the text its list shows, the text it pastes, what it does and an example.

#include "platform/AnsiString.h"

#include <vector>

struct TGuide {
    // The title padded with blanks to MacroGuideTitleBytes bytes, then the syntax, so that
    // the syntaxes line up in a fixed-pitch font.
    AnsiString ListText;
    // Empty in every entry: pasting inserts nothing.
    AnsiString InsertText;
    AnsiString Description; // lines separated by "\n"
    AnsiString Example;
};

inline constexpr size_t MacroGuideTitleBytes = 28;

// The 21 entries in list order.
const std::vector<TGuide>& MacroCommandGuides();
// title followed by blanks up to width bytes (a double-byte character counts two); a
// longer title stays as it is.
AnsiString PadToBytes(const AnsiString& title, size_t width);
