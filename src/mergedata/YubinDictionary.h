#pragma once
// The postal-code dictionary as the merge bindings use it: the code of an address, and the
// data of the Japan Post customer barcode (the code followed by the address's block
// numbers). Its table opens read-only at the first lookup and stays open; when it cannot
// be opened (the program was built without the postal data) every answer is empty and the
// reason is logged once. No exception leaves it.

#include "mergedata/AddressLookup.h"

#include <QString>

#include <functional>
#include <memory>

class TYubinDictionary {
public:
    // locate gives the table's path when it is first needed.
    explicit TYubinDictionary(std::function<QString()> locate);
    explicit TYubinDictionary(const QString& path);
    ~TYubinDictionary();

    // The seven-digit code of the address, or empty; the hint (the record's code in any
    // form) names the prefecture of an address without one.
    AnsiString FindZipCode(const AnsiString& address, const AnsiString& hint);
    // The code followed by the address numbers: a seven-digit code given (with "-" or in
    // full width alike) takes the numbers of the whole address, any other is looked up and
    // takes those after the city. Empty without a code; what it gives is only digits, "-"
    // and letters.
    AnsiString MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode);

private:
    TAddressLookup* Lookup();
    void LogOnce(const char* what);

    std::function<QString()> m_locate;
    bool m_opened = false;
    bool m_logged = false;
    std::unique_ptr<TYubinTable> m_table;
    std::unique_ptr<TAddressLookup> m_lookup;
};

// The address numbers of the customer barcode: letters, digits and "-" from the address
// text in its comparison form; a single letter stays with a "-" after it, runs of letters
// are dropped, units and marks after a number become "-", and every other character a "-"
// (runs of "-" as one, none at either end). Block numbers in kanji are read as their numbers
// (KanjiBlockNumbersAsDigits), as Japan Post reads them.
AnsiString CustomerBarcodeNumbers(const AnsiString& text);

// "YUBIN/YUBIN.DB" in the program's data folder.
QString ProgramPostalDictionaryPath();
// The conversions of the bindings (PostalConversions) over a dictionary located when first
// used.
void InstallPostalDictionary(std::function<QString()> locate);
