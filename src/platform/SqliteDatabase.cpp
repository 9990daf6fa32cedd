/*
 * Wraps an in-memory SQLite database whose texts are UTF-8 inside and Shift-JIS outside. The
 * database object opens and restricts the connection and registers the collation, then hands out
 * statement objects that own their SQLite statement and convert values both ways. A statement is
 * bound, stepped while it yields rows, read column by column, and reset before it is used again.
 * Outside queries are prepared under an authorizer that notes what it refuses, and failures are
 * raised with the connection's latest message.
 */
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// --- Shift-JIS order of UTF-8 text

constexpr uint32_t kNoKey = 0xFFFFFFFF;
constexpr uint32_t kWithoutSjisForm = 0x10000; // above every Shift-JIS key
// Above 0x1FFFFF, the largest value four bytes decode to here, so a broken byte cannot share a
// character's number. SjisKey adds 0x10000 to both, which leaves broken bytes sorted last.
constexpr uint32_t kBrokenByte = 0x200000;

// The next code point of UTF-8 text; a byte that starts no valid sequence is given as
// kBrokenByte + the byte.
uint32_t NextCodePoint(std::string_view text, size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + static_cast<size_t>(length) > text.size()) {
        // Only one byte is passed over, so the bytes after it are read afresh and each call moves
        // forward.
        ++pos;
        return kBrokenByte + lead;
    }
    // The mask drops the length bits of the lead byte. For E3 82 A2 it leaves 3, and the two
    // continuation bytes make that 0xC2 and then 0x30A2.
    uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kBrokenByte + lead;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += static_cast<size_t>(length);
    return cp;
}

// Code point -> its Shift-JIS bytes as a number that sorts like them: a single byte c is
// c << 8, a pair LT is LT. Single bytes and lead bytes never coincide, so comparing these
// numbers character by character compares the bytes.
std::vector<uint32_t> BuildSjisKeys()
{
    // Indexed by code point up to 0xFFFF; an entry left at kNoKey has no Shift-JIS form.
    std::vector<uint32_t> keys(0x10000, kNoKey);
    auto add = [&keys](const AnsiString& code) {
        try {
            const std::string utf8 = SjisToUtf8(code);
            size_t pos = 0;
            const uint32_t cp = NextCodePoint(utf8, pos);
            if (pos != utf8.size() || cp >= keys.size())
                return;
            // Of two codes for one character, the one the program's conversion writes.
            const AnsiString back = Utf8ToSjis(utf8);
            const auto first = static_cast<unsigned char>(back[0]);
            // "A" becomes 0x4100 and ア (83 41) becomes 0x8341, so a single byte is compared with a
            // lead byte at the same height.
            keys[cp] = back.size() == 1 ? first << 8 : (first << 8) | static_cast<unsigned char>(back[1]);
        } catch (const EConvertError&) {
            // Not a character of the code page.
        }
    };
    // The single-byte characters: ASCII and the half-width katakana. Other values are lead bytes
    // or unassigned.
    for (int c = 0; c < 0x100; ++c)
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            add(AnsiString(1, static_cast<char>(c)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                add(AnsiString{static_cast<char>(lead), static_cast<char>(trail)});
    }
    return keys;
}

// The table is built once, on the first comparison, and shared from then on. Characters without a
// form keep their code point order among themselves.
uint32_t SjisKey(uint32_t cp)
{
    static const std::vector<uint32_t> keys = BuildSjisKeys();
    if (cp < keys.size() && keys[cp] != kNoKey)
        return keys[cp];
    return kWithoutSjisForm + cp;
}

// SQLite gives lengths in bytes and texts that need not end in a zero, so the views are built from
// the lengths.
int CollateSjis(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return CompareAsSjis(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                         std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

// --- messages

// SQLite's own text, in the model's code; characters without a Shift-JIS form are left out.
AnsiString SqliteDetail(sqlite3* db)
{
    // The handle is null when SQLite could not allocate even the connection.
    const std::string utf8 = db ? sqlite3_errmsg(db) : "out of memory";
    try {
        return Utf8ToSjis(utf8);
    } catch (const EConvertError&) {
        AnsiString ascii;
        for (const char c : utf8)
            if (static_cast<unsigned char>(c) < 0x80)
                ascii += c;
        return ascii;
    }
}

AnsiString StatementError()
{
    return Sjis("SQL文に誤りがあります\r");
}

[[noreturn]] void NotOneSelect()
{
    throw EDatabaseError(Sjis("SQL文は一つのSELECT文でなければいけません"));
}

// --- dates as text

std::string IsoDateTime(TDateTime moment)
{
    const TDateTimeParts p = DecodeDateTime(moment);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second);
    return buffer;
}

bool ParseIsoDateTime(const char* text, TDateTime& moment)
{
    TDateTimeParts p;
    char tail = 0;
    // The extra %c catches text after the seconds: 2024-01-02 03:04:05.5 gives 7 and is refused,
    // and a time without seconds gives 5 and is refused too.
    const int n = std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &p.Year, &p.Month, &p.Day, &p.Hour, &p.Minute,
                              &p.Second, &tail);
    if (n != 3 && n != 6)
        return false;
    if (n == 3) {
        p.Hour = p.Minute = p.Second = 0;
    }
    return EncodeDateTime(p, moment);
}

// Only reading: no writes, pragmas, attachments or extension loading.
int QueryAuthorizer(void* state, int action, const char*, const char* name, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // For a function call SQLite passes the function's name as the second string, which is why
        // the first is ignored.
        if (name == nullptr || sqlite3_stricmp(name, "load_extension") != 0)
            return SQLITE_OK;
        [[fallthrough]];
    // Denial makes the prepare fail like a syntax error; the flag lets PrepareQuery tell the two
    // apart.
    default:
        *static_cast<bool*>(state) = true;
        return SQLITE_DENY;
    }
}

class TAuthorizerScope {
public:
    TAuthorizerScope(sqlite3* db, bool* denied) : m_db(db) { sqlite3_set_authorizer(db, QueryAuthorizer, denied); }
    ~TAuthorizerScope() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    TAuthorizerScope(const TAuthorizerScope&) = delete;
    TAuthorizerScope& operator=(const TAuthorizerScope&) = delete;

private:
    sqlite3* m_db;
};

} // namespace

int CompareAsSjis(std::string_view a, std::string_view b)
{
    // The first differing character decides. The two positions advance separately, since
    // characters of either text may take different numbers of UTF-8 bytes.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const uint32_t x = SjisKey(NextCodePoint(a, i));
        const uint32_t y = SjisKey(NextCodePoint(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All characters so far were equal, so the text with some left over sorts after its own
    // prefix.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

std::string QuotedSqliteName(std::string_view utf8)
{
    std::string quoted = "\"";
    for (const char c : utf8) {
        // A quote inside is written twice: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// --- TSqliteStatement

TSqliteStatement::TSqliteStatement(TSqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr))
{
}

TSqliteStatement& TSqliteStatement::operator=(TSqliteStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is released before the other's is taken; without the self
        // test, assigning an object to itself would finalize its own statement.
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

TSqliteStatement::~TSqliteStatement()
{
    // Finalizing null does nothing, so default-made and moved-from objects need no test.
    sqlite3_finalize(m_statement);
}

void TSqliteStatement::Fail() const
{
    // The message is the connection's latest, so this must run before another SQLite call on that
    // connection replaces it.
    throw EDatabaseError(Sjis("SQL文を実行できません\r") + SqliteDetail(m_db));
}

void TSqliteStatement::Bind(const TParams& params)
{
    // SQLite numbers parameters from 1, and a name used several times has one number, so it is
    // bound once.
    const int count = sqlite3_bind_parameter_count(m_statement);
    for (int n = 1; n <= count; ++n) {
        const char* utf8 = sqlite3_bind_parameter_name(m_statement, n);
        const AnsiString name = utf8 ? Utf8ToSjis(utf8) : AnsiString("?");
        // SQLite returns the name with its leading colon. A bare ? has no name, so it ends in the
        // error below.
        const TParam* param = utf8 ? params.FindParam(name) : nullptr;
        if (!param)
            throw EDatabaseError(Sjis("パラメータ「") + name + Sjis("」の値がありません"));
        BindValue(n, param->DataType, param->Value);
    }
}

void TSqliteStatement::BindValue(int n, TFieldType type, const TDataValue& value)
{
    int rc = SQLITE_OK;
    if (const auto* text = std::get_if<AnsiString>(&value)) {
        const std::string utf8 = SjisToUtf8(*text);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone before the statement is
        // stepped.
        rc = sqlite3_bind_text(m_statement, n, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<int64_t>(&value)) {
        rc = sqlite3_bind_int64(m_statement, n, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        // A date arrives as a plain double, so only the field type tells it from a number.
        if (IsDateFieldType(type)) {
            const std::string iso = IsoDateTime(*real);
            rc = sqlite3_bind_text(m_statement, n, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_double(m_statement, n, *real);
        }
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        rc = sqlite3_bind_int(m_statement, n, *flag ? 1 : 0);
    } else if (const auto* blob = std::get_if<TBlobData>(&value)) {
        rc = sqlite3_bind_blob64(m_statement, n, blob->data(), blob->size(), SQLITE_TRANSIENT);
    } else {
        // A value holding none of the types above is bound as NULL.
        rc = sqlite3_bind_null(m_statement, n);
    }
    if (rc != SQLITE_OK)
        Fail();
}

bool TSqliteStatement::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // Anything but a row or a normal end raises, so false means that the rows are used up.
    if (rc != SQLITE_DONE)
        Fail();
    return false;
}

void TSqliteStatement::Reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset keeps the bound values; clearing them makes a parameter not bound again NULL
    // instead of its former value.
    sqlite3_clear_bindings(m_statement);
}

int TSqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(m_statement);
}

AnsiString TSqliteStatement::ColumnName(int column) const
{
    const char* name = sqlite3_column_name(m_statement, column);
    return name ? Utf8ToSjis(name) : AnsiString();
}

std::string TSqliteStatement::DeclaredType(int column) const
{
    const char* type = sqlite3_column_decltype(m_statement, column);
    return type ? type : "";
}

TFieldType TSqliteStatement::ValueType(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return ftInteger;
    case SQLITE_FLOAT:
        return ftFloat;
    case SQLITE_TEXT:
        return ftString;
    case SQLITE_BLOB:
        return ftBlob;
    default:
        return ftUnknown;
    }
}

TDataValue TSqliteStatement::ColumnValue(int column, TFieldType type) const
{
    // The storage class is asked before the value is read, because reading may convert the column
    // and SQLite then leaves its type undefined.
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::monostate();
    if (type == ftUnknown)
        type = ValueType(column);
    if (IsIntegerFieldType(type))
        return static_cast<int64_t>(sqlite3_column_int64(m_statement, column));
    if (IsFloatFieldType(type))
        return sqlite3_column_double(m_statement, column);
    if (type == ftBoolean)
        return sqlite3_column_int64(m_statement, column) != 0;
    if (IsDateFieldType(type)) {
        TDateTime moment = 0;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        if (text && ParseIsoDateTime(text, moment))
            return moment;
        // Text that is not a date in the stored form reads as null instead of raising.
        return std::monostate();
    }
    if (type == ftString || type == ftMemo || type == ftFmtMemo) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        // The size is asked after sqlite3_column_text, so it counts the bytes of the UTF-8 form;
        // the text may hold zero bytes.
        return Utf8ToSjis(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column))));
    }
    // A blob of no bytes comes back as a null pointer with size 0, which makes an empty value, not
    // a null one.
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement, column));
    return TBlobData(bytes, bytes + sqlite3_column_bytes(m_statement, column));
}

// --- TSqliteDatabase

TSqliteDatabase::TSqliteDatabase()
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_PRIVATECACHE;
    if (sqlite3_open_v2(":memory:", &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle. Its message is copied first, since closing frees
        // it.
        const AnsiString detail = SqliteDetail(m_db);
        sqlite3_close(m_db);
        throw EDatabaseError(Sjis("ローカルSQLのデータベースを作成できません\r") + detail);
    }
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // With no attached database allowed, ATTACH fails for the program's own statements too.
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    // Must be registered before a statement naming the collation SJIS is prepared.
    sqlite3_create_collation_v2(m_db, "SJIS", SQLITE_UTF8, nullptr, CollateSjis, nullptr);
    // Sorting spills into temporary files otherwise.
    Execute("PRAGMA temp_store = MEMORY");
    Execute("PRAGMA case_sensitive_like = ON");
}

TSqliteDatabase::~TSqliteDatabase()
{
    // With statements still alive, the v2 close keeps the connection until the last is finalized,
    // so a TSqliteStatement may outlive this object.
    sqlite3_close_v2(m_db);
}

void TSqliteDatabase::Execute(std::string_view sql)
{
    TSqliteStatement statement = PrepareOwn(sql);
    // Rows are dropped; stepping to the end is what completes the statement.
    while (statement.Step()) {
    }
}

TSqliteStatement TSqliteDatabase::PrepareOwn(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    // No tail is asked for, so only the first statement in sql is prepared and the rest is
    // ignored.
    if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw EDatabaseError(StatementError() + SqliteDetail(m_db));
    return TSqliteStatement(m_db, statement);
}

TSqliteStatement TSqliteDatabase::PrepareQuery(const AnsiString& sql)
{
    const std::string utf8 = SjisToUtf8(sql);
    bool denied = false;
    TAuthorizerScope scope(m_db, &denied);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.data(), static_cast<int>(utf8.size()), &raw, &tail);
    // Takes ownership before the checks, so each throw below finalizes raw.
    TSqliteStatement statement(m_db, raw);
    // Checked before rc, because a denial also sets rc and would be reported as a syntax error.
    if (denied)
        NotOneSelect();
    if (rc != SQLITE_OK)
        throw EDatabaseError(StatementError() + SqliteDetail(m_db));
    // raw is null when the text holds only blanks or comments. EXPLAIN is refused by its own test,
    // since it changes nothing and would count as read-only.
    if (!raw || !sqlite3_stmt_readonly(raw) || sqlite3_stmt_isexplain(raw))
        NotOneSelect();
    // What follows the statement must prepare to nothing: blanks, comments, semicolons.
    const char* const end = utf8.data() + utf8.size();
    // For SELECT 1; ; the rest prepares to no statement and is accepted; for SELECT 1; SELECT 2
    // next is set and the whole text is refused.
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int rest = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &next, &after);
        sqlite3_finalize(next);
        if (rest != SQLITE_OK || next || denied)
            NotOneSelect();
        // No progress means nothing is left to read; without this the loop would not end.
        if (after == tail)
            break;
        tail = after;
    }
    return statement;
}

void TSqliteDatabase::SetQueryOnly()
{
    Execute("PRAGMA query_only = ON");
}
