#pragma once
// From a free-form Japanese address to its seven-digit postal code over the dictionary's
// table: the prefecture (from the address, or the hint's old or new code), the city, then the
// town area, whose rows' block conditions decide between several codes. Every walk stops
// where the block numbers begin; only the first 100 characters of an address are walked.

#include "mergedata/BanchiMatch.h"
#include "mergedata/YubinTable.h"
#include "mergedata/YubinText.h"

#include <optional>

struct TCityMatch {
    AnsiString Prefecture;
    AnsiString City;
    AnsiString Remainder; // the address after the city
};

struct TAddressMatch {
    AnsiString ZIP7;
    TCityMatch Place;
};

class TAddressLookup {
public:
    static constexpr int kMaxAddressCharacters = 100;

    explicit TAddressLookup(TYubinTable& table) : m_table(table) {}

    // The code of the address, with its prefecture, city and the rest after the city; none
    // when a step finds nothing or no unique code.
    std::optional<TAddressMatch> LookupAddress(const AnsiString& address, const AnsiString& hint);

    // The prefecture named at the start of the address, else the one every record of the
    // hint's code shares, else the one of the city or town area the address begins with.
    AnsiString FindPrefecture(const TSjisChars& address, const AnsiString& hint);
    // The city of the address in that prefecture (which may turn out to be another when the
    // address writes its name without the mark).
    std::optional<TCityMatch> FindCity(const TSjisChars& address, const AnsiString& prefecture);
    // The code of the town area the remainder begins with; empty when none or no unique one.
    AnsiString FindTownZip(const AnsiString& prefecture, const AnsiString& city, const AnsiString& remainder);

private:
    bool Exists(TYubinIndex index, std::initializer_list<std::string_view> keys);
    // The one record found, or none when there are none or several.
    std::optional<TYubinRecord> Single(TYubinIndex index, std::initializer_list<std::string_view> keys,
                                       TKeyMatch last);
    AnsiString PrefectureOfCityAndTown(const TSjisChars& address);
    std::optional<TCityMatch> CityFrom(const TSjisChars& address, const AnsiString& prefecture, int start);
    std::optional<TCityMatch> CityOfCountyTown(const TSjisChars& address, const AnsiString& prefecture, int start);
    std::optional<TCityMatch> CityOfTownArea(const TSjisChars& address, const AnsiString& prefecture, int start);
    // What the town area of the first length characters of form says of the rest.
    TBanchiAnswer TownAreaCode(const AnsiString& prefecture, const AnsiString& city, const TSjisChars& form,
                               int length);

    TYubinTable& m_table;
};
