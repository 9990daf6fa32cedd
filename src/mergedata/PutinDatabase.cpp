#include "mergedata/PutinDatabase.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/PutinExceptions.h"

#include <array>

namespace {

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

std::unique_ptr<TPutinDatabase> TPutinDatabase::Clone() const
{
    auto copy = CreateForEngine(m_engineCode);
    copy->Kind = Kind;
    copy->Path = Path;
    copy->DriverName = DriverName;
    copy->UserName = UserName;
    copy->Password = Password;
    return copy;
}

void TPutinDatabase::RegisterEngine(TPutinEngineCode code, TFactory factory)
{
    Factories().at(code) = std::move(factory);
}

std::unique_ptr<TPutinDatabase> TPutinDatabase::CreateForEngine(TPutinEngineCode code)
{
    const TFactory& factory = Factories().at(code);
    return factory ? factory() : std::make_unique<TPutinDatabase>(code);
}

void TPutinDatabase::SaveToStream(TStream& stream) const
{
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
    const int32_t code = ReadWord(stream) & 0x7F;
    if (code >= kPutinEngineCodeCount)
        throw EPutinDBException(AnsiString("TPuinDatabase.ClassLoadFromStream"));
    auto database = CreateForEngine(static_cast<TPutinEngineCode>(code));
    ReadWord(stream);
    database->Kind = static_cast<uint8_t>(ReadWord(stream));
    database->Path = ReadString(stream);
    ReadLong(stream);
    if (code == ecBdeOdbc)
        database->DriverName = ReadString(stream);
    return database;
}
