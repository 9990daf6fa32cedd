/*
 * Builds ODBC connection strings, opens a connection through the driver manager's call table and
 * reads one statement's result into a TRowTable. Select prepares the text, binds the values by
 * position, executes, describes the columns and fetches row by row; the field type worked out for
 * a column decides which C type is asked of the driver. Texts go out as UTF-16 and come back as
 * Shift-JIS, and values altered on the way are gathered and announced after the last row. Connect
 * has to succeed before tables or rows can be read, and it stores the secret that Fail later masks
 * in error messages.
 */
#include "mergedata/OdbcConnection.h"

#include "mergedata/OdbcLibrary.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/TableNameKeys.h"
#include "platform/DateTime.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>

namespace {

bool NeedsBraces(const QString& value)
{
    for (QChar c : value)
        if (c == u';' || c == u'{' || c == u'}' || c == u'=' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// The pointer leads into the QString's own buffer, so the string must stay alive and unchanged
// until the call that reads it returns. The cast relies on SQLWCHAR being two bytes wide.
const SQLWCHAR* Wide(const QString& text)
{
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

QString FromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// A name the driver wrote into a buffer of capacity characters. Some drivers (SQLite's)
// report its length in bytes of UTF-8: the text ends at the first NUL within it.
QString NameFromWide(const SQLWCHAR* text, qsizetype reported, qsizetype capacity)
{
    // When a text was cut to fit, the driver reports its full length, not the length written. A
    // reported 2000 for a buffer of 1024 becomes 1023, which leaves out the terminator, and a
    // negative length becomes 0.
    const qsizetype limit = std::clamp<qsizetype>(reported, 0, capacity - 1);
    return FromWide(text, std::find(text, text + limit, SQLWCHAR(0)) - text);
}

// A narrow text the driver manager wrote, in the bytes of its configuration files.
QString NameFromNarrow(const SQLCHAR* text, qsizetype reported, qsizetype capacity)
{
    const auto* bytes = reinterpret_cast<const char*>(text);
    const qsizetype limit = std::clamp<qsizetype>(reported, 0, capacity - 1);
    return QString::fromUtf8(bytes, std::find(bytes, bytes + limit, '\0') - bytes);
}

// A message text never fails to show: characters with no Shift-JIS form become "?".
AnsiString ShownText(const QString& text)
{
    AnsiString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, so one that Shift-JIS lacks gives a single
        // "?" and is not split into two halves.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        shown += IsSjisRepresentable(character) ? QStringToSjis(character) : AnsiString("?");
        // Skips the second half of a pair; the loop's own step accounts for the first.
        i += length - 1;
    }
    return shown;
}

QString Masked(QString text, const QString& secret)
{
    // The first branch takes a braced value in which "}}" stands for "}", the second takes
    // everything up to the next ";". "PWD={a}}b;c};" thus becomes "PWD=***;". The closing brace is
    // optional, so a value cut off in the middle of a message is masked too.
    static const QRegularExpression pwd(QStringLiteral(R"(PWD\s*=\s*(\{([^}]|\}\})*\}?|[^;]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(pwd, QStringLiteral("PWD=***"));
    // Catches the secret where a driver quotes it without its key. The pattern above is still
    // needed: a secret "a}b" stands in the connection string as "a}}b", which this plain search
    // does not match. An empty search text would match between all characters, hence the test.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    return text;
}

AnsiString JoinedTexts(const std::vector<TOdbcDiagnostic>& diagnostics, const QString& secret)
{
    AnsiString message;
    for (const TOdbcDiagnostic& d : diagnostics) {
        if (!message.empty())
            message += "\r";
        message += ShownText(Masked(d.Text, secret));
    }
    // With no diagnostics to join, the exception still gets a text that is not empty.
    return message.empty() ? AnsiString("ODBC") : message;
}

std::vector<TOdbcDiagnostic> ReadDiagnostics(const TOdbcCalls& calls, SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<TOdbcDiagnostic> diagnostics;
    // Diagnostic records count from 1, and the first call that does not succeed ends the list. The
    // bound of 16 keeps the loop finite whatever the driver answers.
    for (SQLSMALLINT record = 1; record <= 16; ++record) {
        std::array<SQLWCHAR, 6> state{};
        std::array<SQLWCHAR, 1024> text{};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = calls.GetDiagRec(handleType, handle, record, state.data(), &native, text.data(),
                                              static_cast<SQLSMALLINT>(text.size()), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        // An SQLSTATE is five characters; the sixth element of the buffer holds the terminator. A
        // message longer than its buffer still counts as a success and is kept in its cut form.
        diagnostics.push_back(
            {FromWide(state.data(), 5).toStdString(), NameFromWide(text.data(), length, text.size())});
    }
    return diagnostics;
}

// A statement handle freed with its scope.
class TStatement {
public:
    // A failed allocation leaves a null handle and throws nothing. The caller tests Handle() and
    // reads the reason from the connection, since there is no statement to hold diagnostics.
    TStatement(const TOdbcCalls& calls, SQLHDBC dbc) : m_calls(calls)
    {
        if (!SQL_SUCCEEDED(calls.AllocHandle(SQL_HANDLE_STMT, dbc, &m_handle)))
            m_handle = nullptr;
    }
    ~TStatement()
    {
        if (m_handle)
            m_calls.FreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    // A copy would free the same handle a second time.
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    SQLHSTMT Handle() const { return m_handle; }

private:
    const TOdbcCalls& m_calls;
    SQLHSTMT m_handle = nullptr;
};

// A parameter's value in the form the driver reads, kept until the statement ran.
struct TBoundValue {
    // The driver is given the addresses of these members and reads them only at Execute, so the
    // object must neither move nor go away between binding and execution.
    std::u16string Text;
    int64_t Integer = 0;
    double Real = 0;
    unsigned char Bit = 0;
    SQL_TIMESTAMP_STRUCT Moment{};
    TBlobData Bytes;
    // Holds the value's length in bytes, or SQL_NULL_DATA for a null.
    SQLLEN Indicator = 0;
};

TFieldType FieldTypeOf(SQLSMALLINT sqlType, SQLULEN size)
{
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        // A width of 255 gives ftString and 256 gives ftMemo. Size 0 is how a driver says that it
        // does not know the width, so that also becomes a memo.
        return size > 0 && size <= 255 ? ftString : ftMemo;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return ftMemo;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return ftInteger;
    case SQL_BIT:
        return ftBoolean;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ftFloat;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return ftBCD;
    case SQL_TYPE_DATE:
        return ftDate;
    case SQL_TYPE_TIME:
        return ftTime;
    case SQL_TYPE_TIMESTAMP:
        return ftDateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ftBlob;
    default:
        // Not an error: ReadValue reads as text whatever none of its type tests claims.
        return ftUnknown;
    }
}

} // namespace

// --- connection strings and failures

QString OdbcConnectionString(const std::vector<TOdbcAttribute>& attributes)
{
    // The user "me" and the secret "a}b" under the keys UID and PWD give "UID=me;PWD={a}}b};".
    QString text;
    for (const TOdbcAttribute& a : attributes) {
        if (a.Value.isEmpty())
            continue;
        QString value = a.Value;
        if (NeedsBraces(value)) {
            // Only a secret may hold special characters. For any other attribute the exception
            // names the key and not the value.
            if (!a.Secret)
                throw EPutinDBException(AnsiString(a.Key) + Sjis("に使えない文字が含まれています"));
            value = u'{' + value.replace(u'}', QStringLiteral("}}")) + u'}';
        }
        text += QLatin1String(a.Key) + u'=' + value + u';';
    }
    return text;
}

QString ReadOnlyConnectionKeys(const AnsiString& driver)
{
    // The driver is recognised by a part of its name in any case, so "PostgreSQL Unicode" matches.
    // The braces in the result keep the blanks and the inner "=" within one value, and the closing
    // ";" lets the keys join others.
    const QString name = SjisToQString(driver);
    if (name.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String("psql"), Qt::CaseInsensitive))
        return QStringLiteral("pqopt={options='-c default_transaction_read_only=on'};");
    return {};
}

// The base class is initialised before the member, so the message is joined while the vector is
// still full; only then is it moved.
EOdbcError::EOdbcError(std::vector<TOdbcDiagnostic> diagnostics, const QString& secret)
    : EDatabaseError(JoinedTexts(diagnostics, secret)), m_diagnostics(std::move(diagnostics))
{
}

bool IsPasswordFailure(const std::vector<TOdbcDiagnostic>& diagnostics)
{
    for (const TOdbcDiagnostic& d : diagnostics) {
        if (d.SqlState == "28000")
            return true;
        // 08001 also stands for a server that cannot be reached, so this state counts only
        // together with one of the password texts.
        if (d.SqlState == "08001" && (d.Text.contains(QLatin1String("password authentication failed")) ||
                                      d.Text.contains(QLatin1String("no password supplied"))))
            return true;
        // Here the SQLSTATE does not matter. The word for password is looked for in both
        // half-width and full-width kana.
        if (d.Text.contains(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ")) || d.Text.contains(QStringLiteral("パスワード")))
            return true;
    }
    return false;
}

// Works without a connection: it takes an environment of its own, walks the driver manager's list
// of data sources and gives it back before returning or raising the not-found error.
AnsiString FindDSNDriver(const AnsiString& name)
{
    const TOdbcCalls& calls = LoadOdbcLibrary();
    SQLHENV env = nullptr;
    if (!SQL_SUCCEEDED(calls.AllocEnv(&env)))
        throw EPutinDBException(Sjis("ODBC環境が取得できません"));
    const QString wanted = ModelPathToQString(name);
    std::optional<QString> driver;
    std::array<SQLCHAR, 1024> dsn{};
    std::array<SQLCHAR, 1024> description{};
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    SQLSMALLINT dsnLength = 0;
    SQLSMALLINT descriptionLength = 0;
    // The walk ends at the first match or at the first call that brings no further entry.
    while (!driver && SQL_SUCCEEDED(calls.DataSources(env, direction, dsn.data(), static_cast<SQLSMALLINT>(dsn.size()),
                                                      &dsnLength, description.data(),
                                                      static_cast<SQLSMALLINT>(description.size()),
                                                      &descriptionLength))) {
        direction = SQL_FETCH_NEXT;
        if (NameFromNarrow(dsn.data(), dsnLength, dsn.size()) == wanted)
            driver = NameFromNarrow(description.data(), descriptionLength, description.size());
    }
    // No object owns this handle, so it is freed before the throw below.
    calls.FreeEnv(env);
    // The optional tells "not listed" from "listed with an empty description"; only the first
    // raises.
    if (!driver)
        throw EPutinDBException(Sjis("ﾃﾞｰﾀｿｰｽ「") + name + Sjis("」は定義されていません"));
    return ShownText(*driver);
}

// --- TOdbcConnection

TOdbcConnection::TOdbcConnection() : m_calls(LoadOdbcLibrary())
{
    if (!SQL_SUCCEEDED(m_calls.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
        throw EPutinDBException(Sjis("ODBC環境が取得できません"));
    // ODBC wants the version declared before a connection handle is allocated. Version 3 behaviour
    // also gives the SQL_TYPE_DATE, SQL_TYPE_TIME and SQL_TYPE_TIMESTAMP codes that FieldTypeOf
    // looks for.
    m_calls.SetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(m_calls.AllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
        // The destructor does not run for an object whose constructor throws, so the environment
        // is released here.
        m_calls.FreeHandle(SQL_HANDLE_ENV, m_env);
        throw EPutinDBException(Sjis("ODBC環境が取得できません"));
    }
}

TOdbcConnection::~TOdbcConnection()
{
    // The order matters: a connection handle can be freed only when disconnected, and an
    // environment only when its connections are gone.
    Disconnect();
    m_calls.FreeHandle(SQL_HANDLE_DBC, m_dbc);
    m_calls.FreeHandle(SQL_HANDLE_ENV, m_env);
}

void TOdbcConnection::Fail(short handleType, void* handle) const
{
    // The diagnostics belong to the last call on this handle, and the next call on it clears them.
    // Call this straight after the failure, with the handle that failed and before its TStatement
    // goes out of scope.
    throw EOdbcError(ReadDiagnostics(m_calls, handleType, handle), m_secret);
}

void TOdbcConnection::Connect(const QString& connectionString, const QString& secret)
{
    // Ends an earlier connection first, as the same handle is used again.
    Disconnect();
    // Stored before the attempt, so that a failure to connect is masked as well.
    m_secret = secret;
    m_source = "odbc:" + Masked(connectionString, secret).toStdString();
    // Stored statements may reach the user's real database: it is only read.
    m_calls.SetConnectAttr(m_dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    std::array<SQLCHAR, 1024> completed{};
    SQLSMALLINT length = 0;
    // The narrow call takes a pointer that is not const, so it gets a UTF-8 copy that it may write
    // to.
    QByteArray text = connectionString.toUtf8();
    // SQL_DRIVER_NOPROMPT keeps the driver from opening a dialog: a string lacking something it
    // needs fails instead.
    const SQLRETURN rc = m_calls.DriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                               completed.data(), static_cast<SQLSMALLINT>(completed.size()), &length,
                                               SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        Fail(SQL_HANDLE_DBC, m_dbc);
    // Set only after success, so Disconnect does not act on a handle that was never connected.
    m_connected = true;
}

void TOdbcConnection::Disconnect() noexcept
{
    // The flag makes repeated calls harmless, which Connect and the destructor rely on.
    if (m_connected)
        m_calls.Disconnect(m_dbc);
    m_connected = false;
}

TStrings TOdbcConnection::TableNames()
{
    TStatement statement(m_calls, m_dbc);
    const QString types = QStringLiteral("TABLE,VIEW");
    // Null for catalog, schema and name puts no limit on them; only the list of types narrows the
    // result.
    if (!statement.Handle() ||
        !SQL_SUCCEEDED(m_calls.Tables(statement.Handle(), nullptr, 0, nullptr, 0, nullptr, 0,
                                      const_cast<SQLWCHAR*>(Wide(types)), SQL_NTS)))
        Fail(SQL_HANDLE_DBC, m_dbc);
    TStrings names;
    std::array<SQLWCHAR, 1024> name{};
    while (SQL_SUCCEEDED(m_calls.Fetch(statement.Handle()))) {
        SQLLEN length = 0;
        // Column 3 of the result of SQLTables is the table's name. A null or empty name gives a
        // length of 0 or less and is passed over.
        if (!SQL_SUCCEEDED(m_calls.GetData(statement.Handle(), 3, SQL_C_WCHAR, name.data(), sizeof name, &length)) ||
            length <= 0)
            continue;
        // The length is in bytes and a character takes two: 10 bytes are a name of 5 characters.
        names.push_back(TableKeyOfName(NameFromWide(name.data(), length / 2, name.size())));
    }
    return names;
}

char TOdbcConnection::IdentifierQuote()
{
    std::array<SQLWCHAR, 8> quote{};
    SQLSMALLINT length = 0;
    // A blank is ODBC's answer when identifiers cannot be quoted. A character from 0x80 up would
    // not fit the plain char returned, so it gives the default too.
    if (!SQL_SUCCEEDED(m_calls.GetInfo(m_dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote.data(), sizeof quote, &length)) ||
        length == 0 || quote[0] == u' ' || quote[0] >= 0x80)
        return '"';
    return static_cast<char>(quote[0]);
}

namespace {

// Copies the parameter into b and binds b's memory, choosing the SQL type from the kind of value
// held. False means that the driver refused, and the reason is then on the statement handle.
bool BindValue(const TOdbcCalls& calls, SQLHSTMT statement, SQLUSMALLINT number, const TParam& param, TBoundValue& b)
{
    auto bind = [&](SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size, SQLPOINTER data, SQLLEN bytes) {
        b.Indicator = bytes;
        return SQL_SUCCEEDED(calls.BindParameter(statement, number, SQL_PARAM_INPUT, cType, sqlType, size, 0, data,
                                                 bytes, &b.Indicator));
    };
    // A null has no type to go by, so it is bound as wide text with no data, and the indicator
    // alone carries its meaning.
    if (param.IsNull()) {
        b.Indicator = SQL_NULL_DATA;
        return SQL_SUCCEEDED(calls.BindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                                                 nullptr, 0, &b.Indicator));
    }
    if (const auto* text = std::get_if<AnsiString>(&param.Value)) {
        b.Text = SjisToQString(*text).toStdU16String();
        const auto bytes = static_cast<SQLLEN>(b.Text.size() * sizeof(char16_t));
        // The size counts characters and the length counts bytes: "abc" gives 3 and 6. An empty
        // text keeps length 0, which is distinct from null, but declares size 1, because a size of
        // 0 may be refused.
        return bind(SQL_C_WCHAR, SQL_WVARCHAR, std::max<SQLULEN>(b.Text.size(), 1), b.Text.data(), bytes);
    }
    if (const auto* integer = std::get_if<int64_t>(&param.Value)) {
        b.Integer = *integer;
        return bind(SQL_C_SBIGINT, SQL_BIGINT, 0, &b.Integer, 0);
    }
    if (const auto* flag = std::get_if<bool>(&param.Value)) {
        b.Bit = *flag ? 1 : 0;
        return bind(SQL_C_BIT, SQL_BIT, 0, &b.Bit, 0);
    }
    if (const auto* bytes = std::get_if<TBlobData>(&param.Value)) {
        b.Bytes = *bytes;
        const auto size = static_cast<SQLLEN>(b.Bytes.size());
        return bind(SQL_C_BINARY, SQL_VARBINARY, std::max<SQLULEN>(b.Bytes.size(), 1), b.Bytes.data(), size);
    }
    // Null, text, integer, flag and bytes have returned by now. What is left must be a double, or
    // std::get throws.
    const double real = std::get<double>(param.Value);
    // Dates are held as doubles too, so only the declared type tells them from plain numbers.
    if (IsDateFieldType(param.DataType)) {
        const TDateTimeParts parts = DecodeDateTime(real);
        b.Moment = {static_cast<SQLSMALLINT>(parts.Year), static_cast<SQLUSMALLINT>(parts.Month),
                    static_cast<SQLUSMALLINT>(parts.Day),  static_cast<SQLUSMALLINT>(parts.Hour),
                    static_cast<SQLUSMALLINT>(parts.Minute), static_cast<SQLUSMALLINT>(parts.Second), 0};
        // 19 is the width of "yyyy-mm-dd hh:mm:ss", a timestamp without a fraction, which matches
        // the fraction of 0 above.
        return bind(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, &b.Moment, sizeof b.Moment);
    }
    b.Real = real;
    return bind(SQL_C_DOUBLE, SQL_DOUBLE, 0, &b.Real, 0);
}

// The rest of a long value, read in parts: false for null.
template <class T>
bool ReadLong(const TOdbcCalls& calls, SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType,
              std::basic_string<T>& value, bool& failed)
{
    value.clear();
    std::array<T, 4096> part; // only the length the driver gives is read
    // Each text part ends with a NUL that takes one unit of the buffer; binary parts have none.
    const size_t terminator = cType == SQL_C_BINARY ? 0 : 1;
    for (;;) {
        SQLLEN length = 0;
        // Repeated calls for the same column go on where the last one stopped.
        const SQLRETURN rc = calls.GetData(statement, column, cType, part.data(), sizeof part, &length);
        if (rc == SQL_NO_DATA)
            return true;
        // Null and failure both return false; failed tells them apart.
        if (!SQL_SUCCEEDED(rc)) {
            failed = true;
            return false;
        }
        if (length == SQL_NULL_DATA)
            return false;
        const size_t room = part.size() - terminator;
        // The length is what was left before this call, not what was written. With 5000 characters
        // of text, the first call reports 10000 bytes, more than the room of 4095 units, so 4095
        // are taken; the second reports 1810 bytes, gives the last 905 and ends with SQL_SUCCESS.
        const size_t got = length == SQL_NO_TOTAL || static_cast<size_t>(length) / sizeof(T) > room
                               ? room
                               : static_cast<size_t>(length) / sizeof(T);
        value.append(part.data(), got);
        if (rc == SQL_SUCCESS)
            return true;
    }
}

} // namespace

TRowTable TOdbcConnection::Select(const QString& statementText, const std::vector<const TParam*>& values,
                                  const AnsiString& label)
{
    TStatement statement(m_calls, m_dbc);
    if (!statement.Handle())
        Fail(SQL_HANDLE_DBC, m_dbc);
    const SQLHSTMT h = statement.Handle();
    if (!SQL_SUCCEEDED(m_calls.Prepare(h, const_cast<SQLWCHAR*>(Wide(statementText)), SQL_NTS)))
        Fail(SQL_HANDLE_STMT, h);
    // Sized in full before the first bind: growing the vector later would move the values away
    // from the addresses the driver holds.
    std::vector<TBoundValue> bound(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!BindValue(m_calls, h, static_cast<SQLUSMALLINT>(i + 1), *values[i], bound[i]))
            Fail(SQL_HANDLE_STMT, h);
    const SQLRETURN executed = m_calls.Execute(h);
    // SQL_NO_DATA from Execute is no failure; the statement merely touched no rows.
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA)
        Fail(SQL_HANDLE_STMT, h);
    TRowTable rows(DescribeColumns(h));
    TTextChanges changes;
    while (true) {
        const SQLRETURN rc = m_calls.Fetch(h);
        if (rc == SQL_NO_DATA)
            break;
        // Only SQL_NO_DATA ends the rows. Another failure raises, so a read that breaks off does
        // not pass for a shorter table.
        if (!SQL_SUCCEEDED(rc))
            Fail(SQL_HANDLE_STMT, h);
        rows.AddRow(ReadRow(h, rows, changes));
    }
    // Reached only when all rows were read; a failed Select announces nothing.
    changes.Announce(label, m_source);
    return rows;
}

std::vector<TRowColumn> TOdbcConnection::DescribeColumns(void* h)
{
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(m_calls.NumResultCols(h, &count)))
        Fail(SQL_HANDLE_STMT, h);
    std::vector<TRowColumn> columns;
    for (SQLUSMALLINT c = 1; c <= count; ++c) {
        std::array<SQLWCHAR, 512> name{};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(m_calls.DescribeCol(h, c, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
                                               &sqlType, &size, &digits, &nullable)))
            Fail(SQL_HANDLE_STMT, h);
        // A field is named as the readers of files name theirs: by its near form.
        const AnsiString field = ForeignTextToSjis(NameFromWide(name.data(), nameLength, name.size())).Text;
        const TFieldType type = FieldTypeOf(sqlType, size);
        // The width is kept for ftString alone: a VARCHAR of 40 gives 40, a memo or a number gives
        // 0.
        columns.push_back({field, type, type == ftString ? static_cast<int32_t>(size) : 0});
    }
    return columns;
}

std::vector<TDataValue> TOdbcConnection::ReadRow(void* h, const TRowTable& rows, TTextChanges& changes)
{
    std::vector<TDataValue> values;
    values.reserve(static_cast<size_t>(rows.ColumnCount()));
    // Columns are read from left to right, since many drivers allow SQLGetData only in rising
    // order.
    for (int c = 0; c < rows.ColumnCount(); ++c) {
        const TRowColumn& field = rows.Columns()[static_cast<size_t>(c)];
        // ODBC counts columns from 1. The row being read is not yet in the table, hence the count
        // plus one as its record number.
        values.push_back(ReadValue(h, static_cast<unsigned short>(c + 1), field.DataType, field.Name,
                                   rows.RowCount() + 1, changes));
    }
    return values;
}

TDataValue TOdbcConnection::ReadValue(void* h, unsigned short column, TFieldType type, const AnsiString& field,
                                      int record, TTextChanges& changes)
{
    bool failed = false;
    TDataValue value;
    // Reads a value of fixed size in one call. It returns false for null and for failure, and only
    // a failure sets failed, so a null leaves value as it was constructed.
    auto fixed = [&](SQLSMALLINT cType, auto& target) {
        SQLLEN indicator = 0;
        failed = !SQL_SUCCEEDED(m_calls.GetData(h, column, cType, &target, sizeof target, &indicator));
        return !failed && indicator != SQL_NULL_DATA;
    };
    if (IsIntegerFieldType(type)) {
        int64_t integer = 0;
        if (fixed(SQL_C_SBIGINT, integer))
            value = integer;
    } else if (type == ftBoolean) {
        unsigned char bit = 0;
        if (fixed(SQL_C_BIT, bit))
            value = bit != 0;
    } else if (IsDateFieldType(type)) {
        SQL_TIMESTAMP_STRUCT m{};
        TDateTime moment = 0;
        // A moment that EncodeDateTime rejects is treated like a null and raises no error.
        if (fixed(SQL_C_TYPE_TIMESTAMP, m) &&
            EncodeDateTime({m.year, m.month, m.day, m.hour, m.minute, static_cast<int>(m.second)}, moment))
            value = moment;
    } else if (IsFloatFieldType(type)) {
        double real = 0;
        if (fixed(SQL_C_DOUBLE, real))
            value = real;
    } else if (type == ftBlob) {
        std::basic_string<unsigned char> bytes;
        if (ReadLong(m_calls, h, column, SQL_C_BINARY, bytes, failed))
            value = TBlobData(bytes.begin(), bytes.end());
    } else {
        std::u16string text;
        if (ReadLong(m_calls, h, column, SQL_C_WCHAR, text, failed)) {
            TSjisConversion converted = ForeignTextToSjis(QString::fromStdU16String(text));
            if (converted.Changed)
                changes.Note(field, record);
            value = std::move(converted.Text);
        }
    }
    // Checked once after all the branches, while the failed call's diagnostics are still on the
    // statement.
    if (failed)
        Fail(SQL_HANDLE_STMT, h);
    return value;
}
