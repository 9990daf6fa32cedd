#include "PaperTestSupport.h"

#include "foundation/BinaryRecords.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Common part of a paper named "A" in group "G" on A4, then the grid part of 2 x 6 labels
// of 86.4 x 42.3 mm with margins 18.6 / 21.6 mm.
const char* const kGridRecord =
    "00 01 00 00"                                     // kind word: grid, bit 8
    " 01 00 00 00 41 01 00 00 00 47"                  // name, group
    " 00 00 00 00 08 52 00 00 00 00 04 74 00 00"      // size 21000 x 29700
    " 03 00 00 00"                                    // string flags
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" // five empty strings
    " 01 00"                                          // grid part version
    " 00 00 00 00 44 07 00 00 00 00 70 08 00 00"      // margin 1860, 2160
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00"      // gap 0, 0
    " 00 00 00 00 C0 21 00 00 00 00 86 10 00 00"      // label 8640 x 4230
    " 02 00 06 00"                                    // columns, rows
    " 00 00 00 00 00 00 00 00 00 00 00 00";           // shape, radius, no pictures

std::unique_ptr<TFixedPaperType> Grid12()
{
    auto grid = MakeGrid(2, 6, TCoordPoint(8640, 4230), {}, TCoordPoint(1860, 2160));
    grid->Name = "A";
    grid->Group = "G";
    return grid;
}

std::unique_ptr<TPaperType> ReadBack(const Bytes& bytes)
{
    TMemoryStream in(bytes);
    auto paper = TPaperType::CreateFromStream(in);
    EXPECT_EQ(in.Remaining(), 0) << "the record is read to its end";
    return paper;
}

TEST(PaperRecord, GridRecordIsByteExact)
{
    auto grid = Grid12();
    EXPECT_EQ(ToHex(Written([&](TStream& s) { grid->SaveToStream(s); })), ToHex(HexBytes(kGridRecord)));
    auto back = ReadBack(HexBytes(kGridRecord));
    EXPECT_TRUE(back->IsEqual(*grid));
    EXPECT_FALSE(back->System);
}

TEST(PaperRecord, KindWordBits)
{
    Bytes bytes = HexBytes(kGridRecord);
    bytes[0] = 0x10; // system bit
    EXPECT_TRUE(ReadBack(bytes)->System);
    auto grid = Grid12();
    grid->System = true;
    EXPECT_EQ(Written([&](TStream& s) { grid->SaveToStream(s); })[0], 0x10);

    // Older records without bit 8 have no strings after the size.
    grid->System = false;
    grid->InfoText = "info";
    Bytes old = Written([&](TStream& s) { grid->SaveToStream(s); });
    // kind 4, name 5, group 5, size 14; then flags 4, "info" 8, four empty strings 16.
    old.erase(old.begin() + 28, old.begin() + 28 + 4 + 8 + 16);
    old[1] = 0x00;
    auto back = ReadBack(old);
    EXPECT_EQ(back->InfoText, "");
    EXPECT_TRUE(back->IsSameLayout(*grid));

    Bytes unknown = HexBytes(kGridRecord);
    unknown[0] = 0x07;
    TMemoryStream in(unknown);
    EXPECT_THROW(TPaperType::CreateFromStream(in), EListError);
}

TEST(PaperRecord, EveryKindRoundTripsWithStringsAndPictures)
{
    auto grid = Grid12();
    grid->InfoText = Sjis("用紙情報");
    grid->ProductNumbers = "P-1";
    grid->DisplayName = Sjis("表示名");
    grid->KindText = Sjis("種類");
    grid->Categories = Sjis("宛名\t大\r名刺\t小");
    grid->Shape = lsShapeImage;
    grid->CornerRadius.Value = 300;
    grid->ShapeImage = TPaperPicture::FromBytes(2, {'B', 'M', 1, 2});
    grid->BackImage = TPaperPicture::FromBytes(4, {0xFF, 0xD8, 9});

    TFreePaperType free;
    free.Name = "F";
    free.Size = TCoordPoint(10000, 14800);
    free.AddLabel(MakeLabel(100, 200, 3000, 4000));
    free.AddLabel(MakeLabel(5000, 200, 3000, 4000));
    free.GetLabel(1).Shape = lsEllipse;
    free.GetLabel(1).FrontImage = TPaperPicture::FromBytes(5, {'G', 'I', 'F'});

    TOnePaperType one;
    one.Name = "O";
    one.Size = TCoordPoint(10000, 14800);
    one.LabelRect = TCoordRect(500, 600, 9500, 14200);
    one.Shape = lsRoundRect;
    one.CornerRadius.Value = 250;

    for (const TPaperType* paper : std::initializer_list<const TPaperType*>{grid.get(), &free, &one}) {
        SCOPED_TRACE(paper->Name);
        const Bytes bytes = Written([&](TStream& s) { paper->SaveToStream(s); });
        auto back = ReadBack(bytes);
        EXPECT_EQ(back->ClassType(), paper->ClassType());
        EXPECT_TRUE(back->IsEqual(*paper));
        EXPECT_EQ(Written([&](TStream& s) { back->SaveToStream(s); }), bytes) << "written again unchanged";
    }
    const Bytes oneBytes = Written([&](TStream& s) { one.SaveToStream(s); });
    EXPECT_EQ(oneBytes.size(), 4u + 5 + 4 + 14 + 4 + 20 + 44) << "one-label part is 44 bytes";
    TFreePaperType empty;
    EXPECT_EQ(Written([&](TStream& s) { empty.SaveToStream(s); }).size(), 4u + 8 + 14 + 4 + 20 + 4);
}

TEST(PaperRecord, DeferredPicturesLoadLater)
{
    auto grid = Grid12();
    grid->FrontImage = TPaperPicture::FromBytes(2, {'B', 'M', 7, 7, 7});
    const Bytes bytes = Written([&](TStream& s) { grid->SaveToStream(s); });
    TMemoryStream in(bytes);
    DeferPaperImages = true;
    auto back = TPaperType::CreateFromStream(in);
    DeferPaperImages = false;
    auto& deferred = static_cast<TFixedPaperType&>(*back);
    ASSERT_TRUE(deferred.FrontImage);
    EXPECT_TRUE(deferred.FrontImage->IsDeferred());
    EXPECT_TRUE(deferred.FrontImage->Data.empty());
    EXPECT_EQ(in.Remaining(), 0) << "the skipped block is passed over";
    EXPECT_THROW(back->SaveToStream(*std::make_unique<TMemoryStream>()), EWriteError)
        << "a picture that was never loaded cannot be written";
    back->LoadImageData(in);
    EXPECT_FALSE(deferred.FrontImage->IsDeferred());
    EXPECT_EQ(deferred.FrontImage->Data, (std::vector<uint8_t>{'B', 'M', 7, 7, 7}));
    EXPECT_EQ(Written([&](TStream& s) { back->SaveToStream(s); }), bytes);
}

struct BadRecord {
    const char* why;
    size_t offset; // into kGridRecord
    std::vector<uint8_t> bytes;
    const char* message; // empty: any read error
};

// Grid part starts at 4 + 10 + 14 + 4 + 20 = 52; columns at 52 + 2 + 42 = 96.
const BadRecord kBad[] = {
    {"columns 0 would divide by zero", 96, {0x00, 0x00}, "データファイルが不正です"},
    {"rows above the editors' 999", 98, {0xE8, 0x03}, "データファイルが不正です"},
    {"columns 65535 would make billions of labels", 96, {0xFF, 0xFF}, "データファイルが不正です"},
    {"a length record's version must be 0", 54, {0x01, 0x00}, "データファイルが不正です"},
    {"a picture block's reserved word must be 0", 0, {}, "データファイルが不正です"},
};

TEST(PaperRecord, BadRecordsAreRefused)
{
    for (const auto& c : kBad) {
        SCOPED_TRACE(c.why);
        Bytes bytes = HexBytes(kGridRecord);
        if (c.bytes.empty()) {
            // shape picture flag set, block with reserved word 1
            bytes[bytes.size() - 4] = 0x01;
            bytes.insert(bytes.end() - 2, {0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x42});
        } else {
            std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.offset));
        }
        TMemoryStream in(bytes);
        try {
            TPaperType::CreateFromStream(in);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(SjisToUtf8(e.Message()), c.message);
        }
    }
    // A free part version other than 0.
    TFreePaperType free;
    Bytes bytes = Written([&](TStream& s) { free.SaveToStream(s); });
    bytes[bytes.size() - 4] = 1;
    TMemoryStream in(bytes);
    EXPECT_THROW(TPaperType::CreateFromStream(in), EDataFileException);
    // Truncated anywhere: a read error, never a crash.
    const Bytes whole = HexBytes(kGridRecord);
    for (size_t n = 0; n < whole.size(); ++n) {
        TMemoryStream cut(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_THROW(TPaperType::CreateFromStream(cut), Exception) << n;
    }
    // A picture block claiming more bytes than there are.
    Bytes big = HexBytes(kGridRecord);
    big[big.size() - 4] = 0x01;
    big.insert(big.end() - 2, {0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F});
    TMemoryStream bigIn(big);
    try {
        TPaperType::CreateFromStream(bigIn);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()), "ファイル構造が異常です");
    }
}

TEST(PaperRecord, WriterRefusesCountsTheReaderWouldRefuse)
{
    auto grid = Grid12();
    grid->Columns = 0;
    TMemoryStream out;
    EXPECT_THROW(grid->SaveToStream(out), EDataFileException);
    TFreePaperType free;
    for (int i = 0; i < 1000; ++i)
        free.AddLabel(MakeLabel(0, 0, 1, 1));
    EXPECT_THROW(free.SaveToStream(out), EDataFileException);
}

TEST(PaperManager, RegistryAndDefaultSizes)
{
    TPaperManager& manager = PaperManager();
    EXPECT_EQ(manager.PaperTypeToNumber(TFixedPaperType::ClassInfo()), 0);
    EXPECT_EQ(manager.PaperTypeToNumber(TFreePaperType::ClassInfo()), 1);
    EXPECT_EQ(manager.PaperTypeToNumber(TOnePaperType::ClassInfo()), 2);
    EXPECT_EQ(manager.NumberToPaperType(2), TOnePaperType::ClassInfo());
    EXPECT_THROW(manager.NumberToPaperType(3), EListError);
    TPaperManager fresh;
    EXPECT_EQ(MessageOf([&] { fresh.SetEditorClasses({nullptr, nullptr}); }), "Initialize") << "one per kind";
    fresh.SetEditorClasses({nullptr, nullptr, nullptr});
    EXPECT_EQ(MessageOf([&] { fresh.SetEditorClasses({nullptr, nullptr, nullptr}); }), "Initialize");
    EXPECT_EQ(fresh.GetEditorClass(TOnePaperType::ClassInfo()), nullptr);
    const TPaperTypeClassInfo other{"TOther", nullptr};
    try {
        fresh.PaperTypeToNumber(&other);
        FAIL();
    } catch (const EPaperDefException& e) {
        EXPECT_EQ(e.Message(), "PaperTypeToNumber");
    }

    ASSERT_EQ(manager.GetDefaultPaperCount(), 9);
    const struct {
        const char* name;
        int32_t w, h;
    } expected[] = {{"A4", 21000, 29700},      {"B4", 25700, 36400},     {"B5", 18200, 25700},
                    {"A3", 29700, 42000},      {"ﾚﾀｰ", 21600, 27940},    {"ﾘｰｶﾞﾙ", 21600, 35560},
                    {"ﾀﾌﾞﾛｲﾄﾞ", 27940, 43180}, {"はがき", 10000, 14700}, {"その他", 10000, 10000}};
    for (int i = 0; i < 9; ++i) {
        const TDefaultPaper paper = manager.GetDefaultPaper(i);
        EXPECT_EQ(SjisToUtf8(paper.Name), expected[i].name);
        EXPECT_EQ(paper.Size, TCoordPoint(expected[i].w, expected[i].h));
    }
}

} // namespace
