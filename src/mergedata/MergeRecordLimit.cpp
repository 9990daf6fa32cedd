/*
 * Builds the messages for a merge source with too many records or fields from the limit constants
 * themselves.
 */
#include "mergedata/MergeRecordLimit.h"

#include <QLocale>

namespace {

AnsiString LimitText(int32_t limit)
{
    // The fixed English locale groups digits with commas whatever the system's settings: 1000000
    // reads 1,000,000.
    return QStringToSjis(QLocale(QLocale::English).toString(limit));
}

AnsiString AfterSourceName(const AnsiString& sourceName, const AnsiString& text)
{
    // A source named A puts 「A」の in front.
    return sourceName.empty() ? text : Sjis("「") + sourceName + Sjis("」の") + text;
}

} // namespace

AnsiString TooManyRecordsMessage(const AnsiString& sourceName)
{
    return AfterSourceName(sourceName, Sjis("レコードが多すぎます。差し込みに使えるのは") + LimitText(kMaxMergeRecords) +
                                           Sjis("件までです"));
}

AnsiString TooManyFieldsMessage(const AnsiString& sourceName)
{
    return AfterSourceName(sourceName, Sjis("項目が多すぎます。差し込みに使えるのは") + LimitText(kMaxMergeFields) +
                                           Sjis("項目までです"));
}
