/*
 * Checks that a TPutinInfo, which ties a database to a query setting and its link fields, survives
 * being written to a stream and read back. Binding builds a filled object, Saved turns it into
 * bytes, and the tests load those bytes and compare either single values or a second save with the
 * first. The remaining tests cover the records nested inside: engine codes, constraints, field
 * lists, and input that is damaged or cut short.
 */
#include "foundation/BinaryRecords.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/PutinInfo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Goes through the factory, so the object has the class registered for the engine. It is not
// opened, so the path need not exist.
std::unique_ptr<TPutinDatabase> Database(TPutinEngineCode engine, uint8_t kind, const char* path)
{
    auto db = TPutinDatabase::CreateForEngine(engine);
    db->Kind = kind;
    db->Path = path;
    return db;
}

// Covers the three cases a field can have in a record: a list of conditions, a boolean condition
// and no condition at all.
std::unique_ptr<TEasySQL> EasySetting()
{
    auto sql = std::make_unique<TEasySQL>();
    sql->TableName = Sjis("住所録.csv");
    auto general = std::make_unique<TGeneralConst>();
    general->Items = {{coEqual, "A", ""}, {coRange, "1", "9"}, {coContains, Sjis("東京"), ""}};
    sql->FieldList.Add(Sjis("氏名"), 1, std::move(general));
    auto boolean = std::make_unique<TBooleanConst>();
    boolean->Value = true;
    sql->FieldList.Add("DM", 5, std::move(boolean));
    sql->FieldList.Add("ZIP", 1, nullptr);
    // The keys are deliberately not in field order, so a loader that rebuilt them from the field
    // list would be noticed. The flag marks a descending key.
    sql->SortKeys = {{"ZIP", true}, {Sjis("氏名"), false}};
    return sql;
}

// Driver text, user name and password are filled in for whatever engine is asked for, which lets
// the tests see what the record leaves out.
TPutinInfo Binding(TPutinEngineCode engine, uint8_t kind)
{
    TPutinInfo info;
    info.Database = Database(engine, kind, "/home/user/list.csv");
    info.Database->DriverName = "Microsoft Text Driver (*.txt; *.csv)";
    info.Database->UserName = "scott";
    info.Database->Password = "tiger";
    info.SQLSetting = EasySetting();
    info.QuantityField = Sjis("枚数");
    info.LinkField = "LINK";
    // The position of a slot matters: PHOTO belongs to index 1, so the empty slots around it have
    // to be stored as well.
    info.ImageLinkFields = {"", "PHOTO", ""};
    info.ImageFolder = "/home/user/photos";
    return info;
}

Bytes Saved(const TPutinInfo& info)
{
    return Written([&](TStream& s) { info.SaveToStream(s); });
}

TEST(PutinInfo, EveryEngineCodeRoundTripsByteForByte)
{
    const struct {
        TPutinEngineCode engine;
        uint8_t kind;
    } cases[] = {
        {ecBdeNative, dkBdeSchema}, {ecBdeOdbc, dkText},        {ecBdeAlias, dkBdeAlias}, {ecBdeDsn, dkOdbcDataSource},
        {ecDaoNative, dkAccess},    {ecDataSheet, dkDataSheet}, {ecTextEngine, dkText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.engine));
        const Bytes bytes = Saved(Binding(c.engine, c.kind));
        TMemoryStream in(bytes);
        TPutinInfo back;
        back.LoadFromStream(in);
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(back.Database->EngineCode(), c.engine);
        EXPECT_EQ(back.Database->Kind, c.kind);
        // Comparing a second save with the first covers the fields not checked one by one. It
        // holds although the driver text may be lost, because a text that was not written cannot
        // differ the second time.
        EXPECT_EQ(Saved(back), bytes);
        // The driver text is stored for the ODBC route only.
        EXPECT_EQ(back.Database->DriverName.empty(), c.engine != ecBdeOdbc);
    }
}

TEST(PutinInfo, NoUserNameOrPasswordIsWritten)
{
    const Bytes bytes = Saved(Binding(ecBdeOdbc, dkText));
    // Built from the whole byte range, so zero bytes inside the record do not end the search
    // early.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("scott"), std::string::npos);
    EXPECT_EQ(text.find("tiger"), std::string::npos);
}

TEST(PutinInfo, FieldsAndConditionsSurviveTheRoundTrip)
{
    TMemoryStream in(Saved(Binding(ecTextEngine, dkText)));
    TPutinInfo back;
    back.LoadFromStream(in);
    auto* sql = dynamic_cast<TEasySQL*>(back.SQLSetting.get());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->TableName, Sjis("住所録.csv"));
    ASSERT_EQ(sql->FieldList.Count(), 3);
    auto* general = dynamic_cast<TGeneralConst*>(sql->FieldList.GetConstraint(0));
    ASSERT_NE(general, nullptr);
    // Item 1 is the range from 1 to 9, the only one whose second value is filled, so this shows
    // that both ends are stored.
    EXPECT_EQ(general->Items[1].SecondValue, "9");
    auto* boolean = dynamic_cast<TBooleanConst*>(sql->FieldList.GetConstraint(1));
    ASSERT_NE(boolean, nullptr);
    EXPECT_TRUE(boolean->Value);
    // A field without a condition must come back as null and not as an empty condition object.
    EXPECT_EQ(sql->FieldList.GetConstraint(2), nullptr);
    EXPECT_EQ(sql->SortKeys, EasySetting()->SortKeys);
    EXPECT_EQ(back.ImageLinkFields, (TStrings{"", "PHOTO", ""}));
    EXPECT_EQ(back.QuantityField, Sjis("枚数"));
}

TEST(PutinInfo, FlagsLeaveOutWhatIsEmpty)
{
    TPutinInfo info;
    info.Database = Database(ecDataSheet, dkDataSheet, "$$INNER_PATH");
    info.SQLSetting = std::make_unique<TEasySQL>();
    // Compare Binding, where one filled slot among three keeps the whole list.
    info.ImageLinkFields = {"", ""}; // only empty slots: no list written
    // The setting comes first, then the database. In the second row 05 is the engine, 0A the kind,
    // and 0C 00 00 00 the length 12 of "$$INNER_PATH", whose characters follow.
    EXPECT_EQ(ToHex(Saved(info)),
              "00 00 00 00 "                                  // TEasySQL, no optional parts
              "05 00 00 00 0A 00 0C 00 00 00 24 24 49 4E 4E 45 52 5F 50 41 54 48 00 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00");    // long 0, table "", field list, no keys
}

TEST(PutinInfo, SavingWithoutDatabaseRaises)
{
    TPutinInfo info;
    // The setting is supplied so that the absent database is the only reason to fail.
    info.SQLSetting = std::make_unique<TEasySQL>();
    try {
        Saved(info);
        ADD_FAILURE() << "saved";
    } catch (const EPutinInfoException& e) {
        EXPECT_EQ(e.Message(), "TPutinInfo.SaveToStream");
    }
}

TEST(PutinInfo, DirectSQLRoundTripAndItsErrors)
{
    TPutinInfo info;
    info.Database = Database(ecDaoNative, dkAccess, "/data/a.mdb");
    auto direct = std::make_unique<TDirectSQL>();
    direct->SQLText = {"SELECT *", "FROM [T]"};
    // After the move the local pointer is null, so the steps below reach the object through
    // info.SQLSetting.
    info.SQLSetting = std::move(direct);
    // The field list of a TDirectSQL is a pointer that stays null until it is filled, and a
    // setting in that state must not be saved.
    EXPECT_THROW(Saved(info), EPutinInfoException); // no field list yet
    static_cast<TDirectSQL&>(*info.SQLSetting).FieldList = std::make_unique<TFieldList>();
    static_cast<TDirectSQL&>(*info.SQLSetting).FieldList->Add("F", 1, nullptr);
    const Bytes bytes = Saved(info);
    EXPECT_EQ(bytes[0], 1); // setting kind: direct
    TMemoryStream in(bytes);
    TPutinInfo back;
    back.LoadFromStream(in);
    // A cast to a reference throws when the class is wrong, so no null check is needed.
    auto& sql = dynamic_cast<TDirectSQL&>(*back.SQLSetting);
    EXPECT_EQ(sql.SQLText, (TStrings{"SELECT *", "FROM [T]"}));
    EXPECT_EQ(sql.GetFieldList().GetFieldName(0), "F");
    EXPECT_EQ(Saved(back), bytes);
}

TEST(PutinDatabase, EngineCodeUsesTheLowSevenBits)
{
    Bytes bytes = Written([](TStream& s) { Database(ecBdeOdbc, dkText, "p")->SaveToStream(s); });
    // Sets the top bit over the stored code 1. The rest of the record is untouched, so it must
    // load as the same engine.
    bytes[0] = 0x81;
    TMemoryStream in(bytes);
    const auto db = TPutinDatabase::ClassLoadFromStream(in);
    EXPECT_EQ(db->EngineCode(), ecBdeOdbc);
    EXPECT_EQ(in.Remaining(), 0);

    // Padded to 14 bytes, the length of a record with empty texts, so the unknown code 7 is the
    // cause of the failure and not a short stream.
    TMemoryStream bad(HexBytes("07 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    try {
        TPutinDatabase::ClassLoadFromStream(bad);
        ADD_FAILURE() << "accepted";
    } catch (const EPutinDBException& e) {
        EXPECT_EQ(e.Message(), "TPuinDatabase.ClassLoadFromStream");
    }
}

TEST(PutinDatabase, KindsTable)
{
    EXPECT_EQ(DatabaseInfo(dkText).Engine, ecTextEngine);
    EXPECT_EQ(DatabaseInfo(dkBdeSchema).Engine, ecBdeNative);
    EXPECT_EQ(DatabaseInfo(dkBdeAlias).Engine, ecBdeAlias);
    EXPECT_EQ(DatabaseInfo(dkOdbcDataSource).Engine, ecBdeDsn);
    EXPECT_EQ(DatabaseInfo(dkDataSheet).Engine, ecDataSheet);
    // These six kinds share one engine, so the engine code alone cannot tell them apart and the
    // kind has to be stored beside it.
    for (int k : {dkAccess, dkParadox, dkDBase, dkExcel, dkBtrieve, dkFoxPro})
        EXPECT_EQ(DatabaseInfo(k).Engine, ecDaoNative);
    EXPECT_EQ(Sjis(DatabaseInfo(dkDataSheet).NameUtf8), Sjis("ﾃﾞｰﾀｼｰﾄ"));
    // dkDataSheet is stored as 0A, which is 10, so 11 is the next number and has no entry.
    EXPECT_THROW(DatabaseInfo(11), EPutinDBException);
}

TEST(Constraint, UnknownClassAndBadVersionWords)
{
    // The first word selects the class, and 2 selects none. The record after it has a valid class,
    // 0, but a wrong word behind it, and that raises a different exception type.
    TMemoryStream unknown(HexBytes("02 00"));
    try {
        TConstraint::ClassLoadFromStream(unknown);
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TConstraint.ClassLoadFromStream");
    }
    TMemoryStream badVersion(HexBytes("00 00 01 00 00 00"));
    EXPECT_THROW(TConstraint::ClassLoadFromStream(badVersion), EDataFileException);
    TMemoryStream easyBadVersion(HexBytes("01 00 00 00"));
    TEasySQL sql;
    EXPECT_THROW(sql.LoadFromStream(easyBadVersion), EDataFileException);
}

TEST(FieldList, CaseIgnoredOnlyForAsciiLetters)
{
    TFieldList list;
    list.Add("Name", 1, nullptr);
    list.Add(Sjis("ア"), 1, nullptr); // 83 41: its trail byte is the letter 'A'
    EXPECT_EQ(list.IndexOfName("NAME"), 0);
    EXPECT_EQ(list.IndexOfName(Sjis("ア")), 1);
    EXPECT_EQ(list.IndexOfName(Sjis("ヂ")), -1); // 83 61 must not fold onto 83 41
    // Copied before the original is cleared, so the names found below prove that the copy owns its
    // own entries.
    TFieldList copy(list);
    list.Clear();
    EXPECT_EQ(copy.GetNames(), (TStrings{"Name", Sjis("ア")}));
}

TEST(PutinInfo, TruncatedRecordsFailWithoutChangingTheBinding)
{
    const Bytes good = Saved(Binding(ecTextEngine, dkText));
    // The cut stays below the full size, so each prefix is incomplete and must raise, the empty
    // one included.
    for (size_t cut = 0; cut < good.size(); cut += 5) {
        TPutinInfo target = Binding(ecDaoNative, dkAccess);
        TMemoryStream in(Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        EXPECT_THROW(target.LoadFromStream(in), Exception) << cut;
        // The target starts as ecDaoNative while the record holds ecTextEngine. A loader that
        // replaced the database before the whole record was read would show the new code here.
        EXPECT_EQ(target.Database->EngineCode(), ecDaoNative);
    }
}

} // namespace
