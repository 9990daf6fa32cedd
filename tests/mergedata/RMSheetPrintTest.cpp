// Printing a page of the product's sheet: which face each label position prints, with which
// item number, and in label-face merge mode which library design its record names.

#include "ProductTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One printing case: the settings, the zero-based page to print and the text PrintedPage must
// give. When records is not 0, it is the number of records in the binding, of which the library
// knows the first two.
struct PageRow {
    const char* why;
    int32_t startLabel, iterations, startIndex, count, page;
    size_t records; // 0: no label-face merge mode
    const char* printed;
};

class RMSheetPrintTest : public ProductTest {
protected:
    // A 2 x 2 grid whose faces (or one repeated face) hold a probe named F<i>; a back face
    // is named B<i>.
    std::unique_ptr<TSheetObject> ProbeSheet(const TSheetLayout& layout)
    {
        auto sheet = NewSheet(MakeGridPaper(2, 2), layout);
        for (int i = 0; i < sheet->FrontCards().Count(); ++i)
            sheet->FrontCards().GetItem(i)->AddObject(NewProbe("F" + std::to_string(i)));
        for (int i = 0; i < sheet->BackCards().Count(); ++i)
            sheet->BackCards().GetItem(i)->AddObject(NewProbe("B" + std::to_string(i)));
        return sheet;
    }

    // Records T0..T3; the library knows T0 (printed 100 times before) and T1 (200).
    void LabelFaceMerge(TSheetObject& sheet, size_t records)
    {
        OpenLibrary();
        AddLibraryLabel(1, "T0", 100, "L0");
        AddLibraryLabel(2, "T1", 200, "L1");
        std::vector<AnsiString> links = {"T0", "T1", "T2", "T3"};
        // With 3 records the three outcomes can all occur: T0 and T1 print library designs, T2 is
        // a record the library lacks and prints nothing, and item 3 has no record, so the face's
        // own design prints.
        links.resize(records);
        RM(sheet).PutinExt().SetPutinInfo(std::make_unique<TListBinding>(links));
        RM(sheet).PutinExt().LibraryPlacement = 1;
    }

    // "position:probe@item" per drawing, the position on the upright front found from the
    // label's origin.
    std::string PrintedPage(TSheetObject& sheet, int32_t page, bool back = false)
    {
        ProbeLog().clear();
        TGraphicsRecorder canvas;
        sheet.PrintPage(canvas, false, back, page);
        std::string all;
        for (const TProbeDrawing& d : ProbeLog()) {
            // Paper geometry is in hundredths of the drawing's unit, hence the division, and the
            // small tolerance absorbs float rounding. The geometry is that of the front even for a
            // back pass, so mirrored labels show up at their mirrored positions. A drawing that
            // matches no label is listed as -1.
            int position = -1;
            for (int i = 0; i < sheet.GetPaperType()->GetLabelCount(); ++i) {
                TLabelGeometry g;
                sheet.GetPaperType()->GetLabelGeometry(i, false, false, 0, g);
                if (std::fabs(d.Origin.X - g.X / 100.0f) < 0.01f && std::fabs(d.Origin.Y - g.Y / 100.0f) < 0.01f)
                    position = i;
            }
            all += (all.empty() ? "" : " ") + std::to_string(position) + ":" + d.Name + "@" +
                   std::to_string(d.ItemNumber);
        }
        return all;
    }

    // Each row on a sheet of its own with that layout.
    template <size_t N>
    void ExpectPages(const TSheetLayout& layout, const PageRow (&rows)[N])
    {
        for (const PageRow& row : rows) {
            SCOPED_TRACE(row.why);
            // The library of the row before is dropped first, so that a row without records prints
            // without one and each merge row starts with fresh counts.
            library.reset();
            auto sheet = ProbeSheet(layout);
            if (row.records > 0)
                LabelFaceMerge(*sheet, row.records);
            TSheetPrintSettings& settings = sheet->PrintingInfo();
            settings.StartLabel = row.startLabel;
            settings.Iterations = row.iterations;
            settings.StartIndex = row.startIndex;
            settings.Count = row.count;
            EXPECT_EQ(PrintedPage(*sheet, row.page), row.printed);
        }
    }
};

TEST_F(RMSheetPrintTest, PerLabelDesignsFollowTheStartLabelAndIterations)
{
    // With four labels, position p on a page has the running index page * 4 + p - start label. Its
    // remainder by 4 picks the design, and its quotient is the sheet, which divided by the
    // iterations and added to the start index gives the item. Shifted and iterated, position 0 of
    // page 2 has index 8 - 1 = 7: design 3, sheet 1, item 5 + 1 / 2 = 5. Position 1 has index 8:
    // design 0, sheet 2, item 6. Library designs add their printed count: 200 + 1 = 201.
    const PageRow rows[] = {
        {"the first sheet", 0, 1, 0, 2, 0, 0, "0:F0@0 1:F1@0 2:F2@0 3:F3@0"},
        {"two sheets per number from a later start", 0, 2, 3, 2, 3, 0, "0:F0@4 1:F1@4 2:F2@4 3:F3@4"},
        {"a later start label moves the designs along", 1, 1, 0, 2, 0, 0, "1:F0@0 2:F1@0 3:F2@0"},
        {"the next sheet starts with the last design", 1, 1, 0, 2, 1, 0, "0:F3@0 1:F0@1 2:F1@1 3:F2@1"},
        {"the last sheet ends with the count", 1, 1, 0, 2, 2, 0, "0:F3@1"},
        {"shifted and iterated", 1, 2, 5, 2, 2, 0, "0:F3@5 1:F0@6 2:F1@6 3:F2@6"},
        {"each sheet prints its record's library design", 0, 1, 0, 4, 0, 3, "0:L0@100 1:L0@100 2:L0@100 3:L0@100"},
        {"a design the library lacks prints nothing", 0, 1, 0, 4, 2, 3, ""},
        {"iterated sheets take the design of their data's record", 0, 2, 0, 4, 2, 3,
         "0:L1@201 1:L1@201 2:L1@201 3:L1@201"},
        {"beyond the records the faces' own designs", 0, 1, 0, 4, 3, 3, "0:F0@3 1:F1@3 2:F2@3 3:F3@3"},
        {"a shifted label keeps its own record's design", 1, 1, 0, 4, 1, 3, "0:L0@100 1:L1@201 2:L1@201 3:L1@201"},
    };
    ExpectPages({0, 1, 0, 0, 0, 0}, rows);
}

TEST_F(RMSheetPrintTest, ARepeatedFacePrintsEachPositionWithItsLabelIndex)
{
    // Here the running index itself is divided by the iterations, so the item changes from label
    // to label and the count limits labels, not sheets. For two labels per number, page 1 starts
    // at index 4, item 1 + 4 / 2 = 3, and stops after index 5, because 3 numbers fill 3 * 2 = 6
    // labels. With three records, position 2 is absent from the text because the library lacks T2.
    const PageRow rows[] = {
        {"the first page", 0, 1, 0, 6, 0, 0, "0:F0@0 1:F0@1 2:F0@2 3:F0@3"},
        {"the second page up to the count", 0, 1, 0, 6, 1, 0, "0:F0@4 1:F0@5"},
        {"the first page from a later label", 1, 1, 0, 6, 0, 0, "1:F0@0 2:F0@1 3:F0@2"},
        {"the second page after a later start", 1, 1, 0, 6, 1, 0, "0:F0@3 1:F0@4 2:F0@5"},
        {"two labels per number", 0, 2, 1, 3, 1, 0, "0:F0@3 1:F0@3"},
        {"each label prints its record's design", 0, 1, 0, 4, 0, 3, "0:L0@100 1:L1@201 3:F0@3"},
        {"iterated labels share their record's design", 0, 2, 0, 2, 0, 3, "0:L0@100 1:L0@100 2:L1@201 3:L1@201"},
    };
    ExpectPages({0, 0, 0, 0, 0, 0}, rows);
}

TEST_F(RMSheetPrintTest, EveryDiscOfAFreeLayoutPaperTakesTheRecordOfItsSheet)
{
    // Moved there from a repeated face: both discs hold its design.
    auto moved = NewSheet(Grid12(), {});
    moved->FrontCards().GetItem(0)->AddObject(NewProbe("F"));
    moved->ChangePaper(DiscPaper(), {0, 1, 0, 0, 0, 1});
    ASSERT_EQ(moved->FrontCards().Count(), 2);
    // Made on the paper: only the upper disc holds something.
    auto made = NewSheet(DiscPaper(), {0, 1, 0, 0, 0, 1});
    made->FrontCards().GetItem(0)->AddObject(NewProbe("U"));
    const struct {
        const char* why;
        TSheetObject* sheet;
        int32_t iterations, startIndex, count, page;
        const char* printed;
    } rows[] = {
        {"the first sheet", moved.get(), 1, 0, 3000, 0, "0:F@0 1:F@0"},
        {"the second sheet holds the second record", moved.get(), 1, 0, 3000, 1, "0:F@1 1:F@1"},
        {"the last sheet holds the last record", moved.get(), 1, 0, 3000, 2999, "0:F@2999 1:F@2999"},
        {"two sheets per record from a later record", moved.get(), 2, 5, 4, 3, "0:F@6 1:F@6"},
        {"an empty lower disc takes no record of the upper one", made.get(), 1, 0, 3000, 1, "0:U@1"},
        {"the upper disc prints the last record", made.get(), 1, 0, 3000, 2999, "0:U@2999"},
    };
    // Rows share their sheets, so each one sets all three values again. Both discs take the
    // sheet's number: page 3 with two sheets per record from 5 gives 5 + 3 / 2 = 6.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TSheetPrintSettings& settings = row.sheet->PrintingInfo();
        settings.Iterations = row.iterations;
        settings.StartIndex = row.startIndex;
        settings.Count = row.count;
        EXPECT_EQ(PrintedPage(*row.sheet, row.page), row.printed);
    }
}

TEST_F(RMSheetPrintTest, TheSecondPageOfATwelveLabelGridAfterStartLabelTwoBeginsAtTen)
{
    auto sheet = NewSheet(Grid12(), {});
    sheet->FrontCards().GetItem(0)->AddObject(NewProbe("F0"));
    sheet->PrintingInfo().StartLabel = 2;
    sheet->PrintingInfo().Count = 100;
    const std::string page = PrintedPage(*sheet, 1);
    // The first page holds 12 - 2 = 10 labels, items 0 to 9, so the next page opens with item 10.
    // Only the text up to the first blank, the first drawing, is compared.
    EXPECT_EQ(page.substr(0, page.find(' ')), "0:F0@10");
}

TEST_F(RMSheetPrintTest, ADoubleSidedRepeatedDesignPrintsItsBackFaceOnTheBackPass)
{
    auto sheet = ProbeSheet({0, 0, 1, 0, 0, 0});
    sheet->PrintingInfo().Count = 2;
    // Seen from the front, the back of label 0 lies in the other column, at position 1. Item 0
    // must be there to end up behind the front's item 0.
    EXPECT_EQ(PrintedPage(*sheet, 0, true), "1:B0@0 0:B0@1") << "the back is mirrored";
    EXPECT_EQ(PrintedPage(*sheet, 0, false), "0:F0@0 1:F0@1");
}

TEST_F(RMSheetPrintTest, PrintingInLabelFaceMergeModeChangesNothingOfTheDesign)
{
    auto sheet = NewSheet(MakeGridPaper(2, 2), {0, 1, 0, 0, 0, 0});
    sheet->FrontCards().GetItem(0)->AddObject(NewProbe("F0"));
    RMCard(sheet->FrontCards().GetItem(1)).PutinExt().SetCardLinkTag("T1");
    LabelFaceMerge(*sheet, 3);
    const Bytes before = SavedBytes(*sheet);
    sheet->PrintingInfo().Count = 4;
    // The four pages cover a record with each library design, one the library lacks and one past
    // the records. A design chosen for a page must not stay on a face as its link, or the saved
    // bytes would change.
    for (int page = 0; page < 4; ++page)
        PrintedPage(*sheet, page);
    EXPECT_EQ(RMCard(sheet->FrontCards().GetItem(1)).PutinExt().LinkTag(), "T1");
    EXPECT_TRUE(RMCard(sheet->FrontCards().GetItem(0)).PutinExt().LinkTag().empty());
    EXPECT_EQ(ToHex(SavedBytes(*sheet, "after.PMD")), ToHex(before));
}

TEST_F(RMSheetPrintTest, TheContextCarriesTheBindingAndTheNumberingStart)
{
    // Stands in for the product's face and notes what each print call is given instead of drawing.
    // A missing extension is noted as null, which the comparison below then rejects.
    class TContextProbe : public TRMCardObject {
    public:
        using TRMCardObject::TRMCardObject;
        void PrintOn(I_GraphicsCanvas&, const TLabelGeometry&, bool, TDrawingContext& context) override
        {
            const auto* putin = context.FindExtension<TPutinContext>();
            Bindings.push_back(putin ? putin->Binding : nullptr);
            Starts.push_back(context.NumberingStart);
        }
        std::vector<TPutinInfo*> Bindings;
        std::vector<int32_t> Starts;
    };
    // The factory must be set before the sheet is made, because the sheet's faces are created with
    // it.
    CardManager().CardClass = [](I_CardOwner* owner) { return std::make_unique<TContextProbe>(owner); };
    auto sheet = NewSheet(MakeGridPaper(2, 2), {});
    RM(*sheet).PutinExt().SetPutinInfo(std::make_unique<TListBinding>(std::vector<AnsiString>{"x"}));
    sheet->PrintingInfo().Count = 2;
    sheet->PrintingInfo().NumberingStart = 7;
    TGraphicsRecorder canvas;
    sheet->PrintPage(canvas, false, false, 0);
    auto& face = dynamic_cast<TContextProbe&>(*sheet->FrontCards().GetItem(0));
    // One repeated face prints both labels, so it is called twice and must get the same binding
    // and start each time.
    EXPECT_EQ(face.Bindings, std::vector<TPutinInfo*>(2, RM(*sheet).PutinExt().PutinInfo()));
    EXPECT_EQ(face.Starts, std::vector<int32_t>(2, 7));
}

} // namespace
