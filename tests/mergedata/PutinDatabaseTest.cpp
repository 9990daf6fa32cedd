/*
 * Checks how databases are built from an engine code, a kind, a driver text or a binary record,
 * and how they are cloned, opened and closed. A factory registered per engine code decides which
 * class is built, and TEngineScope swaps that registration so the normal opening path leads to
 * in-memory tables. Most failures are compared by their exact message through MessageOf. Japanese
 * texts pass through Sjis because the library's strings hold Shift-JIS bytes.
 */
#include "VectorDatabase.h"
#include "foundation/BinaryRecords.h"
#include "mergedata/DataSheetDatabase.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/SQLComposer.h"
#include "mergedata/TemporaryDatabase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Puts an engine in place of the registered one for one test.
class TEngineScope {
public:
    // RegisterEngine hands back the factory it replaces, so this one call both installs the new
    // factory and keeps the old one for the destructor.
    TEngineScope(TPutinEngineCode code, TPutinDatabase::TFactory factory)
        : m_code(code), m_previous(TPutinDatabase::RegisterEngine(code, std::move(factory)))
    {
    }
    // The registration outlives the test, so without this step later tests in the same process
    // would still get the substitute. Scopes for the same code must end in reverse order of their
    // creation, which nested local objects do by themselves.
    ~TEngineScope() { TPutinDatabase::RegisterEngine(m_code, std::move(m_previous)); }
    // A copy would hold the saved factory a second time and write it back twice, perhaps over a
    // newer registration.
    TEngineScope(const TEngineScope&) = delete;
    TEngineScope& operator=(const TEngineScope&) = delete;

private:
    TPutinEngineCode m_code;
    TPutinDatabase::TFactory m_previous;
};

TEST(FieldCategory, EveryFieldType)
{
    using C = TFieldCategory;
    // The index is the field type number, so the order of the entries is what is being tested.
    const C expected[kFieldTypeCount] = {
        C::Other,    C::Text,     C::Integer,  C::Integer, C::Integer, C::Boolean, C::Real,  C::Real,
        C::Real,     C::DateTime, C::DateTime, C::DateTime, C::Other,  C::Other,   C::Integer, C::Blob,
        C::Memo,     C::Blob,     C::Memo,     C::Blob,    C::Blob,    C::Blob,
    };
    for (int type = 0; type < kFieldTypeCount; ++type) {
        EXPECT_EQ(FieldCategory(type), expected[type]) << type;
        // Adding 128 must change nothing: types 1 and 129 both give Text.
        EXPECT_EQ(FieldCategory(type + 128), expected[type]) << "modulo 128: " << type;
    }
    // The table covers 0 to 21, so 22 is the first number past it. 255 folds to 127, which is past
    // it too.
    EXPECT_EQ(FieldCategory(22), C::Other);
    EXPECT_EQ(FieldCategory(255), C::Other);
}

TEST(PutinDatabase, EngineCodesLoadFromTheirLowSevenBits)
{
    // The first byte carries the engine code: 0x81 without its top bit is 1, ecBdeOdbc. Only that
    // record goes on with a driver text, 02 00 00 00 for the length and 44 56 for "DV".
    const struct {
        const char* record;
        TPutinEngineCode engine;
        const char* driver;
    } cases[] = {
        {"81 00 00 00 03 00 01 00 00 00 64 00 00 00 00 02 00 00 00 44 56", ecBdeOdbc, "DV"},
        {"86 00 00 00 03 00 01 00 00 00 64 00 00 00 00", ecTextEngine, ""},
        {"05 00 07 00 0A 00 00 00 00 00 00 00 00 00", ecDataSheet, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        TMemoryStream in(HexBytes(c.record));
        auto database = TPutinDatabase::ClassLoadFromStream(in);
        EXPECT_EQ(database->EngineCode(), c.engine);
        EXPECT_EQ(database->DriverName, c.driver);
        // Nothing may be left over: a reader that skipped the driver text, or expected one for the
        // other engines, would put whatever follows in the stream out of step.
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(dynamic_cast<TDataSheetDatabase*>(database.get()) != nullptr, c.engine == ecDataSheet)
            << "the library's own engine";
    }
    // 0x87 reduces to 7 and 0xFF to 127, neither of them an engine. The records stop after two
    // bytes, so this message shows that the code is refused before further fields are read.
    for (const char* bad : {"07 00", "87 00", "FF 00"}) {
        TMemoryStream in(HexBytes(bad));
        EXPECT_EQ(MessageOf([&] { TPutinDatabase::ClassLoadFromStream(in); }),
                  "TPuinDatabase.ClassLoadFromStream")
            << bad;
    }
}

TEST(PutinDatabase, TheBaseAnswers)
{
    // Constructed directly and not through a factory, so the answers are those of the base class.
    TPutinDatabase database(ecBdeAlias);
    EXPECT_FALSE(database.NeedsTemporaryTable());
    EXPECT_EQ(database.GetSQLTableName("list.csv"), "list.csv");
    EXPECT_EQ(database.GetEngineName(), "");
    const auto composer = database.getSQLComposer();
    EXPECT_EQ(composer->QuoteStyle, TQuoteStyle::DoubleQuotes);
    EXPECT_EQ(composer->Wildcard, '%');
    EXPECT_EQ(dynamic_cast<TJETSQLComposer*>(composer.get()), nullptr);
    EXPECT_THROW(database.CreateTable(), EAbstractError);
    EXPECT_THROW(database.CreateQuery(), EAbstractError);
    // An engine this build does not have keeps its record but does not connect.
    EXPECT_EQ(MessageOf([&] { database.Open(); }), Sjis("サポートされていないDBです"));
    // A failed Open leaves the object unconnected, and Close must be harmless in that state.
    EXPECT_FALSE(database.GetConnected());
    EXPECT_NO_THROW(database.Close());
}

TEST(PutinDatabase, CloneAndAssignCopyTheSettings)
{
    for (const TPutinEngineCode engine : {ecBdeOdbc, ecDataSheet, ecDaoNative}) {
        SCOPED_TRACE(static_cast<int>(engine));
        auto database = TPutinDatabase::CreateForEngine(engine);
        database->Kind = dkExcel;
        database->Path = "/d/book.xls";
        database->UserName = "u";
        database->Password = "p";
        // Set for all three engines, so an empty text in the copy means it was dropped, not that
        // it was missing from the start.
        database->DriverName = "Microsoft Excel Driver (*.xls)";
        auto copy = database->Clone();
        EXPECT_EQ(copy->EngineCode(), engine);
        // typeid of the dereferenced pointers compares the dynamic classes, so a Clone that built
        // a plain base object for the data sheet would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*database));
        EXPECT_EQ(copy->Kind, dkExcel);
        EXPECT_EQ(copy->Path, "/d/book.xls");
        EXPECT_EQ(copy->UserName, "u");
        EXPECT_EQ(copy->Password, "p");
        EXPECT_EQ(copy->DriverName.empty(), engine != ecBdeOdbc) << "the driver text belongs to the ODBC route";
        EXPECT_FALSE(copy->GetConnected());
    }
}

TEST(PutinDatabase, TheTemporaryCopyIsNeverStored)
{
    TTemporaryDatabase temporary;
    TMemoryStream out;
    EXPECT_EQ(MessageOf([&] { temporary.SaveToStream(out); }), "TPutinDatabase.SaveToStream");
    // The refusal has to come before the first byte, or the stream would keep the start of a
    // record.
    EXPECT_EQ(out.GetSize(), 0);
}

TEST(DataSheetDatabase, ConnectsWithoutTablesAndRefusesSql)
{
    auto database = OpenPutinDatabase(dkDataSheet, TDataSheetDatabase::InnerPath());
    ASSERT_NE(dynamic_cast<TDataSheetDatabase*>(database.get()), nullptr);
    EXPECT_TRUE(database->GetConnected());
    EXPECT_TRUE(database->TableNames.empty());
    EXPECT_EQ(static_cast<TDataSheetDatabase&>(*database).Connection().DBPath, "$$INNER_PATH");
    EXPECT_EQ(database->GetEngineName(), Sjis("ﾃﾞｰﾀｼｰﾄ"));
    EXPECT_EQ(MessageOf([&] { database->CreateQuery(); }), "CreateQuery Not Supported");
    EXPECT_EQ(MessageOf([&] { database->getSQLComposer(); }), "getSQLComposer Not Supported");
    // A planted name: it would vanish if a second Open filled the list again.
    database->TableNames = {"left over"};
    database->Open();
    EXPECT_EQ(database->TableNames.size(), 1u) << "connecting twice does nothing";
    database->Close();
    EXPECT_FALSE(database->GetConnected());
}

TEST(OpenPutinDatabase, JoinsTheEngineMessage)
{
    // This substitute has no tables, so it reaches the "no table" reason. The message is the
    // general sentence, a carriage return, then the engine's own reason.
    TEngineScope vector(ecTextEngine, [] { return std::make_unique<TVectorDatabase>(); });
    EXPECT_EQ(MessageOf([] { OpenPutinDatabase(dkText, "/empty"); }),
              Sjis("データベースをオープンできません\rデータベース内にテーブルが一つもありません"));
    EXPECT_EQ(MessageOf([] { OpenPutinDatabase(dkBdeSchema, "/x"); }),
              Sjis("データベースをオープンできません\r/xは存在しません"));
    // 11 is no known kind. The lookup fails before an engine is involved, so its message arrives
    // without the general sentence.
    EXPECT_EQ(MessageOf([] { OpenPutinDatabase(11, "/x"); }), "DatabaseInfo");
}

TEST(OpenPutinDatabase, TheKindOfADriverText)
{
    // Letter case is ignored, and text is looked for before Excel, so "excel text" gives dkText. A
    // driver that matches none of the words, such as Paradox or the empty string, ends up as
    // dkAccess.
    const struct {
        const char* driver;
        int kind;
    } cases[] = {
        {"Microsoft dBase Driver (*.dbf)", dkDBase},
        {"Microsoft Text Driver (*.txt; *.csv)", dkText},
        {"Microsoft Excel Driver (*.xls)", dkExcel},
        {"Microsoft Access Driver (*.mdb)", dkAccess},
        {"Microsoft Paradox Driver (*.db )", dkAccess},
        {"dbase or text", dkDBase}, // DBASE is looked for first
        {"excel text", dkText},
        {"", dkAccess},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindOfDriver(c.driver), c.kind) << c.driver;
}

TEST(OpenPutinDatabase, ByDriverOpensThatKind)
{
    // The factory adds a table because opening a database without one is refused, as the test of
    // the joined message shows.
    TEngineScope vector(ecTextEngine, [] {
        auto database = std::make_unique<TVectorDatabase>();
        database->Tables["list.csv"] = TRowTable({{"A", ftString, 1}});
        return database;
    });
    auto database = OpenPutinDatabaseByDriver("Microsoft Text Driver (*.txt; *.csv)", "/data");
    EXPECT_EQ(database->Kind, dkText);
    EXPECT_EQ(database->Path, "/data");
    EXPECT_TRUE(database->GetConnected());
    EXPECT_EQ(database->TableNames, TStrings{"list.csv"});
}

} // namespace
