/*
 * Reads postal-code rows from two sources and writes them as CSV. For the package,
 * ReadPostalPackage goes through the folder's files, ReadPostalPackageFile unwraps the JSON of
 * each, and PackageRow checks an entry. For CSV, CsvLines splits the bytes and CsvRow checks the
 * values of a line. Bad input raises an Exception that says what is wrong, so a caller gets a
 * complete list or none.
 */
#include "mergedata/YubinSources.h"

#include "foundation/CsvUtils.h"
#include "mergedata/CSVLineWalkers.h"
#include "mergedata/Prefectures.h"
#include "mergedata/YubinText.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// 16 << 20 is 16,777,216 bytes, and it limits a single file, whereas kMaxRows limits the rows of a
// whole package or CSV.
constexpr qint64 kMaxFileBytes = 16 << 20;
constexpr size_t kMaxRows = 1000000;
constexpr size_t kMaxFieldBytes = 255;
constexpr int kColumnCount = 6;

// Only ASCII digits pass. With a minimum of 0 an empty text passes too, which is how CsvRow
// accepts a row without ZIP5.
bool IsDigits(std::string_view text, size_t minimum, size_t maximum)
{
    return text.size() >= minimum && text.size() <= maximum &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

AnsiString FieldText(const QJsonValue& value, const QString& code)
{
    if (!value.isString())
        throw Exception("code " + code.toStdString() + ": a name is not a string");
    try {
        AnsiString text = Utf8ToSjis(value.toString().toStdString());
        // The length is measured after the conversion, in Shift-JIS bytes: 255 bytes hold 127
        // double-byte characters. The exception raised here is no EConvertError, so it passes the
        // handler below unchanged.
        if (text.size() > kMaxFieldBytes)
            throw Exception("code " + code.toStdString() + ": a name is too long");
        return text;
    } catch (const EConvertError&) {
        throw Exception("code " + code.toStdString() + ": a name has no Shift-JIS form");
    }
}

TYubinRow PackageRow(const QString& code, const QJsonArray& fields)
{
    if (!IsDigits(code.toStdString(), 7, 7))
        throw Exception("not a seven-digit code: " + code.left(16).toStdString());
    const QJsonValue prefecture = fields.at(0);
    const double number = prefecture.toDouble(0);
    // The range is tested before the cast, so the cast gets only values that fit an int. The last
    // comparison refuses fractions: 13.5 becomes 13 and differs.
    if (!prefecture.isDouble() || number < 1 || number > 47 || number != static_cast<int>(number))
        throw Exception("code " + code.toStdString() + ": no prefecture number");
    TYubinRow row;
    // Prefecture numbers start at 1 and the names at index 0, so 47 reads index 46.
    row.Todoufuken = PrefectureNames()[static_cast<size_t>(number) - 1];
    row.Shikucyouson = FieldText(fields.at(1), code);
    row.Cyouiki = FieldText(fields.at(2), code);
    if (row.Shikucyouson.empty())
        throw Exception("code " + code.toStdString() + ": no city");
    // An empty town area is filled in because CsvRow refuses one; rows from the package can then
    // be written as CSV and read back.
    if (row.Cyouiki.empty())
        row.Cyouiki = OtherTownsArea();
    row.ZIP7 = code.toStdString();
    return row;
}

// Text is a view into the caller's bytes, which must outlive the line. Number counts the empty
// lines as well, so that messages name the line an editor shows.
struct TCsvLine {
    size_t Number;
    std::string_view Text;
};

// The lines of CSV bytes without their breaks (CR, LF or CR LF), empty ones left out.
std::vector<TCsvLine> CsvLines(std::string_view bytes)
{
    std::vector<TCsvLine> lines;
    size_t start = 0, number = 1;
    // The loop goes one step past the last byte, so that a last line without a break is taken too.
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i > start)
            lines.push_back({number, bytes.substr(start, i - start)});
        if (i == bytes.size() || bytes[i] == '\n' || i + 1 == bytes.size() || bytes[i + 1] != '\n')
            ++number;
        start = i + 1;
    }
    return lines;
}

const char* const kHeader = "Todoufuken,Shikucyouson,Cyouiki,Banchi,ZIP5,ZIP7";

TYubinRow CsvRow(const TCSVRowValues& values, size_t lineNumber)
{
    const auto fail = [&](const char* what) {
        throw Exception("line " + std::to_string(lineNumber) + ": " + what);
    };
    if (values.Count() != kColumnCount)
        fail("six fields expected");
    for (int k = 0; k < kColumnCount; ++k) {
        if (values.Value(k).size() > kMaxFieldBytes)
            fail("a field is too long");
        // The converted text is thrown away; the call is made for the exception it raises on bytes
        // that are not Shift-JIS.
        try {
            (void)SjisToUtf8(values.Value(k));
        } catch (const EConvertError&) {
            fail("a field is not Shift-JIS text");
        }
    }
    TYubinRow row{AnsiString(values.Value(0)), AnsiString(values.Value(1)), AnsiString(values.Value(2)),
                  AnsiString(values.Value(3)), AnsiString(values.Value(4)), AnsiString(values.Value(5))};
    if (row.Todoufuken.empty() || row.Shikucyouson.empty() || row.Cyouiki.empty())
        fail("prefecture, city and town area are needed");
    if (!IsDigits(row.ZIP7, 7, 7) || !IsDigits(row.ZIP5, 0, 5))
        fail("ZIP7 needs seven digits, ZIP5 at most five");
    return row;
}

std::string CsvField(const AnsiString& text)
{
    // A comma, quote or line break would be read as structure, so a field containing one is
    // quoted.
    const bool plain = text.find_first_of(",\"\r\n") == AnsiString::npos;
    return plain ? text : QuoteCsvField(text);
}

} // namespace

std::vector<TYubinRow> ReadPostalPackageFile(const QByteArray& bytes)
{
    if (bytes.size() > kMaxFileBytes)
        throw Exception("data file too large");
    QByteArray text = bytes.trimmed();
    if (text.endsWith(';'))
        text.chop(1);
    if (!text.startsWith("zipdata(") || !text.endsWith(')'))
        throw Exception("not a zipdata(...) file");
    QJsonParseError error;
    // "zipdata(" has 8 bytes and ")" one, so 9 go in all: the 11 bytes of "zipdata({})" leave
    // "{}". The two tests above ensure that at least 9 are there.
    const QJsonDocument document = QJsonDocument::fromJson(text.mid(8, text.size() - 9), &error);
    if (error.error != QJsonParseError::NoError)
        throw Exception("bad JSON at offset " + std::to_string(error.offset) + ": " + error.errorString().toStdString());
    if (!document.isObject())
        throw Exception("the data is not an object of codes");
    const QJsonObject codes = document.object();
    std::vector<TYubinRow> rows;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        const QJsonArray fields = it.value().toArray();
        // For a value that is no array toArray gives an empty one, so the type is tested as well
        // as the size.
        if (!it.value().isArray() || fields.size() < 3)
            throw Exception("code " + it.key().left(16).toStdString() + ": prefecture, city and town area expected");
        if (fields.size() > 3)
            continue; // a single business, with its street
        rows.push_back(PackageRow(it.key(), fields));
    }
    return rows;
}

std::vector<TYubinRow> ReadPostalPackage(const QString& zipdataFolder)
{
    const QDir folder(zipdataFolder);
    const QStringList names = folder.entryList({QStringLiteral("zip-*.js")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        throw Exception("no zip-*.js files in " + zipdataFolder.toStdString());
    std::vector<TYubinRow> rows;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        // The size is checked before readAll, so that an oversized file is not loaded into memory.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
            throw Exception(name.toStdString() + ": cannot be read");
        try {
            std::vector<TYubinRow> more = ReadPostalPackageFile(file.readAll());
            // The total is checked before the rows are added, so the list does not grow past the
            // limit.
            if (rows.size() + more.size() > kMaxRows)
                throw Exception("too many codes");
            rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        } catch (const Exception& e) {
            // The file name goes in front of the inner message, as in "zip-100.js: code 1000001:
            // no city".
            throw Exception(name.toStdString() + ": " + e.what());
        }
    }
    // The sort is stable, so rows with the same code from different files stay in the order of the
    // file names.
    std::stable_sort(rows.begin(), rows.end(), [](const TYubinRow& a, const TYubinRow& b) { return a.ZIP7 < b.ZIP7; });
    return rows;
}

std::vector<TYubinRow> ReadYubinCsv(std::string_view bytes)
{
    const std::vector<TCsvLine> lines = CsvLines(bytes);
    // Empty lines are already gone, so the header may follow some. The test for an empty list must
    // come first: the size() - 1 below would wrap for it.
    if (lines.empty() || lines.front().Text != kHeader)
        throw Exception(std::string("the first line must be ") + kHeader);
    if (lines.size() - 1 > kMaxRows)
        throw Exception("too many rows");
    const TCSVFormat format;
    TLineValues reader(format);
    TCSVRowValues values;
    std::vector<TYubinRow> rows;
    rows.reserve(lines.size() - 1);
    for (size_t i = 1; i < lines.size(); ++i) {
        // One value more than the columns is asked for, so that a row with a seventh field fails
        // the count in CsvRow instead of passing as six.
        reader.ReadValues(lines[i].Text, kColumnCount + 1, values);
        rows.push_back(CsvRow(values, lines[i].Number));
    }
    return rows;
}

std::string WriteYubinCsv(const std::vector<TYubinRow>& rows)
{
    std::string csv = std::string(kHeader) + "\r\n";
    for (const TYubinRow& row : rows)
        csv += CsvField(row.Todoufuken) + ',' + CsvField(row.Shikucyouson) + ',' + CsvField(row.Cyouiki) + ',' +
               CsvField(row.Banchi) + ',' + CsvField(row.ZIP5) + ',' + CsvField(row.ZIP7) + "\r\n";
    return csv;
}
