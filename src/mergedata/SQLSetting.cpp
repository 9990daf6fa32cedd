/*
 * Stores, checks and opens the two kinds of merge query. A table setting opens its table directly
 * while it has neither sort keys nor conditions; otherwise a composer writes the statement and its
 * parameters, against a temporary copy if the connection needs one. A statement setting runs its
 * own text after checking it, then refreshes its field list from the result. Conditions live
 * inside the field list, so copying a setting clones them, saving writes them with their fields,
 * and the structure check carries them over to the table's current fields.
 */
#include "mergedata/SQLSetting.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/QueryingWindow.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/SQLComposer.h"
#include "mergedata/TableNameKeys.h"
#include "mergedata/TemporaryDatabase.h"
#include "platform/SqlText.h"

#include <algorithm>
#include <cctype>

namespace {

// A constraint only adds to this size, so it serves as a lower bound when a field count read from
// a stream is checked.
constexpr int32_t kMinFieldBytes = 8; // flags word, empty name, type word

AnsiString JoinedLines(const TStrings& lines)
{
    AnsiString text;
    for (const AnsiString& line : lines)
        text += line + "\n";
    return text;
}

// Tests only the first six bytes: "select a" passes, while " SELECT" with a leading blank and a
// line shorter than six bytes do not. The cast to unsigned char is needed because Shift-JIS bytes
// may be negative as char, which toupper does not accept.
bool BeginsWithSelect(const AnsiString& line)
{
    AnsiString head = line.substr(0, 6);
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "SELECT";
}

AnsiString MissingTableText(const TPutinDatabase& database, const AnsiString& table)
{
    if (database.Kind == dkDataSheet)
        return Sjis("このラベルに使用されたデータシートファイル「") + table + Sjis("」は、\r") +
               Sjis("ファイル名または保存場所が変更されています。");
    return Sjis("テーブル「") + table + Sjis("」が無くなっています");
}

} // namespace

// --- TFieldList

TFieldList& TFieldList::operator=(const TFieldList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void TFieldList::Add(const AnsiString& name, uint8_t fieldType, std::unique_ptr<TConstraint> constraint)
{
    m_items.push_back(TItem{name, fieldType, std::move(constraint)});
}

void TFieldList::SetConstraint(int i, std::unique_ptr<TConstraint> constraint)
{
    // A negative index turns into a huge size_t, so at() throws for it as well. A null constraint
    // removes the field's condition.
    m_items.at(static_cast<size_t>(i)).Constraint = std::move(constraint);
}

bool TFieldList::HasNoConstraints() const
{
    // True for an empty list too, so a table setting without fields or sort keys opens its table
    // directly.
    return std::none_of(m_items.begin(), m_items.end(), [](const TItem& item) { return item.Constraint != nullptr; });
}

int TFieldList::IndexOfName(const AnsiString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextIgnoringCase(m_items[static_cast<size_t>(i)].Name, name))
            return i;
    return -1;
}

void TFieldList::Assign(const TFieldList& other)
{
    // Built completely before it replaces m_items, so a Clone that throws leaves the list as it
    // was.
    std::vector<TItem> copy;
    copy.reserve(other.m_items.size());
    for (const TItem& item : other.m_items)
        copy.push_back(TItem{item.Name, item.FieldType, item.Constraint ? item.Constraint->Clone() : nullptr});
    m_items = std::move(copy);
}

void TFieldList::LoadFromDataSet(const TDataSet& dataSet)
{
    Clear();
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        Add(dataSet.Fields(i).FieldName(), dataSet.Fields(i).DataType(), nullptr);
}

TStrings TFieldList::GetNames() const
{
    TStrings names;
    for (const TItem& item : m_items)
        names.push_back(item.Name);
    return names;
}

void TFieldList::SaveToStream(TStream& stream) const
{
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(m_items.size()));
    for (const TItem& item : m_items) {
        // Bit 0 tells the loader whether a constraint follows the type word; the order of writes
        // here must match the reads in LoadFromStream.
        WriteWord(stream, item.Constraint ? 1 : 0);
        WriteString(stream, item.Name);
        WriteWord(stream, item.FieldType);
        if (item.Constraint)
            item.Constraint->SaveToStream(stream);
    }
}

void TFieldList::LoadFromStream(TStream& stream)
{
    Clear();
    ReadRecordVersion(stream);
    const int32_t count = ReadWord(stream);
    // Refuses an impossible count before any field is read: 100 fields need at least 800 bytes, so
    // with 500 remaining the file is reported as broken.
    if (count * kMinFieldBytes > stream.Remaining())
        throw Exception(BrokenFileStructureMessage());
    for (int32_t i = 0; i < count; ++i) {
        const int32_t flags = ReadWord(stream);
        AnsiString name = ReadString(stream);
        const auto type = static_cast<uint8_t>(ReadWord(stream));
        Add(name, type, (flags & 1) ? TConstraint::ClassLoadFromStream(stream) : nullptr);
    }
}

// --- opening

TOpenDatasetRef OpenTable(TPutinDatabase& database, const AnsiString& table)
{
    auto handle = std::make_unique<TOpenTable>();
    handle->Init(database, nullptr);
    handle->Table->SetTableName(table);
    handle->Table->GetDataSet().Open();
    return AdoptComponent<I_OpenDataset>(std::move(handle));
}

// The default has nothing to compare and reports no mismatch; TDirectSQL keeps it, TEasySQL
// overrides it.
AnsiString TSQLSetting::CheckStructure(TPutinDatabase&, bool)
{
    return AnsiString();
}

TOpenDatasetRef OpenWholeTable(TPutinDatabase& database, const AnsiString& table, AnsiString* failure)
{
    AnsiString reason;
    try {
        return OpenTable(database, table);
    } catch (const EReadStopped&) {
        // A stopped read goes straight to the caller, so it is neither retried as a query nor
        // reported as a table that cannot be opened.
        throw;
    } catch (const Exception& e) {
        // Some engines read a table only through a query.
        reason = e.Message();
    }
    // failure stays untouched here, which lets CheckStructure tell a missing table from a listed
    // one that will not open.
    if (database.Kind == dkDataSheet || !database.IsListedTable(table))
        return TOpenDatasetRef();
    try {
        auto handle = std::make_unique<TOpenQuery>();
        handle->Init(database, nullptr);
        handle->Query->GetSQL() = {"SELECT * FROM " + database.getSQLComposer()->QuotedName(table) + ";"};
        handle->Query->GetDataSet().Open();
        return AdoptComponent<I_OpenDataset>(std::move(handle));
    } catch (const EReadStopped&) {
        throw;
    } catch (const Exception&) {
        // Reports why the table itself failed, not why the fallback query did.
        if (failure)
            *failure = reason;
        return TOpenDatasetRef();
    }
}

AnsiString TableOpenFailureText(const AnsiString& table, const AnsiString& reason)
{
    AnsiString text = Sjis("テーブル「") + table + Sjis("」を開けません");
    // Avoids showing the same sentence twice when the reason is already this text.
    if (!reason.empty() && reason != text)
        text += "\r" + reason;
    return text;
}

// --- TEasySQL

void TEasySQL::Assign(const TSQLSetting& source)
{
    const auto* easy = dynamic_cast<const TEasySQL*>(&source);
    if (!easy)
        throw EPutinInfoException(AnsiString("TEasySQL.Assign"));
    if (easy == this)
        return;
    TableName = easy->TableName;
    FieldList.Assign(easy->FieldList);
    SortKeys = easy->SortKeys;
}

bool TEasySQL::BindTable(TPutinDatabase& database, const AnsiString& table, AnsiString* failure)
{
    // The name is set and the old fields and sort keys are dropped before opening, so a failed
    // bind leaves the new name with an empty field list.
    TableName = table;
    FieldList.Clear();
    SortKeys.clear();
    TOpenDatasetRef handle = OpenWholeTable(database, table, failure);
    if (!handle)
        return false;
    FieldList.LoadFromDataSet(handle->GetDataSet());
    return true;
}

AnsiString TEasySQL::CheckStructure(TPutinDatabase& database, bool repair)
{
    // Runs even without repair: a stored name that matches only by its near form is replaced with
    // the key the database lists.
    if (const std::optional<size_t> listed = FindTableKey(database.TableNames, TableName))
        TableName = database.TableNames[*listed];
    AnsiString failure;
    TOpenDatasetRef handle = OpenWholeTable(database, TableName, &failure);
    if (!handle) {
        const AnsiString text =
            failure.empty() ? MissingTableText(database, TableName) : TableOpenFailureText(TableName, failure);
        // Falls back to the first listed table, or to an empty name if there is none. The result
        // is ignored because the user gets the text about the original table either way.
        if (repair)
            BindTable(database, database.TableNames.empty() ? AnsiString() : database.TableNames.front());
        return text;
    }
    TFieldList current;
    current.LoadFromDataSet(handle->GetDataSet());
    handle.Reset();

    bool lost = false;
    // Only fields with a condition matter here. A condition follows its field to a new position,
    // say from 3 to 0, but counts as lost if the name is gone or the type differs. A vanished
    // field without a condition is not reported.
    for (int i = 0; i < FieldList.Count(); ++i) {
        const TConstraint* condition = FieldList.GetConstraint(i);
        if (!condition)
            continue;
        const int j = current.IndexOfName(FieldList.GetFieldName(i));
        if (j >= 0 && current.GetFieldType(j) == FieldList.GetFieldType(i)) {
            if (repair)
                current.SetConstraint(j, condition->Clone());
        } else {
            lost = true;
        }
    }
    // Runs from the last key to the first, so erasing one does not shift those still to be
    // visited: three keys are checked as 2, 1, 0, and an empty list is skipped.
    for (size_t k = SortKeys.size(); k-- > 0;) {
        if (current.IndexOfName(SortKeys[k].FieldName) >= 0)
            continue;
        lost = true;
        if (repair)
            SortKeys.erase(SortKeys.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Done even when nothing was lost, so that added, removed or reordered fields are taken over.
    if (repair)
        FieldList = current;
    if (!lost)
        return AnsiString();
    return Sjis("データベースの構造が以前と異なります\r抽出条件あるいは並べ替え条件が失われました\r再設定してください");
}

TOpenDatasetRef TEasySQL::OpenDataset(TPutinDatabase& database, bool listFields)
{
    // listFields has no effect on this path, as no statement is composed.
    if (SortKeys.empty() && FieldList.HasNoConstraints())
        return OpenTable(database, TableName);
    return OpenComposedQuery(database, listFields);
}

TOpenDatasetRef TEasySQL::OpenComposedQuery(TPutinDatabase& database, bool listFields) const
{
    auto handle = std::make_unique<TOpenQuery>();
    AnsiString tableText;
    if (database.NeedsTemporaryTable()) {
        auto temporary = CreateTemporaryTable(database, TableName);
        // The name must be read before the temporary database is moved into the handle below.
        tableText = temporary->TableNames.front();
        handle->Init(database, std::move(temporary));
    } else {
        tableText = database.GetSQLTableName(TableName);
        handle->Init(database, nullptr);
    }
    // Starts after any temporary copy is made, since that copy reports its own progress, and lasts
    // through composing and opening.
    TQueryingScope querying;
    // The dialect is the binding's own connection's, also on the temporary copy.
    const std::unique_ptr<TSQLComposer> composer = database.getSQLComposer();
    TStrings lines;
    TParams params;
    composer->Compose(*this, tableText, listFields, params, lines);
    handle->Query->GetSQL() = std::move(lines);
    handle->Query->GetParams() = std::move(params);
    handle->Query->GetDataSet().Open();
    return AdoptComponent<I_OpenDataset>(std::move(handle));
}

void TEasySQL::RebuildFieldList(TDataSet& dataSet)
{
    // The new entries carry no constraints, so all conditions are dropped.
    FieldList.Clear();
    TFieldDefs& defs = dataSet.FieldDefs();
    for (int i = 0; i < defs.Count(); ++i)
        FieldList.Add(defs[i].Name, defs[i].DataType, nullptr);
}

void TEasySQL::SaveToStream(TStream& stream) const
{
    // The version is a long here but a word in TDirectSQL and in the field list; each loader reads
    // the width its writer used.
    WriteLong(stream, 0);
    WriteString(stream, TableName);
    FieldList.SaveToStream(stream);
    WriteWord(stream, static_cast<uint16_t>(SortKeys.size()));
    for (const TSortKey& key : SortKeys) {
        WriteWord(stream, key.Descending ? 1 : 0);
        WriteString(stream, key.FieldName);
    }
}

void TEasySQL::LoadFromStream(TStream& stream)
{
    CheckDataVersion(ReadLong(stream));
    TableName = ReadString(stream);
    FieldList.LoadFromStream(stream);
    const int32_t count = ReadWord(stream);
    // Collected apart, so SortKeys keeps its old content if reading a key throws.
    std::vector<TSortKey> keys;
    for (int32_t i = 0; i < count; ++i) {
        TSortKey key;
        key.Descending = ReadWord(stream) != 0;
        key.FieldName = ReadString(stream);
        keys.push_back(std::move(key));
    }
    SortKeys = std::move(keys);
}

// --- TDirectSQL

TDirectSQL::TDirectSQL(const TDirectSQL& other)
    : TSQLSetting(other), SQLText(other.SQLText),
      FieldList(other.FieldList ? std::make_unique<TFieldList>(*other.FieldList) : nullptr)
{
}

const TFieldList& TDirectSQL::GetFieldList() const
{
    // The list exists only after a successful open, a rebuild, a load or an assignment, so asking
    // earlier raises.
    if (!FieldList)
        throw EPutinInfoException(AnsiString("TDirectSQL.GetFieldList"));
    return *FieldList;
}

void TDirectSQL::Assign(const TSQLSetting& source)
{
    const auto* direct = dynamic_cast<const TDirectSQL*>(&source);
    // A source of the right class is refused too while it has no field list.
    if (!direct || !direct->FieldList)
        throw EPutinInfoException(AnsiString("TDirectSQL.Assign"));
    if (direct == this)
        return;
    SQLText = direct->SQLText;
    FieldList = std::make_unique<TFieldList>(*direct->FieldList);
}

TOpenDatasetRef TDirectSQL::OpenDataset(TPutinDatabase& database, bool)
{
    // Must come first, because front() below needs at least one line.
    if (SQLText.empty())
        throw EPutinInfoException(Sjis("何も入力されていません"));
    if (!BeginsWithSelect(SQLText.front()))
        throw EPutinInfoException(Sjis("最初の語句はSELECTでなければいけません"));
    // A stored statement comes with a design from anywhere: it may only read.
    if (!IsSingleSelectStatement(JoinedLines(SQLText)))
        throw EPutinInfoException(Sjis("SQL文は一つのSELECT文でなければいけません"));
    auto handle = std::make_unique<TOpenQuery>();
    handle->Init(database, nullptr);
    handle->Query->GetSQL() = SQLText;
    {
        TQueryingScope querying;
        handle->Query->GetDataSet().Open();
    }
    if (!FieldList)
        FieldList = std::make_unique<TFieldList>();
    // Reached only after a successful open, so a statement that fails leaves the previous field
    // list in place.
    FieldList->LoadFromDataSet(handle->GetDataSet());
    return AdoptComponent<I_OpenDataset>(std::move(handle));
}

void TDirectSQL::RebuildFieldList(TDataSet& dataSet)
{
    if (!FieldList)
        FieldList = std::make_unique<TFieldList>();
    FieldList->LoadFromDataSet(dataSet);
}

void TDirectSQL::SaveToStream(TStream& stream) const
{
    // Checked before the first write, so a setting without a field list puts nothing in the
    // stream.
    if (!FieldList)
        throw EPutinInfoException(AnsiString("TDirectSQL.SaveToStream"));
    WriteWord(stream, 0);
    WriteStrings(stream, SQLText);
    FieldList->SaveToStream(stream);
}

void TDirectSQL::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    ReadStrings(stream, SQLText);
    if (!FieldList)
        FieldList = std::make_unique<TFieldList>();
    FieldList->LoadFromStream(stream);
}
