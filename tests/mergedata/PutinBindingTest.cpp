// The open merge binding: records expanded by their copies into labels, the values of each
// label, linked images and the postal caches, over CSV folders and tables in memory.

#include "CSVFixtures.h"
#include "document/illust/Illust.h"
#include "foundation/PathUtils.h"
#include "VectorDatabase.h"
#include "mergedata/BoundFiles.h"
#include "mergedata/CSVTable.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/QuantityCopies.h"
#include "platform/DateTime.h"
#include "support/TestSupport.h"
#include "support/UnreadableFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// With this driver name CreatePutinInfoFromConnection gives a database of kind dkText, whose path
// is the folder and whose tables are the files in it.
const AnsiString kTextDriver = "Microsoft Text Driver (*.txt; *.csv)";

// Binds info to the table, as its table "t"; false when the table cannot be bound.
bool BindRowTable(TPutinInfo& info, TRowTable table)
{
    // The database moves into info first because BindTable works on *info.Database. When the bind
    // fails, info keeps the new database but its SQLSetting is left as it was.
    auto database = std::make_unique<TVectorDatabase>();
    database->Tables["t"] = std::move(table);
    info.Database = std::move(database);
    auto setting = std::make_unique<TEasySQL>();
    if (!setting->BindTable(*info.Database, "t"))
        return false;
    info.SQLSetting = std::move(setting);
    return true;
}

// A binding of list.csv in a folder of its own; opened by the test.
struct TCSVBinding {
    explicit TCSVBinding(const std::string& csv)
    {
        // The file must exist before the binding is made: the connection call already reads the
        // table's field names, although it leaves the database disconnected.
        folder.Write("list.csv", csv);
        info = CreatePutinInfoFromConnection(kTextDriver, folder.Path(), "list.csv");
    }
    // Label n's value of a field, its lines joined by "/", "-" when false.
    std::string Value(int32_t label, const AnsiString& field)
    {
        // This moves the binding's cursor and leaves it on the label, so a later GetFieldStream or
        // GetLinkValue reads the same record.
        info->SetDataIndex(label);
        TStrings lines;
        // A failed read must still set lines to one empty line. Anything else gives "-?", which
        // matches no expected value, so a caller that compares with "-" fails.
        if (!info->GetFieldValue(field, lines))
            return lines == TStrings{AnsiString()} ? "-" : "-?";
        std::string joined;
        // The separator depends on the text so far, not on the line's position: {"a", ""} gives
        // "a/", but {"", "b"} gives just "b". Tests about empty lines therefore compare the
        // TStrings themselves.
        for (const AnsiString& line : lines)
            joined += (joined.empty() ? "" : "/") + line;
        return joined;
    }
    // Joins the Name of every label in label order. With one-letter names the result shows each
    // record's copies: "AACCCF" is two labels of A, three of C and one of F. The cursor ends on
    // the last label.
    std::string Labels()
    {
        std::string names;
        for (int32_t n = 0; n < info->DataCount(); ++n)
            names += Value(n, "Name");
        return names;
    }

    // Members are destroyed in reverse order, so the binding goes before the folder that its
    // database reads from.
    TCSVFolder folder;
    std::unique_ptr<TPutinInfo> info;
};

// A selection is a run-length list: each entry is a record and its number of copies, and a label
// number is looked up by where it falls in the running total.
TEST(PutinRecordSelection, LabelsMapToRecordsThroughTheCopies)
{
    TPutinRecordSelection selection;
    EXPECT_EQ(selection.Count(), 0);
    selection.Add(4, 3);
    selection.Add(7, 0);  // no label
    selection.Add(8, -5); // no label
    selection.Add(9, 1);
    selection.Add(12, 100000); // the copies editor's limit
    // Records 7 and 8 leave no entry at all, and record 12 is held at 99999 copies, which is why
    // the total below is 100003.
    EXPECT_EQ(selection.EntryCount(), 3);
    ASSERT_EQ(selection.Count(), 3 + 1 + 99999);
    // Both sides of each boundary: labels 0 to 2 belong to record 4, label 3 to record 9, and
    // labels 4 to 100002 to record 12. The first label past the end, 100003, raises the method's
    // name as its message.
    const std::pair<int32_t, int32_t> cases[] = {{0, 4}, {2, 4}, {3, 9}, {4, 12}, {100002, 12}};
    for (const auto& [label, record] : cases)
        EXPECT_EQ(selection.GetRecordIndex(label), record) << label;
    EXPECT_EQ(MessageOf([&] { selection.GetRecordIndex(100003); }), "TPutinRecordSelection.GetRecordIndex");
    selection.Clear();
    EXPECT_EQ(selection.Count(), 0);
}

TEST(PutinRecordSelection, ATotalBeyondThe32BitRangeDoesNotWrap)
{
    TPutinRecordSelection selection;
    // 30000 records of 99999 copies make 2,999,970,000 labels, more than an int32_t holds, so
    // Count must stop at INT32_MAX instead of turning negative.
    for (int32_t record = 0; record < 30000; ++record)
        selection.Add(record, 99999);
    EXPECT_EQ(selection.Count(), INT32_MAX);
    // Each record covers 99999 labels in a row, so dividing the label by 99999 gives its record:
    // 2147483646 / 99999 is 21475. The lookup must stay exact even where the total is capped.
    EXPECT_EQ(selection.GetRecordIndex(INT32_MAX - 1), (INT32_MAX - 1) / 99999);
}

TEST(PutinBinding, CopiesFromTheQuantityFieldAndTheGrid)
{
    // Copies come from the grid first, then from the quantity field, then default to one. With Q
    // and a grid of {1, 2}, A gets 1 and B gets 2 from the grid; past its end C reads 3, D and E
    // give none and F reads 1, hence "ABBCCCF".
    const std::string csv = "Name,Q\nA,2\nB,x\nC,3\nD,0\nE,-1\nF,1\n";
    const struct {
        const char* quantity;
        std::vector<int32_t> perRecord;
        const char* labels;
    } cases[] = {
        {"", {}, "ABCDEF"},
        {"Q", {}, "AACCCF"},          // "x" is no number: 0 copies
        {"None", {}, ""},             // a quantity field the table lacks leaves every record out
        {"Q", {1, 2}, "ABBCCCF"},     // the grid's copies cover the records they reach
        {"", {0, 1, 0, 2}, "BDDEF"},  // beyond them, without a quantity field, one each
        {"Q", {1, 0, 2, 1, 1, 1}, "ACCDEF"}, // the grid's copies for every record: Q is not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity + std::string(" ") + c.labels);
        TCSVBinding binding(csv);
        // Both settings go in before Open, which expands the records into labels. On a binding
        // that is already open, new grid copies count only after Reset.
        binding.info->QuantityField = c.quantity;
        binding.info->CopiesPerRecord = c.perRecord;
        ASSERT_EQ(binding.info->Open(), "");
        EXPECT_EQ(binding.Labels(), c.labels);
    }
}

// The optional keeps two results apart: "0" is a readable count of no copies, while nullopt marks
// text that is no count at all and is reported to the user.
TEST(QuantityCopies, OnlyAWholeNumberIsACountOfCopies)
{
    // Long runs of digits must neither overflow nor fail: leading zeros are ignored and larger
    // numbers stop at 99999. The characters "/" and ":" stand directly before "0" and after "9" in
    // the character set, so they catch a digit test that is off by one.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"2", 2},          {"０２", 2},          {" 3 ", 3},           {"0", 0},
        {"00000000000007", 7}, {"123456789012", 99999}, {"", std::nullopt}, {"abc", std::nullopt},
        {"2.5", std::nullopt}, {"-1", std::nullopt}, {"+2", std::nullopt}, {"1e3", std::nullopt},
        // Plain digits, read straight from the text: the same bound and the same zeros.
        {"99999", 99999},  {"99998", 99998},      {"100000", 99999},    {"999999999", 99999},
        {"9999999999", 99999}, {"0000000000000", 0}, {"0099998", 99998}, {"10", 10},
        {"12 ", 12},       {"1　", 1},            {"１０", 10},          {"1 2", std::nullopt},
        {"1/", std::nullopt}, {"1:", std::nullopt}, {"/1", std::nullopt}, {"1Ａ", std::nullopt},
    };
    for (const auto& [text, copies] : cases)
        EXPECT_EQ(CopiesOfText(Sjis(text)), copies) << text;
}

// Empty, negative, fractional or other 部数 take no label and are counted for the notice
// before a job; copies the grid gives such a record are the user's.
TEST(PutinBinding, RecordsWhoseCopiesCannotBeReadAreCounted)
{
    // B, C, E and F are the four unreadable ones. D's full-width digits read as 2, and G's 0 is a
    // proper count that merely yields no label.
    TCSVBinding binding(Sjis("Name,Q\nA,2\nB,abc\nC,2.5\nD,０２\nE,\nF,-1\nG,0\n"));
    binding.info->QuantityField = "Q";
    ASSERT_EQ(binding.info->Open(), "");
    EXPECT_EQ(binding.Labels(), "AADD");
    EXPECT_EQ(binding.info->CountUnreadableCopies(), 4);
    EXPECT_EQ(binding.Value(2, "Name"), "D") << "the cursor is still right";
    // The grid gives B one copy, which takes it out of the count. C, E and F have a grid value of
    // 0 and stay counted, so three remain.
    binding.info->CopiesPerRecord = {2, 1, 0, 2, 0, 0, 0};
    binding.info->Reset();
    EXPECT_EQ(binding.Labels(), "AABDD");
    EXPECT_EQ(binding.info->CountUnreadableCopies(), 3);
    binding.info->QuantityField.clear();
    EXPECT_EQ(binding.info->CountUnreadableCopies(), 0) << "without a quantity field every record counts one";
}

TEST(PutinBinding, LabelsReadTheirRecordsInAnyOrder)
{
    // B has no copies, so the four labels are A, C, C, D and label numbers no longer equal record
    // numbers.
    TCSVBinding binding("Name,Q\nA,1\nB,0\nC,2\nD,1\n");
    binding.info->QuantityField = "Q";
    ASSERT_EQ(binding.info->Open(), "");
    ASSERT_EQ(binding.info->DataCount(), 4);
    EXPECT_EQ(binding.info->DataIndex(), 0);
    // The walk jumps forwards, backwards and between two labels of one record, so a cursor that
    // could only step forward would give the wrong names.
    const std::pair<int32_t, const char*> walk[] = {{3, "D"}, {0, "A"}, {2, "C"}, {1, "C"}, {3, "D"}, {0, "A"}};
    // The column is "Name" but the lookup asks for "name": field names match without regard to
    // case.
    for (const auto& [label, name] : walk)
        EXPECT_EQ(binding.Value(label, "name"), name) << label;
    EXPECT_EQ(binding.Value(1, "Missing"), "-");
    // With four labels the valid range is 0 to 3. A refused index raises an error and leaves the
    // cursor where it was.
    EXPECT_EQ(MessageOf([&] { binding.info->SetDataIndex(4); }), "SetDataIndex");
    EXPECT_EQ(MessageOf([&] { binding.info->SetDataIndex(-1); }), "SetDataIndex");
    // The cursor is still on label 1 from the "Missing" read above, since both bad indexes were
    // refused, so the link value is that of record C.
    binding.info->LinkField = "Name";
    EXPECT_EQ(binding.info->GetLinkValue(), "C");
}

// A source whose records all have zero copies still opens. It then has no label and a cursor of
// -1, and reads fail quietly instead of raising an error.
TEST(PutinBinding, AnEmptySelection)
{
    TCSVBinding binding("Name,Q\nA,0\n");
    binding.info->QuantityField = "Q";
    ASSERT_EQ(binding.info->Open(), "");
    EXPECT_TRUE(binding.info->IsOpen());
    EXPECT_EQ(binding.info->DataCount(), 0);
    EXPECT_EQ(binding.info->DataIndex(), -1);
    EXPECT_EQ(binding.Value(0, "Name"), "-") << "SetDataIndex(0) is accepted";
    EXPECT_EQ(binding.info->GetFieldStream("Name"), nullptr);
    // Index 0 is the one exception allowed on an empty binding; from 1 upwards the range check
    // applies as usual.
    EXPECT_EQ(MessageOf([&] { binding.info->SetDataIndex(1); }), "SetDataIndex");
}

TEST(PutinBinding, OpenCloseResetAndTheirErrors)
{
    // A binding with neither database nor setting is a programming mistake, so Open and Reset
    // raise an error that names the method. Trouble with the data itself comes back as Open's
    // returned text.
    TPutinInfo none;
    EXPECT_EQ(MessageOf([&] { none.Open(); }), "TPutinInfo.Open");
    EXPECT_EQ(MessageOf([&] { none.Reset(); }), "TPutinInfo.Reset");

    TCSVBinding binding("Name,Q\nA,1\nB,1\n");
    ASSERT_EQ(binding.info->Open(), "");
    EXPECT_EQ(binding.info->Open(), "") << "open already";
    binding.info->SetPrintSelection(std::make_unique<TPutinRecordSelection>());
    // Record 1 is B, so two copies give "BB". Switching UsePrintSelection changes the labels at
    // once, with no Reset.
    binding.info->PrintSelection()->Add(1, 2);
    binding.info->UsePrintSelection = true;
    EXPECT_EQ(binding.Labels(), "BB");
    binding.info->UsePrintSelection = false;
    // The grid's copies, by contrast, take effect only at Reset: A gets 3, and B, beyond the end
    // of the list, gets one.
    binding.info->CopiesPerRecord = {3};
    EXPECT_EQ(binding.info->Reset(), "");
    EXPECT_EQ(binding.Labels(), "AAAB");
    ASSERT_NE(binding.info->PrintSelection(), nullptr) << "a reset keeps the print selection";
    EXPECT_FALSE(binding.info->FieldsChanged());

    // Close drops the print selection as well as the labels and disconnects the database, so a
    // caller that wants the selection again must set it after the next Open.
    binding.info->Close();
    EXPECT_FALSE(binding.info->IsOpen());
    EXPECT_FALSE(binding.info->Database->GetConnected());
    EXPECT_EQ(binding.info->PrintSelection(), nullptr);
    EXPECT_EQ(binding.info->DataCount(), 0);

    // The binding expects to connect the database itself. A database that is already connected
    // while the binding is closed raises an error, so it is closed again before the next step.
    binding.info->Database->Open();
    EXPECT_EQ(MessageOf([&] { binding.info->Open(); }), "Programing Error");
    binding.info->Database->Close();

    // With its only file gone the folder holds no table, and Open returns that message instead of
    // raising it.
    binding.folder.Remove("list.csv");
    EXPECT_EQ(binding.info->Open(), Sjis("データベース内にテーブルが一つもありません"));
}

// A data file written while the binding is open (cut short, rewritten longer, rewritten to the
// same size, replaced by a file renamed over it, removed) is seen at one look at the folder,
// whatever the records; opened again, the binding reads the new file whole.
TEST(PutinBinding, ADataFileWrittenWhileOpenIsSeenAndReadAgainWhole)
{
    std::string file = "A\n";
    for (int i = 0; i < 200; ++i)
        file += std::to_string(i) + std::string(1000, 'x') + "\n";
    std::string longer = "A\n";
    for (int i = 0; i < 300; ++i)
        longer += "MEXX" + std::to_string(i * 7) + "\n";
    // Position 2 is the "0" of the first record, right after the header "A" and its line break, so
    // one byte differs and the length stays equal.
    std::string same = file;
    same.replace(2, 1, "9");
    enum class THow { InPlace, RenamedOver, Removed };
    const struct {
        const char* why;
        std::string bytes;
        THow how;
    } rows[] = {{"cut short", file.substr(0, 100 * 1000), THow::InPlace},
                {"rewritten longer", longer + std::string(300000, 'y'), THow::InPlace},
                {"rewritten to the same size", same, THow::InPlace},
                {"replaced by rename", longer, THow::RenamedOver},
                {"removed", {}, THow::Removed}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TCSVBinding binding(file);
        ASSERT_EQ(binding.info->Open(), "");
        EXPECT_EQ(binding.info->ChangedSourceFile(), "");
        const AnsiString path = PathCombine(binding.folder.Path(), "list.csv");
        if (row.how == THow::Removed) {
            binding.folder.Remove("list.csv");
        } else if (row.how == THow::RenamedOver) {
            // Writing under another name and renaming puts a different file at the same path, as
            // many programs do when they save, instead of changing the bytes of the old one.
            binding.folder.Write("list.tmp", row.bytes);
            ASSERT_EQ(std::rename(ModelPathToNative(PathCombine(binding.folder.Path(), "list.tmp")).constData(),
                                  ModelPathToNative(path).constData()),
                      0);
        } else {
            binding.folder.Write("list.csv", row.bytes);
            QFile written(ModelPathToQString(path));
            ASSERT_TRUE(written.open(QIODevice::ReadWrite));
            // The same size within the file system's clock tick would look unchanged.
            ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(binding.info->ChangedSourceFile(), path);
        // The read number lives on across Close and Open, so one reopening must raise it by
        // exactly one.
        const uint32_t reads = binding.info->ReadNumber();
        binding.info->Close();
        const AnsiString error = binding.info->Open();
        if (row.how == THow::Removed) {
            EXPECT_NE(error, "");
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(binding.info->ReadNumber(), reads + 1);
        EXPECT_EQ(binding.info->ChangedSourceFile(), "");
        // A file that ends in a line break has one record fewer than line breaks, because of the
        // header; without one, the unfinished last line also counts. The file cut at 100,000 bytes
        // has 100 line breaks and a partial line, so 100 records.
        EXPECT_EQ(binding.info->RecordCount(), std::count(row.bytes.begin(), row.bytes.end(), '\n') - (row.bytes.back() == '\n'));
        // The first record's text lies between the header's line break at index 1 and the next
        // line break.
        EXPECT_EQ(binding.Value(0, "A"), row.bytes.substr(2, row.bytes.find('\n', 2) - 2));
    }
}

// A file only touched, or written again with the same bytes in place or by rename, is no change:
// the binding does not read it again. A FIFO put in its place is one, found without reading it.
TEST(PutinBinding, TheSameBytesWithAnotherTimeAreNoChange)
{
    const std::string file = "A\n1\n2\n";
    enum class THow { Touched, WrittenAgain, RenamedOver, FifoRenamedOver };
    const struct {
        const char* why;
        THow how;
        bool changed;
    } rows[] = {{"touched", THow::Touched, false},
                {"the same bytes written again", THow::WrittenAgain, false},
                {"the same bytes renamed over", THow::RenamedOver, false},
                {"a FIFO renamed over", THow::FifoRenamedOver, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TCSVBinding binding(file);
        ASSERT_EQ(binding.info->Open(), "");
        const AnsiString path = PathCombine(binding.folder.Path(), "list.csv");
        const QByteArray other = ModelPathToNative(PathCombine(binding.folder.Path(), "list.tmp"));
        if (row.how == THow::WrittenAgain)
            binding.folder.Write("list.csv", file);
        if (row.how == THow::RenamedOver)
            binding.folder.Write("list.tmp", file);
        // The FIFO is made under a second name and renamed over list.csv, since mkfifo fails on a
        // name that exists.
        if (row.how == THow::FifoRenamedOver)
            ASSERT_EQ(::mkfifo(other.constData(), 0600), 0);
        if (row.how == THow::RenamedOver || row.how == THow::FifoRenamedOver)
            ASSERT_EQ(std::rename(other.constData(), ModelPathToNative(path).constData()), 0);
        else {
            // The new time makes the file look changed from outside, so the binding has to compare
            // the bytes to find that nothing is different.
            QFile written(ModelPathToQString(path));
            ASSERT_TRUE(written.open(QIODevice::ReadWrite));
            ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(binding.info->ChangedSourceFile(), row.changed ? path : AnsiString());
        EXPECT_EQ(binding.info->ChangedSourceFile(), row.changed ? path : AnsiString()) << "and so on the next look";
    }
}

// A binding that reads every file of its folder lists it when it reads them, and again only
// when the folder itself changed: a look beside 2,000 unchanged files lists nothing, one after
// a file came lists once and names it.
TEST(PutinBinding, AFolderOfFilesIsListedAgainOnlyWhenItChanged)
{
    TCSVBinding binding("A\n1\n");
    for (int i = 0; i < 2000; ++i)
        binding.folder.Write("f" + std::to_string(i) + ".csv", "A\n");
    // With nullptr as the second argument the set takes in the whole folder: the 2,000 files
    // written here and list.csv make 2,001.
    TBoundFileSet files = TBoundFileSet::Of(*binding.info->Database, nullptr);
    files.TakeDigests();
    EXPECT_EQ(files.Files().size(), 2001u);
    // The listing counter is not reset between tests, so only its difference from this value means
    // anything.
    const uint64_t listed = BoundFolderListingCount();
    EXPECT_EQ(files.FirstChanged(*binding.info->Database, nullptr), "");
    EXPECT_EQ(BoundFolderListingCount(), listed);
    // A new name changes the folder itself, which is what triggers the one fresh listing.
    binding.folder.Write("new.csv", "A\n");
    EXPECT_EQ(files.FirstChanged(*binding.info->Database, nullptr), PathCombine(binding.folder.Path(), "new.csv"));
    EXPECT_EQ(BoundFolderListingCount(), listed + 1);
}

TEST(PutinBinding, MadeFromAConnectionOfTheOlderFormat)
{
    TCSVBinding binding("Name,Zip\nA,1\n");
    const TPutinInfo& info = *binding.info;
    EXPECT_EQ(info.Database->Kind, dkText);
    EXPECT_EQ(info.Database->Path, binding.folder.Path());
    // The table name and field names are known although the database is not connected, so a
    // setting can be shown or edited before Open.
    EXPECT_FALSE(info.Database->GetConnected());
    const auto& setting = dynamic_cast<const TEasySQL&>(*info.SQLSetting);
    EXPECT_EQ(setting.TableName, "list.csv");
    EXPECT_EQ(setting.FieldList.GetNames(), (TStrings{"Name", "Zip"}));
    EXPECT_EQ(MessageOf([&] { CreatePutinInfoFromConnection(kTextDriver, binding.folder.Path() + "/gone", "x.csv"); }),
              Sjis("データベースに接続できません"));
}

TEST(PutinBinding, AChangedFieldListIsRebuiltAtReset)
{
    TCSVBinding binding("Name\nA\n");
    ASSERT_EQ(binding.info->Open(), "");
    auto& setting = dynamic_cast<TEasySQL&>(*binding.info->SQLSetting);
    // The table has no such column, so the setting's list no longer agrees with it. Reset builds
    // the list anew from the table, which drops "Extra" and leaves the single field "Name".
    setting.FieldList.Add("Extra", ftString, nullptr);
    EXPECT_TRUE(binding.info->FieldsChanged());
    binding.info->Reset();
    EXPECT_FALSE(binding.info->FieldsChanged());
    EXPECT_EQ(setting.FieldList.Count(), 1);
}

TEST(PutinBinding, ValuesByFieldKind)
{
    TRowTable table({{"Memo", ftMemo, 0},
                     {"D", ftDate, 0},
                     {"DT", ftDateTime, 0},
                     {"T", ftTime, 0},
                     {"N", ftInteger, 0},
                     {"S", ftString, 20}});
    TDateTime moment = 0;
    ASSERT_TRUE(EncodeDateTime({2024, 3, 5, 13, 4, 9}, moment));
    // The same moment fills three columns, so the column's kind alone decides whether the text
    // shows the date, the time or both.
    table.AddRow({AnsiString("one\r\ntwo\nthree"), moment, moment, moment, int64_t{42}, AnsiString("Hello\nWorld")});
    // Missing values still count as read: GetFieldValue returns true with one empty line, unlike
    // an unknown field, which returns false.
    table.AddRow({AnsiString(""), TDataValue(), TDataValue(), TDataValue(), TDataValue(), AnsiString("one")});
    TPutinInfo info;
    ASSERT_TRUE(BindRowTable(info, std::move(table)));
    ASSERT_EQ(info.Open(), "");
    const struct {
        int32_t label;
        const char* field;
        TStrings lines;
    } cases[] = {
        {0, "Memo", {"one", "two", "three"}},
        {0, "D", {"2024/03/05"}},
        {0, "DT", {"2024/03/05 13:04:09"}}, // whole, so that a date or a time format finds it
        {0, "T", {"13:04:09"}},
        {0, "N", {"42"}},
        {1, "Memo", {""}}, // an empty memo is one empty line
        {1, "D", {""}},
        {0, "S", {"Hello", "World"}}, // a text's line break starts a line
        {1, "S", {"one"}},
    };
    for (const auto& c : cases) {
        info.SetDataIndex(c.label);
        TStrings lines;
        EXPECT_TRUE(info.GetFieldValue(c.field, lines)) << c.field;
        EXPECT_EQ(lines, c.lines) << c.label << " " << c.field;
    }
    info.SetDataIndex(0);
    auto stream = info.GetFieldStream("Memo");
    ASSERT_NE(stream, nullptr);
    // The stream holds the memo's raw bytes with both kinds of line break kept: 3 + 2 + 3 + 1 + 5
    // is 14.
    EXPECT_EQ(stream->GetSize(), 14);
    EXPECT_EQ(info.GetFieldStream("N"), nullptr) << "no blob field";
}

// A value with n line breaks has n + 1 lines, and CR LF together is one break. So "a\n\n" gives
// three lines, the last two empty, and an empty value gives one.
TEST(PutinBinding, ALineBreakAtTheEndOfAValueStartsALastEmptyLine)
{
    const struct {
        const char* value;
        TStrings lines;
    } cases[] = {
        {"a\n", {"a", ""}},         {"a\r\n", {"a", ""}},   {"a\r", {"a", ""}},
        {"\n", {"", ""}},           {"a\n\n", {"a", "", ""}}, {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\nb", {"a", "b"}},       {"", {""}},
    };
    TRowTable table({{"Text", ftString, 20}, {"Memo", ftMemo, 0}});
    for (const auto& c : cases)
        table.AddRow({AnsiString(c.value), AnsiString(c.value)});
    TPutinInfo info;
    ASSERT_TRUE(BindRowTable(info, std::move(table)));
    ASSERT_EQ(info.Open(), "");
    // Without a quantity field each record gets one label, so the label number is also the index
    // into cases.
    for (int32_t label = 0; label < static_cast<int32_t>(std::size(cases)); ++label) {
        for (const char* field : {"Text", "Memo"}) {
            SCOPED_TRACE(std::string(field) + " " + cases[label].value);
            info.SetDataIndex(label);
            TStrings lines;
            EXPECT_TRUE(info.GetFieldValue(field, lines));
            EXPECT_EQ(lines, cases[label].lines);
        }
    }
    // Read from a file: the record's own line break, or the file's end, is no part of the value.
    for (const char* file : {"Name,Note\r\nA,\"x\r\n\"\r\n", "Name,Note\nA,\"x\n\"", "Name,Note\nA,\"x\n\"\n"}) {
        SCOPED_TRACE(file);
        TCSVBinding binding(file);
        ASSERT_EQ(binding.info->Open(), "");
        binding.info->SetDataIndex(0);
        TStrings lines;
        EXPECT_TRUE(binding.info->GetFieldValue("Note", lines));
        EXPECT_EQ(lines, (TStrings{"x", ""}));
    }
}

// A source of any kind, counted when it opens (a CSV file stops at its first line beyond).
TEST(PutinBinding, ASourceOfMoreRecordsThanTheLimitIsRefusedNamingIt)
{
    TRowTable table({{"N", ftInteger, 0}});
    // Reserving room first avoids repeated regrowth while a million rows are added; the loop's <=
    // then adds one row more than the limit.
    table.Reserve(static_cast<size_t>(kMaxMergeRecords) + 1);
    for (int i = 0; i <= kMaxMergeRecords; ++i)
        table.AddRow({TDataValue()});
    TPutinInfo info;
    ASSERT_TRUE(BindRowTable(info, std::move(table)));
    // The refusal is returned as text, and both the binding and its database are closed again
    // afterwards.
    EXPECT_EQ(info.Open(), Sjis("レコードが多すぎます。差し込みに使えるのは1,000,000件までです"));
    EXPECT_FALSE(info.IsOpen());
    EXPECT_FALSE(info.Database->GetConnected());
}

// A link joins the folder as a name does: "/abs/..." is a name under it, ".." steps up from it
// (the folder above holds no secret), and sub/../photo1 is photo1 again.
TEST(PutinBinding, ImageLinksAreNamesJoinedToTheirFolder)
{
    // The links cover a name without extension, one with it, a step above the folder, a leading
    // slash, a missing file, a backslash as separator, and a path that steps down and up again.
    TCSVBinding binding("Name,Photo\nA,photo1\nB,photo1.jpg\nC,../secret\nD,/abs/photo1.jpg\nE,missing\n"
                        "F,sub\\photo2\nG,sub/../photo1\n");
    TCSVFolder images;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(ModelPathToQString(images.Path() + "/photo1.jpg"), "JPEG"));
    ASSERT_TRUE(QDir(ModelPathToQString(images.Path())).mkdir("sub"));
    ASSERT_TRUE(picture.save(ModelPathToQString(images.Path() + "/sub/photo2.JPG"), "JPEG"));
    // If the ".." were simply dropped, "../secret" would find this file inside the folder and
    // return a stream, so label 2 would fail.
    images.Write("secret.jpg", "not an image");
    binding.info->ImageFolder = images.Path();
    // Setting index 2 stretches the list to three entries, and the skipped ones stay empty.
    binding.info->SetImageLinkField(2, "Photo");
    EXPECT_EQ(binding.info->ImageLinkFieldCount(), 3);
    EXPECT_EQ(binding.info->GetImageLinkField(0), "");
    EXPECT_TRUE(binding.info->HasImageLinkFields());
    ASSERT_EQ(binding.info->Open(), "");
    // Label 3 looks for abs/photo1.jpg under the image folder, not at the root of the disk, and
    // finds nothing. Label 5 finds photo2.JPG, so the added extension also matches in capitals.
    const std::pair<int32_t, bool> cases[] = {{0, true}, {1, true}, {2, false}, {3, false},
                                              {4, false}, {5, true}, {6, true}};
    for (const auto& [label, found] : cases) {
        binding.info->SetDataIndex(label);
        auto stream = binding.info->GetFieldStream("Photo");
        EXPECT_EQ(stream != nullptr, found) << label;
        if (stream) {
            uint8_t head[2] = {};
            stream->Read(head, 2);
            // JPEG data starts with the byte 0xFF, so this shows that the stream carries the
            // file's own content.
            EXPECT_EQ(head[0], 0xFF) << "the picture file's bytes";
        }
    }
    binding.info->SetDataIndex(0);
    EXPECT_EQ(binding.info->GetFieldStream("Name"), nullptr) << "no image-link field";
}

// On Linux ru_maxrss is in KiB and is a high-water mark for the whole process: it never falls, so
// memory that was used and freed still shows.
long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 1 x 1 picture padded to 4 GiB (a sparse file) reads as an image object reads it: its
// header's bytes, on every visit of its record, never the whole file.
TEST(PutinBinding, ALinkedPicturePaddedToGigabytesReadsOnlyWhatItsHeaderNeeds)
{
    TCSVBinding binding("Name,Photo\nA,big.bmp\nB,big.bmp\n");
    TCSVFolder images;
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::blue);
    const QString path = ModelPathToQString(images.Path() + "/big.bmp");
    ASSERT_TRUE(dot.save(path, "BMP"));
    // Growing the file this way adds a hole, not written data, on file systems that support sparse
    // files. The qint64 matters, because 4 << 30 does not fit in a 32-bit int.
    ASSERT_TRUE(QFile(path).resize(qint64{4} << 30));
    binding.info->ImageFolder = images.Path();
    binding.info->SetImageLinkField(0, "Photo");
    ASSERT_EQ(binding.info->Open(), "");
    const long before = PeakResidentKiB();
    // Coming back to label 0 checks that a second visit to a record also reads only what it needs.
    for (const int32_t label : {0, 1, 0}) {
        binding.info->SetDataIndex(label);
        auto stream = binding.info->GetFieldStream("Photo");
        ASSERT_NE(stream, nullptr);
        const std::shared_ptr<I_Illust> picture = NewIllust();
        picture->LoadFromStream(*stream);
        EXPECT_EQ(picture->GetWidth(), 1);
    }
    // The bound is 256 MiB, far below the 4 GiB of the file, so a full read would break it while
    // normal allocations have ample room.
    EXPECT_LT(PeakResidentKiB() - before, 256 * 1024) << "KiB more at the peak";
}

// A CSV file, a linked picture, a Paradox table and an Access database that are a pipe, a
// link to a device or a folder are refused at once, and nothing waits.
TEST(PutinBinding, APipeADeviceOrAFolderAsMergeDataOrAPictureIsRefusedAtOnce)
{
    // Entry i is taken from all four sets in one pass, so they must list their kinds of unreadable
    // file in the same order.
    TUnreadableFiles csvFiles(QStringLiteral("list.csv"));
    TUnreadableFiles pictures(QStringLiteral("photo.jpg"));
    TUnreadableFiles tables(QStringLiteral("T.DB"));
    TUnreadableFiles databases(QStringLiteral("data.mdb"));
    for (size_t i = 0; i < csvFiles.Entries().size(); ++i) {
        const auto& csv = csvFiles.Entries()[i];
        SCOPED_TRACE(csv.Kind);
        TCSVTable table;
        table.SetFilename(QStringToSjis(csv.Path));
        EXPECT_EQ(MessageOf([&] { table.Open(); }), UnreadableFileMessage(table.Filename(), csv.ErrorCode));
        EXPECT_FALSE(table.Active());

        // Here the CSV file is a good one and only the picture cannot be read: the binding opens
        // as usual, and the field gives no stream instead of an error.
        TCSVBinding binding("Name,Photo\nA,photo.jpg\n");
        binding.info->ImageFolder = QStringToSjis(pictures.Entries()[i].Folder);
        binding.info->SetImageLinkField(0, "Photo");
        ASSERT_EQ(binding.info->Open(), "");
        binding.info->SetDataIndex(0);
        EXPECT_EQ(binding.info->GetFieldStream("Photo"), nullptr) << "no picture";

        // The error may come from opening the database, when the entry is not listed as a table,
        // or from opening the listed table, so both steps run inside MessageOf.
        const AnsiString paradoxMessage = MessageOf([&] {
            auto database = OpenPutinDatabase(dkParadox, QStringToSjis(tables.Entries()[i].Folder));
            for (const AnsiString& name : database->TableNames) {
                TPutinTableRef opened = database->CreateTable();
                opened->SetTableName(name);
                opened->GetDataSet().Open();
            }
        });
        // Listed as a table and refused at its open, or not listed at all.
        EXPECT_TRUE(paradoxMessage == Sjis("T - データベースをオープンできません\rファイルを読めません") ||
                    paradoxMessage == Sjis("データベースをオープンできません\rデータベース内にテーブルが一つもありません"))
            << SjisToUtf8(paradoxMessage);
        const AnsiString access = QStringToSjis(databases.Entries()[i].Path);
        EXPECT_EQ(MessageOf([&] { OpenPutinDatabase(dkAccess, access); }),
                  Sjis("データベースをオープンできません\r") + access + Sjis(" - ファイルが存在しません"));
    }
    for (const TUnreadableFiles* files : {&csvFiles, &pictures, &tables, &databases})
        EXPECT_FALSE(files->Blocked()) << "an open waited on a pipe";
}

TEST(YubinCache, TheLeastRecentlyUsedSlotGoesFirst)
{
    int computed = 0;
    // The cache calls this only on a miss, so the counter shows which lookups were answered from a
    // slot.
    const TYubinCache::TCompute compute = [&](const AnsiString& a, const AnsiString& b) {
        ++computed;
        return a + "+" + b;
    };
    TYubinCache cache;
    // Fills all 100 slots; key "0" is the oldest until it is looked up again below.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(cache.Lookup(std::to_string(i), "k", compute), std::to_string(i) + "+k");
    EXPECT_EQ(computed, 100);
    cache.Lookup("0", "k", compute); // 0 is used again: 1 is now the oldest
    EXPECT_EQ(computed, 100);
    // The 101st key pushes out "1", not "0", and the count stays at 100. Looking up "0" is then
    // free, while "1" has to be computed again.
    cache.Lookup("100", "k", compute);
    EXPECT_EQ(cache.Count(), 100u);
    EXPECT_EQ(computed, 101);
    cache.Lookup("0", "k", compute);
    EXPECT_EQ(computed, 101) << "kept";
    cache.Lookup("1", "k", compute);
    EXPECT_EQ(computed, 102) << "the 101st took its slot";
    cache.Lookup("1", "other", compute);
    EXPECT_EQ(computed, 103) << "both keys count";
}

TEST(PutinBinding, ConversionsUseTheCacheOnlyWhileOpen)
{
    int computed = 0;
    // The conversions are shared by the whole process, so the test keeps a copy to put back at its
    // end.
    const TPostalConversions saved = PostalConversions();
    PostalConversions().FindZipCode = [&](const AnsiString&, const AnsiString&) {
        ++computed;
        return AnsiString("1000001");
    };
    TCSVBinding binding("Name\nA\n");
    EXPECT_EQ(binding.info->ConvertZip7("addr", ""), "1000001");
    EXPECT_EQ(binding.info->ConvertZip7("addr", ""), "1000001");
    EXPECT_EQ(computed, 2) << "a closed binding computes each time";
    // An empty conversion is allowed and gives an empty result, not a call through an empty
    // function.
    PostalConversions().MakeCustomerBarcodeData = nullptr;
    EXPECT_EQ(binding.info->MakeCustomerBarcodeData("addr", "1000001"), "") << "no conversion installed";
    ASSERT_EQ(binding.info->Open(), "");
    // Two calls while open add only one computation, the first; with the two made while closed the
    // total is 3.
    binding.info->ConvertZip7("addr", "");
    binding.info->ConvertZip7("addr", "");
    EXPECT_EQ(computed, 3);
    // The installed lambda refers to the local counter, so leaving it in place would let later
    // callers use a variable that no longer exists.
    PostalConversions() = saved;
}

} // namespace
