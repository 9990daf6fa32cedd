#pragma once
// Numbering formats: the text of a serial number or date stamp, made from literal text, number
// placeholders ("#", "0", ",") and date-time parts of one moment, optionally shifted by offset
// directives ("+D:7" a week ahead; Y M D H N S). A format is parsed once, its date parts
// resolved then, and the text for any number made from the tokens afterwards, so one parse
// serves every label of a print run.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <vector>

struct TNumberingDateFormat {
    AnsiString Category; // "日付", "時刻" or "日時"
    AnsiString Format;
};
inline constexpr int NumberingDateFormatCount = 32;
// The preset date and time formats of the numbering dialog and the numbering panel.
const std::array<TNumberingDateFormat, NumberingDateFormatCount>& NumberingDateFormats();

// The number of item index of a series: index × step + initial, wrapped to 32 bits.
int32_t NumberingValue(int64_t index, int32_t step, int32_t initial);

class TNumbering {
public:
    // The current moment.
    TNumbering();
    explicit TNumbering(TDateTime moment);

    const AnsiString& Format() const { return m_format; }
    // Stores and parses the format. A shift that takes the moment out of the years 1..9999
    // raises EConvertError; the format is kept and gives no text then.
    void SetFormat(const AnsiString& format);
    TDateTime DateTime() const { return m_dateTime; }
    // Stores the moment and parses the format again; raises as SetFormat does.
    void SetDateTime(TDateTime moment);

    // The text for the number: every digit is shown, those beyond the placeholders before the
    // first one (in groups of three where a comma follows the first group); a negative
    // number's sign takes the first free place or one of its own.
    AnsiString FormatNumber(int32_t value) const;

    // The whole text in full-width characters.
    bool FullWidth = false;

private:
    // A text token, or a number token: Placeholder '#', '0' or ','.
    struct TToken {
        char Placeholder = 0;
        AnsiString Text;
    };
    static bool IsDigitPlaceholder(const TToken& token) { return token.Placeholder == '#' || token.Placeholder == '0'; }
    void Parse();
    void AddText(const AnsiString& text);
    void AddPlaceholder(char placeholder);
    static AnsiString Digits(int32_t value, int placeholders);
    std::vector<TToken> Widened(size_t extra) const;
    static AnsiString Render(const std::vector<TToken>& tokens, const AnsiString& digits);

    AnsiString m_format;
    std::vector<TToken> m_tokens;
    TDateTime m_dateTime = 0;
};
