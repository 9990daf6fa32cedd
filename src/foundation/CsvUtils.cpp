/*
 * Puts a CSV field into double quotes and takes it out again, so that quoting and then unquoting
 * returns the same text.
 */
#include "foundation/CsvUtils.h"

#include "platform/Exceptions.h"

AnsiString QuoteCsvField(const AnsiString& text)
{
    if (text.empty())
        return {};
    AnsiString result = "\"";
    for (char c : text) {
        if (c == '"')
            result += '"';
        result += c;
    }
    return result + '"';
}

AnsiString UnquoteCsvField(const AnsiString& text)
{
    if (text.empty())
        return {};
    if (text[0] != '"')
        throw Exception("not quoted");
    AnsiString result;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            result += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            // A pair stands for one quote; without skipping its second half, that half would be
            // examined again as a possible end of the field.
            result += '"';
            ++i;
        } else {
            break;
        }
    }
    return result;
}
