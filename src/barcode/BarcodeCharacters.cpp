/*
 * Walks Shift-JIS text by character and prepares it for the encoders. CharacterBytes sets the step
 * for the other walking functions, so they agree on where a character begins.
 */
#include "barcode/BarcodeCharacters.h"

#include "platform/AnsiString.h"

size_t CharacterBytes(std::string_view text)
{
    // Never returns 0, even for empty text, so the loops that step by it come to an end.
    return text.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1;
}

size_t CharacterCount(std::string_view text)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += CharacterBytes(text.substr(i)))
        ++n;
    return n;
}

std::string OneBytePerCharacter(std::string_view text)
{
    std::string chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = CharacterBytes(text.substr(i));
        // The bytes 83 41 31 become 80 31: the trail byte 41 is not taken for "A".
        chars += bytes == 2 ? kDoubleByteCharacter : text[i];
        i += bytes;
    }
    return chars;
}

std::string WithoutParentheses(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '(' && c != ')')
            kept += c;
    return kept;
}

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
