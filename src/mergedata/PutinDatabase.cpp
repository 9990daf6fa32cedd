/*
 * Describes the kinds of data source and creates, stores and opens connections to them. A kind
 * leads through kKinds to an engine code, and the code through the factory table to the engine's
 * subclass, so engines have to be registered before a connection of theirs is opened or loaded. A
 * code without a factory gets the plain base class, which keeps its settings but refuses to
 * connect.
 */
#include "mergedata/PutinDatabase.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/SQLComposer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// Indexed by TPutinDatabaseKind, so the rows must stay in the order of that enum: row 3 is dkText,
// row 10 is dkDataSheet.
const TDatabaseInfo kKinds[kPutinDatabaseKindCount] = {
    {"ACCESS", "Microsoft Access Driver (*.mdb)", "MDBﾌｧｲﾙ (*.MDB)|*.MDB", ecDaoNative},
    {"PARADOX", "Microsoft Paradox Driver (*.db )", "", ecDaoNative},
    {"DBASE", "Microsoft dBase Driver (*.dbf)", "", ecDaoNative},
    {"TEXT", "Microsoft Text Driver (*.txt; *.csv)", "ﾃｷｽﾄﾌｧｲﾙ(*.TXT,*.CSV)|*.TXT;*.CSV", ecTextEngine},
    {"EXCEL", "Microsoft Excel Driver (*.xls)", "XLSﾌｧｲﾙ (*.XLS)|*.XLS", ecDaoNative},
    {"BDEｴﾘｱｽ", "", "", ecBdeAlias},
    {"ODBCﾃﾞｰﾀｿｰｽ", "", "", ecBdeDsn},
    {"BTRIEVE", "", "", ecDaoNative},
    {"FOXPRO", "", "", ecDaoNative},
    {"BDEスキーマ", "", "*.TXT", ecBdeNative},
    {"ﾃﾞｰﾀｼｰﾄ", "", "ﾃﾞｰﾀｼｰﾄﾌｧｲﾙ (*.HPD)|*.HPD", ecDataSheet},
};

// A function-local static, so that the table exists whenever the first registration comes, even
// during static initialisation.
std::array<TPutinDatabase::TFactory, kPutinEngineCodeCount>& Factories()
{
    static std::array<TPutinDatabase::TFactory, kPutinEngineCodeCount> factories;
    return factories;
}

} // namespace

const TDatabaseInfo& DatabaseInfo(int kind)
{
    if (kind < 0 || kind >= kPutinDatabaseKindCount)
        throw EPutinDBException(AnsiString("DatabaseInfo"));
    return kKinds[kind];
}

TFieldCategory FieldCategory(int fieldType)
{
    // The remainder puts type numbers 128 apart into one group: 128 + ftString gives Text, as
    // ftString does.
    switch (fieldType % 128) {
    case ftString:
        return TFieldCategory::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return TFieldCategory::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return TFieldCategory::Real;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return TFieldCategory::DateTime;
    case ftBoolean:
        return TFieldCategory::Boolean;
    case ftMemo:
    case ftFmtMemo:
        return TFieldCategory::Memo;
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return TFieldCategory::Blob;
    default:
        return TFieldCategory::Other;
    }
}

// --- TPutinDatabase

void TPutinDatabase::SetConnected(bool connected)
{
    // Disconnecting passes silently, so Close works on a connection that was never open.
    if (connected)
        throw EPutinDBException(Sjis("サポートされていないDBです"));
}

void TPutinDatabase::Assign(const TPutinDatabase& source)
{
    Kind = source.Kind;
    Path = source.Path;
    UserName = source.UserName;
    Password = source.Password;
    // Tests this object's engine, not the source's: only an ODBC connection takes the driver text.
    if (m_engineCode == ecBdeOdbc)
        DriverName = source.DriverName;
}

TPutinTableRef TPutinDatabase::CreateTable()
{
    throw EAbstractError(AnsiString("TPutinDatabase.CreateTable"));
}

TPutinQueryRef TPutinDatabase::CreateQuery()
{
    throw EAbstractError(AnsiString("TPutinDatabase.CreateQuery"));
}

std::unique_ptr<TPutinDatabase> TPutinDatabase::Clone() const
{
    // CreateForEngine refuses ecNotStored, so a connection made at run time cannot be cloned this
    // way.
    auto copy = CreateForEngine(m_engineCode);
    copy->Assign(*this);
    return copy;
}

std::unique_ptr<TSQLComposer> TPutinDatabase::getSQLComposer() const
{
    return std::make_unique<TSQLComposer>();
}

bool TPutinDatabase::IsListedTable(const AnsiString& table) const
{
    return std::find(TableNames.begin(), TableNames.end(), table) != TableNames.end();
}

void TPutinDatabase::CloseQuietly() noexcept
{
    try {
        Close();
    } catch (...) {
    }
}

void TPutinDatabase::SortTableNames()
{
    // IsListedTable searches linearly and does not depend on this order.
    std::sort(TableNames.begin(), TableNames.end());
    if (TableNames.empty())
        throw EPutinDBException(Sjis("データベース内にテーブルが一つもありません"));
}

TPutinDatabase::TFactory TPutinDatabase::RegisterEngine(TPutinEngineCode code, TFactory factory)
{
    // Codes from 7 up raise std::out_of_range from at; an empty factory puts the plain connection
    // back.
    return std::exchange(Factories().at(code), std::move(factory));
}

std::unique_ptr<TPutinDatabase> TPutinDatabase::CreateForEngine(TPutinEngineCode code)
{
    if (code >= kPutinEngineCodeCount)
        throw EPutinDBException(AnsiString("TPutinDatabase.CreateForEngine"));
    const TFactory& factory = Factories().at(code);
    return factory ? factory() : std::make_unique<TPutinDatabase>(code);
}

// Writes the engine code, a zero word, the kind, the path, a zero long and, for the ODBC engine,
// the driver text. ClassLoadFromStream reads in the same order, so both have to change together.
// User name and password are left out.
void TPutinDatabase::SaveToStream(TStream& stream) const
{
    if (m_engineCode >= kPutinEngineCodeCount)
        throw EPutinDBException(AnsiString("TPutinDatabase.SaveToStream"));
    WriteWord(stream, m_engineCode);
    WriteWord(stream, 0);
    WriteWord(stream, Kind);
    WriteString(stream, Path);
    WriteLong(stream, 0);
    if (m_engineCode == ecBdeOdbc)
        WriteString(stream, DriverName);
}

std::unique_ptr<TPutinDatabase> TPutinDatabase::ClassLoadFromStream(TStream& stream)
{
    // Only the low seven bits count: 0x84 loads as engine 4, while 0xFF becomes 127 and is
    // refused.
    const int32_t code = ReadWord(stream) & 0x7F;
    if (code >= kPutinEngineCodeCount)
        throw EPutinDBException(AnsiString("TPuinDatabase.ClassLoadFromStream"));
    auto database = CreateForEngine(static_cast<TPutinEngineCode>(code));
    // The zero word and, further down, the zero long are read only to move the stream past them.
    ReadWord(stream);
    database->Kind = static_cast<uint8_t>(ReadWord(stream));
    database->Path = ReadString(stream);
    ReadLong(stream);
    if (code == ecBdeOdbc)
        database->DriverName = ReadString(stream);
    return database;
}

// --- opening

std::unique_ptr<TPutinDatabase> OpenPutinDatabase(int kind, const AnsiString& path)
{
    // Every kind has one engine; its message follows the joined text.
    const TDatabaseInfo& info = DatabaseInfo(kind);
    auto database = TPutinDatabase::CreateForEngine(info.Engine);
    database->Kind = static_cast<uint8_t>(kind);
    database->Path = path;
    if (info.Engine == ecBdeOdbc)
        database->DriverName = info.ODBCDriver;
    try {
        database->Open();
    } catch (const Exception& e) {
        // The half-made connection is freed on the way out; callers see one exception type for
        // both a refused and a failed connection.
        throw EPutinDBException(Sjis("データベースをオープンできません\r") + e.Message());
    }
    return database;
}

int KindOfDriver(const AnsiString& driverName)
{
    AnsiString upper = driverName;
    for (size_t i = 0; i < upper.size(); ++i) {
        // The second byte of a double-byte character can equal a lower-case ASCII letter, so both
        // bytes are stepped over unchanged.
        if (IsSjisLeadByte(static_cast<unsigned char>(upper[i])))
            ++i;
        else
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    }
    if (upper.find("DBASE") != AnsiString::npos)
        return dkDBase;
    if (upper.find("TEXT") != AnsiString::npos)
        return dkText;
    if (upper.find("EXCEL") != AnsiString::npos)
        return dkExcel;
    // The default for any text without the three words: "Microsoft Access Driver (*.mdb)" ends
    // here.
    return dkAccess;
}

std::unique_ptr<TPutinDatabase> OpenPutinDatabaseByDriver(const AnsiString& driverName, const AnsiString& path)
{
    return OpenPutinDatabase(KindOfDriver(driverName), path);
}
