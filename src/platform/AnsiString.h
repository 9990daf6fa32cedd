#pragma once
// Text of the model is Shift-JIS (code page 932) bytes. Conversion to and from Unicode
// happens only here, strictly: a character without a CP932 form of its own (one that would
// come back as another character), or bytes that are not valid CP932, raise EConvertError
// instead of being replaced.

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using AnsiString = std::string;
using TStrings = std::vector<AnsiString>;

// UTF-8 source literal -> Shift-JIS model text.
AnsiString Sjis(std::string_view utf8);

AnsiString Utf8ToSjis(std::string_view utf8);
std::string SjisToUtf8(std::string_view sjis);
QString SjisToQString(std::string_view sjis);
AnsiString QStringToSjis(const QString& text);

// The same strict conversions answering nullopt where those raise, for work that asks
// character by character or expects many texts without a form: no exception per character.
std::optional<AnsiString> TryUtf8ToSjis(std::string_view utf8);
std::optional<std::string> TrySjisToUtf8(std::string_view sjis);
std::optional<AnsiString> TryQStringToSjis(const QString& text);

// Input methods and other programs give some characters in forms CP932 reads as others (wave
// dash U+301C for the full-width tilde, minus sign U+2212, em dash U+2014, cent, pound and not
// signs...): these turned into the CP932 forms they stand for. Typed text takes them and more
// (TypedTextToModel in ForeignText.h).
QString ToCp932Forms(const QString& typed);

// Text to show: bytes that are not Shift-JIS (a damaged or foreign file) become U+FFFD,
// character by character, instead of raising. Never converted back.
QString SjisToDisplayText(std::string_view sjis);

// True when the text can be converted without loss (no exception).
bool IsSjisRepresentable(const QString& text);

// ASCII letters compare without case, double-byte characters exactly, so a trail byte that
// happens to be a letter is never folded.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Lead byte of a double-byte CP932 character.
constexpr bool IsSjisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
