// Stored query settings run on the local SQL engine: a typed SELECT statement, and a table
// setting composed into a query, each against a small table of every field type.

#include "../FuzzSupport.h"
#include "foundation/FormatSettings.h"
#include "mergedata/SQLComposer.h"
#include "mergedata/TemporaryDatabase.h"
#include "platform/SqlText.h"
#include "platform/SqliteQuery.h"

#include <cstdlib>

namespace {

// One row of a value for each column's type, one row of nulls.
TRowTable SampleTable(std::vector<TRowColumn> columns)
{
    TRowTable table(std::move(columns));
    std::vector<TDataValue> values;
    // The parameter was moved into the table, so the types are read back from the table's own
    // columns.
    for (const TRowColumn& column : table.Columns()) {
        const TFieldType type = column.DataType;
        // Dates share the floating-point branch because they are day counts with the time as the
        // fraction: 45292.5 is noon on 1 January 2024. The text value is chosen for trouble in
        // SQL: in Shift-JIS its first character ends in byte 0x5D, which is "]" in ASCII, and its
        // last is the LIKE wildcard "%". A type that no branch names gets a three-byte blob.
        if (IsIntegerFieldType(type))
            values.emplace_back(int64_t{7});
        else if (IsFloatFieldType(type) || IsDateFieldType(type))
            values.emplace_back(45292.5);
        else if (type == ftBoolean)
            values.emplace_back(true);
        else if (type == ftString || type == ftMemo || type == ftFmtMemo)
            values.emplace_back(Sjis("ゾ50%"));
        else
            values.emplace_back(TBlobData{1, 2, 3});
    }
    table.AddRow(std::move(values));
    table.AddRow({});
    return table;
}

// A temporary database holding the table under the name.
std::unique_ptr<TTemporaryDatabase> DatabaseWith(const AnsiString& name, std::vector<TRowColumn> columns)
{
    // The steps have a fixed order. The row set must be open to be copied, and the copy has to
    // write, so it comes before the connection is made query-only. The name goes both to the
    // SQLite table and to TableNames, so the two must stay the same.
    auto database = std::make_unique<TTemporaryDatabase>();
    TRowDataSet rows(SampleTable(std::move(columns)));
    rows.Open();
    CopyDataSetToSqlite(rows, database->Sqlite(), name);
    database->Sqlite().SetQueryOnly();
    database->Open();
    database->TableNames = {name};
    return database;
}

// Converts each field of each row to text and drops the result, since only the conversion matters.
// It then moves backwards: from the last of two rows, a step of -5 runs past the first. An empty
// result skips the loop but still gets Last and MoveBy.
void ReadAll(TDataSet& ds)
{
    for (ds.First(); !ds.Eof(); ds.Next())
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).AsString();
    ds.Last();
    ds.MoveBy(-5);
}

// Takes the input as the text of a statement and runs it on a table built afresh for each input,
// so nothing carries over from one run to the next.
void RunStoredSql(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        auto database = DatabaseWith("T", {{"Name", ftString, 10}, {"No", ftInteger, 0}, {"Day", ftDate, 0},
                                           {"Flag", ftBoolean, 0}, {"Note", ftMemo, 0}});
        TDirectSQL setting;
        AnsiString line;
        for (size_t i = 0; i < size; ++i) {
            // Only the line feed splits lines, and a carriage return stays in the text.
            if (data[i] == '\n') {
                setting.SQLText.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(data[i]);
            }
        }
        // The last line has no line feed after it and is added here, even when empty. "A\nB" gives
        // two lines, "A\n" gives "A" and an empty line, and empty input gives one empty line.
        setting.SQLText.push_back(line);
        // Declared after the database and the setting, the handle is destroyed before them.
        TOpenDatasetRef handle = setting.OpenDataset(*database, false);
        ReadAll(handle->GetDataSet());
    });
}

std::vector<TFuzzInput> StoredSqlSeeds()
{
    // The LIKE pattern in the third seed escapes its middle "%", so it looks for a literal percent
    // sign, which the sample text has. The last seed puts a second, writing statement after the
    // SELECT.
    return {TextInput("SELECT * FROM T"), TextInput("SELECT Name, count(*) AS N FROM T\nGROUP BY Name ORDER BY 1 DESC"),
            TextInput("SELECT * FROM \"T\" WHERE Name LIKE '%!%%' ESCAPE '!' AND Day < '2030-01-01 00:00:00'"),
            TextInput("SELECT 1; DELETE FROM T")};
}

// Loads a table setting from the input, then builds a table to fit it, with the table name, field
// names and types all taken from the setting. The query therefore meets a table that has its
// columns, whatever names the input holds.
void RunQuerySetting(const uint8_t* data, size_t size)
{
    SetFixedFormatSettings();
    FuzzStream(data, size, [](TStream& s) {
        TEasySQL setting;
        setting.LoadFromStream(s);
        TJETSQLComposer jet;
        TStrings lines;
        TParams params;
        // Composing for JET has a guard of its own, and its lines and parameters are not used
        // again. The query that runs below comes from OpenDataset, called on the setting itself.
        FuzzGuard([&] { jet.Compose(setting, setting.TableName, true, params, lines); });
        std::vector<TRowColumn> columns;
        for (int i = 0; i < setting.FieldList.Count(); ++i) {
            const int type = setting.FieldList.GetFieldType(i);
            // The stored type is a plain number from the input, so it is cast only when it lies
            // above ftUnknown and below kFieldTypeCount. Any other number makes a string column.
            columns.push_back({setting.FieldList.GetFieldName(i),
                               type > ftUnknown && type < kFieldTypeCount ? static_cast<TFieldType>(type) : ftString,
                               10});
        }
        auto database = DatabaseWith(setting.TableName, std::move(columns));
        TOpenDatasetRef handle = setting.OpenDataset(*database, false);
        ReadAll(handle->GetDataSet());
    });
}

std::vector<TFuzzInput> QuerySettingSeeds()
{
    // Wraps a list of comparisons as a condition whose ownership passes to the field list. The
    // second text of an item is filled only for coRange, as in "1" to "9".
    auto condition = [](std::vector<TGeneralConst::TItem> items) {
        auto general = std::make_unique<TGeneralConst>();
        general->Items = std::move(items);
        return general;
    };
    TEasySQL setting;
    setting.TableName = Sjis("名簿");
    // The value "5%_" holds both LIKE wildcards as ordinary characters to be searched for.
    setting.FieldList.Add("Name", ftString, condition({{coEqual, "A", ""}, {coContains, "5%_", ""}}));
    setting.FieldList.Add("No", ftInteger, condition({{coRange, "1", "9"}, {coNotEqual, "4", ""}}));
    setting.FieldList.Add("Day", ftDate, condition({{coGreaterOrEqual, "24/01/05", ""}}));
    auto flag = std::make_unique<TBooleanConst>();
    flag->Value = true;
    setting.FieldList.Add("Flag", ftBoolean, std::move(flag));
    setting.FieldList.Add("Note", ftMemo, nullptr);
    setting.SortKeys = {{"No", true}, {"Name", false}};
    // The smallest useful setting: one field, with no condition and no sort key.
    TEasySQL plain;
    plain.TableName = "T";
    plain.FieldList.Add("A", ftString, nullptr);
    return {WrittenBy([&](TStream& s) { setting.SaveToStream(s); }),
            WrittenBy([&](TStream& s) { plain.SaveToStream(s); })};
}

// A stored statement as the ODBC route sends it: checked, and its named parameters made
// positional. Every name removed leaves exactly one "?".
void RunSqlParameters(const uint8_t* data, size_t size)
{
    const AnsiString sql(reinterpret_cast<const char*>(data), size);
    // The answer is ignored, because either one is valid for arbitrary text.
    IsSingleSelectStatement(sql);
    TStrings names;
    const AnsiString positional = PositionalParameters(sql, names);
    // Names are counted without their colon, whose byte the "?" replaces. "b = :Param0" has 11
    // bytes and the name 6, so "b = ?" must have 5.
    size_t removed = 0;
    for (const AnsiString& name : names)
        removed += name.size();
    if (names.size() > sql.size() || positional.size() != sql.size() - removed)
        std::abort();
}

std::vector<TFuzzInput> SqlParametersSeeds()
{
    // These seeds put colons where they may not begin a parameter: in a cast, a comment, a quoted
    // text, brackets and a quoted name. The second ends in a parameter with a multi-byte name.
    std::vector<TFuzzInput> seeds = {TextInput("SELECT a::text FROM T WHERE b = :Param0 -- :x\n"),
                                     TextInput("SELECT ':Param0', [:y], \":z\" FROM T WHERE c = :名前")};
    // The composer's own statement, as a composed query reaches the driver.
    TEasySQL setting;
    setting.TableName = Sjis("顧客");
    auto general = std::make_unique<TGeneralConst>();
    general->Items = {{coContains, "50%", ""}, {coEqual, "A", ""}};
    setting.FieldList.Add("Name", ftString, std::move(general));
    setting.SortKeys = {{"Name", true}};
    TSQLComposer composer;
    TStrings lines;
    TParams params;
    composer.Compose(setting, setting.TableName, true, params, lines);
    AnsiString text;
    // The composer gives separate lines, while the target takes one text, so they are joined with
    // a line feed after each.
    for (const AnsiString& line : lines)
        text += line + "\n";
    seeds.push_back(TextInput(text));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(stored_sql, RunStoredSql, StoredSqlSeeds);
RM_FUZZ_TARGET(sql_parameters, RunSqlParameters, SqlParametersSeeds);
RM_FUZZ_TARGET(query_setting, RunQuerySetting, QuerySettingSeeds);
