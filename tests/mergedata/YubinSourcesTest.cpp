// What the postal-code table is made from: the postal package's data files and the table as
// Shift-JIS CSV, with what each reader refuses.

#include "mergedata/YubinSources.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Flattens the rows to UTF-8, fields split by commas and rows ended by semicolons, so that a
// failed comparison is readable. An empty field shows as two commas in a row.
std::string Describe(const std::vector<TYubinRow>& rows)
{
    std::string text;
    for (const TYubinRow& r : rows)
        text += SjisToUtf8(r.Todoufuken + "," + r.Shikucyouson + "," + r.Cyouiki + "," + r.Banchi + "," + r.ZIP5 + "," +
                           r.ZIP7) +
                ";";
    return text;
}

// Only the error text matters here, so the rows read are dropped.
std::string PackageMessage(const char* utf8)
{
    return Utf8MessageOf([&] { ReadPostalPackageFile(QByteArray(utf8)); });
}

TEST(PostalPackage, RowsOfADataFile)
{
    // The input starts with 1000001 but 0010000 is expected first, so rows are ordered by code.
    // The number becomes the prefecture's name (1 is 北海道, 13 is 東京都, 47 is 沖縄県), and an empty town
    // area becomes 以下に掲載がない場合. The entry with a fourth element is the one dropped.
    const std::vector<TYubinRow> rows = ReadPostalPackageFile(
        "zipdata({\"1000001\":[13,\"千代田区\",\"千代田\"],\"1008979\":[13,\"千代田区\",\"霞が関\",\"３丁目３－２\"],"
        "\"0010000\":[1,\"札幌市北区\",\"\"],\"9071801\":[47,\"八重山郡与那国町\",\"与那国\"]});\n");
    EXPECT_EQ(Describe(rows), "北海道,札幌市北区,以下に掲載がない場合,,,0010000;"
                              "東京都,千代田区,千代田,,,1000001;"
                              "沖縄県,八重山郡与那国町,与那国,,,9071801;")
        << "a business with its street is left out";
    // Blanks around the wrapper and a missing semicolon are accepted, and an empty object gives no
    // rows instead of an error.
    EXPECT_TRUE(ReadPostalPackageFile(" zipdata({}) ").empty());
}

// Pairs an input with the beginning of the message it must cause.
struct TRefusedRow {
    const char* input;
    const char* message;
};

TEST(PostalPackage, WhatADataFileMayNotHold)
{
    // Prefecture numbers must be whole JSON numbers from 1 to 47, hence the rows with 0, 48, 1.5
    // and the string "13". The last row holds a four-byte UTF-8 character that Shift-JIS cannot
    // express.
    const TRefusedRow rows[] = {
        {"{\"1000001\":[13,\"a\",\"b\"]}", "not a zipdata(...) file"},
        {"zipdata({\"1000001\":[13,\"a\",\"b\"]", "not a zipdata(...) file"},
        {"zipdata({\"1000001\":[13,\"a\" \"b\"]})", "bad JSON at offset"},
        {"zipdata([1,2,3])", "the data is not an object of codes"},
        {"zipdata({\"100001\":[13,\"a\",\"b\"]})", "not a seven-digit code: 100001"},
        {"zipdata({\"100000A\":[13,\"a\",\"b\"]})", "not a seven-digit code: 100000A"},
        {"zipdata({\"1000001\":[13,\"a\"]})", "code 1000001: prefecture, city and town area expected"},
        {"zipdata({\"1000001\":\"x\"})", "code 1000001: prefecture, city and town area expected"},
        {"zipdata({\"1000001\":[0,\"a\",\"b\"]})", "code 1000001: no prefecture number"},
        {"zipdata({\"1000001\":[48,\"a\",\"b\"]})", "code 1000001: no prefecture number"},
        {"zipdata({\"1000001\":[1.5,\"a\",\"b\"]})", "code 1000001: no prefecture number"},
        {"zipdata({\"1000001\":[\"13\",\"a\",\"b\"]})", "code 1000001: no prefecture number"},
        {"zipdata({\"1000001\":[13,7,\"b\"]})", "code 1000001: a name is not a string"},
        {"zipdata({\"1000001\":[13,\"\",\"b\"]})", "code 1000001: no city"},
        {"zipdata({\"1000001\":[13,\"a\",\"\xF0\xA0\xAE\xB7\"]})", "code 1000001: a name has no Shift-JIS form"},
    };
    for (const TRefusedRow& row : rows) {
        const std::string message = PackageMessage(row.input);
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test. It lets a row leave out a varying tail such as the offset of a JSON error.
        EXPECT_EQ(message.rfind(row.message, 0), 0u) << row.input << " -> " << message;
    }
    // A 300-letter city name is built at run time, and here the whole message is compared.
    EXPECT_EQ(Utf8MessageOf([] { ReadPostalPackageFile(QByteArray("zipdata({\"1000001\":[13,\"") +
                                                       QByteArray(300, 'a') + "\",\"b\"]})"); }),
              "code 1000001: a name is too long");
}

TEST(PostalPackage, EveryDataFileOfTheFolderOrderedByCode)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its bytes are written out before the folder is
    // read.
    const auto write = [&](const char* name, const char* bytes) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A folder without data files is an error, not an empty result.
    EXPECT_EQ(Utf8MessageOf([&] { ReadPostalPackage(dir.path()); }).rfind("no zip-*.js files in", 0), 0u);
    // Codes are out of order both within this file and between the two files, so the expected text
    // shows one sort over the whole folder. The text file would be refused as data, so it must be
    // passed over by name.
    write("zip-100.js", "zipdata({\"1000002\":[13,\"千代田区\",\"皇居外苑\"],\"1000001\":[13,\"千代田区\",\"千代田\"]});");
    write("zip-001.js", "zipdata({\"0010000\":[1,\"札幌市北区\",\"\"]});");
    write("notes.txt", "not data");
    EXPECT_EQ(Describe(ReadPostalPackage(dir.path())), "北海道,札幌市北区,以下に掲載がない場合,,,0010000;"
                                                       "東京都,千代田区,千代田,,,1000001;"
                                                       "東京都,千代田区,皇居外苑,,,1000002;");
    // One bad file fails the whole read, even with good files beside it, and the message gains the
    // file's name in front.
    write("zip-200.js", "zipdata({\"2000001\":[99,\"x\",\"y\"]});");
    EXPECT_EQ(Utf8MessageOf([&] { ReadPostalPackage(dir.path()); }), "zip-200.js: code 2000001: no prefecture number");
}

TEST(YubinCsv, RoundTrip)
{
    // The third town area holds a comma and double quotes, which CSV must quote and escape. ZIP5
    // is tried both filled and empty.
    const std::vector<TYubinRow> rows = {
        {Sjis("愛知県"), Sjis("名古屋市港区"), Sjis("大江"), Sjis("（１丁目、２丁目「６５１」以外、"), "455", "4550011"},
        {Sjis("東京都"), Sjis("千代田区"), Sjis("千代田"), "", "", "1000001"},
        {Sjis("東京都"), Sjis("千代田区"), "a,\"b\"", "", "100", "1000002"},
    };
    const std::string csv = WriteYubinCsv(rows);
    // The header is 48 characters plus CR and LF, which makes 50.
    EXPECT_EQ(csv.substr(0, 50), "Todoufuken,Shikucyouson,Cyouiki,Banchi,ZIP5,ZIP7\r\n");
    EXPECT_EQ(Describe(ReadYubinCsv(csv)), Describe(rows));
    // Describe joins fields with bare commas and cannot show where a field with a comma ends, so
    // the rows are compared directly as well.
    EXPECT_TRUE(ReadYubinCsv(csv) == rows);
}

TEST(YubinCsv, LinesItRefuses)
{
    // Ends in a bare LF, unlike the written form, and the reader must take it to reach the errors
    // on later lines.
    const std::string header = "Todoufuken,Shikucyouson,Cyouiki,Banchi,ZIP5,ZIP7\n";
    const AnsiString place = Sjis("東京都,千代田区,千代田,");
    const TRefusedRow rows[] = {
        {"", "the first line must be Todoufuken,Shikucyouson,Cyouiki,Banchi,ZIP5,ZIP7"},
        {"Todoufuken,Shikucyouson,Cyouiki,Banchi,ZIP7\n", "the first line must be"},
        {"a,b,c,d,1000001\n", "line 2: six fields expected"},
        {"a,b,c,d,e,1000001,x\n", "line 2: six fields expected"},
        {"\n\na,b,c,,,100001\n", "line 4: ZIP7 needs seven digits, ZIP5 at most five"},
        {"a,b,c,,123456,1000001\n", "line 2: ZIP7 needs seven digits, ZIP5 at most five"},
        {"a,,c,,,1000001\n", "line 2: prefecture, city and town area are needed"},
        {"\x85\x40,b,c,,,1000001\n", "line 2: a field is not Shift-JIS text"},
    };
    for (const TRefusedRow& row : rows) {
        const std::string input = std::string(row.input).rfind("Todoufuken", 0) == 0 || !*row.input
                                      ? std::string(row.input)
                                      : header + row.input;
        const std::string message = Utf8MessageOf([&] { ReadYubinCsv(input); });
        EXPECT_EQ(message.rfind(row.message, 0), 0u) << row.input << " -> " << message;
    }
    // The place fills the first three fields and ends with a comma, so the long text lands in
    // Banchi and ZIP5 stays empty.
    EXPECT_EQ(Utf8MessageOf([&] { ReadYubinCsv(header + place + std::string(300, 'a') + ",,1000001\n"); }),
              "line 2: a field is too long");
}

} // namespace
