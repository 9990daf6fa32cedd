// Data-sheet values from design files and typed text: any kind, display format and value must
// give a display text ("ｴﾗｰ" included), and the date readers must read or refuse any text.

#include "../FuzzSupport.h"
#include "mergedata/DataSheet.h"
#include "mergedata/ValueConversion.h"

namespace {

// One byte of field kind, then the display format, a NUL, and the value.
void RunDataSheetValue(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const AnsiString rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = rest.find('\0');
    TDataSheetFieldDef field;
    field.Kind = data[0];
    field.DisplayFormat = rest.substr(0, nul);
    const AnsiString raw = nul == AnsiString::npos ? AnsiString() : rest.substr(nul + 1);
    FormatFieldValue(field, raw, data[0] & 0x80);
    for (const auto mode : {TDateTimeValueMode::DateAndTime, TDateTimeValueMode::Date, TDateTimeValueMode::Time})
        FuzzGuard([&] { StrToDateTimeValue(raw, mode); });
}

TFuzzInput Value(uint8_t kind, const char* utf8Format, const char* utf8Raw)
{
    TFuzzInput input{kind};
    const AnsiString text = Sjis(utf8Format) + AnsiString(1, '\0') + Sjis(utf8Raw);
    input.insert(input.end(), text.begin(), text.end());
    return input;
}

std::vector<TFuzzInput> DataSheetValueSeeds()
{
    return {
        Value(dfkText, "\"〒\"\r\"様\"\r\r\"-\"", "123-4567"),
        Value(dfkNumber, "<COMMA>\r2\r1\r<SHOW>\r\r円", "-1234.5"),
        Value(dfkNumber, "\r0\r3\rゼロ\r\\\r", "０"),
        Value(dfkDateTime, "", "2010年7月30日 午後3時20分"),
        Value(dfkDate, "yyyy\"年\"m\"月\"d\"日\"", "2010.7.30"),
        Value(dfkTime, "hh:nn", "0:00:00"),
        Value(dfkInteger, "<COMMA>\r0\r0\r<SHOW>", "1234567"),
        Value(dfkImage | 0x80, "", ""),
    };
}

} // namespace

RM_FUZZ_TARGET(data_sheet_value, RunDataSheetValue, DataSheetValueSeeds);
