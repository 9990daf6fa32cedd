// The postal-code dictionary: the two readers its table is made from (the postal package's
// data files, the table as Shift-JIS CSV), the table file itself as a damaged or foreign
// copy may leave it, and addresses from merge data walked over a small table, with block
// conditions of any text.

#include "../FuzzHome.h"
#include "../FuzzSupport.h"
#include "mergedata/BanchiMatch.h"
#include "mergedata/YubinDictionary.h"
#include "mergedata/YubinSources.h"

#include <QTemporaryDir>

namespace {

void RunPostalPackage(const uint8_t* data, size_t size)
{
    FuzzGuard([&] { ReadPostalPackageFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))); });
}

std::vector<TFuzzInput> PostalPackageSeeds()
{
    return {
        TextInput("zipdata({\"1000001\":[13,\"千代田区\",\"千代田\"],\"0010000\":[1,\"札幌市北区\",\"\"],"
                  "\"1008979\":[13,\"千代田区\",\"霞が関\",\"３丁目３－２\"]});\n"),
        TextInput("zipdata({\"9071801\":[47,\"八重山郡与那国町\",\"与那国\"]})"),
    };
}

// Rows with block conditions of each kind.
std::vector<TYubinRow> SampleRows()
{
    const auto row = [](const char* city, const char* town, const char* banchi, const char* zip7) {
        return TYubinRow{Sjis("愛知県"), Sjis(city), Sjis(town), Sjis(banchi), "455", zip7};
    };
    return {
        row("名古屋市港区", "以下に掲載がない場合", "", "4550000"),
        row("名古屋市港区", "大江", "（１丁目、２丁目「６５１、６６２、６６８番地」以外、３丁目５、１３－４、", "4550011"),
        row("名古屋市港区", "大江", "２０、６７８、６８７番地）", "4550011"),
        row("名古屋市港区", "大江", "（２丁目６５１、６６２、６６８番地）", "4550012"),
        row("名古屋市港区", "大江", "（その他）", "4550013"),
        row("名古屋市中区", "栄", "", "4600008"),
        row("名古屋市中区", "栄", "（１～３丁目５～１０）", "4600009"),
        row("名古屋市中区", "中央ビル", "（地階・階層不明）", "4606090"),
        row("名古屋市中区", "中央ビル", "（１階）", "4606001"),
        row("愛甲郡愛川町", "中津", "", "2430303"),
    };
}

std::vector<TFuzzInput> YubinCsvSeeds()
{
    return {TextInput(WriteYubinCsv(SampleRows()))};
}

void RunYubinCsv(const uint8_t* data, size_t size)
{
    FuzzGuard([&] { ReadYubinCsv(std::string_view(reinterpret_cast<const char*>(data), size)); });
}

TYubinDictionary& SampleDictionary()
{
    static QTemporaryDir dir;
    static TYubinDictionary dictionary = [] {
        const QString path = dir.filePath(QStringLiteral("YUBIN.DB"));
        WriteYubinTable(path, SampleRows(), {"fuzz", "1", ""});
        return TYubinDictionary(path);
    }();
    return dictionary;
}

// The input is the table file; the addresses are looked up in it as the bindings do.
void RunYubinTable(const uint8_t* data, size_t size)
{
    const TFuzzHome home;
    TYubinDictionary dictionary(home.WriteFile(QStringLiteral("YUBIN.DB"), data, size));
    (void)dictionary.FindZipCode(Sjis("愛知県名古屋市港区大江２丁目６５１"), AnsiString());
    (void)dictionary.FindZipCode(Sjis("名古屋市中区栄３丁目７"), "455");
    (void)dictionary.MakeCustomerBarcodeData(Sjis("愛甲郡愛川町中津１２３"), AnsiString());
}

std::vector<TFuzzInput> YubinTableSeeds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YUBIN.DB"));
    WriteYubinTable(path, SampleRows(), {"fuzz", "1", "2024-05-01"});
    return {FileBytes(path)};
}

// Line 1 the address, line 2 the record's code.
void RunPostalAddress(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = InputLines(data, size);
    const AnsiString hint = lines.size() > 1 ? lines[1] : AnsiString();
    (void)SampleDictionary().FindZipCode(lines[0], hint);
    (void)SampleDictionary().MakeCustomerBarcodeData(lines[0], hint);
}

std::vector<TFuzzInput> PostalAddressSeeds()
{
    return {
        TextInput(Sjis("愛知県名古屋市港区大江２丁目６５１\n")),
        TextInput(Sjis("名古屋市中区栄３丁目７\n455")),
        TextInput(Sjis("名古屋市中区中央ビル１階\n460-6001")),
        TextInput(Sjis("愛知県愛甲郡愛川村中津１２３Ａ－５\n")),
    };
}

// Each line but the last is the block condition of one row of a town area; the last is the
// rest of an address.
void RunBanchiRecords(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = InputLines(data, size);
    std::vector<TBanchiRecord> records;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        records.push_back({lines[i], std::to_string(i)});
    (void)MatchBanchiRecords(records, lines.back());
    for (const TBanchiRecord& record : records)
        (void)MatchBanchi(NormalizeNumberText(record.Banchi, true), lines.back());
}

std::vector<TFuzzInput> BanchiRecordsSeeds()
{
    return {
        TextInput(Sjis("（１丁目、２丁目「６５１、６６２」以外、３丁目５、\n２０～２８番地）\n（その他）\n２丁目６５１")),
        TextInput(Sjis("\n（１～３丁目５～１０）\n（１－５～１０）\n３丁目７")),
        TextInput(Sjis("（地階・階層不明）\n（１階）\n地下１階")),
    };
}

} // namespace

RM_FUZZ_TARGET(postal_package, RunPostalPackage, PostalPackageSeeds);
RM_FUZZ_TARGET(yubin_csv, RunYubinCsv, YubinCsvSeeds);
RM_FUZZ_TARGET(yubin_table, RunYubinTable, YubinTableSeeds);
RM_FUZZ_TARGET(postal_address, RunPostalAddress, PostalAddressSeeds);
RM_FUZZ_TARGET(banchi_records, RunBanchiRecords, BanchiRecordsSeeds);
