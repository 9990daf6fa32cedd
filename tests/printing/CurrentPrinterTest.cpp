// The current printer: its paper against a design before a job (the questions, the answers
// and what they change), the nearest paper for a design, the printable area and resolution.

#include "PrintingTestSupport.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrinterPapers.h"

namespace {

// Checks how the current printer compares its paper with a design, which question it asks before a
// job, which paper it picks by itself and what it tells about the printable area. Tests install
// fake printers, queue the user's answer, make the call and then read the messages shown and the
// state left behind. Installing printers starts from fresh settings, so it comes before
// orientation or paper is changed, and the current printer is fetched again afterwards. Paper
// sizes in the settings are in tenths of a millimetre, design sizes in millimetres.
const char* const StartText = "印刷を開始します\r準備はよろしいですか？";
const char* const TurnText = "プリンタ用紙の縦横が違います\rプリンタ用紙の向きを自動的に変更しますか？\r「いいえ」を押すとこのまま印刷します";
// The message lists the printer's papers by name. WithPaper changes the size of the first paper
// but not its name, so "A4" stands here even when that paper is 211.5 mm wide.
const char* const SetUpText = "プリンタの用紙サイズが違います\r"
                              "このプリンタは用紙の大きさを指定して印刷できません。使える用紙：A4、B5 (JIS)、Postcard\r"
                              "プリンタ設定を行いますか？\r「いいえ」を押すとこのまま印刷します";

class CurrentPrinterTest : public PrintingTest {
protected:
    // The laser with one paper of this size (tenths of mm) selected.
    TCurrentPrinter& WithPaper(int32_t width, int32_t length)
    {
        TFakePrinter laser = FakePrinter(QStringLiteral("Laser"));
        laser.Papers[0].Width = width;
        laser.Papers[0].Length = length;
        // The defaults get the same size as the listed paper, so the selected paper and the
        // settings agree whichever of them is read.
        laser.Defaults.PaperWidth = width;
        laser.Defaults.PaperLength = length;
        Install({laser});
        return *CurrentPrinter();
    }
};

TEST_F(CurrentPrinterTest, ConfirmPaperAsksAndAnswersByTheFit)
{
    struct Row {
        const char* why;
        int32_t width, length; // the printer's paper, tenths of mm
        bool printerLandscape;
        float designWidth, designHeight;
        bool rotated;
        TMsgResult answer;
        const char* text;
        bool result;
        bool landscapeAfter;
        bool setUpShown;
    };
    // 2104 against 210 mm is 0.4 mm off and fits; 2115 is 1.5 mm off and does not. Where only the
    // swapped sides fit, as with 297 x 210 on upright A4, the question is about turning the paper.
    // Answering Yes to the set-up question opens the dialog and gives up the job, while No prints
    // as it is.
    const Row rows[] = {
        {"same within 1 mm, start", 2104, 2976, false, 210, 297, false, TMsgResult::Yes, StartText, true, false, false},
        {"same, cancelled", 2100, 2970, false, 210, 297, false, TMsgResult::Cancel, StartText, false, false, false},
        {"exactly 1 mm off still fits", 2110, 2980, false, 210, 297, false, TMsgResult::Yes, StartText, true, false, false},
        {"1.5 mm off: set up", 2115, 2970, false, 210, 297, false, TMsgResult::Yes, SetUpText, false, false, true},
        {"1.5 mm off: print as it is", 2115, 2970, false, 210, 297, false, TMsgResult::No, SetUpText, true, false, false},
        {"1.5 mm off: cancel", 2115, 2970, false, 210, 297, false, TMsgResult::Cancel, SetUpText, false, false, false},
        {"a wide design on upright A4: turn", 2100, 2970, false, 297, 210, false, TMsgResult::Yes, TurnText, true, true, false},
        {"turned: print as it is", 2100, 2970, false, 297, 210, false, TMsgResult::No, TurnText, true, false, false},
        {"turned: cancel", 2100, 2970, false, 297, 210, false, TMsgResult::Cancel, TurnText, false, false, false},
        {"a rotated design fits the upright paper", 2100, 2970, false, 297, 210, true, TMsgResult::Yes, StartText, true, false, false},
        {"a landscape printer fits the wide design", 2100, 2970, true, 297, 210, false, TMsgResult::Yes, StartText, true, true, false},
        {"a landscape printer turns back", 2100, 2970, true, 210, 297, false, TMsgResult::Yes, TurnText, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TCurrentPrinter& printer = WithPaper(row.width, row.length);
        // Follows WithPaper, whose Install would otherwise put the orientation back.
        PlatformPrinter().SetOrientation(row.printerLandscape ? TPaperOrientation::Landscape : TPaperOrientation::Portrait);
        bool setUpShown = false;
        // The callback refers to this row's local flag, so it is set anew for each row.
        SetPrinterSetupDialog([&] { setUpShown = true; });
        messages->Shown.clear();
        // One answer is enough because a row leads to exactly one question, which the count below
        // confirms.
        messages->Answers = {row.answer};
        EXPECT_EQ(printer.ConfirmPaper({row.designWidth, row.designHeight}, row.rotated), row.result);
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), row.text);
        EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Confirmation);
        // Compares pointers, not characters. It works because the rows use the constants
        // themselves; the same text typed out in a row would expect the wrong buttons.
        EXPECT_EQ(messages->Shown[0].Buttons, row.text == StartText ? TMsgButtons::YesCancel : TMsgButtons::YesNoCancel);
        EXPECT_EQ(PlatformPrinter().Orientation() == TPaperOrientation::Landscape, row.landscapeAfter);
        EXPECT_EQ(setUpShown, row.setUpShown);
    }
}

TEST_F(CurrentPrinterTest, NoSelectedPaperCountsAsFitting)
{
    TCurrentPrinter& printer = *CurrentPrinter();
    // 999 is none of the printer's papers, and the width of 1 would be a plain misfit if it were
    // compared. The start question shows that no comparison is made.
    printer.GetRecord().MutableSettings()->PaperSize = 999;
    printer.GetRecord().MutableSettings()->PaperWidth = 1;
    EXPECT_TRUE(printer.ConfirmPaper({50, 50}, false));
    EXPECT_EQ(ShownTexts(), std::string(StartText) + "|");
}

TEST_F(CurrentPrinterTest, SelectMatchingPaperTakesTheFirstWithinTwoMillimetres)
{
    struct Row {
        const char* why;
        float width, height;
        bool rotated;
        bool recordLandscape;
        bool found;
        uint16_t paper;
        bool landscapeAfter;
    };
    // The limit here is 2 mm, wider than the 1 mm of ConfirmPaper: 211.5 still takes A4, while
    // 212.5 finds nothing and leaves paper 9 selected. A rotated design is compared with its sides
    // swapped, so 148 x 100 becomes an upright postcard and the record is not turned.
    const Row rows[] = {
        {"A4 exactly", 210, 297, false, false, true, 9, false},
        {"1.5 mm off still A4", 211.5f, 297, false, false, true, 9, false},
        {"2 mm off still B5", 184, 259, false, false, true, 13, false},
        {"2.5 mm off: none", 212.5f, 297, false, false, false, 9, false},
        {"a wide postcard turns the record", 148, 100, false, false, true, 256, true},
        {"rotated: the upright postcard", 148, 100, true, false, true, 256, false},
        {"a landscape record takes the wide design as it is", 297, 210, false, true, true, 9, true},
        {"a landscape record turns for an upright one", 182, 257, false, true, true, 13, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Install({FakePrinter(QStringLiteral("Laser"))});
        TCurrentPrinter& printer = *CurrentPrinter();
        // Set on the record after Install, so that a row can start from either orientation and
        // show whether the match turns it.
        printer.GetRecord().SetOrientation(row.recordLandscape);
        EXPECT_EQ(printer.SelectMatchingPaper({row.width, row.height}, row.rotated), row.found);
        EXPECT_EQ(printer.GetRecord().Settings()->PaperSize, row.paper);
        EXPECT_EQ(printer.GetRecord().GetOrientation(), row.landscapeAfter);
    }
    // Goes on with the printer installed for the last row, now without a selected paper. The call
    // succeeds and keeps 999 instead of picking a match.
    TCurrentPrinter& printer = *CurrentPrinter();
    printer.GetRecord().MutableSettings()->PaperSize = 999;
    printer.GetRecord().MutableSettings()->PaperWidth = 1;
    EXPECT_TRUE(printer.SelectMatchingPaper({50, 50}, false)) << "no selected paper: nothing to change";
    EXPECT_EQ(printer.GetRecord().Settings()->PaperSize, 999);
}

// A printer taking sizes of the user's gets the design's own size where none of its papers
// fits, listed with its papers and kept by its record; one taking none, or not that size, is
// named with the papers it has when the job asks for the paper.
TEST_F(CurrentPrinterTest, APrinterTakingSizesOfTheUsersGetsTheDesignsOwnSize)
{
    TFakePrinter laser = FakePrinter(QStringLiteral("Laser"));
    // Without the postcard no listed paper is near 100 x 148 mm, so a match can only come from the
    // custom range.
    laser.Papers.pop_back(); // no postcard
    // Smallest and largest size in tenths of a millimetre: from 50 x 50 to 220 x 356 mm.
    laser.CustomPapers = TCustomPaperRange{500, 500, 2200, 3560};
    Install({laser});
    TCurrentPrinter& printer = *CurrentPrinter();
    ASSERT_TRUE(printer.SelectMatchingPaper({100, 148}, false));
    const TDeviceSettings& settings = *printer.GetRecord().Settings();
    EXPECT_EQ(settings.PaperKey, QStringLiteral("Custom.100x148mm"));
    EXPECT_EQ(printer.GetPaperSize(), (TPoint{1000, 1480}));
    TPrinterPapers papers(printer.GetRecord());
    // A4 and B5 remain after the removal above, so the custom size is the third entry, at index 2.
    ASSERT_EQ(papers.Count(), 3) << "listed after the printer's papers";
    EXPECT_EQ(papers.GetSelectedIndex(), 2);
    EXPECT_EQ(SjisToUtf8(papers.GetName(2)), "用紙の大きさ 100 x 148 mm");
    messages->Answers = {TMsgResult::Yes};
    EXPECT_TRUE(printer.ConfirmPaper({100, 148}, false));
    EXPECT_EQ(ShownTexts(), std::string(StartText) + "|");

    // The earlier start question is dropped, so the text compared below is from the new call
    // alone.
    messages->Shown.clear();
    messages->Answers = {TMsgResult::Cancel};
    // 300 x 400 mm is past the 220 x 356 mm limit. The refused call leaves the earlier custom size
    // in the record, so the message below still lists 100 x 148 mm.
    EXPECT_FALSE(printer.SelectMatchingPaper({300, 400}, false)) << "beyond the largest it takes";
    EXPECT_FALSE(printer.ConfirmPaper({300, 400}, false));
    EXPECT_EQ(ShownTexts(), "プリンタの用紙サイズが違います\r"
                            "この大きさの用紙はこのプリンタで使えません。使える用紙：A4、B5 (JIS)、用紙の大きさ 100 x 148 mm\r"
                            "プリンタ設定を行いますか？\r「いいえ」を押すとこのまま印刷します|");

    // The same printer without a custom range: the size accepted at the start of the test now
    // finds no paper.
    laser.CustomPapers.reset();
    Install({laser});
    EXPECT_FALSE(CurrentPrinter()->SelectMatchingPaper({100, 148}, false)) << "a printer of its papers only";
}

TEST_F(CurrentPrinterTest, PrintableAreaFromTheDevicesOffsetsAndPixels)
{
    TCurrentPrinter& printer = *CurrentPrinter();
    // 600 dpi, offset 50 x 60 px, 4760 x 6894 px printable; 25.3999 mm per inch.
    const TFloatRect area = printer.GetPrintableArea();
    // Device pixels turned into millimetres: 50 * 25.3999 / 600 is about 2.12 mm. Right and bottom
    // add the printable size to this offset, not to the paper's edge.
    EXPECT_FLOAT_EQ(area.Left, 50 * 25.3999f / 600);
    EXPECT_FLOAT_EQ(area.Top, 60 * 25.3999f / 600);
    EXPECT_FLOAT_EQ(area.Right, area.Left + 4760 * 25.3999f / 600);
    EXPECT_FLOAT_EQ(area.Bottom, area.Top + 6894 * 25.3999f / 600);
    EXPECT_EQ(printer.GetResolution(), (TPoint{600, 600}));
    EXPECT_EQ(printer.GetDeviceCaps(TDeviceCapsIndex::PhysicalOffsetY), 60);

    PlatformPrinter().SetOrientation(TPaperOrientation::Landscape);
    // On its side the left offset is the 60 px that were at the top before.
    EXPECT_FLOAT_EQ(printer.GetPrintableArea().Left, 60 * 25.3999f / 600) << "the device's turned figures";

    backend->Find(QStringLiteral("Laser"))->Opens = false;
    // Drops the figures already read; otherwise they could still answer although the device no
    // longer opens.
    PlatformPrinter().InvalidateCaps();
    // The printer is still set to landscape from the step above, hence 297 x 210 and not 210 x
    // 297.
    EXPECT_EQ(printer.GetPrintableArea(), FloatRect(0, 0, 297, 210)) << "the whole paper when the device tells nothing";
}

TEST_F(CurrentPrinterTest, ThePaperSizeIsTheSettingsOwnWhenNoPaperMatches)
{
    TCurrentPrinter& printer = *CurrentPrinter();
    EXPECT_EQ(printer.GetPaperSize(), (TPoint{2100, 2970}));
    TDeviceSettings& s = *printer.GetRecord().MutableSettings();
    // While the paper is a listed one its size counts, as in the check above; with 999 the width
    // and length set below are returned unchanged.
    s.PaperSize = 999;
    s.PaperWidth = 1234;
    s.PaperLength = 2345;
    EXPECT_EQ(printer.GetPaperSize(), (TPoint{1234, 2345}));
}

TEST_F(CurrentPrinterTest, TheDeviceIsAskedOnceForManyQuestions)
{
    TCurrentPrinter& printer = *CurrentPrinter();
    // Taken as a baseline, since setting up the test may already have asked the device.
    const int before = backend->DeviceCapsCalls;
    for (int i = 0; i < 10; ++i) {
        printer.GetResolution();
        printer.GetPrintableArea();
    }
    // At most one call for the twenty questions; none is fine too, when the figures were read
    // earlier.
    EXPECT_LE(backend->DeviceCapsCalls - before, 1);
}

} // namespace
