#pragma once
// One read-only connection to an ODBC data source through the driver manager, and what the
// merge engines ask of it: the connection string, the tables and views it lists, its quote
// character, and one SELECT statement read into rows.

#include "platform/DataSet.h"
#include "platform/ForeignText.h"
#include "platform/Params.h"
#include "platform/RowDataSet.h"

#include <QString>

#include <string>
#include <vector>

struct TOdbcCalls;

// One key of a connection string. A value holding none of ";", "{", "}", "=" or a control
// character goes plain; a secret holding them goes in braces with "}" doubled; any other
// such value raises EPutinDBException key + "に使えない文字が含まれています". Empty values are
// left out.
struct TOdbcAttribute {
    const char* Key;
    QString Value;
    bool Secret = false;
};
QString OdbcConnectionString(const std::vector<TOdbcAttribute>& attributes);

// Keys to append for a driver that ignores the read-only request: psqlODBC gets libpq's
// options for read-only transactions, which the server enforces. Empty for other drivers.
QString ReadOnlyConnectionKeys(const AnsiString& driver);

struct TOdbcDiagnostic {
    std::string SqlState;
    QString Text;
};

// A failure the driver manager or driver reported; its message joins the diagnostics'
// texts with every password masked.
class EOdbcError : public EDatabaseError {
public:
    EOdbcError(std::vector<TOdbcDiagnostic> diagnostics, const QString& secret);
    const std::vector<TOdbcDiagnostic>& Diagnostics() const { return m_diagnostics; }

private:
    std::vector<TOdbcDiagnostic> m_diagnostics;
};

// Whether a connection failed for want of a (right) password: SQLSTATE 28000, 08001 with
// psqlODBC's password texts, or a text naming the password.
bool IsPasswordFailure(const std::vector<TOdbcDiagnostic>& diagnostics);

// The driver of the data source listed under exactly this name (the driver manager itself
// ignores case). None raises EPutinDBException "ﾃﾞｰﾀｿｰｽ「" + name + "」は定義されていません".
AnsiString FindDSNDriver(const AnsiString& name);

class TOdbcConnection {
public:
    // Opens the driver manager (EODBCException when it is missing).
    TOdbcConnection();
    ~TOdbcConnection();
    TOdbcConnection(const TOdbcConnection&) = delete;
    TOdbcConnection& operator=(const TOdbcConnection&) = delete;

    // Asks for read-only access. secret: the password in the string, masked in messages.
    void Connect(const QString& connectionString, const QString& secret);
    void Disconnect() noexcept;
    bool Connected() const { return m_connected; }

    // Tables and views, in the driver's order, named as TableNameKeys.h keeps them.
    TStrings TableNames();
    // The identifier quote the driver names ('"' when it names none or a blank).
    char IdentifierQuote();
    // One statement with "?" markers, bound in order; fields are named by their near forms
    // (ForeignText.h). label names the source in the message, told after the rows
    // (TTextChanges::Announce) unless it was told before of the same source, of the values
    // whose text took other characters.
    TRowTable Select(const QString& statement, const std::vector<const TParam*>& values, const AnsiString& label);

private:
    [[noreturn]] void Fail(short handleType, void* handle) const;
    std::vector<TRowColumn> DescribeColumns(void* statement);
    // A row's values; texts convert as ForeignText.h says, and a changed one is noted.
    std::vector<TDataValue> ReadRow(void* statement, const TRowTable& rows, TTextChanges& changes);
    TDataValue ReadValue(void* statement, unsigned short column, TFieldType type, const AnsiString& field, int record,
                         TTextChanges& changes);

    const TOdbcCalls& m_calls;
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    bool m_connected = false;
    QString m_secret;
    // The connection string with its secret masked: what names the data source in its notes.
    std::string m_source;
};
