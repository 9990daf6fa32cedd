// Delimited text files as the text engine's tables read them: the pass over the file, then
// every record fetched and every field read, in both directions. And the folder such tables
// live in, with whatever names other programs gave its files.

#include "../FuzzSupport.h"
#include "foundation/PathUtils.h"
#include "mergedata/CSVTable.h"
#include "mergedata/TextEngineDatabase.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

namespace {

AnsiString WriteInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return AnsiString();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return PathToModel(path);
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

// Text from UTF-8 as a UTF-16 file after its mark.
std::string Utf16File(const char* utf8, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar character : QString::fromUtf8(utf8)) {
        const char16_t unit = character.unicode();
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::vector<TFuzzInput> CSVSeeds()
{
    // Lines long enough that their units are read eight at a time: kanji and ASCII mixed, a
    // form of one byte, a near form, a joining mark, a pair beyond the BMP and a tab.
    const char* const longLines = "氏名,郵便番号,住所\r\n山田太郎123456,100-0001,\"東京都千代田区丸の内12丁目3-1\"\r\n"
                                  "ｶﾀｶﾅ\tﾃｷｽﾄ,josé〜3,\"\xE3\x81\x8B\xE3\x82\x99𠮷野家 一丁目\"\n";
    return {
        TextInput(Utf16File(longLines, false)),
        TextInput(Utf16File(longLines, true)),
        TextInput("Name,Zip,Address\r\n\"Yamada \"\"T\"\"\",100-0001,\"Tokyo, Chiyoda\"\r\n\r\nSato,530\r\n"),
        TextInput(Sjis("名前,〒,住所\n山田,100-0001,東京都千代田区\nポ|ソ,\"表\"示,\n")),
        TextInput("\xEF\xBB\xBF" "A,B\n\xE5\xB1\xB1,\xF0\xA0\xAE\xB7\n"),
        // UTF-8 without the mark, read as UTF-8 for its bytes.
        TextInput("名前,住所\r\n山田,\"東京都, 千代田区\"\r\n"),
        TextInput("a\rb\r\n\"unclosed,x\n\x82"),
        // UTF-8 whose values take other forms or the substitute.
        TextInput("名前,住所\r\n山田,1〜3−4\r\n鈴木,\"𠮷野家, 東京\"\r\n"),
        // EUC-JP, and UTF-16 in both byte orders after the mark (a lone surrogate and a cut unit).
        TextInput("\xCC\xBE\xC1\xB0,\xBD\xBB\xBD\xEA\r\n\xBB\xB3\xC5\xC4,\"\xA5\xDD,\xA5\xBD\"\r\n"),
        TextInput(std::string("\xFF\xFE" "A\0,\0B\0\r\0\n\0\x71\x5C,\0\x00\xD8\r\0\n\0x", 23)),
        TextInput(std::string("\xFE\xFF\0A\0,\0B\0\n\x5C\x71\0,\0z", 16)),
        // UTF-16 with a byte added inside a line, and one with a byte lost: the next line break
        // brings the units back in step.
        TextInput(std::string("\xFF\xFE" "A\0,\0B\0\r\0\n\0\x71X\x5C,\0" "2\0\r\0\n\0" "z\0\n\0", 27)),
        TextInput(std::string("\xFE\xFF\0A\0,\0B\0\n\x5C\x71,\0" "2\0\n\0z\0\r\0\n", 23)),
        // Quoted values over lines: closed on a later line, then one never closed.
        TextInput("Lang,Text,Note\r\nEnglish,\"Hello\r\nWorld\",note\n\"a\n\n\"\"b\",\"c\rd\"\np,\"q\nr,\"s\n"),
    };
}

// --- the folder of the text engine

constexpr size_t MaxFolderNames = 8;

// Each line names a file made in an empty folder (where the name can be one) and a table
// opened by that name; what opens is a file of the folder that the folder lists.
void RunTextFolder(const uint8_t* data, size_t size)
{
    static QTemporaryDir parent;
    QDir folder(parent.filePath(QStringLiteral("tables")));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    TStrings names = InputLines(data, size);
    names.resize(std::min(names.size(), MaxFolderNames));
    for (const AnsiString& name : names) {
        const QString fileName = QFile::decodeName(QByteArray::fromStdString(name));
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0)))
            continue;
        QFile file(folder.filePath(fileName));
        if (file.open(QIODevice::WriteOnly))
            file.write("A,B\r\n1,2\r\n");
    }
    TTextEngineDatabase database;
    database.Path = PathToModel(folder.path());
    FuzzGuard([&] { database.Open(); });
    if (!database.GetConnected())
        return;
    for (const AnsiString& name : names) {
        TPutinTableRef table = database.CreateTable();
        FuzzGuard([&] {
            table->SetTableName(name);
            table->GetDataSet().Open();
            const AnsiString opened = table->GetTableName();
            const auto& listed = database.TableNames;
            const auto* file = dynamic_cast<const TCSVTable*>(&table->GetDataSet());
            if (std::find(listed.begin(), listed.end(), opened) == listed.end() || !file ||
                file->Filename() != PathCombine(database.Path, opened))
                std::abort();
            for (TDataSet& rows = table->GetDataSet(); !rows.Eof(); rows.Next())
                (void)rows.Fields(0).AsString();
        });
    }
}

std::vector<TFuzzInput> TextFolderSeeds()
{
    return {TextInput("a.csv\nB.TXT\nnotes.md"), TextInput(Sjis("住所録.csv\n..\n../a.csv\n.hidden.txt")),
            TextInput("x.CsV\n\x82\xA0.txt\n\xFF\xFE.csv")};
}

} // namespace

RM_FUZZ_TARGET(csv_table, RunCSV, CSVSeeds);
RM_FUZZ_TARGET(text_folder, RunTextFolder, TextFolderSeeds);
