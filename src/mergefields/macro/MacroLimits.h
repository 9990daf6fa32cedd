#pragma once
// Bounds on what one evaluation may do. Macros come from design files, so a crafted one
// must end in an error instead of exhausting the stack or the memory.

#include "platform/AnsiString.h"

#include <cstddef>

// Parentheses and argument lists inside one another.
constexpr int kMaxMacroNesting = 200;
// The macro's joined text, line feeds included.
constexpr size_t kMaxMacroTextBytes = 64 * 1024;
// One value: the bytes of its lines and what each line costs to keep, so that a value of
// many empty lines is bounded as well.
constexpr size_t kMaxMacroValueBytes = 1024 * 1024;

inline size_t MacroValueBytes(const TStrings& lines)
{
    size_t bytes = 0;
    for (const AnsiString& line : lines)
        bytes += line.size() + sizeof(AnsiString);
    return bytes;
}
