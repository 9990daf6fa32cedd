// The printer control: the printer it starts on, selecting and restoring a design's printer
// with the messages for the user, listeners, and following printers changed in the system.

#include "PrintingTestSupport.h"
#include "support/TestSupport.h"

namespace {

// These tests count on the base fixture's two printers, the laser at index 0 and the inkjet at 1,
// with the laser current until a test selects or restores another.
class PrinterControlTest : public PrintingTest {
protected:
    // The listener adds a letter to Heard for each call: L for the list, C for the current
    // printer, D for the default. It hears nothing from before it joined, so tests call this after
    // the setup whose messages should not count.
    std::shared_ptr<TRecordingListener> Listen()
    {
        auto listener = std::make_shared<TRecordingListener>();
        PrinterControl().AddListener(listener);
        return listener;
    }
    // A stored record of the printer with the paper changed, as a design keeps it.
    static std::unique_ptr<TPrinterRecord> Stored(const char* device, uint16_t paper)
    {
        // The last argument asks for the driver's default settings; without them there would be
        // nothing to change below. Clone drops the driver name, so the record names only its
        // device.
        auto record = TPrinterRecord(device, "", "", true).Clone();
        record->MutableSettings()->PaperSize = paper;
        return record;
    }
};

TEST_F(PrinterControlTest, StartsOnTheDefaultPrinterWithItsDriversSettings)
{
    // The flag goes in before Install because the test is about the control's first choice, not
    // about following a later change.
    backend->Find("Inkjet")->Entry.IsDefault = true;
    Install(backend->Devices);
    EXPECT_EQ(PrinterControl().GetSelectedIndex(), 1);
    TCurrentPrinter* current = CurrentPrinter();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetDeviceName(), "Inkjet");
    EXPECT_EQ(current->GetDriverName(), "Ink 20");
    EXPECT_EQ(current->GetRecord().Settings(), backend->DefaultSettings("Inkjet"));
    EXPECT_EQ(PlatformPrinter().Name(), "Inkjet") << "and the jobs print there";
}

TEST_F(PrinterControlTest, WithoutPrintersThereIsNoCurrentPrinter)
{
    // An empty list is a normal state and no error: both indexes are -1 and the current printer is
    // null, so callers must test the pointer first.
    Install({});
    EXPECT_EQ(PrinterControl().GetDefaultIndex(), -1);
    EXPECT_EQ(PrinterControl().GetSelectedIndex(), -1);
    EXPECT_EQ(CurrentPrinter(), nullptr);
}

TEST_F(PrinterControlTest, SelectPrinterMakesItCurrentWithItsDefaultsAndTells)
{
    const auto listener = Listen();
    PrinterControl().SelectPrinter(1);
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), "Inkjet");
    EXPECT_EQ(PlatformPrinter().Name(), "Inkjet");
    EXPECT_EQ(listener->Heard, "C");
    // Selecting the index that is already current must do nothing; a second message would make
    // Heard "CC".
    PrinterControl().SelectPrinter(1);
    EXPECT_EQ(listener->Heard, "C") << "already selected: nothing";
    // With two printers the indexes run from 0 to 1, so 2 is the first one out of range. The
    // refused call tells nobody either, which the last check on Heard covers as well.
    EXPECT_THROW(PrinterControl().SelectPrinter(2), EListError);
    // Listeners are removed by address. The change to the laser that follows is real, so an
    // unchanged Heard shows that the removal worked.
    PrinterControl().RemoveListener(listener.get());
    PrinterControl().SelectPrinter(0);
    EXPECT_EQ(listener->Heard, "C");
}

TEST_F(PrinterControlTest, RestorePrinterTakesTheStoredSettings)
{
    const auto listener = Listen();
    // Paper 13 differs from the driver's default of 9, so finding 13 afterwards shows that the
    // stored settings won over the defaults a plain selection would take.
    const auto stored = Stored("Inkjet", 13);
    PrinterControl().RestorePrinter(*stored);
    EXPECT_EQ(PrinterControl().GetSelectedIndex(), 1);
    EXPECT_EQ(CurrentPrinter()->GetRecord().Settings()->PaperSize, 13);
    // The size comes from the driver's paper with that id, in tenths of a millimetre: 182 by 257
    // mm for B5.
    EXPECT_EQ(CurrentPrinter()->GetPaperSize(), (TPoint{1820, 2570}));
    EXPECT_EQ(PlatformPrinter().Settings().PaperSize, 13) << "the job's printer has them too";
    EXPECT_EQ(listener->Heard, "C");
}

TEST_F(PrinterControlTest, RestoringAMissingPrinterSaysWhich)
{
    const auto stored = Stored("Inkjet", 13);
    // Only the device name is spoilt; the settings stay valid, so the look-up by name is the one
    // thing that can fail.
    stored->DeviceName = Sjis("経理");
    EXPECT_EQ(Utf8MessageOf([&] { PrinterControl().RestorePrinter(*stored); }),
              "プリンタ 経理  が見つかりません。\r[印刷]から[プリンタ設定]を行ってプリンタを選び直してください。");
    // A missing printer is refused before anything is selected, so the laser stays current.
    EXPECT_EQ(PrinterControl().GetSelectedIndex(), 0);
}

TEST_F(PrinterControlTest, RestoringAfterTheDriverChangedTakesTheNewDefaultsAndSaysSo)
{
    // The record must be taken while the driver is still "Ink 20". Its DriverName is empty after
    // Clone, so the difference is found through the driver named in its settings.
    const auto stored = Stored("Inkjet", 13);
    backend->Find("Inkjet")->Entry.Driver = "Ink 30";
    Install(backend->Devices);
    // Joined after Install, so that only the restoring is heard.
    const auto listener = Listen();
    EXPECT_EQ(Utf8MessageOf([&] { PrinterControl().RestorePrinter(*stored); }),
              "前回、印刷に使用したプリンタ Inkjet  のドライバが以前とは異なるか、あるいは状態が異なるため、"
              "同じ設定にすることができません。\r[印刷]から[プリンタ設定]を行ってプリンタを選び直すか、"
              "プロパティを設定し直してください。");
    // Unlike a missing printer, this exception arrives after the work is done: the inkjet is
    // current and the listener has been told. A caller that catches it must not assume that
    // nothing changed.
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), "Inkjet");
    EXPECT_EQ(CurrentPrinter()->GetRecord().Settings()->PaperSize, 9) << "the new driver's defaults";
    EXPECT_EQ(listener->Heard, "C");
}

// Printers changed in the system while the program runs.
TEST_F(PrinterControlTest, FollowsPrinterChanges)
{
    struct Row {
        const char* why;
        std::function<void(TFakePrinterBackend&)> change;
        // The letters in the order they are heard: the list first, then the current printer, then
        // the default.
        const char* heard;
        const char* currentAfter; // nullptr: none
        uint16_t paperAfter;
    };
    // Each row starts with the inkjet current on paper 13 and the laser as default only because it
    // comes first. Removing the laser therefore gives "LD": the default passes to the inkjet,
    // whose index drops from 1 to 0, but it is still the same current printer, so there is no C.
    // Naming another default does not move the selection by itself.
    const Row rows[] = {
        {"nothing changed", [](TFakePrinterBackend&) {}, "", "Inkjet", 13},
        {"a printer added: the current one keeps its settings",
         [](TFakePrinterBackend& b) { b.Devices.push_back(FakePrinter("New")); }, "L", "Inkjet", 13},
        {"the current printer removed: back to the default", [](TFakePrinterBackend& b) { b.Remove("Inkjet"); }, "LC",
         "Laser", 9},
        {"another default", [](TFakePrinterBackend& b) { b.Find("Inkjet")->Entry.IsDefault = true; }, "LD", "Inkjet", 13},
        {"the default removed", [](TFakePrinterBackend& b) { b.Remove("Laser"); }, "LD", "Inkjet", 13},
        {"every printer removed", [](TFakePrinterBackend& b) { b.Devices.clear(); }, "LCD", nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Installed anew for each row, because the changes stay in the fake backend and would pile
        // up.
        Install({FakePrinter("Laser"), FakePrinter("Inkjet", "Ink 20")});
        PrinterControl().RestorePrinter(*Stored("Inkjet", 13));
        // Restoring the inkjet sends a C of its own, so the listener joins only after it.
        const auto listener = Listen();
        row.change(*backend);
        // A change in the backend reaches the control and its listeners through this check;
        // altering the fake alone tells nobody.
        PrinterControl().CheckPrinterChanges();
        EXPECT_EQ(listener->Heard, row.heard);
        TCurrentPrinter* current = CurrentPrinter();
        if (!row.currentAfter) {
            EXPECT_EQ(current, nullptr);
            // The platform's printer must be cleared too, or jobs would still go to a printer that
            // is gone. The record checks below need a printer, so this row ends here.
            EXPECT_EQ(PlatformPrinter().Name(), "");
            continue;
        }
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetDeviceName(), row.currentAfter);
        EXPECT_EQ(current->GetRecord().Settings()->PaperSize, row.paperAfter);
        EXPECT_EQ(PlatformPrinter().Name(), row.currentAfter) << "jobs go to the same printer";
        EXPECT_EQ(PlatformPrinter().Settings().PaperSize, row.paperAfter);
    }
}

TEST_F(PrinterControlTest, AFailingListenerDoesNotStopTheWatch)
{
    // It throws at the list message, the first one sent after a removal.
    struct TThrowing : TPrinterListenerAdapter {
        void PrinterListChanged() override { throw Exception("boom"); }
    };
    PrinterControl().AddListener(std::make_shared<TThrowing>());
    backend->Remove("Inkjet");
    EXPECT_NO_THROW(PrinterControl().CheckPrinterChanges());
    // One printer left shows that the new list was taken over in spite of the exception.
    EXPECT_EQ(PrinterControl().GetPrinterList().Count(), 1);
}

TEST_F(PrinterControlTest, AListenerMayLeaveWhileItIsTold)
{
    struct TLeaving : TRecordingListener {
        void CurrentPrinterChanged() override
        {
            // The letter is recorded before leaving, so that the call which removes the listener
            // still counts.
            TRecordingListener::CurrentPrinterChanged();
            PrinterControl().RemoveListener(this);
        }
    };
    // This pointer keeps the object alive while it removes itself from inside its own method.
    const auto leaving = std::make_shared<TLeaving>();
    const auto staying = Listen();
    PrinterControl().AddListener(leaving);
    PrinterControl().SelectPrinter(1);
    // The second change tells the two apart: the one that left has heard one C, the one that
    // stayed two.
    PrinterControl().SelectPrinter(0);
    EXPECT_EQ(leaving->Heard, "C");
    EXPECT_EQ(staying->Heard, "CC");
}

} // namespace
