/*
 * Checks a dataset that walks over rows held in memory, and the conversions between numbers, dates
 * and text used with its fields. Most dataset tests build a small table, open a dataset on it,
 * move the current record and read it through field objects, which follow that record. Opening
 * creates or binds the fields and closing drops the default ones, so the order of open, use and
 * close matters and wrong orders are expected to raise messages. The last tests need no dataset:
 * they feed fixed texts and moments to the conversion functions, including values that must be
 * refused.
 */
#include "platform/NumberText.h"
#include "platform/RowDataSet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Three records: names A..C, numbers 1..3, and a column of unknown type that makes no field.
TRowTable ThreeRows()
{
    TRowTable table({{"Name", ftString, 10}, {"Number", ftInteger, 0}, {"Odd", ftUnknown, 0}, {"Memo", ftMemo, 0}});
    table.AddRow({AnsiString("A"), int64_t{1}, std::monostate(), AnsiString("line1\r\nline2")});
    // Rows may be shorter than the column list. The missing values read as null, which the blob
    // test relies on for the memo of this record.
    table.AddRow({AnsiString("B"), int64_t{2}});
    table.AddRow({AnsiString("C"), int64_t{3}});
    return table;
}

AnsiString Name(TDataSet& ds)
{
    // Needs an open dataset with a Name column, as FindField returns null otherwise and the result
    // is used unchecked.
    return ds.FindField("Name")->AsString();
}

TEST(DataSet, OpensOnTheFirstRecordAndWalksToTheEnd)
{
    TRowDataSet ds(ThreeRows());
    ds.Open();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecordCount(), 3);
    AnsiString seen;
    // The usual walk: Eof turns true when Next finds no further record, so the last one is still
    // read before the loop ends.
    for (; !ds.Eof(); ds.Next())
        seen += Name(ds);
    EXPECT_EQ(seen, "ABC");
    // Eof keeps the last record; Prior goes to the one before it.
    EXPECT_EQ(Name(ds), "C");
    ds.Prior();
    EXPECT_EQ(Name(ds), "B");
    EXPECT_FALSE(ds.Eof());
}

TEST(DataSet, MoveByAnswersTheDistanceMoved)
{
    const struct {
        int start; // records moved from the first before the case
        int distance;
        int moved;
        const char* name;
        bool bof, eof;
    } cases[] = {
        {0, 0, 0, "A", true, false},  // nothing moves
        {0, 2, 2, "C", false, false}, // exactly to the last
        {0, 5, 2, "C", false, true},  // falls short at the end
        {2, -1, -1, "B", false, false},
        {2, -9, -2, "A", true, false}, // falls short at the start
        {1, -1, -1, "A", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.distance));
        TRowDataSet ds(ThreeRows());
        ds.Open();
        // Brings the dataset to the starting record. An assertion, because the checks below mean
        // nothing from a wrong start.
        ASSERT_EQ(ds.MoveBy(c.start), c.start);
        EXPECT_EQ(ds.MoveBy(c.distance), c.moved);
        EXPECT_EQ(Name(ds), c.name);
        // Landing exactly on the first or last record sets neither flag. From A, moving by 2 stops
        // on C with Eof false, while moving by 5 also stops on C but falls short and sets Eof. The
        // case that moves by 0 keeps the Bof that Open set.
        EXPECT_EQ(ds.Bof(), c.bof);
        EXPECT_EQ(ds.Eof(), c.eof);
    }
}

TEST(DataSet, LastThenBackwardsAndAfterAShortMove)
{
    TRowDataSet ds(ThreeRows());
    ds.Open();
    ds.Last();
    // Last sets Eof at once, unlike MoveBy arriving at the same record.
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(Name(ds), "C");
    EXPECT_EQ(ds.MoveBy(-1), -1);
    EXPECT_EQ(Name(ds), "B");
    // A move that ran into the end resumes from the record it stopped on.
    EXPECT_EQ(ds.MoveBy(7), 1);
    EXPECT_EQ(ds.MoveBy(-2), -2);
    EXPECT_EQ(Name(ds), "A");
}

TEST(DataSet, AnEmptyDatasetIsAtBothEnds)
{
    TRowDataSet ds(TRowTable({{"Name", ftString, 10}}));
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.MoveBy(1), 0);
    EXPECT_EQ(ds.MoveBy(-1), 0);
    ds.Last();
    EXPECT_TRUE(ds.IsEmpty());
    // The field exists although there is no record, and it reads as null. The lower-case name
    // finds it too.
    EXPECT_TRUE(ds.FindField("name")->IsNull());
    EXPECT_EQ(ds.Bookmark(), "");
}

TEST(DataSet, BookmarksReturnToTheirRecord)
{
    TRowDataSet ds(ThreeRows());
    ds.Open();
    ds.Next();
    const AnsiString mark = ds.Bookmark();
    ds.Last();
    ds.SetBookmark(mark);
    EXPECT_EQ(Name(ds), "B");
    // Going to a bookmark clears both ends, here the Eof left by Last.
    EXPECT_FALSE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    ds.Next();
    EXPECT_EQ(Name(ds), "C");
    // None of these names a record: 3 is refused although there are three records, and so are a
    // negative number, a letter and an empty mark.
    for (const char* unknown : {"3", "-1", "x", ""})
        EXPECT_EQ(MessageOf([&] { ds.SetBookmark(unknown); }), Sjis("レコードがありません")) << unknown;
}

TEST(DataSet, FieldsComeFromDefinitionsOfKnownType)
{
    TRowDataSet ds(ThreeRows());
    ds.Open();
    ASSERT_EQ(ds.FieldCount(), 3);
    EXPECT_EQ(ds.FieldDefs().Count(), 4);
    EXPECT_EQ(ds.Fields(2).FieldName(), "Memo");
    // FieldNo is the place among the definitions, counted from 1. Memo is the third field but the
    // fourth column, because Odd made no field.
    EXPECT_EQ(ds.Fields(2).FieldNo(), 4);
    EXPECT_EQ(ds.FindField("NUMBER"), &ds.Fields(1)) << "letter case is ignored";
    EXPECT_EQ(ds.FindField("Odd"), nullptr);
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_EQ(ds.FindField("Name"), nullptr);
    // The cast makes a type number with no enumerator, such as a damaged definition might hold. It
    // must be skipped and not used to look up a field type.
    TRowDataSet beyond(TRowTable({{"A", ftString, 1}, {"Z", static_cast<TFieldType>(40), 0}}));
    beyond.Open();
    EXPECT_EQ(beyond.FieldCount(), 1) << "a type number beyond the types makes no field";
}

TEST(DataSet, ColumnsOfOneNameKeepTheirOwnValuesUnderNamesOfTheirOwn)
{
    TRowTable table({{"x", ftInteger, 0}, {"X", ftInteger, 0}, {"x1", ftInteger, 0}});
    table.AddRow({int64_t(1), int64_t(2), int64_t(3)});
    TRowDataSet ds(std::move(table));
    ds.Open();
    ASSERT_EQ(ds.FieldCount(), 3);
    // Names are compared without regard to case, so the second column clashes with the first and
    // needs a number. X1 would clash with the third column, which leaves X2.
    EXPECT_EQ(ds.Fields(1).FieldName(), "X2") << "x1 is another column's";
    EXPECT_EQ(ds.FindField("X2")->AsInteger(), 2);
    // Each field still reads its own column: 2 under the new name and 3 under x1.
    EXPECT_EQ(ds.FindField("x1")->AsInteger(), 3);
}

TEST(DataSet, ClosedAndOpenChecks)
{
    TRowDataSet ds(ThreeRows());
    const AnsiString closed = Sjis("データセットが閉じているため、この操作は実行できません");
    EXPECT_EQ(MessageOf([&] { ds.Next(); }), closed);
    EXPECT_EQ(MessageOf([&] { ds.RecordCount(); }), closed);
    EXPECT_EQ(MessageOf([&] { ds.SetBookmark("0"); }), closed);
    ds.Open();
    // The table can be exchanged only while the dataset is closed, since the fields and the
    // current record belong to the one that is open.
    EXPECT_EQ(MessageOf([&] { ds.SetTable(TRowTable()); }),
              Sjis("データセットが開かれているため、この操作は実行できません"));
    ds.Close();
    ds.SetTable(TRowTable({{"X", ftString, 1}}));
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(DataSet, BlobStreamsOnlyRead)
{
    TRowDataSet ds(ThreeRows());
    ds.Open();
    TField& memo = *ds.FindField("Memo");
    auto stream = ds.CreateBlobStream(memo);
    // The stream's size gives the length to read. ReadBuffer is then asked for exactly that many
    // bytes.
    std::string text(static_cast<size_t>(stream->GetSize()), '\0');
    stream->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    EXPECT_EQ(text, "line1\r\nline2");
    EXPECT_THROW(stream->WriteBuffer("x", 1), EWriteError);
    // The field object follows the current record, and record B was added without a memo.
    ds.Next();
    EXPECT_EQ(ds.CreateBlobStream(memo)->GetSize(), 0) << "null reads as nothing";
    EXPECT_EQ(MessageOf([&] { ds.CreateBlobStream(*ds.FindField("Name")); }),
              Sjis("項目「Name」はBLOB項目ではありません"));
}

TEST(DataSet, PersistentFieldsBindByNameAndOutliveTheOpen)
{
    TRowDataSet ds(ThreeRows());
    // The name differs in case from the column's and the type is ftString over an integer column.
    // The field binds all the same and reads the number as text.
    TField& number = ds.AddField("NUMBER", ftString);
    ds.Open();
    ASSERT_EQ(ds.FieldCount(), 1) << "no default fields beside a persistent one";
    EXPECT_EQ(&ds.Fields(0), &number);
    EXPECT_EQ(number.FieldNo(), 2);
    EXPECT_EQ(number.AsString(), "1");
    EXPECT_EQ(MessageOf([&] { ds.AddField("Name", ftString); }),
              Sjis("データセットが開かれているため、この操作は実行できません"));
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 1) << "closing keeps it";

    TRowDataSet plain(ThreeRows());
    plain.Open();
    EXPECT_EQ(plain.FieldCount(), 3);
    plain.Close();
    EXPECT_EQ(plain.FieldCount(), 0) << "default fields go with the open";

    TRowDataSet missing(ThreeRows());
    missing.AddField("Gone", ftString);
    EXPECT_EQ(MessageOf([&] { missing.Open(); }), Sjis("項目「Gone」が見つかりません"));
    // An open that fails on a field with no column must leave the dataset closed, not half open.
    EXPECT_FALSE(missing.Active());
}

TEST(DataSet, EditingIsRefusedUnlessTheDatasetEdits)
{
    TRowDataSet ds(ThreeRows());
    // The closed state is tested before the read-only one, so Post gives a different message
    // before and after Open.
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), Sjis("データセットが閉じているため、この操作は実行できません"));
    ds.Open();
    const AnsiString refused = Sjis("データセットは読み出し専用です");
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), refused);
    EXPECT_EQ(MessageOf([&] { ds.Delete(); }), refused);
    EXPECT_EQ(MessageOf([&] { ds.AppendRecord({AnsiString("D")}); }), refused);
    EXPECT_EQ(MessageOf([&] { ds.SetFieldValue(*ds.FindField("Name"), AnsiString("Z")); }), refused);
    // The refused calls must not have moved the record or changed its value.
    EXPECT_EQ(Name(ds), "A");
}

TEST(DataSet, TypedValuesAndTheirTexts)
{
    TRowTable table({{"S", ftString, 8},
                     {"I", ftInteger, 0},
                     {"F", ftFloat, 0},
                     {"B", ftBoolean, 0},
                     {"D", ftDate, 0},
                     {"T", ftTime, 0},
                     {"DT", ftDateTime, 0}});
    // 45292.75 is 2024-01-01 18:00.
    table.AddRow({AnsiString(" 42 "), int64_t{-7}, 2.5, true, 45292.0, 0.75, 45292.75});
    TRowDataSet ds(std::move(table));
    ds.Open();
    const struct {
        const char* field;
        const char* text;
    } texts[] = {
        {"S", " 42 "}, {"I", "-7"}, {"F", "2.5"}, {"B", "True"}, {"D", "2024/01/01"}, {"T", "18:00:00"},
        {"DT", "2024/01/01 18:00:00"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(ds.FindField(t.field)->AsString(), t.text) << t.field;
    EXPECT_EQ(ds.FindField("S")->AsInteger(), 42);
    // 2.5 becomes 3, so a half rounds up here and not to the nearest even number, which would give
    // 2.
    EXPECT_EQ(ds.FindField("F")->AsInteger(), 3) << "rounded";
    EXPECT_DOUBLE_EQ(ds.FindField("I")->AsFloat(), -7);
    EXPECT_TRUE(ds.FindField("B")->AsBoolean());
    EXPECT_DOUBLE_EQ(ds.FindField("DT")->AsDateTime(), 45292.75);
    EXPECT_EQ(MessageOf([&] { ds.FindField("S")->AsBoolean(); }), Sjis("' 42 ' は正しいブール値ではありません"));
}

TEST(NumberText, ReadsAndWritesTheFixedForms)
{
    // Whole-number and floating-point reading are judged apart. 1.5 and 2e3 are numbers but not
    // integers, and twenty nines are too large for 64 bits yet read as 1e20. Hexadecimal, inf and
    // digit grouping are refused by both.
    const struct {
        const char* text;
        bool isInteger;
        int64_t integer;
        bool isFloat;
        double number;
    } cases[] = {
        {"12", true, 12, true, 12},        {" -3 ", true, -3, true, -3}, {"+4", true, 4, true, 4},
        {"1.5", false, 0, true, 1.5},      {"2e3", false, 0, true, 2000}, {"", false, 0, false, 0},
        {"0x10", false, 0, false, 0},      {"inf", false, 0, false, 0},  {"1,000", false, 0, false, 0},
        {"99999999999999999999", false, 0, true, 1e20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.isInteger) {
            EXPECT_EQ(StrToInt64(c.text), c.integer);
        } else {
            EXPECT_THROW(StrToInt64(c.text), EConvertError);
        }
        if (c.isFloat) {
            EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.number);
        } else {
            EXPECT_THROW(StrToFloat(c.text), EConvertError);
        }
    }
    EXPECT_EQ(MessageOf([] { StrToFloat("x"); }), Sjis("'x' は正しい浮動小数点数ではありません"));
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(-12), "-12");
    // Large and small values are written with a capital E, no plus sign and no padding of the
    // exponent.
    EXPECT_EQ(FloatToStr(1.5e20), "1.5E20");
    EXPECT_EQ(FloatToStr(1e-5), "1E-5");
}

TEST(DateTimeParts, DecodeAndEncodeAgree)
{
    // Each moment is split and put together again. For -1.25 the whole part -1 gives December 29
    // and the fraction 0.25 counts forward from midnight, hence 6:00 and not 18:00 the day before.
    const struct {
        TDateTime moment;
        TDateTimeParts parts;
    } cases[] = {
        {0, {1899, 12, 30, 0, 0, 0}},
        {45292.5, {2024, 1, 1, 12, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},           // before the epoch the time counts forward
        {45292.999999999, {2024, 1, 2, 0, 0, 0}},   // rounding reaches the next day
        {2.0 + 1.0 / 86400.0, {1900, 1, 1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        const TDateTimeParts p = DecodeDateTime(c.moment);
        EXPECT_EQ(std::make_tuple(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second),
                  std::make_tuple(c.parts.Year, c.parts.Month, c.parts.Day, c.parts.Hour, c.parts.Minute,
                                  c.parts.Second));
        TDateTime back = 0;
        ASSERT_TRUE(EncodeDateTime(p, back));
        // The parts stop at whole seconds, so the way back may differ from the moment by up to one
        // second, 1/86400 of a day.
        EXPECT_NEAR(back, c.moment, 1.0 / 86400);
    }
    TDateTime unused = 0;
    // EncodeDateTime reports impossible parts by its result: 2023 has no February 29, and hour 24
    // is not carried into the next day.
    EXPECT_FALSE(EncodeDateTime({2023, 2, 29, 0, 0, 0}, unused));
    EXPECT_FALSE(EncodeDateTime({2024, 1, 1, 24, 0, 0}, unused));
}

// A stored value may hold any double: moments beyond every date give no date, never a wrapped one.
TEST(DateTimeParts, MomentsBeyondEveryDateGiveNoDate)
{
    for (const double moment : {5.5e113 / 86400, -1e300, 1e13, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(moment);
        // Year 0 is the sign of no date, which callers can test for. The conversion to a Qt date
        // must agree by giving an invalid one.
        EXPECT_EQ(DecodeDateTime(moment).Year, 0);
        EXPECT_FALSE(DateTimeToQDateTime(moment).date().isValid());
    }
    EXPECT_EQ(DecodeDateTime(2958465).Year, 9999);  // the last day of 9999 still reads
}

} // namespace
