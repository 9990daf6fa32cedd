#pragma once
// A merge record held in memory for macro tests: fields by name, and postal conversions
// that answer fixed codes and remember what they were asked.

#include "mergefields/macro/MacroBinding.h"

#include <map>
#include <utility>
#include <vector>

class TFakeMacroBinding : public IMacroBinding {
public:
    using TCall = std::pair<AnsiString, AnsiString>;

    // Names and lines as UTF-8 literals.
    void SetField(const char* name, std::vector<const char*> lines);
    // The answer of ConvertZip7 and MakeCustomerBarcodeData for that address and code.
    void SetPostal(const char* address, const char* zip, const char* zip7, const char* customerBarcode);

    bool GetFieldValue(const AnsiString& field, TStrings& lines) override;
    AnsiString ConvertZip7(const AnsiString& address, const AnsiString& zipHint) override;
    AnsiString MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode) override;

    std::vector<TCall> Zip7Calls;
    std::vector<TCall> CustomerBarcodeCalls;

private:
    std::map<AnsiString, TStrings> m_fields;
    std::map<TCall, std::pair<AnsiString, AnsiString>> m_postal;
};

// The record most tables run on: X=[x1,x2], Y=[abcdef], a=[v], x=[v], the two address lines
// A1 and A2 with the code Z (A1A2 + Z converts to 1000005), 日付=[2024/01/31], 金額=[12345],
// 姓=[山田], 名=[太郎], 〒=[1000005]; no field "nope".
TFakeMacroBinding StandardRecord();
