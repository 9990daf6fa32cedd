/*
 * Answers the two postal conversions from a table opened at the first need.
 * InstallPostalDictionary places closures in PostalConversions that share one dictionary; their
 * calls reach the table through Lookup, which opens it once. Errors end in an empty answer and one
 * log line. For the barcode, CustomerBarcodeNumbers reduces the address text to its numbers.
 */
#include "mergedata/YubinDictionary.h"

#include "app/DataFolders.h"
#include "foundation/JapaneseText.h"
#include "mergedata/YubinCache.h"

#include <QDebug>
#include <QDir>

#include <algorithm>

namespace {

bool IsAsciiLetter(std::string_view c)
{
    return c.size() == 1 && IsAlphaChar(static_cast<unsigned char>(c[0]));
}

// Letters, digits and "-"; anything else as "-", runs of "-" as one, none at either end.
AnsiString OnlyNumberCharacters(const AnsiString& text)
{
    const TSjisChars chars(text);
    AnsiString result;
    for (int i = 1; i <= chars.Count(); ++i) {
        const std::string_view c = chars.At(i);
        const bool kept = IsAsciiDigit(c) || IsAsciiLetter(c);
        // A "-" in the text is not among the kept characters either; it takes the replacing
        // branch, which is how runs of it collapse.
        if (kept)
            result += c;
        else if (!result.empty() && result.back() != '-')
            result += '-';
    }
    while (!result.empty() && result.back() == '-')
        result.pop_back();
    return result;
}

} // namespace

AnsiString CustomerBarcodeNumbers(const AnsiString& text)
{
    static const TCharSet removed("&/・･,､、 　");
    static const TCharSet marks("丁番号線のノ-ﾉ区");
    const TSjisChars chars(ReplaceEachOf(KanjiBlockNumbersAsDigits(NormalizeWidthAndCase(text)), removed, {}));
    // digits holds the number being read until the character after it decides whether a "-" or
    // that character itself follows.
    AnsiString written, digits;
    for (int i = 1; i <= chars.Count(); ++i) {
        const std::string_view c = chars.At(i);
        if (IsLatinLetter(c)) {
            int run = 1;
            // A run can reach the end of the text, so this loop relies on At giving no letter for
            // a position past Count().
            while (IsLatinLetter(chars.At(i + run)))
                ++run;
            if (run == 1) {
                written += digits + AnsiString(c) + "-";
                digits.clear();
            }
            // This stops on the last letter of the run; the loop's own step then moves past it.
            i += run - 1;
        } else if (IsAsciiDigit(c)) {
            digits += c;
        } else if (!digits.empty() && IsTwoCharacterUnit(chars, i)) {
            written += digits + "-";
            digits.clear();
            // The unit's second character is skipped here, or it would be read again as a
            // character of its own.
            ++i;
        } else if (!digits.empty() && marks.Contains(c)) {
            // In "3番4号" each mark closes the number before it, giving "3-4-"; the last "-" is
            // trimmed at the end.
            written += digits + "-";
            digits.clear();
        } else {
            written += digits + AnsiString(c);
            digits.clear();
        }
    }
    // The "-" keeps a closing number apart from what was written before. Where one already stands
    // there, OnlyNumberCharacters makes the two into one.
    if (!digits.empty())
        written += "-" + digits;
    return OnlyNumberCharacters(written);
}

TYubinDictionary::TYubinDictionary(std::function<QString()> locate) : m_locate(std::move(locate))
{
}

TYubinDictionary::TYubinDictionary(const QString& path) : m_locate([path] { return path; })
{
}

TYubinDictionary::~TYubinDictionary() = default;

void TYubinDictionary::LogOnce(const char* what)
{
    // Opening and lookup failures share this flag, so after the first message a different reason
    // is not logged either.
    if (m_logged)
        return;
    m_logged = true;
    qWarning().noquote() << "Postal-code dictionary:" << QString::fromUtf8(what)
                         << "- postal codes and customer barcodes of addresses stay empty";
}

TAddressLookup* TYubinDictionary::Lookup()
{
    if (!m_opened) {
        // Set before the attempt, so that a table that cannot be opened is not tried again for
        // each record; later calls return null at once.
        m_opened = true;
        try {
            m_table = std::make_unique<TYubinTable>(m_locate());
            m_lookup = std::make_unique<TAddressLookup>(*m_table);
        } catch (const std::exception& e) {
            LogOnce(e.what());
        }
    }
    return m_lookup.get();
}

AnsiString TYubinDictionary::FindZipCode(const AnsiString& address, const AnsiString& hint)
{
    try {
        TAddressLookup* lookup = Lookup();
        if (!lookup)
            return {};
        const std::optional<TAddressMatch> match = lookup->LookupAddress(address, hint);
        return match ? match->ZIP7 : AnsiString();
    } catch (const std::exception& e) {
        LogOnce(e.what());
    }
    return {};
}

AnsiString TYubinDictionary::MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode)
{
    try {
        // The cut counts characters, not bytes, so it cannot split a double-byte character.
        const TSjisChars walked(TSjisChars(address).Left(TAddressLookup::kMaxAddressCharacters));
        AnsiString code = PostalCodeText(zipCode), text = walked.Text();
        // A complete code is used as given, without opening the table. Any other text serves as
        // the hint of a lookup, and then both the code and the remaining text come from the match.
        if (code.size() != 7 || !std::all_of(code.begin(), code.end(), [](char c) { return IsDigitChar(c); })) {
            TAddressLookup* lookup = Lookup();
            const std::optional<TAddressMatch> match = lookup ? lookup->LookupAddress(address, zipCode) : std::nullopt;
            if (!match)
                return {};
            code = match->ZIP7;
            text = match->Place.Remainder;
        }
        // A code without address text gives nothing, rather than barcode data made of the code
        // alone.
        if (code.empty() || text.empty())
            return {};
        return code + CustomerBarcodeNumbers(text);
    } catch (const std::exception& e) {
        LogOnce(e.what());
    }
    return {};
}

QString ProgramPostalDictionaryPath()
{
    return QDir(ProgramDataFolder("YUBIN")).filePath(QStringLiteral("YUBIN.DB"));
}

void InstallPostalDictionary(std::function<QString()> locate)
{
    // Both closures own the dictionary together, so it lives until the last of them is replaced or
    // destroyed, and both use one open table.
    const auto dictionary = std::make_shared<TYubinDictionary>(std::move(locate));
    PostalConversions().FindZipCode = [dictionary](const AnsiString& address, const AnsiString& hint) {
        return dictionary->FindZipCode(address, hint);
    };
    PostalConversions().MakeCustomerBarcodeData = [dictionary](const AnsiString& address, const AnsiString& code) {
        return dictionary->MakeCustomerBarcodeData(address, code);
    };
}
