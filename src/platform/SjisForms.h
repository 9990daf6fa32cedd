#pragma once
// The CP932 form of each character of another program's text, by the rule ForeignText.h gives:
// a character of the BMP is asked of the converters the first time it is met in the process and
// its form kept, so that the converters of Unicode text (ForeignText.h, Utf16Text.h) put each
// character by one look-up. ForeignText.cpp keeps them.

#include <atomic>
#include <cstdint>

// The kept forms: 0 not asked yet; below 0x100 a byte of its own; 0x100 and a byte a near form
// or the substitute; else the two bytes. Threads that ask at once store the same value.
extern std::atomic<uint16_t> g_sjisBmpForms[0x10000];

// The form of a character beyond the BMP, or of one of the BMP met the first time, put at out;
// true when it changed.
bool PutSjisFormAskedOf(char32_t code, char*& out);

// Whether a character can join the one before it into one the user sees (a mark, a variation
// selector, the joiner, a skin tone, a regional indicator, a conjoining jamo...), so that text
// without such a one that changed reads the same character by character as by the characters
// the user sees. No character that joins has a form of its own, so that it is itself changed.
// Generous: it names a few that never join, erring only toward the slower reading.
bool CanJoinCluster(char32_t code);

// Puts the kept form of a character of the BMP that is not ASCII when it has one of its own;
// false, putting nothing, for one not met yet or one whose form changed it.
[[gnu::always_inline]] inline bool PutKeptOwnFormOf(char16_t code, char*& out)
{
    const uint16_t packed = g_sjisBmpForms[code].load(std::memory_order_relaxed);
    if (packed >= 0x200) {
        *out++ = static_cast<char>(packed >> 8);
        *out++ = static_cast<char>(packed & 0xFF);
        return true;
    }
    if (packed == 0 || packed >= 0x100)
        return false;
    *out++ = static_cast<char>(packed);
    return true;
}

// Puts the form of one character that is not ASCII, one byte or two; true when it took a near
// form or the substitute (always one byte). Inlined: it puts every such character.
[[gnu::always_inline]] inline bool PutSjisFormOf(char32_t code, char*& out)
{
    const uint16_t packed = code <= 0xFFFF ? g_sjisBmpForms[code].load(std::memory_order_relaxed) : 0;
    if (packed == 0)
        return PutSjisFormAskedOf(code, out);
    if (packed >= 0x200) {
        *out++ = static_cast<char>(packed >> 8);
        *out++ = static_cast<char>(packed & 0xFF);
        return false;
    }
    *out++ = static_cast<char>(packed & 0xFF);
    return packed >= 0x100;
}
