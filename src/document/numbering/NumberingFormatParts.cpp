/*
 * Builds the format strings that TNumbering parses from separate settings, and takes such strings
 * apart again. Literal text is written in double quotes with inner quotes doubled, and the reader
 * turns them back, so a prefix may itself hold quotes. Decoding recognises a date stamp only when
 * it equals a preset exactly; other strings are read as number formats.
 */
#include "document/numbering/NumberingFormatParts.h"

#include "document/numbering/Numbering.h"

namespace {

AnsiString Quoted(const AnsiString& text)
{
    AnsiString quoted = "\"";
    // A double quote is never the second byte of a double-byte character.
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The literal opening at i; a doubled double quote stands for one. i ends past the closing quote.
AnsiString ReadQuoted(const AnsiString& format, size_t& i)
{
    AnsiString text;
    for (++i; i < format.size(); ++i) {
        if (format[i] != '"') {
            text += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == '"') {
            // Keeps one quote of the pair; this step and the loop's own pass both.
            text += format[i++];
        } else {
            ++i;
            break;
        }
    }
    return text;
}

} // namespace

AnsiString BuildNumberFormat(const TNumberFormatParts& parts)
{
    AnsiString format;
    // Built from the right, so commas count in threes from the last digit: five digits with Comma
    // give ##,###.
    for (int added = 0; added < parts.Digits; ++added) {
        if (parts.Comma && added > 0 && added % 3 == 0)
            format.insert(0, 1, ',');
        format.insert(0, 1, parts.ZeroFill ? '0' : '#');
    }
    if (!parts.Prefix.empty())
        format.insert(0, Quoted(parts.Prefix));
    if (!parts.Suffix.empty()) {
        AnsiString suffix = Quoted(parts.Suffix);
        // Without digits the format may end with the prefix's literal: one literal of both.
        if (!format.empty() && format.back() == '"') {
            // Left side by side, "A" and "B" would make "A""B", which reads as one literal with a
            // quote inside. Dropping the two touching quotes gives "AB".
            format.pop_back();
            suffix.erase(0, 1);
        }
        format += suffix;
    }
    return format;
}

AnsiString BuildDateStampFormat(int presetIndex, const TDateOffsetValues& offsets)
{
    static constexpr char kLetters[] = {'Y', 'M', 'D', 'H', 'N', 'S'};
    // An index outside the presets makes at() throw std::out_of_range.
    AnsiString format = NumberingDateFormats().at(static_cast<size_t>(presetIndex)).Format;
    for (size_t k = 0; k < offsets.size(); ++k) {
        // A zero adds nothing, so an unshifted stamp still equals its preset for
        // DecodeNumberingFormat. A 7 in the third place adds " +D:7"; TNumbering removes the
        // directive and trims the blank left at the end.
        if (offsets[k] != 0)
            format += AnsiString(" +") + kLetters[k] + ':' + std::to_string(offsets[k]);
    }
    return format;
}

std::vector<AnsiString> NumberingPresetCaptions(TDateTime moment)
{
    std::vector<AnsiString> captions;
    for (const TNumberingDateFormat& preset : NumberingDateFormats()) {
        TNumbering numbering(moment);
        numbering.SetFormat(preset.Format);
        // The presets hold no digit placeholders, so the 0 never shows.
        captions.push_back(preset.Category + " " + numbering.FormatNumber(0));
    }
    return captions;
}

TDecodedNumberingFormat DecodeNumberingFormat(const AnsiString& format)
{
    TDecodedNumberingFormat decoded;
    const auto& presets = NumberingDateFormats();
    for (size_t k = 0; k < presets.size(); ++k) {
        if (presets[k].Format == format) {
            decoded.Kind = TNumberingFormatKind::Date;
            decoded.PresetIndex = static_cast<int>(k);
            return decoded;
        }
    }
    TNumberFormatParts& parts = decoded.Number;
    // Zero also means that no placeholder has been met yet, which is how a literal is told to be
    // prefix or suffix below.
    parts.Digits = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '"') {
            (parts.Digits == 0 ? parts.Prefix : parts.Suffix) = ReadQuoted(format, i);
            continue;
        }
        if (c == '#' || c == '0') {
            ++parts.Digits;
            // The last placeholder read decides the fill.
            parts.ZeroFill = c == '0';
        } else if (c == ',') {
            parts.Comma = true;
        }
        i += IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < format.size() ? 2 : 1;
    }
    return decoded;
}
