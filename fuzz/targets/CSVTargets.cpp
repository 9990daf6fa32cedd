// Delimited text files as the text engine's tables read them: the pass over the file, then
// every record fetched and every field read, in both directions.

#include "../FuzzSupport.h"
#include "mergedata/CSVTable.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

AnsiString WriteInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return AnsiString();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return QStringToSjis(path);
}

void ReadAll(const AnsiString& fileName, bool headerLine, char separator)
{
    FuzzGuard([&] {
        TCSVTable table;
        table.SetFilename(fileName);
        table.SetHeaderLine(headerLine);
        table.SetSeparator(separator);
        table.Open();
        for (table.First(); !table.Eof(); table.Next())
            for (int i = 0; i < table.FieldCount(); ++i)
                (void)table.Fields(i).AsString();
        for (table.Last(); !table.Bof(); table.Prior())
            (void)table.Bookmark();
    });
}

void RunCSV(const uint8_t* data, size_t size)
{
    const AnsiString fileName = WriteInput(data, size);
    if (fileName.empty())
        return;
    ReadAll(fileName, true, ',');
    ReadAll(fileName, false, '|');
}

std::vector<TFuzzInput> CSVSeeds()
{
    return {
        TextInput("Name,Zip,Address\r\n\"Yamada \"\"T\"\"\",100-0001,\"Tokyo, Chiyoda\"\r\n\r\nSato,530\r\n"),
        TextInput(Sjis("名前,〒,住所\n山田,100-0001,東京都千代田区\nポ|ソ,\"表\"示,\n")),
        TextInput("\xEF\xBB\xBF" "A,B\n\xE5\xB1\xB1,\xF0\xA0\xAE\xB7\n"),
        // UTF-8 without the mark, read as UTF-8 for its bytes.
        TextInput("名前,住所\r\n山田,\"東京都, 千代田区\"\r\n"),
        TextInput("a\rb\r\n\"unclosed,x\n\x82"),
    };
}

} // namespace

RM_FUZZ_TARGET(csv_table, RunCSV, CSVSeeds);
