/*
 * Runs SQL against a SQLite database and holds the whole result in memory, and copies datasets
 * into tables the same queries can read back. The link between the two halves is the declared
 * column type: the copy writes a name from one table of types, and loading looks that name up to
 * recover the field type and size. Loading goes from statement text to bound parameters, then
 * columns, then rows, and only at the end settles columns that had no known declared type. The
 * copy works inside a savepoint, so its steps must stay in order for a failure to be undone.
 */
#include "platform/SqliteQuery.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Declared column types that name the field type they were copied from, each with the
// SQLite affinity of its storage (INT, TEXT, REAL, BLOB in the name).
struct TDeclaredType {
    TFieldType Type;
    const char* Name;
};
// Read in both directions: ColumnDefinition finds a name by type, ColumnOfDeclaredType a type by
// exact, case-sensitive name, so a type or a name may appear only once. VARCHAR gets text affinity
// through CHAR, and DOUBLE real affinity through DOUB.
constexpr TDeclaredType kDeclaredTypes[] = {
    {ftString, "VARCHAR"},          {ftSmallint, "SMALLINT"},      {ftInteger, "INTEGER"},
    {ftWord, "WORD_INT"},           {ftBoolean, "BOOLEAN_INT"},    {ftFloat, "DOUBLE"},
    {ftCurrency, "CURRENCY_REAL"},  {ftBCD, "BCD_REAL"},           {ftDate, "DATE_TEXT"},
    {ftTime, "TIME_TEXT"},          {ftDateTime, "DATETIME_TEXT"}, {ftBytes, "BYTES_BLOB"},
    {ftVarBytes, "VARBYTES_BLOB"},  {ftAutoInc, "AUTOINC_INT"},    {ftBlob, "BLOB"},
    {ftMemo, "MEMO_TEXT"},          {ftGraphic, "GRAPHIC_BLOB"},   {ftFmtMemo, "FMTMEMO_TEXT"},
    {ftParadoxOle, "PARADOXOLE_BLOB"}, {ftDBaseOle, "DBASEOLE_BLOB"}, {ftTypedBinary, "TYPEDBINARY_BLOB"},
};

// Dates and times are stored as text too but are not listed, so their columns get no SJIS
// collation.
bool IsTextType(TFieldType type)
{
    return type == ftString || type == ftMemo || type == ftFmtMemo;
}

// Fields only exist for the known types, each of which has a declared type here.
std::string ColumnDefinition(const TField& field)
{
    const auto* declared = std::find_if(std::begin(kDeclaredTypes), std::end(kDeclaredTypes),
                                        [&](const TDeclaredType& d) { return d.Type == field.DataType(); });
    std::string definition = QuotedSqliteName(SjisToUtf8(field.FieldName())) + " " + declared->Name;
    // SQLite does not enforce the length; it is written so that ColumnOfDeclaredType can read it
    // back. A negative size becomes VARCHAR(0).
    if (field.DataType() == ftString)
        definition += "(" + std::to_string(std::max(field.Size(), 0)) + ")";
    // SJIS is not one of SQLite's built-in collations, so a connection that compares or sorts
    // these columns must have it registered.
    if (IsTextType(field.DataType()))
        definition += " COLLATE SJIS";
    return definition;
}

// The field type and size a declared type stands for; ftUnknown for anything else
// (expressions have none).
TRowColumn ColumnOfDeclaredType(const std::string& declared)
{
    TRowColumn column;
    column.DataType = ftUnknown;
    // For VARCHAR(20) the name is the 7 characters before the parenthesis, and atoi below starts
    // at offset 8, reads 20 and stops at the closing parenthesis. Without a parenthesis find gives
    // npos and the whole text is the name.
    const std::string name = declared.substr(0, declared.find('('));
    for (const TDeclaredType& d : kDeclaredTypes)
        if (name == d.Name)
            column.DataType = d.Type;
    if (column.DataType == ftString && name.size() < declared.size())
        column.Size = std::atoi(declared.c_str() + name.size() + 1);
    return column;
}

// Columns without a declared type take the type of their first value; texts are sized by
// their longest value.
void SettleInferredColumns(TRowTable& table, const std::vector<bool>& inferred)
{
    for (int c = 0; c < table.ColumnCount(); ++c) {
        if (!inferred[static_cast<size_t>(c)])
            continue;
        TRowColumn& column = table.Columns()[static_cast<size_t>(c)];
        column.DataType = ftUnknown;
        // Starts at 1, so a column holding only nulls or empty texts still gets a size of 1.
        int32_t longest = 1;
        for (int r = 0; r < table.RowCount(); ++r) {
            const TDataValue& value = table.Cell(r, c);
            // A null matches none of the alternatives, so the type stays open for a later row.
            // Once set it is kept: null, 5, "abc" gives ftInteger.
            if (column.DataType == ftUnknown) {
                if (std::holds_alternative<int64_t>(value))
                    column.DataType = ftInteger;
                else if (std::holds_alternative<double>(value))
                    column.DataType = ftFloat;
                else if (std::holds_alternative<TBlobData>(value))
                    column.DataType = ftBlob;
                else if (std::holds_alternative<AnsiString>(value))
                    column.DataType = ftString;
            }
            // Measured in every row, even after the type is settled, because the longest text may
            // come last.
            if (const auto* text = std::get_if<AnsiString>(&value))
                longest = std::max(longest, static_cast<int32_t>(text->size()));
        }
        if (column.DataType == ftUnknown)
            column.DataType = ftString;
        if (column.DataType == ftString)
            column.Size = longest;
    }
}

} // namespace

// --- TSqliteQuery

TSqliteQuery::~TSqliteQuery()
{
    // Closing here runs while the statement, the parameters and this class's overrides still
    // exist; in the base destructor they would already be gone.
    CloseQuietly();
}

void TSqliteQuery::SetDatabase(TSqliteDatabase* database)
{
    // Checked before the assignment, so that a raised error leaves the old database in place. The
    // pointer is borrowed: this class never deletes it.
    CheckInactive();
    m_database = database;
}

AnsiString TSqliteQuery::StatementText() const
{
    AnsiString text;
    // Each line gets a newline, the last one too, so words at a line's end and the next line's
    // start stay apart and a "--" comment ends with its line.
    for (const AnsiString& line : m_sql)
        text += line + "\n";
    return text;
}

TSqliteDatabase& TSqliteQuery::QueryDatabase()
{
    if (!m_database)
        throw EDatabaseError(Sjis("データベースが指定されていません"));
    return *m_database;
}

TRowTable TSqliteQuery::LoadTable()
{
    TSqliteStatement statement = QueryDatabase().PrepareQuery(StatementText());
    statement.Bind(m_params);
    TRowTable table;
    std::vector<bool> inferred;
    for (int c = 0; c < statement.ColumnCount(); ++c) {
        // A column of ftUnknown is marked in inferred, which runs parallel to the table's columns.
        // ColumnValue is still given ftUnknown for it, since its type is settled only after the
        // last row.
        TRowColumn column = ColumnOfDeclaredType(statement.DeclaredType(c));
        column.Name = statement.ColumnName(c);
        inferred.push_back(column.DataType == ftUnknown);
        table.Columns().push_back(std::move(column));
    }
    std::vector<TDataValue> row;
    while (statement.Step()) {
        // The row was moved from in the previous round; clear brings it back to a known empty
        // state.
        row.clear();
        for (int c = 0; c < table.ColumnCount(); ++c)
            row.push_back(statement.ColumnValue(c, table.Columns()[static_cast<size_t>(c)].DataType));
        table.AddRow(std::move(row));
    }
    SettleInferredColumns(table, inferred);
    return table;
}

// --- copying

void CopyDataSetToSqlite(TDataSet& source, TSqliteDatabase& database, const AnsiString& tableName,
                         const std::function<void(int64_t copied)>& copied)
{
    source.CheckActive();
    // SQLite has no table without columns, so the CREATE TABLE below would be a syntax error.
    if (source.FieldCount() == 0)
        throw EDatabaseError(Sjis("テーブル「") + tableName + Sjis("」には項目がありません"));
    const AnsiString table = Sjis("「") + tableName + Sjis("」");
    std::string create, insert;
    // An integer field ID and a 20-character NAME give, quoting aside, "(ID INTEGER, NAME
    // VARCHAR(20) COLLATE SJIS" and "(?, ?"; the closing parentheses are added when the statements
    // are used. Names are converted before the savepoint opens, so a failure here has nothing to
    // undo.
    try {
        const std::string name = QuotedSqliteName(SjisToUtf8(tableName));
        create = "CREATE TABLE " + name + " (";
        insert = "INSERT INTO " + name + " VALUES (";
        for (int i = 0; i < source.FieldCount(); ++i) {
            create += (i ? ", " : "") + ColumnDefinition(source.Fields(i));
            insert += i ? ", ?" : "?";
        }
    } catch (const EConvertError&) {
        throw EDatabaseError(table + Sjis("の名前に変換できない文字があります"));
    }
    // Unlike BEGIN, a savepoint also works inside a transaction that is already open.
    database.Execute("SAVEPOINT copy");
    try {
        database.Execute(create + ")");
        TSqliteStatement statement = database.PrepareOwn(insert + ")");
        TDataValue value;
        int64_t count = 0;
        // Moves the source's own cursor, which stands at the end after a full copy. An empty
        // source still leaves a new, empty table.
        for (source.First(); !source.Eof(); source.Next()) {
            for (int i = 0; i < source.FieldCount(); ++i) {
                const TField& field = source.Fields(i);
                // The value is reused between fields, so one that cannot be read must be set to
                // null, or the previous field's value would be inserted.
                if (!source.ReadFieldValue(field, value))
                    value = std::monostate();
                try {
                    // SQLite numbers parameters from 1. The INSERT names no columns, so field i
                    // has to go to parameter i + 1, in the order of the CREATE TABLE.
                    statement.BindValue(i + 1, field.DataType(), value);
                } catch (const EConvertError&) {
                    throw EDatabaseError(table + Sjis("の項目「") + field.FieldName() +
                                         Sjis("」に変換できない文字があります"));
                }
            }
            statement.Step();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            statement.Reset();
            if (copied)
                copied(++count);
        }
        database.Execute("RELEASE copy");
    } catch (...) {
        // ROLLBACK TO undoes the work but keeps the savepoint open, so the RELEASE must follow.
        // The insert statement is already destroyed here, as it lives inside the try block.
        database.Execute("ROLLBACK TO copy");
        database.Execute("RELEASE copy");
        throw;
    }
}
