// The label library: its "VRK-LB" record read into face data and a label geometry, the
// rows of a library table read through the service, and the library list's selection.

#include "DocumentTestClasses.h"
#include "LabelLibraryFixtures.h"

#include "foundation/CanvasHelpers.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

namespace {

// Puts a recording message service in place for each test, so that messages meant for the user can
// be counted and read.
class LabelLibraryTest : public ::testing::Test {
protected:
    TTestClassRegistry classes;

    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The address is taken before the move, since the service is owned elsewhere afterwards.
        // The pointer is good until TearDown.
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        // Both services are process-wide, so they are taken out again even when a test ended
        // early; otherwise the next test would start with them.
        SetMessageService(nullptr);
        SetLabelDB(nullptr);
    }

    // A face of two boxes (the first one topmost) on a colour background.
    static std::unique_ptr<TCardData> TwoBoxFace()
    {
        auto face = std::make_unique<TCardData>();
        // release() hands the box to the face's list, which owns its objects. The order of adding
        // is the order of the record.
        face->Objects.Add(NewBox(100, 200, 300, 400).release());
        face->Objects.Add(NewBox(10, 20, 30, 40).release());
        face->Background->SetColor(0x00112233);
        return face;
    }

    TRecordingMessageService* messages = nullptr;
};

// Each field gets a different non-zero value, so one that the reader forgets to set or clear shows
// up in the comparison.
TLabelGeometry Scribbled()
{
    return TLabelGeometry{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

// The reader has to overwrite the whole geometry and use up the stream exactly. Reading a bleed
// that is not there would eat the first 14 bytes of the face record.
TEST_F(LabelLibraryTest, ARecordGivesTheLabelSizeTheBleedWhenFlaggedAndTheFaceInOrder)
{
    struct Row {
        const char* why;
        int32_t flags;
        std::optional<TCoordPoint> bleed;
        uint16_t version;
        TLabelGeometry expected;
    };
    // The second and fourth rows pass flags 0 because the record builder sets bit 0 itself when a
    // bleed is given. Versions 0 and 400 are both accepted.
    const Row rows[] = {
        {"flags 0: the size and no bleed", 0, std::nullopt, 400, {0, 0, 5000, 3000, 0, 0, 0, 0, 0, 0}},
        {"flag bit 0: the bleed follows", 0, TCoordPoint(150, 250), 400, {0, 0, 5000, 3000, 150, 250, 0, 0, 0, 0}},
        {"flag bit 1 alone reads no bleed", 2, std::nullopt, 400, {0, 0, 5000, 3000, 0, 0, 0, 0, 0, 0}},
        {"an older version reads the same", 0, TCoordPoint(1, 2), 0, {0, 0, 5000, 3000, 1, 2, 0, 0, 0, 0}},
    };
    const auto face = TwoBoxFace();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TLibraryRecordSpec spec;
        spec.Flags = row.flags;
        spec.Bleed = row.bleed;
        spec.Version = row.version;
        TMemoryStream stream(LabelLibraryRecord(*face, spec));
        TCardData data;
        TLabelGeometry geometry = Scribbled();
        ReadLabelLibraryBlob(data, stream, geometry);
        EXPECT_EQ(geometry, row.expected);
        EXPECT_EQ(stream.Remaining(), 0);
        ASSERT_EQ(data.Objects.Count(), 2);
        EXPECT_EQ(static_cast<TTestBox&>(*data.Objects[0]).Frame(), TCoordRect(100, 200, 300, 400));
        EXPECT_EQ(static_cast<TTestBox&>(*data.Objects[1]).Frame(), TCoordRect(10, 20, 30, 40));
        EXPECT_EQ(data.Objects[0]->GetCard(), nullptr) << "library objects belong to no face";
        EXPECT_EQ(data.Background->Kind, 1);
        EXPECT_EQ(data.Background->Color, 0x00112233u);
    }
}

// Reading is all or nothing for the face data: even a cut in the last object, after the background
// and the first object were read, leaves the existing object and background in place.
TEST_F(LabelLibraryTest, ABrokenRecordIsRefusedWithItsMessageAndTheFaceDataKeepsWhatItHad)
{
    const auto face = TwoBoxFace();
    const Bytes good = LabelLibraryRecord(*face);
    // Works on a copy, so each row has exactly its own damage.
    auto with = [&](auto change) {
        Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    // signature 6, version 2, flags 4, size 14: the face record starts at 26, its object
    // count (after the colour background's 8 bytes) at 36
    struct Row {
        const char* why;
        Bytes bytes;
        const char* message;
    };
    // Version 401 is 0x0191, stored as 91 01, one above the accepted 400. Byte 15 falls within the
    // size, which covers bytes 12 to 25. The count of 255 is refused as bad data before the stream
    // runs out.
    const Row rows[] = {
        {"another signature", with([](Bytes& b) { b[3] = 'D'; }), "ラベルデータが不正です"},
        {"version 401", with([](Bytes& b) { b[6] = 0x91; b[7] = 0x01; }), "データのバージョンが違います"},
        {"a face version that is not 0", with([](Bytes& b) { b[26] = 1; }), "データファイルが不正です"},
        {"more objects than the record can hold", with([](Bytes& b) { b[36] = 0xFF; }), "データファイルが不正です"},
        {"cut inside the signature", Bytes(good.begin(), good.begin() + 4), "Stream read error"},
        {"cut inside the size", Bytes(good.begin(), good.begin() + 15), "Stream read error"},
        {"cut inside the last object", Bytes(good.begin(), good.end() - 3), "Stream read error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TCardData data;
        // One object beforehand makes it visible if a failed read clears or adds to the list.
        data.Objects.Add(NewBox(0, 0, 1, 1).release());
        TLabelGeometry geometry;
        const AnsiString message = MessageOf([&] {
            TMemoryStream stream(row.bytes);
            ReadLabelLibraryBlob(data, stream, geometry);
        });
        EXPECT_EQ(SjisToUtf8(message), row.message);
        EXPECT_EQ(data.Objects.Count(), 1);
        EXPECT_EQ(data.Background->Kind, 0);
    }
}

// The service turns failures into a null result plus a shown message, where the reader underneath
// raises errors. A missing id or a missing library gives null as well, but silently.
TEST_F(LabelLibraryTest, TheServiceReadsARowOrSaysWhyItCannot)
{
    TLabelDBScope library;
    const auto face = TwoBoxFace();
    const Bytes good = LabelLibraryRecord(*face, {.Bleed = TCoordPoint(100, 100)});
    Bytes badBackground = good;
    badBackground[28 + 14] = 3; // the background kind after the 14 bytes of the bleed
    // Id 9 is left out on purpose and serves as the row that does not exist.
    library.Table->Rows = {{7, "A", 0, good}, {8, "B", 0, Bytes(good.begin(), good.end() - 3)}, {10, "C", 0, badBackground}};
    TLabelList list;
    list.LabelDB = library.DB;

    TLabelGeometry geometry;
    std::unique_ptr<TCardData> read = FindLibraryCard(list, 7, geometry);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Objects.Count(), 2);
    EXPECT_EQ(geometry.BleedX, 100);
    EXPECT_TRUE(messages->Shown.empty());

    EXPECT_EQ(FindLibraryCard(list, 8, geometry), nullptr) << "a truncated record";
    ASSERT_EQ(messages->Shown.size(), 1u);
    // The user sees the general message for damaged data and not the stream's own error text.
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "データファイルが不正です");
    EXPECT_EQ(WaitCursorCount, 0) << "the hourglass goes however the read ends";
    EXPECT_EQ(FindLibraryCard(list, 10, geometry), nullptr);
    ASSERT_EQ(messages->Shown.size(), 2u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[1].Text), "データファイルが不正です\rTCardBackImage.LoadFromStream")
        << "an internal text comes after the message";

    EXPECT_EQ(FindLibraryCard(list, 9, geometry), nullptr) << "an id that is not there";
    EXPECT_EQ(messages->Shown.size(), 2u) << "is no failure to report";
    list.LabelDB = nullptr;
    EXPECT_EQ(FindLibraryCard(list, 7, geometry), nullptr) << "a list without library";
}

// An id exists only for exactly one selected row. None and several raise the same error, so
// callers should check the count first.
TEST_F(LabelLibraryTest, OnlyOneSelectedRowHasAnId)
{
    struct Row {
        std::vector<int> selected;
        int count;
        const char* answer; // the id, or the message raised
    };
    // Row 1 of the ids 30, 31, 32 gives 31. Flag 5 has no row behind it and is not counted, which
    // leaves a selection of 0.
    const Row rows[] = {
        {{}, 0, "GetOnlySelectionID"},
        {{1}, 1, "31"},
        {{0, 2}, 2, "GetOnlySelectionID"},
        {{5}, 0, "GetOnlySelectionID"}, // a flag beyond the listed rows
    };
    for (const Row& row : rows) {
        TLabelList list;
        list.Ids = {30, 31, 32};
        for (int i : row.selected)
            list.Selection.SetBit(i, true);
        EXPECT_EQ(LabelListSelectionCount(list), row.count);
        AnsiString answer;
        const AnsiString message = MessageOf([&] { answer = std::to_string(GetOnlySelectionID(list)); });
        // When the call raises, the assignment never happens and the answer stays empty, so the
        // message is compared instead.
        EXPECT_EQ(answer.empty() ? message : answer, row.answer);
    }
}

class TCountingLabelDBListener : public I_LabelDBListener {
public:
    void LabelDBChanged() override { ++Calls; }
    int Calls = 0;
};

class TTestLabelDBExtension : public TLabelDBExtension {
    RM_OBJECT_EXTENSION(TTestLabelDBExtension)
};

// The free functions must work with no service set: not open, nothing found, and a notification
// that reaches nobody. Later the service exists but has no table, which still counts as not open.
TEST_F(LabelLibraryTest, WithoutServiceNothingIsOpenAndNothingIsFound)
{
    EXPECT_FALSE(LabelDBIsOpen());
    EXPECT_EQ(FindLabelDBExtension<TTestLabelDBExtension>(), nullptr);
    NotifyLabelDBListeners();

    auto db = std::make_unique<TLabelDB>();
    // Raw pointers are kept before the moves, because the service then belongs to the process and
    // the extension to the service.
    TLabelDB* raw = db.get();
    auto extension = std::make_unique<TTestLabelDBExtension>();
    TTestLabelDBExtension* added = extension.get();
    db->AddExtension(std::move(extension));
    TCountingLabelDBListener a, b;
    db->AddListener(&a);
    db->AddListener(&b);
    SetLabelDB(std::move(db));

    EXPECT_FALSE(LabelDBIsOpen()) << "a service without a table";
    EXPECT_EQ(FindLabelDBExtension<TTestLabelDBExtension>(), added);
    // The extension holds a pointer back to the service it was added to.
    EXPECT_EQ(added->LabelDB, raw);
    TLabelGeometry geometry;
    EXPECT_EQ(raw->ReadCardDataFromBlob(geometry), nullptr);
    NotifyLabelDBListeners();
    raw->RemoveListener(&a);
    NotifyLabelDBListeners();
    // The first notification reached both listeners and the second only b, as a had been removed
    // in between. The call before the service existed counts for neither.
    EXPECT_EQ(a.Calls, 1);
    EXPECT_EQ(b.Calls, 2);
    EXPECT_EQ(MessageOf([&] { raw->RemoveListener(&a); }), "TInterfaceList.Remove");

    // Assigning a table is enough to open the service, even if the table has no rows.
    raw->DataSource = std::make_unique<TMemoryLabelTable>();
    EXPECT_TRUE(LabelDBIsOpen());
}

} // namespace
