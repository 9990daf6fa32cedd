#include "mergedata/MergeRecordLimit.h"

#include <QLocale>

AnsiString TooManyRecordsMessage(const AnsiString& sourceName)
{
    const AnsiString limit = QStringToSjis(QLocale(QLocale::English).toString(kMaxMergeRecords));
    const AnsiString text = Sjis("レコードが多すぎます。差し込みに使えるのは") + limit + Sjis("件までです");
    return sourceName.empty() ? text : Sjis("「") + sourceName + Sjis("」の") + text;
}
