/*
 * Turns wizard settings into macro text and back without touching a widget. Names and texts are
 * quoted through QuoteCsvField or MacroLiteral before they enter a macro, so a quote inside them
 * does not end the literal early. ReadWizardInteger and ReadThousandths report unusable input by
 * returning false and then leave the output argument as it was. The functions share no changing
 * state, so they can be called in any order.
 */
#include "mergefields/MacroWizardSupport.h"

#include "foundation/CsvUtils.h"
#include "foundation/JapaneseText.h"
#include "mergedata/PutinInfo.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

AnsiString MacroWizardCategoryName(TMacroWizardCategory category)
{
    static const std::array<const char*, MacroWizardCategoryCount> names = {
        "文字", "郵便番号", "ﾊﾞｰｺｰﾄﾞ", "数値", "日付", "その他", "ﾏｸﾛ編集"};
    // The names stand in the order of the enum values; at() throws for a value beyond the table.
    return Sjis(names.at(static_cast<size_t>(category)));
}

AnsiString ReadWizardParam(const TStrings& params, const AnsiString& key)
{
    for (size_t i = 1; i < params.size(); ++i) {
        const AnsiString& line = params[i];
        const size_t colon = line.find(':');
        // Only the first colon separates: the line "time:hh:mm" with the key "time" gives "hh:mm".
        if (colon != AnsiString::npos && colon > 0 && line.compare(0, colon, key) == 0)
            return line.substr(colon + 1);
    }
    return {};
}

AnsiString FieldCall(const AnsiString& name)
{
    return "FLD(" + QuoteCsvField(name) + ")";
}

AnsiString FieldListMacro(const AnsiString& fieldNames, const AnsiString& joiner)
{
    AnsiString macro;
    const int count = CountFields(fieldNames, ",");
    // ExtractField counts its fields from 1.
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            macro += joiner;
        macro += FieldCall(ExtractField(fieldNames, ",", i));
    }
    return macro;
}

void AppendMacroPiece(AnsiString& macro, const AnsiString& piece)
{
    if (!macro.empty())
        macro += " + ";
    macro += piece;
}

AnsiString MacroLiteral(const AnsiString& text)
{
    return text.empty() ? AnsiString("\"\"") : QuoteCsvField(text);
}

AnsiString SpacedFieldCall(const AnsiString& name)
{
    // Through MacroLiteral an empty name still gives a pair of quotes, unlike in FieldCall.
    return "FLD( " + MacroLiteral(name) + " )";
}

bool ReadWizardInteger(const AnsiString& value, int32_t& number)
{
    try {
        const int64_t read = StrToInt64(value);
        if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
            return false;
        number = static_cast<int32_t>(read);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

AnsiString ThousandthsText(int32_t thousandths)
{
    const int64_t value = thousandths;
    // The sign is kept apart because -250 / 1000 is 0 and would lose it: -250 gives "-", "0" and
    // "250". Taking the absolute value in 64 bits also covers the smallest 32-bit number.
    const uint64_t magnitude = static_cast<uint64_t>(std::llabs(value));
    AnsiString fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return (value < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
}

bool ReadThousandths(const AnsiString& value, int32_t& thousandths)
{
    const AnsiString text = TrimBlanks(value);
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const size_t wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const AnsiString whole = text.substr(wholeStart, i - wholeStart);
    AnsiString fraction;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    // Text left over after the number is refused, and so is a lone sign or point; "5." and ".5"
    // pass.
    if (i != text.size() || (whole.empty() && fraction.empty()))
        return false;
    // Ten whole digits already lie beyond 32 bits of thousandths.
    const AnsiString significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // The largest whole part that fits, 2147483, has seven digits. Seven digits times 1000 stay
    // well inside 64 bits, and the range test below refuses the rest. Leading zeros are not
    // counted.
    if (significant.size() > 7)
        return false;
    // Pads or cuts to three digits: "5" becomes "500", while "0015" becomes "001", so "-0.0015" is
    // read as -1.
    fraction.resize(3, '0');
    const int64_t magnitude = (significant.empty() ? 0 : std::stoll(significant)) * 1000 + std::stoll(fraction);
    const int64_t read = negative ? -magnitude : magnitude;
    if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
        return false;
    thousandths = static_cast<int32_t>(read);
    return true;
}

AnsiString DisplayDateFormat(AnsiString format)
{
    std::replace(format.begin(), format.end(), '"', '\'');
    return format;
}

AnsiString StoredDateFormat(AnsiString format)
{
    std::replace(format.begin(), format.end(), '\'', '"');
    return format;
}

TStrings MacroWizardFieldNames(const TPutinInfo* binding)
{
    TStrings names;
    if (!binding || !binding->SQLSetting)
        return names;
    const TFieldList& fields = binding->SQLSetting->GetFieldList();
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldCategory category = FieldCategory(fields.GetFieldType(i));
        // A range test on the enum, so it depends on the order in which TFieldCategory declares
        // its values.
        if (category >= TFieldCategory::Text && category <= TFieldCategory::Memo)
            names.push_back(fields.GetFieldName(i));
    }
    return names;
}
