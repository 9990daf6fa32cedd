/*
 * Finds the postal code of a Japanese address by narrowing it in three stages: prefecture, city,
 * then town area. LookupAddress runs them in that order, since a later stage needs the result of
 * the one before, and gives nothing as soon as one finds nothing. Positions count characters from
 * 1, so 0 can stand for "not found". Candidates are cut from the text at growing or shrinking
 * lengths and looked up in m_table. Single asks for two rows and accepts the answer if exactly one
 * comes back.
 */
#include "mergedata/AddressLookup.h"

#include "foundation/JapaneseText.h"
#include "mergedata/BanchiMatch.h"

namespace {

// Rows of one town area the block conditions choose among; far more than any has.
constexpr int kMaxTownRecords = 1000;

const AnsiString& County()
{
    static const AnsiString county = Sjis("郡");
    return county;
}

// Position of the first character equal to c from start on, or 0.
int FindCharacter(const TSjisChars& text, std::string_view c, int start, int end)
{
    for (int i = start; i <= end; ++i)
        if (text.At(i) == c)
            return i;
    return 0;
}

// Town areas write their numbers in kanji: none runs past a digit.
int CharactersBeforeDigits(const TSjisChars& text)
{
    // With the first digit at position 4 the answer is 3; a digit at the start gives 0.
    for (int i = 1; i <= text.Count(); ++i)
        if (IsDigitCharacter(text.At(i)))
            return i - 1;
    return text.Count();
}

} // namespace

bool TAddressLookup::Exists(TYubinIndex index, std::initializer_list<std::string_view> keys)
{
    return !m_table.Find(index, keys, TKeyMatch::Exact, 1).empty();
}

std::optional<TYubinRecord> TAddressLookup::Single(TYubinIndex index, std::initializer_list<std::string_view> keys,
                                                   TKeyMatch last)
{
    std::vector<TYubinRecord> records = m_table.Find(index, keys, last, 2);
    if (records.size() != 1)
        return std::nullopt;
    return std::move(records.front());
}

std::optional<TAddressMatch> TAddressLookup::LookupAddress(const AnsiString& address, const AnsiString& hint)
{
    // Cut first, because the loops of the later stages try many lengths of this text.
    const TSjisChars text(TSjisChars(address).Left(kMaxAddressCharacters));
    const AnsiString prefecture = FindPrefecture(text, hint);
    if (prefecture.empty())
        return std::nullopt;
    std::optional<TCityMatch> place = FindCity(text, prefecture);
    if (!place)
        return std::nullopt;
    AnsiString code = FindTownZip(place->Prefecture, place->City, place->Remainder);
    if (code.empty())
        return std::nullopt;
    return TAddressMatch{std::move(code), std::move(*place)};
}

// Tries its sources in turn: a prefecture written at the start, then the postal code in the hint,
// then a city name, and last a city together with a town area.
AnsiString TAddressLookup::FindPrefecture(const TSjisChars& address, const AnsiString& hint)
{
    // In "京都府" the mark at 2 gives "京都", which is no prefecture, and the one at 3 gives the whole
    // name.
    for (int i = 1; i <= address.Count(); ++i)
        if (IsPrefectureMark(address.At(i)) && Exists(TYubinIndex::Todoufuken, {address.Left(i)}))
            return address.Left(i);

    const AnsiString code = PostalCodeText(hint);
    const int digits = DbcsLength(code);
    // One to five digits are looked up as ZIP5 and seven as ZIP7; six digits, or a code without a
    // shared prefecture, leave the decision to the text.
    if (digits >= 1 && digits <= 5)
        if (AnsiString shared = m_table.SharedPrefecture(TYubinIndex::ZIP5, code); !shared.empty())
            return shared;
    if (digits == 7)
        if (AnsiString shared = m_table.SharedPrefecture(TYubinIndex::ZIP7, code); !shared.empty())
            return shared;

    const int blocks = CharactersBeforeBlockNumbers(address);
    for (int j = 1; j <= blocks; ++j) {
        if (!IsCityMark(address.At(j)))
            continue;
        // A name written with its city mark is settled by the first row found. The loops after
        // this one add a missing mark, so that "横浜" is tried as "横浜市", and such a guess counts
        // only when the query returns a single row.
        const auto first = m_table.Find(TYubinIndex::Shikucyouson, {address.Left(j)}, TKeyMatch::Prefix, 1);
        if (!first.empty())
            return first.front().Row.Todoufuken;
    }
    for (const AnsiString& mark : CityMarks().Characters())
        for (int k = 1; k <= blocks; ++k)
            if (const auto one = Single(TYubinIndex::Shikucyouson, {address.Left(k) + mark}, TKeyMatch::Prefix))
                return one->Row.Todoufuken;
    return PrefectureOfCityAndTown(address);
}

// A city named whole, then a town area under it; failing that, the rest of that city.
AnsiString TAddressLookup::PrefectureOfCityAndTown(const TSjisChars& address)
{
    for (int i = 1; i <= address.Count(); ++i) {
        if (!IsCityMark(address.At(i)) || !Exists(TYubinIndex::Shikucyouson, {address.Left(i)}))
            continue;
        const AnsiString city = address.Left(i);
        // The town is tried as written, then through WithoutOaza and WithoutAza, growing by one
        // character from the end of the city. The plus turns the lambda into a plain function
        // pointer, so that the list entries have one type.
        for (AnsiString (*variant)(const AnsiString&) : {+[](const AnsiString& t) { return t; }, &WithoutOaza, &WithoutAza})
            for (int end = i + 1; end <= address.Count(); ++end) {
                const AnsiString town = variant(address.Copy(i + 1, end - i));
                if (town.empty())
                    continue;
                const auto first = m_table.Find(TYubinIndex::ShikuCyou, {city, town}, TKeyMatch::Prefix, 1);
                if (!first.empty())
                    return first.front().Row.Todoufuken;
            }
        // Towns are tried under the first city name that exists; the loop below goes on to later
        // ones too.
        break;
    }
    for (int i = 1; i <= address.Count(); ++i) {
        if (!IsCityMark(address.At(i)) || !Exists(TYubinIndex::Shikucyouson, {address.Left(i)}))
            continue;
        const auto rest = m_table.Find(TYubinIndex::ShikuCyou, {address.Left(i), OtherTownsArea()}, TKeyMatch::Exact, 1);
        if (!rest.empty())
            return rest.front().Row.Todoufuken;
    }
    return {};
}

std::optional<TCityMatch> TAddressLookup::FindCity(const TSjisChars& address, const AnsiString& prefecture)
{
    if (address.Text().compare(0, prefecture.size(), prefecture) == 0)
        return CityFrom(address, prefecture, DbcsLength(prefecture) + 1);
    // A prefecture written without its mark ("東京千代田区"): its stem with the mark that
    // names a prefecture.
    const int length = DbcsLength(prefecture);
    if (!IsPrefectureMark(address.At(length))) {
        // In the example the character at 3 is "千", so the stem is "東京" and the city is read from
        // position 3.
        const AnsiString stem = address.Left(length - 1);
        for (const AnsiString& mark : PrefectureMarks().Characters()) {
            if (!Exists(TYubinIndex::Todoufuken, {stem + mark}))
                continue;
            if (auto place = CityFrom(address, stem + mark, length))
                return place;
            break; // "京都市..." is no "京都" followed by a city: read it from its start
        }
    }
    // The text does not begin with the full prefecture here, so the city is read from position 1.
    return CityFrom(address, prefecture, 1);
}

std::optional<TCityMatch> TAddressLookup::CityFrom(const TSjisChars& address, const AnsiString& prefecture, int start)
{
    const int blocks = CharactersBeforeBlockNumbers(address);
    // Shorter names come first: for "千葉県市川市" read from 4, the candidates end at the marks and are
    // "市" and then "市川市". The match carries the form found in the table, and its remainder is the
    // address text after the mark.
    for (int i = start; i <= blocks; ++i) {
        if (!IsCityMark(address.At(i)))
            continue;
        for (const AnsiString& form : NameForms(address.Copy(start, i - start + 1), address.At(i + 1)))
            if (Exists(TYubinIndex::TodoShiku, {prefecture, form}))
                return TCityMatch{prefecture, form, address.From(i + 1)};
    }
    if (auto place = CityOfCountyTown(address, prefecture, start))
        return place;
    return CityOfTownArea(address, prefecture, start);
}

// "…郡" followed by a town of that county.
std::optional<TCityMatch> TAddressLookup::CityOfCountyTown(const TSjisChars& address, const AnsiString& prefecture,
                                                           int start)
{
    const int countyEnd = FindCharacter(address, County(), start, address.Count());
    if (countyEnd == 0)
        return std::nullopt;
    const AnsiString county = address.Copy(start, countyEnd - start + 1);
    // The remainder starts after the county and not after the town, because the town is the area
    // that FindTownZip has to look up under the city found here.
    const AnsiString afterCounty = address.From(countyEnd + 1);
    const int blocks = CharactersBeforeBlockNumbers(address);
    for (int end = countyEnd + 1; end <= blocks; ++end)
        for (const AnsiString& form : NameForms(address.Copy(countyEnd + 1, end - countyEnd)))
            if (const auto one = Single(TYubinIndex::TodoCyouShiku, {prefecture, form, county}, TKeyMatch::Exact))
                return TCityMatch{prefecture, one->Row.Shikucyouson, afterCounty};
    if (const auto one = Single(TYubinIndex::TodoCyouShiku, {prefecture, OtherTownsArea(), county}, TKeyMatch::Exact))
        return TCityMatch{prefecture, one->Row.Shikucyouson, afterCounty};
    return std::nullopt;
}

// A city the address misnames, found by the town area after its first city mark.
std::optional<TCityMatch> TAddressLookup::CityOfTownArea(const TSjisChars& address, const AnsiString& prefecture,
                                                         int start)
{
    const int mark = [&] {
        for (int i = start; i <= address.Count(); ++i)
            if (IsCityMark(address.At(i)))
                return i;
        return 0;
    }();
    if (mark == 0)
        return std::nullopt;
    // A mark at start leaves an empty range, which gives 0 and so an empty county.
    const int countyEnd = FindCharacter(address, County(), start, mark - 1);
    const AnsiString county = countyEnd ? address.Copy(start, countyEnd - start + 1) : AnsiString();
    const AnsiString remainder = address.From(mark + 1);
    const int blocks = CharactersBeforeBlockNumbers(address);
    for (int length = 1; mark + length <= blocks; ++length) {
        for (const AnsiString& form : NameForms(address.Copy(mark + 1, length), address.At(mark + length + 1))) {
            std::optional<TYubinRecord> one;
            // The narrowest question comes first: with the county, then without it, and exact
            // before prefix in both. Several rows count as no answer, and the search goes on with
            // the next form or a longer area.
            if (!county.empty()) {
                one = Single(TYubinIndex::TodoCyouShiku, {prefecture, form, county}, TKeyMatch::Exact);
                if (!one)
                    one = Single(TYubinIndex::TodoCyouShiku, {prefecture, form, county}, TKeyMatch::Prefix);
            }
            if (!one)
                one = Single(TYubinIndex::TodoCyou, {prefecture, form}, TKeyMatch::Exact);
            if (!one)
                one = Single(TYubinIndex::TodoCyou, {prefecture, form}, TKeyMatch::Prefix);
            if (one)
                return TCityMatch{prefecture, one->Row.Shikucyouson, remainder};
        }
    }
    // The rest of a county's town was tried with the county above.
    return std::nullopt;
}

TBanchiAnswer TAddressLookup::TownAreaCode(const AnsiString& prefecture, const AnsiString& city,
                                           const TSjisChars& form, int length)
{
    static const AnsiString town = Sjis("町");
    const AnsiString area = TrimBlanks(form.Left(length));
    // As a prefix, an empty name would fit all towns of the city.
    if (area.empty())
        return {};
    // Asks for the exact name, then for names beginning with it, then for those with "町" added.
    // The limit of 2 is enough to tell one row from several.
    std::vector<TYubinRecord> records =
        m_table.Find(TYubinIndex::TodoShikuCyou, {prefecture, city, area}, TKeyMatch::Exact, 2);
    if (records.size() != 1)
        records = m_table.Find(TYubinIndex::TodoShikuCyou, {prefecture, city, area}, TKeyMatch::Prefix, 2);
    if (records.empty())
        records = m_table.Find(TYubinIndex::TodoShikuCyou, {prefecture, city, area + town}, TKeyMatch::Prefix, 2);
    if (records.size() == 1)
        return {TBanchiDecision::Code, records.front().Row.ZIP7};
    if (records.empty())
        return {};
    // With several rows the block numbers after the area have to decide. Exact matching keeps out
    // areas that merely begin with the same characters.
    std::vector<TBanchiRecord> rows;
    for (const TYubinRecord& r :
         m_table.Find(TYubinIndex::TodoShikuCyouID, {prefecture, city, area}, TKeyMatch::Exact, kMaxTownRecords))
        rows.push_back({r.Row.Banchi, r.Row.ZIP7});
    return MatchBanchiRecords(rows, TrimBlanks(form.From(length + 1)));
}

AnsiString TAddressLookup::FindTownZip(const AnsiString& prefecture, const AnsiString& city, const AnsiString& remainder)
{
    // The list must hold at least one form, since its last is dropped.
    TStrings forms = TownForms(remainder);
    forms.pop_back(); // the rest of the city, tried last
    // The town area ends before the block numbers; one whose name holds a mark of them
    // ("丸の内", "四番町") ends past where they seem to begin.
    for (const bool pastTheMarks : {false, true})
        for (const AnsiString& form : forms) {
            const TSjisChars chars(form);
            const int numbers = CharactersBeforeBlockNumbers(chars);
            // Longer areas are tried before shorter ones. If the numbers seem to begin after 2
            // characters and the first digit stands after 5, the first pass tries lengths 2 and 1,
            // and the second 5, 4 and 3.
            for (int b = pastTheMarks ? CharactersBeforeDigits(chars) : numbers; b > (pastTheMarks ? numbers : 0); --b) {
                const TBanchiAnswer answer = TownAreaCode(prefecture, city, chars, b);
                if (answer.Decision == TBanchiDecision::Code)
                    return answer.ZIP7;
                // An ambiguous area ends the search, because a shorter one could give the code of
                // another place.
                if (answer.Decision == TBanchiDecision::Ambiguous)
                    return {};
            }
        }
    // The whole name is used as the area, so no block text is left to compare.
    const TBanchiAnswer rest = TownAreaCode(prefecture, city, TSjisChars(OtherTownsArea()), DbcsLength(OtherTownsArea()));
    return rest.Decision == TBanchiDecision::Code ? rest.ZIP7 : AnsiString();
}
