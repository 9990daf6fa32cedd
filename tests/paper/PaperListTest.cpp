/*
 * Checks how the paper catalogue is written to and read from a stream, in its binary form and in
 * the older text form. LoadFromStream looks at the signature first: a match leads to the version
 * check and the binary records, anything else to the text reader, unless the caller's header is
 * empty and so accepts any signature. Groups are not stored as such but rebuilt from the Group
 * field of the papers. The refusal tests also look at what is left in the list, the header or the
 * output after the exception.
 */
#include "PaperTestSupport.h"

#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"
#include "paper/PaperList.h"
#include "support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The paper's Group is set apart from the group it is filed in, which lets a test make the two
// differ.
std::unique_ptr<TPaperType> Paper(const char* group, const char* name, int32_t columns = 2)
{
    auto grid = MakeGrid(columns, 3, TCoordPoint(5000, 3000), {}, TCoordPoint(100, 100));
    grid->Group = Sjis(group);
    grid->Name = Sjis(name);
    return grid;
}

Bytes Saved(const TPaperList& list)
{
    return Written([&](TStream& s) { list.SaveToStream(s, DefaultPaperHeader()); });
}

// Lists group/paper in catalogue order, with the name taken from the group and not from the paper,
// so that a regrouping on load shows. A group without papers leaves no trace here.
std::vector<std::string> Names(const TPaperList& list)
{
    std::vector<std::string> names;
    for (int32_t g = 0; g < list.GetCount(); ++g) {
        const TPaperGroup& group = list.GetGroup(g);
        for (int32_t i = 0; i < group.GetCount(); ++i)
            names.push_back(SjisToUtf8(group.Name + "/" + group.GetPaper(i).Name));
    }
    return names;
}

TEST(PaperList, EmptyCatalogueIsSixteenBytes)
{
    TPaperList list;
    // Six bytes of signature, then the version low byte first: 90 01 is 0x0190, or 400. The last
    // two bytes are the number of papers.
    EXPECT_EQ(ToHex(Saved(list)), "56 52 4B 2D 50 50 90 01 01 00 00 00 00 00 00 00");
}

TEST(PaperList, SaveAndReloadIsByteIdentical)
{
    TPaperList list;
    list.CategoryTable = Sjis("宛名\t大\r名刺\t小");
    list.FindOrAddGroup(Sjis("A4")).Add(Paper("A4", "一"));
    list.FindOrAddGroup(Sjis("空"));
    list.FindOrAddGroup(Sjis("B5")).Add(Paper("B5", "二"));
    // Filed after the B5 paper but into the first group, so it is saved and comes back ahead of
    // it.
    list.FindOrAddGroup(Sjis("A4")).Add(Paper("A4", "三"));
    const Bytes bytes = Saved(list);

    TPaperList back;
    TPaperHeader header = DefaultPaperHeader();
    TMemoryStream in(bytes);
    back.LoadFromStream(in, header);
    EXPECT_EQ(header.Signature, "VRK-PP");
    EXPECT_EQ(header.Version, 400);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"A4/一", "A4/三", "B5/二"})) << "the empty group is gone";
    EXPECT_EQ(back.CategoryTable, list.CategoryTable);
    // Saving what was loaded must give the same bytes although the empty group was lost, as that
    // group was never in the file.
    EXPECT_EQ(Saved(back), bytes);
}

TEST(PaperList, GroupsComeBackInTheOrderOfTheirFirstPaper)
{
    TPaperList list;
    // A paper filed in a group other than its own name: groups follow the papers' Group.
    list.FindOrAddGroup("X").Add(Paper("Y", "1"));
    list.FindOrAddGroup("Z").Add(Paper("Z", "2"));
    list.FindOrAddGroup("X").Add(Paper("Z", "3"));
    TPaperList back;
    TPaperHeader header = DefaultPaperHeader();
    TMemoryStream in(Saved(list));
    back.LoadFromStream(in, header);
    // Papers are saved group by group, as 1, 3, 2. On loading, 1 opens group Y, 3 opens Z, and 2
    // joins Z behind 3.
    EXPECT_EQ(Names(back), (std::vector<std::string>{"Y/1", "Z/3", "Z/2"}));
}

TEST(PaperList, NewerVersionIsRefusedAndListUntouched)
{
    TPaperList list;
    list.FindOrAddGroup("G").Add(Paper("G", "p"));
    Bytes bytes = Saved(list);
    // Byte 6 is the low byte of the version, right behind the six bytes of the signature.
    bytes[6] = 0x91; // 401
    TPaperList target;
    target.FindOrAddGroup("old");
    TPaperHeader header = DefaultPaperHeader();
    TMemoryStream in(bytes);
    try {
        target.LoadFromStream(in, header);
        FAIL();
    } catch (const EPaperDefException& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()), "用紙情報ファイルのバージョンが違います");
    }
    // The group from before is still there, so the version is checked before the list is emptied,
    // and the caller's header keeps its own 400.
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(header.Version, 400);
}

TEST(PaperList, BrokenBodyIsReportedNotShortened)
{
    TPaperList list;
    for (int i = 0; i < 3; ++i)
        list.FindOrAddGroup("G").Add(Paper("G", std::to_string(i).c_str()));
    const Bytes bytes = Saved(list);
    // The cuts take off the last byte, half the file, and all but 12 bytes. The last one ends
    // behind the version but before the number of papers at offset 14.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(12)}) {
        SCOPED_TRACE(cut);
        TPaperList target;
        TPaperHeader header = DefaultPaperHeader();
        TMemoryStream in(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        try {
            target.LoadFromStream(in, header);
            FAIL() << "a cut catalogue must not load as a shorter one";
        } catch (const EDataFileException& e) {
            EXPECT_EQ(SjisToUtf8(e.Message()), "データファイルが不正です");
        }
        // Papers read before the fault must not stay behind in the list.
        EXPECT_EQ(target.GetCount(), 0);
    }
}

TEST(PaperList, EmptyHeaderReadsAnySignatureWithoutVersionCheck)
{
    TPaperList list;
    list.FindOrAddGroup("G").Add(Paper("G", "p"));
    Bytes bytes = Saved(list);
    bytes[6] = 0x91;
    TPaperList target;
    // A header left empty asks for no particular signature. It is filled from the file, and
    // version 401, refused with a default header, is accepted.
    TPaperHeader header;
    TMemoryStream in(bytes);
    target.LoadFromStream(in, header);
    EXPECT_EQ(header.Signature, "VRK-PP");
    EXPECT_EQ(header.Version, 401);
    EXPECT_EQ(target.GetPaperCount(), 1);
}

TEST(PaperList, OtherSignatureFallsBackToText)
{
    TPaperList target;
    TPaperHeader header = DefaultPaperHeader();
    TMemoryStream in(HexBytes("00 11 22 33 44 55 66 77 88 99"));
    // These ten bytes hold no catalogue text either. The text reader then leaves the list empty
    // without an exception, and the cleared header tells the caller that no binary catalogue was
    // read.
    target.LoadFromStream(in, header);
    EXPECT_EQ(target.GetCount(), 0);
    EXPECT_EQ(header.Signature, "");
    EXPECT_EQ(header.Version, 0);
}

TEST(PaperList, MoreThan65535PapersRefuseToSave)
{
    TPaperList list;
    TPaperGroup& group = list.FindOrAddGroup("G");
    // The file keeps the number of papers in two bytes, so 65535 is the most it can state; 65536
    // would be stored as 0.
    for (int i = 0; i < 65536; ++i)
        group.Add(std::make_unique<TOnePaperType>());
    TMemoryStream out;
    EXPECT_THROW(list.SaveToStream(out, DefaultPaperHeader()), EPaperDefException);
    EXPECT_EQ(out.GetSize(), 0) << "refused before anything is written";
    // Taking one paper away gives exactly 65535, the largest number that may be saved.
    group.Delete(0);
    TMemoryStream ok;
    list.SaveToStream(ok, DefaultPaperHeader());
    // Offsets 14 and 15 hold the number of papers; FF FF is 65535.
    EXPECT_EQ(ok.Bytes()[10 + 4], 0xFF);
    EXPECT_EQ(ok.Bytes()[10 + 5], 0xFF);
}

// ---- the older text form --------------------------------------------------------------

const char* const kTextCatalogue =
    "[LABELP]\r\n"
    "Name=A4 12\r\n"
    "Group=A4\r\n"
    "Label Type=0\r\n"
    "PaperHeight=297\r\n"
    "PaperWidth=210\r\n"
    "System=-1\r\n"
    "backBmp=guide.bmp\r\n"
    "TopMargin=21.6\r\n"
    "LeftMargin=18.6\r\n"
    "RightMargin=0\r\n"
    "BottomMargin=0.5\r\n"
    "CardWidth=86.4\r\n"
    "CardHeight=42.3\r\n"
    "CardV=6\r\n"
    "CardH=2\r\n"
    "Rotate=0\r\n"
    "; a comment and an empty line are skipped\r\n"
    "\r\n"
    "Name=Free\r\n"
    "Group=Free group\r\n"
    "Label Type=1\r\n"
    "PaperHeight=148\r\n"
    "PaperWidth=100\r\n"
    "System=1\r\n"
    "Label Count=2\r\n"
    "Label Number=1\r\n"
    "Label Left=10\r\n"
    "Label Top=20\r\n"
    "Label Width=30\r\n"
    "Label Height=40\r\n"
    "Label Number=2\r\n"
    "Label Left=50\r\n"
    "Label Width=35\r\n"
    "END\r\n";

// The text gives millimetres, which are stored as hundredths: LeftMargin=18.6 becomes 1860. Width
// and left go into X, height and top into Y.
TEST(PaperListText, ImportsGridAndFreePapers)
{
    TPaperList list;
    TPaperHeader header = DefaultPaperHeader();
    TMemoryStream in(Bytes(kTextCatalogue, kTextCatalogue + strlen(kTextCatalogue)));
    list.LoadFromStream(in, header);
    EXPECT_EQ(header.Signature, "");
    ASSERT_EQ(Names(list), (std::vector<std::string>{"A4/A4 12", "Free group/Free"}));

    auto& grid = dynamic_cast<TFixedPaperType&>(list.GetGroup(0).GetPaper(0));
    EXPECT_TRUE(grid.System) << "\"-1\" marks a system paper";
    EXPECT_EQ(grid.Size, TCoordPoint(21000, 29700));
    EXPECT_EQ(grid.Margin, TCoordPoint(1860, 2160));
    // The text has no key for the gap. RightMargin=0 and BottomMargin=0.5 supply it as X and Y.
    EXPECT_EQ(grid.Gap, TCoordPoint(0, 50));
    EXPECT_EQ(grid.LabelSize, TCoordPoint(8640, 4230));
    EXPECT_EQ(grid.Columns, 2);
    EXPECT_EQ(grid.Rows, 6);

    auto& free = dynamic_cast<TFreePaperType&>(list.GetGroup(1).GetPaper(0));
    EXPECT_FALSE(free.System) << "\"1\" is not a system paper";
    ASSERT_EQ(free.GetLabelCount(), 2);
    EXPECT_EQ(free.GetLabel(0).Position, TCoordPoint(1000, 2000));
    EXPECT_EQ(free.GetLabel(0).Size, TCoordPoint(3000, 4000));
    EXPECT_EQ(free.GetLabel(1).Position, TCoordPoint(5000, 2000)) << "the missing top carries over";
    // The second label names no height either, so the 40 mm of the first one stay in force; only
    // its left edge and width are new.
    EXPECT_EQ(free.GetLabel(1).Size, TCoordPoint(3500, 4000));
}

// One way to damage kTextCatalogue: the first occurrence of from is replaced by to, and an empty
// to removes it. The message is compared whole, because similar faults are told apart by small
// differences in wording.
struct TextFault {
    const char* why;
    const char* from;
    const char* to;
    const char* message;
};

const TextFault kTextFaults[] = {
    {"a header key out of order", "Label Type=0", "Label Kind=0", "LABELP.PPR異常"},
    {"a grid key out of order", "CardWidth=86.4", "Width=86.4", "LABELP.PPRが異常です"},
    {"neither grid nor free", "TopMargin=21.6", "Top=21.6", "LABELP.PPR異常"},
    {"no END after a complete paper", "END\r\n", "", "LABELP.PPR異常"},
    {"ends inside a label's keys", "Label Width=35\r\nEND\r\n", "Label Width=35\r\n", "LABELP.PPR異常"},
    {"zero columns", "CardH=2", "CardH=0", "データファイルが不正です"},
    {"a count that is not a number", "CardV=6", "CardV=six", "'six' is not a valid integer value"},
};

TEST(PaperListText, StructureErrorsTable)
{
    for (const auto& c : kTextFaults) {
        SCOPED_TRACE(c.why);
        std::string text = kTextCatalogue;
        const size_t at = text.find(c.from);
        // Stops the row if the catalogue text no longer contains from; string::replace would throw
        // on npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, strlen(c.from), c.to);
        TPaperList list;
        TMemoryStream in(Bytes(text.begin(), text.end()));
        try {
            // Calls the text reader directly, so neither signature nor version plays a part in
            // these rows.
            list.LoadFromText(in);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(SjisToUtf8(e.Message()), c.message);
        }
    }
}

} // namespace
