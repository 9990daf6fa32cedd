/*
 * Answers the macro language's questions about a record from two maps, so macros can be evaluated
 * without a database. Tests fill the maps first, with UTF-8 literals that are turned into
 * Shift-JIS, because the lookups compare the bytes the evaluator passes. The postal methods also
 * log their arguments, which lets a test check what was asked as well as what came back.
 */
#include "FakeMacroBinding.h"

void TFakeMacroBinding::SetField(const char* name, std::vector<const char*> lines)
{
    TStrings& field = m_fields[Sjis(name)];
    // Setting a field again replaces its lines instead of adding to them.
    field.clear();
    for (const char* line : lines)
        field.push_back(Sjis(line));
}

void TFakeMacroBinding::SetPostal(const char* address, const char* zip, const char* zip7, const char* customerBarcode)
{
    m_postal[{Sjis(address), Sjis(zip)}] = {Sjis(zip7), Sjis(customerBarcode)};
}

bool TFakeMacroBinding::GetFieldValue(const AnsiString& field, TStrings& lines)
{
    const auto found = m_fields.find(field);
    if (found == m_fields.end()) {
        lines = {AnsiString()};
        return false;
    }
    lines = found->second;
    return true;
}

AnsiString TFakeMacroBinding::ConvertZip7(const AnsiString& address, const AnsiString& zipHint)
{
    // The call is logged before the lookup, so a question without a prepared answer, which gets an
    // empty text, is still seen.
    Zip7Calls.emplace_back(address, zipHint);
    const auto found = m_postal.find({address, zipHint});
    return found == m_postal.end() ? AnsiString() : found->second.first;
}

AnsiString TFakeMacroBinding::MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode)
{
    CustomerBarcodeCalls.emplace_back(address, zipCode);
    const auto found = m_postal.find({address, zipCode});
    return found == m_postal.end() ? AnsiString() : found->second.second;
}

TFakeMacroBinding StandardRecord()
{
    TFakeMacroBinding record;
    record.SetField("X", {"x1", "x2"});
    record.SetField("Y", {"abcdef"});
    record.SetField("a", {"v"});
    record.SetField("x", {"v"});
    record.SetField("住所1", {"A1"});
    record.SetField("住所2", {"A2"});
    record.SetField("郵便番号", {"Z"});
    record.SetField("日付", {"2024/01/31"});
    record.SetField("金額", {"12345"});
    record.SetField("姓", {"山田"});
    record.SetField("名", {"太郎"});
    record.SetField("〒", {"1000005"});
    record.SetPostal("A1A2", "Z", "1000005", "1000005-1-1");
    return record;
}
