// The product's face: its link to the label library in the design file, the operations that
// keep the link consistent, and what a linked face shows and prints.

#include "ProductTestSupport.h"

#include "support/PixelSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts CardChanged alone, so a test can tell a whole-face change from an edit that sends none.
class TChangeCounter : public TCardAdapter {
public:
    void CardChanged() override { ++Changes; }
    int Changes = 0;
};

class RMCardObjectTest : public ProductTest {
protected:
    // Gives each of the four labels a face of its own, which the 1 in the layout's second place
    // asks for; with 0 there, one face is repeated on all labels. A caller passing another layout
    // must keep that 1 to reach faces 1 to 3.
    std::unique_ptr<TSheetObject> NewPerLabelSheet(const TSheetLayout& layout = {0, 1, 0, 0, 0, 0})
    {
        return NewSheet(MakeGridPaper(2, 2), layout);
    }
    // Offset of the first face record: header, paper, flags, grid step, guides, histories,
    // face count.
    size_t FirstFaceAt(const TSheetObject& sheet) const
    {
        // The paper record is written out just to measure it. The other sizes add up to 34 and
        // hold only while guides and histories are empty and there is no merge binding, which
        // would be stored between the two and push the faces back.
        const Bytes paper = Written([&](TStream& s) { sheet.GetPaperType()->SaveToStream(s); });
        return 8 + paper.size() + 4 + 6 + 4 + 4 + 6 + 2;
    }
};

TEST_F(RMCardObjectTest, TheProgramsFacesAreProductFaces)
{
    auto sheet = NewPerLabelSheet();
    EXPECT_NE(dynamic_cast<TGYSheetObject*>(sheet.get()), nullptr);
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    EXPECT_EQ(face.PutinExt().Card, &face);
    EXPECT_TRUE(face.PutinExt().LinkTag().empty());
}

TEST_F(RMCardObjectTest, ALinkedFaceIsStoredAsWordOneAndItsTag)
{
    auto sheet = NewPerLabelSheet();
    RMCard(sheet->FrontCards().GetItem(0)).PutinExt().SetCardLinkTag(Sjis("名札"));
    sheet->FrontCards().GetItem(1)->AddObject(NewBox(1, 2, 3, 4));

    const Bytes bytes = SavedBytes(*sheet);
    const size_t at = FirstFaceAt(*sheet);
    // Word 1 marks a linked face. The tag's length follows in four bytes, low byte first, then its
    // Shift-JIS bytes: 2 + 4 + 4 = 10 bytes for two double-byte characters. A face stored with its
    // own record starts with word 0 instead.
    const Bytes linked = HexBytes("01 00 04 00 00 00 96 BC 8E 44");
    EXPECT_EQ(ToHex(Bytes(bytes.begin() + at, bytes.begin() + at + linked.size())), ToHex(linked));
    const size_t next = at + linked.size();
    EXPECT_EQ(ToHex(Bytes(bytes.begin() + next, bytes.begin() + next + 2)), "00 00") << "a face record follows";

    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_EQ(RMCard(back->FrontCards().GetItem(0)).PutinExt().LinkTag(), Sjis("名札"));
    EXPECT_TRUE(back->FrontCards().GetItem(0)->Objects.Empty());
    EXPECT_TRUE(RMCard(back->FrontCards().GetItem(1)).PutinExt().LinkTag().empty());
    EXPECT_EQ(back->FrontCards().GetItem(1)->Objects.Count(), 1);
}

// Tags on both sides, an object and a binding are saved together, because a wrong length in one
// record would shift all that follow. Comparing the second save with the first also covers values
// that no getter is asked for here.
TEST_F(RMCardObjectTest, ADesignWithLinkedFacesAndABindingRoundTripsByteForByte)
{
    auto sheet = NewPerLabelSheet({0, 1, 1, 0, 1, 0});
    RMCard(sheet->FrontCards().GetItem(0)).PutinExt().SetCardLinkTag("A-1");
    RMCard(sheet->BackCards().GetItem(3)).PutinExt().SetCardLinkTag(Sjis("裏"));
    sheet->FrontCards().GetItem(2)->AddObject(NewBox(10, 20, 30, 40));
    auto binding = std::make_unique<TPutinInfo>();
    binding->Database = TPutinDatabase::CreateForEngine(ecDataSheet);
    binding->Database->Kind = dkDataSheet;
    binding->SQLSetting = std::make_unique<TEasySQL>();
    binding->LinkField = "CODE";
    RM(*sheet).PutinExt().SetPutinInfo(std::move(binding));
    RM(*sheet).PutinExt().LibraryPlacement = 1;

    const Bytes bytes = SavedBytes(*sheet);
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_EQ(RMCard(back->BackCards().GetItem(3)).PutinExt().LinkTag(), Sjis("裏"));
    EXPECT_EQ(RM(*back).PutinExt().PutinInfo()->LinkField, "CODE");
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
}

TEST_F(RMCardObjectTest, OwnContentIsNeverDroppedForATag)
{
    // A tag on a face that has objects or a background of its own: the face record is kept.
    auto sheet = NewPerLabelSheet();
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    // The object goes in before the tag, because adding to a linked face removes the link and the
    // face would then have no tag when it is saved.
    face.AddObject(NewBox(1, 1, 2, 2));
    face.PutinExt().SetCardLinkTag("T");
    auto back = OpenBytes(SavedBytes(*sheet));
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_EQ(back->FrontCards().GetItem(0)->Objects.Count(), 1);
}

TEST_F(RMCardObjectTest, AddingToALinkedFaceUnlinksItAndUndoLinksItAgain)
{
    auto sheet = NewPerLabelSheet();
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    face.PutinExt().SetCardLinkTag("LIB");
    TChangeCounter counter;
    face.AddListener(&counter);

    // Adding the object and dropping the link are one operation, so a single Undo takes the object
    // away and puts the tag back. The listener hears one whole-face change for the add and one for
    // the undo, which gives 1 and then 2.
    face.AddObject(NewBox(0, 0, 10, 10));
    EXPECT_TRUE(face.PutinExt().LinkTag().empty());
    EXPECT_EQ(face.Objects.Count(), 1);
    EXPECT_EQ(counter.Changes, 1);
    ASSERT_NE(dynamic_cast<TRMAddOperation*>(face.Performer().GetDoneOperation(0)), nullptr);

    face.Performer().Undo();
    EXPECT_EQ(face.PutinExt().LinkTag(), "LIB");
    EXPECT_TRUE(face.Objects.Empty());
    EXPECT_EQ(counter.Changes, 2);

    face.Performer().Redo();
    EXPECT_TRUE(face.PutinExt().LinkTag().empty());

    // an unlinked face sends no whole-face change for an add
    TRMCardObject& other = RMCard(sheet->FrontCards().GetItem(1));
    TChangeCounter quiet;
    other.AddListener(&quiet);
    other.AddObject(NewBox(0, 0, 1, 1));
    other.Performer().Undo();
    EXPECT_EQ(quiet.Changes, 0);
    // The counters are declared after the sheet and so are destroyed before its faces. They are
    // taken off first, so that no face keeps a pointer to a dead listener.
    other.RemoveListener(&quiet);
    face.RemoveListener(&counter);
}

TEST_F(RMCardObjectTest, CopyingOntoALinkedFaceRemovesTheLinkInTheSameStep)
{
    int refreshes = 0;
    SetMainWindowRefresh([&] { ++refreshes; });
    auto sheet = NewPerLabelSheet();
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    face.PutinExt().SetCardLinkTag("LIB");
    const auto source = ProbeFace("copied");

    // The copy runs as one sequence with the link's removal as its first part, so the objects land
    // on an unlinked face and one Undo reverses everything, tag included. The main window is
    // refreshed once for the copy and once for the undo.
    face.CopyObjectsFrom(*source, nullptr);
    EXPECT_TRUE(face.PutinExt().LinkTag().empty());
    EXPECT_EQ(face.Objects.Count(), 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(messages->Shown.empty()) << "a linked face has nothing of its own to clear";
    auto* sequence = dynamic_cast<TOpeSequence*>(face.Performer().GetDoneOperation(0));
    ASSERT_NE(sequence, nullptr);
    EXPECT_NE(dynamic_cast<TRemoveLibraryLink*>(sequence->GetPart(0)), nullptr);

    face.Performer().Undo();
    EXPECT_EQ(face.PutinExt().LinkTag(), "LIB");
    EXPECT_TRUE(face.Objects.Empty());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RMCardObjectTest, LabelFaceMergeModeRefusesCopyingFaces)
{
    auto sheet = NewPerLabelSheet();
    RM(*sheet).PutinExt().LibraryPlacement = 1;
    TCardObject* face = sheet->FrontCards().GetItem(0);
    const auto source = ProbeFace("x");
    // The refusal has to come before any change: the face stays empty and nothing is recorded that
    // could be undone. The message is the name of the refusing method.
    EXPECT_EQ(MessageOf([&] { face->CopyObjectsFrom(*source, nullptr); }), "TCardObject.CopyObjectsFrom");
    EXPECT_TRUE(face->Objects.Empty());
    EXPECT_FALSE(face->Performer().CanUndo());
}

TEST_F(RMCardObjectTest, WithoutLibraryATagIsKeptWithoutDesignAndCanBeCleared)
{
    TRMCardObject face;
    // With no library open there is nothing to look the tag up in. The tag is kept all the same
    // and CacheEntry gives null, which callers must expect on a linked face.
    face.PutinExt().SetCardLinkTag("T");
    EXPECT_EQ(face.PutinExt().LinkTag(), "T");
    EXPECT_EQ(face.PutinExt().CacheEntry(), nullptr);
    face.PutinExt().SetCardLinkTag(AnsiString());
    EXPECT_TRUE(face.PutinExt().LinkTag().empty());
    face.PutinExt().SetCardLinkTag(AnsiString()); // nothing to do
}

TEST_F(RMCardObjectTest, LinkedFacesShareOneLibraryEntryForAsLongAsOneListens)
{
    OpenLibrary();
    AddLibraryLabel(5, "LIB", 40, "library");
    auto a = std::make_unique<TRMCardObject>();
    auto b = std::make_unique<TRMCardObject>();
    a->PutinExt().SetCardLinkTag("LIB");
    b->PutinExt().SetCardLinkTag("LIB");
    ASSERT_NE(a->PutinExt().CacheEntry(), nullptr);
    EXPECT_EQ(a->PutinExt().CacheEntry(), b->PutinExt().CacheEntry());
    const TCardCache& entry = *a->PutinExt().CacheEntry();
    EXPECT_EQ(entry.EntryId, 5);
    EXPECT_EQ(entry.Printed, 40);
    ASSERT_NE(entry.CardData, nullptr);
    EXPECT_EQ(entry.CardData->Objects.Count(), 1);
    EXPECT_EQ(library->Table->Lookups, 1) << "the second face finds the cached entry";

    // An entry lives as long as one face uses it. With a gone, b still holds LIB, so the count
    // stays 1. Moving b to OTHER drops LIB and makes a new entry, so the count is 1 again. An
    // unknown tag therefore has an entry too, with id 0, and not a null one.
    a.reset();
    EXPECT_EQ(LibraryExt().EntryCount(), 1);
    b->PutinExt().SetCardLinkTag("OTHER");
    EXPECT_EQ(LibraryExt().EntryCount(), 1) << "the old entry went with its last face";
    EXPECT_EQ(b->PutinExt().CacheEntry()->EntryId, 0) << "a tag the library does not know";

    // The library closes while b is still linked, so b's entry must be cleared, or b would go on
    // pointing into a closed library. Clearing the tag afterwards must work without an entry.
    SetLabelDB(nullptr);
    EXPECT_EQ(b->PutinExt().CacheEntry(), nullptr) << "a closed library leaves no entry behind";
    b->PutinExt().SetCardLinkTag(AnsiString());
}

TEST_F(RMCardObjectTest, ALinkedFacePrintsTheLibraryDesignWithItsPrintedCountAdded)
{
    OpenLibrary();
    AddLibraryLabel(1, "LIB", 40, "library");
    auto sheet = NewPerLabelSheet();
    TRMCardObject& linked = RMCard(sheet->FrontCards().GetItem(0));
    linked.PutinExt().SetCardLinkTag("LIB");
    TRMCardObject& missing = RMCard(sheet->FrontCards().GetItem(1));
    missing.PutinExt().SetCardLinkTag("GONE");

    TGraphicsRecorder canvas;
    TDrawingContext context;
    context.ItemNumber = 2;
    // The library label has been printed 40 times and the context stands at item 2, so its design
    // prints as item 42. If the sum were made in the caller's context, the next linked face would
    // add its own count on top of it.
    linked.PrintOn(canvas, linked.GetGeometry(), false, context);
    ASSERT_EQ(ProbeLog().size(), 1u);
    EXPECT_EQ(ProbeLog()[0].Name, "library");
    EXPECT_EQ(ProbeLog()[0].ItemNumber, 42);
    EXPECT_EQ(context.ItemNumber, 2) << "the library design prints with a copy of the context";

    TGraphicsRecorder other;
    // A tag the library lacks suppresses the content of the label but not its frame, which the
    // third argument asks for.
    missing.PrintOn(other, missing.GetGeometry(), true, context);
    EXPECT_EQ(ProbeLog().size(), 1u);
    // the clip push and pop and the frame: nothing inside the label
    ASSERT_EQ(other.Count(), 3u);
    auto* frame = dynamic_cast<TGraphicsRecord*>(other.Records[2].get());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<TCardFrameGraphicsElement*>(frame->Element.get()), nullptr);
}

// Painting in the editor: 1 pixel per 1/100 mm x 100, the label at (20, 10), 50 x 30.
class RMCardPaintingTest : public RMCardObjectTest {
protected:
    const TCoordSystem system{100, 100, 1, 1, 20, 10};
    const TRect label{20, 10, 70, 40};

    QImage PaintObjects(TCardObject& face, TDrawingContext& context)
    {
        QImage image = WhiteImage(90, 60);
        TCanvas canvas(&image);
        face.PaintObjects(system, canvas, label, {20, 10}, false, nullptr, context);
        return image;
    }
};

TEST_F(RMCardPaintingTest, ALinkedFaceWithoutLibraryDesignShowsARedCross)
{
    auto sheet = NewPerLabelSheet();
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    // Adding comes before the tag, since an add to a linked face would unlink it and no cross
    // would be painted.
    face.AddObject(NewProbe("own"));
    face.Performer().Clear();
    face.PutinExt().SetCardLinkTag("GONE");
    TDrawingContext context;
    const QImage image = PaintObjects(face, context);
    EXPECT_TRUE(ProbeLog().empty());
    const TRect cross = ColourBox(image, qRgb(255, 0, 0));
    EXPECT_TRUE(cross.Left == 20 && cross.Top == 10 && cross.Right >= 68 && cross.Right <= 70 &&
                cross.Bottom >= 38 && cross.Bottom <= 40)
        << "corner to corner inside the label: " << cross.Left << "," << cross.Top << "," << cross.Right << ","
        << cross.Bottom;
    // The or with 0xFF000000 sets the alpha byte, so only red, green and blue decide. The
    // diagonals meet at ((20 + 70) / 2, (10 + 40) / 2) = (45, 25), while (45, 12) lies well above
    // both and stays white.
    EXPECT_EQ(image.pixel(21, 38) | 0xFF000000u, qRgb(255, 0, 0)) << "the rising diagonal";
    EXPECT_EQ(image.pixel(45, 25) | 0xFF000000u, qRgb(255, 0, 0)) << "the diagonals cross in the middle";
    EXPECT_EQ(image.pixel(45, 12) | 0xFF000000u, qRgb(255, 255, 255));
}

TEST_F(RMCardPaintingTest, TheContextGetsTheBindingAndTheObjectFrameSetting)
{
    AppEnviron = std::make_unique<TEnviron>();
    AppEnviron->EtcSetting().VisibleObjFrame = true;
    auto sheet = NewPerLabelSheet();
    RM(*sheet).PutinExt().SetPutinInfo(std::make_unique<TListBinding>(std::vector<AnsiString>{}));
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    face.AddObject(NewProbe("own"));
    TDrawingContext context;
    const QImage image = PaintObjects(face, context);
    // The global settings go before the first ASSERT, which leaves the test at once when it fails
    // and would otherwise hand them on to later tests.
    AppEnviron.reset();
    ASSERT_EQ(ProbeLog().size(), 1u);
    EXPECT_EQ(ProbeLog()[0].Name, "own");
    ASSERT_NE(context.FindExtension<TPutinContext>(), nullptr);
    EXPECT_EQ(context.FindExtension<TPutinContext>()->Binding, RM(*sheet).PutinExt().PutinInfo());
    ASSERT_NE(context.FindExtension<TObjFrameContext>(), nullptr);
    EXPECT_TRUE(context.FindExtension<TObjFrameContext>()->ShowFrames);
    EXPECT_GT(InkCount(image), 0) << "the object's frame";
}

TEST_F(RMCardPaintingTest, LabelFaceMergeModeShowsTheDesignTheCurrentRecordNames)
{
    OpenLibrary();
    AddLibraryLabel(1, "A", 0, "library A");
    auto sheet = NewPerLabelSheet();
    auto binding = std::make_unique<TListBinding>(std::vector<AnsiString>{"A", "NONE"});
    // The sheet's extension takes ownership of the binding; the raw pointer lets each row change
    // the link field of the installed one.
    TListBinding* raw = binding.get();
    RM(*sheet).PutinExt().SetPutinInfo(std::move(binding));
    RM(*sheet).PutinExt().LibraryPlacement = 1;
    TRMCardObject& face = RMCard(sheet->FrontCards().GetItem(0));
    face.AddObject(NewProbe("own"));
    const Bytes before = SavedBytes(*sheet);

    struct Row {
        const char* why;
        int32_t item;
        bool linkField;
        const char* painted; // probe name, or "" for the red cross
    };
    // The binding has records 0 and 1 only. NONE is a link without a design and gives the cross.
    // Item 5 lies past the last record, and an empty link field names nothing, so in both cases
    // there is no link and the face paints its own probe.
    const Row rows[] = {
        {"record 0 names a library label", 0, true, "library A"},
        {"record 1 names one the library lacks", 1, true, ""},
        {"beyond the records the face's own design", 5, true, "own"},
        {"a binding without link field: the own design", 0, false, "own"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ProbeLog().clear();
        raw->LinkField = row.linkField ? "LINK" : "";
        TDrawingContext context;
        context.ItemNumber = row.item;
        const QImage image = PaintObjects(face, context);
        const std::string painted = ProbeLog().empty() ? "" : ProbeLog()[0].Name;
        EXPECT_EQ(painted, row.painted);
        EXPECT_EQ(ColourBox(image, qRgb(255, 0, 0)).IsEmpty(), *row.painted != 0);
    }
    // The last row leaves the link field empty. The field is saved with the binding, so it is put
    // back before the bytes are compared, or they would differ for that reason alone.
    raw->LinkField = "LINK";
    EXPECT_TRUE(face.PutinExt().LinkTag().empty()) << "the records' choices are not the face's link";
    EXPECT_EQ(ToHex(SavedBytes(*sheet, "after.PMD")), ToHex(before)) << "nor are its objects lost";
}

TEST_F(RMCardPaintingTest, ALabelWithABleedShowsItPaleYellowAroundAWhiteInside)
{
    auto paper = MakeGridPaper(2, 2);
    paper->LabelSize = TCoordPoint(5000, 3000);
    auto sheet = NewSheet(std::move(paper), {0, 1, 0, 0, 0, 0});
    TObjectOffsetGuard bleed(*sheet, 500);
    TCardObject* face = sheet->FrontCards().GetItem(0);
    const TLabelGeometry g = face->GetGeometry();
    ASSERT_EQ(g.BleedX, 500);
    const TRect shown{0, 0, g.Width / 100, g.Height / 100};
    const TCoordSystem at{100, 100, 1, 1, 0, 0};

    QImage image = WhiteImage(shown.Right + 10, shown.Bottom + 10);
    {
        TCanvas canvas(&image);
        face->PaintBackground(at, canvas, shown, {0, 0}, false, nullptr, clSilver);
    }
    EXPECT_EQ(ColourBox(image, qRgb(255, 255, 220)), shown);
    // One pixel is 100 units, so a bleed of 500 is a band 5 pixels wide. At the left it covers 0
    // to 4, which makes 5 the first white pixel; at the right it covers Right - 5 to Right - 1, so
    // Right - 6 is the last white one.
    EXPECT_EQ(image.pixel(2, 2) | 0xFF000000u, qRgb(255, 255, 220));
    EXPECT_EQ(image.pixel(5, 5) | 0xFF000000u, qRgb(255, 255, 255)) << "the inside from (BleedX, BleedY)";
    EXPECT_EQ(image.pixel(shown.Right - 6, shown.Bottom - 6) | 0xFF000000u, qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(shown.Right - 3, shown.Bottom - 3) | 0xFF000000u, qRgb(255, 255, 220));

    // a background of its own, or the view without grid: the base painting
    QImage plain = WhiteImage(shown.Right + 10, shown.Bottom + 10);
    {
        TCanvas canvas(&plain);
        face->PaintBackground(at, canvas, shown, {0, 0}, true, nullptr, clSilver);
    }
    EXPECT_TRUE(ColourBox(plain, qRgb(255, 255, 220)).IsEmpty());
}

} // namespace
