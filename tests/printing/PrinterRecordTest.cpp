// A printer as the program stores it: the device-settings block, kept byte for byte whatever
// its form, the driver check, capabilities and orientation, copies and the printer's dialog.

#include "PrintingTestSupport.h"
#include "foundation/BinaryRecords.h"
#include "printing/DeviceModeBlock.h"
#include "printing/PrinterRecord.h"
#include "support/TestSupport.h"

namespace {

// The fake laser's defaults turned, on both sides, collated, with options of CUPS.
TDeviceSettings Landscape()
{
    TDeviceSettings s = FakePrinter(QStringLiteral("Laser")).Defaults;
    // The lengths of these two names, 5 and 15 bytes, are counted in the orientation offset used
    // further down. Changing a name here moves that offset.
    s.DeviceName = QStringLiteral("Laser");
    s.DriverName = QStringLiteral("Fake Laser 1000");
    s.Orientation = TPaperOrientation::Landscape;
    s.Duplex = TDuplexMode::ShortEdge;
    s.Collate = true;
    s.Copies = 3;
    // The Japanese value makes sure that text beyond ASCII survives the block as well.
    s.Options = {{QStringLiteral("print-color-mode"), QStringLiteral("monochrome")},
                 {QStringLiteral("job-name"), QStringLiteral("見積書")}};
    return s;
}

class PrinterRecordTest : public PrintingTest {
protected:
    // The record's block as it goes into the side file (without its length).
    static Bytes BlockOf(const TPrinterRecord& record)
    {
        const Bytes all = Written([&](TStream& s) { record.SaveToStream(s); });
        // SaveToStream puts a four-byte length in front of the block, and that is skipped here.
        return Bytes(all.begin() + 4, all.end());
    }
    // The opposite of BlockOf: the length goes back in front and the record reads it. Only the
    // block is loaded, so the record has no device name until a test sets one.
    static TPrinterRecord RecordFromBlock(const Bytes& block)
    {
        TMemoryStream stream;
        WriteLong(stream, static_cast<int32_t>(block.size()));
        stream.WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
        // Back to the start, since writing left the position at the end.
        stream.SetPosition(0);
        TPrinterRecord record;
        record.LoadFromStream(stream);
        return record;
    }
};

TEST_F(PrinterRecordTest, SettingsOfOursRoundTripByteForByte)
{
    const TDeviceSettings plain = *backend->DefaultSettings(QStringLiteral("Laser"));
    // The driver's own defaults, settings with the optional parts filled, and settings with
    // nothing set: the empty ones must survive too.
    for (const TDeviceSettings& settings : {plain, Landscape(), TDeviceSettings{}}) {
        const std::vector<uint8_t> bytes = DeviceModeBytes(settings);
        const std::optional<TDeviceSettings> back = ParseDeviceMode(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, settings);
        // The same bytes once more through a record, because saving a design again must not alter
        // its block.
        const TPrinterRecord record = RecordFromBlock(bytes);
        ASSERT_TRUE(record.Settings());
        EXPECT_EQ(BlockOf(record), bytes);
    }
}

TEST_F(PrinterRecordTest, TheBlockStartsWithItsSignatureAndVersion)
{
    const std::vector<uint8_t> bytes = DeviceModeBytes(TDeviceSettings{});
    // Six bytes of signature, then the version as a two-byte word, low byte first: 01 00 is
    // version 1.
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 8)), "43 55 50 53 44 4D 01 00");
}

// Blocks that are not ours as written here: kept as read, never applied.
TEST_F(PrinterRecordTest, OtherBlocksAreKeptAsTheyWereAndNeverApplied)
{
    const Bytes ours = DeviceModeBytes(Landscape());
    Bytes windows(156, 0); // a Windows device mode: device name, then version words
    const std::string device = "HP LaserJet 4";
    std::copy(device.begin(), device.end(), windows.begin());
    Bytes laterVersion = ours;
    // Byte 6 is the low byte of the version word, so this makes version 2 of an otherwise good
    // block.
    laterVersion[6] = 2;
    Bytes trailing = ours;
    // One byte too many is enough: a block counts as ours only if it ends exactly where its
    // contents do.
    trailing.push_back(0);
    Bytes badOrientation = ours;
    // Orientation word after the signature, version, two names and the field mask.
    const size_t orientationAt = 8 + 4 + 5 + 4 + 15 + 4;
    // Guards the offset: landscape is stored as 2, so if the layout or the names change, the test
    // stops here instead of spoiling some other byte.
    ASSERT_EQ(badOrientation[orientationAt], 2);
    badOrientation[orientationAt] = 7;
    const Bytes truncated(ours.begin(), ours.end() - 3);

    struct Row {
        const char* why;
        Bytes block;
    };
    for (const Row& row : {Row{"a Windows device mode", windows}, Row{"a later version of ours", laterVersion},
                           Row{"bytes after ours", trailing}, Row{"an orientation of no kind", badOrientation},
                           Row{"cut short", truncated}}) {
        SCOPED_TRACE(row.why);
        TPrinterRecord record = RecordFromBlock(row.block);
        // The block alone does not name the printer, and the job's defaults below are looked up by
        // device name.
        record.DeviceName = "Laser";
        // Two separate questions: HasDeviceMode says that a block is held, Settings says that it
        // was understood. Code that needs values must ask the second.
        EXPECT_FALSE(record.Settings());
        EXPECT_TRUE(record.HasDeviceMode());
        EXPECT_EQ(BlockOf(record), row.block);
        EXPECT_FALSE(record.IsSameDriver()) << "so restoring it asks the user to set the printer again";
        EXPECT_EQ(Utf8MessageOf([&] { record.GetOrientation(); }), "Orientation not supported");
        EXPECT_EQ(record.SettingsForJob(), *backend->DefaultSettings(QStringLiteral("Laser"))) << "a job takes the defaults";
        // A copy must carry the bytes that were not understood too, or duplicating a design would
        // lose them.
        EXPECT_EQ(BlockOf(*record.Clone()), row.block);
    }
}

TEST_F(PrinterRecordTest, BlockLengthsAreBoundedBeforeAnythingIsRead)
{
    struct Row {
        const char* why;
        int32_t length;
        size_t bytesAfter;
    };
    // The last row promises 100 bytes and has 99, the smallest shortage possible.
    for (const Row& row : {Row{"negative", -1, 10}, Row{"beyond any driver", MaxDeviceModeBytes + 1, 70000},
                           Row{"beyond the file", 100, 99}}) {
        SCOPED_TRACE(row.why);
        TMemoryStream stream;
        WriteLong(stream, row.length);
        const Bytes rest(row.bytesAfter, 0);
        stream.WriteBuffer(rest.data(), static_cast<int64_t>(rest.size()));
        stream.SetPosition(0);
        TPrinterRecord record;
        EXPECT_EQ(Utf8MessageOf([&] { record.LoadFromStream(stream); }), "ファイル構造が異常です");
        // Only the four bytes of the length were consumed, so the length is judged before any of
        // the block is read.
        EXPECT_EQ(stream.GetPosition(), 4);
    }
    // A length of zero is valid and means no block. It is saved again as an empty one.
    const TPrinterRecord empty = RecordFromBlock({});
    EXPECT_FALSE(empty.HasDeviceMode());
    EXPECT_TRUE(BlockOf(empty).empty());
}

TEST_F(PrinterRecordTest, TheDriverCheckComparesWithTheDriversDefaults)
{
    // IsSameDriver asks the backend at the time of the call, so the same record gives different
    // answers below as the fake printer changes.
    TPrinterRecord stored("Laser", "", "", true);
    EXPECT_TRUE(stored.IsSameDriver()) << "an empty driver name matches any";
    // The orientation now differs from the defaults, but the check is about which driver made the
    // settings, not about their values.
    stored.SetOrientation(true);
    EXPECT_TRUE(stored.IsSameDriver()) << "changed settings are still the driver's";

    backend->Find(QStringLiteral("Laser"))->Entry.Driver = QStringLiteral("Laser 2000");
    EXPECT_FALSE(stored.IsSameDriver()) << "a new driver";
    // The old name is put back so that only the failure to open the printer can decide the next
    // check.
    backend->Find(QStringLiteral("Laser"))->Entry.Driver = QStringLiteral("Fake Laser 1000");
    backend->Find(QStringLiteral("Laser"))->Opens = false;
    EXPECT_FALSE(stored.IsSameDriver()) << "a printer that cannot be opened";
    EXPECT_FALSE(TPrinterRecord("Laser", "", "", false).IsSameDriver()) << "no settings stored";
}

TEST_F(PrinterRecordTest, CopiesLeaveTheDriverNameOut)
{
    TPrinterRecord original("Inkjet", "Ink 20", "", true);
    original.SetOrientation(true);
    // The name is left empty because an empty driver name matches any driver when the copy is
    // looked up; the settings still tell which driver they came from.
    const std::unique_ptr<TPrinterRecord> copy = original.Clone();
    EXPECT_EQ(copy->DeviceName, "Inkjet");
    EXPECT_EQ(copy->DriverName, "");
    EXPECT_EQ(copy->Settings(), original.Settings());

    TPrinterRecord target("Laser", "Fake Laser 1000", "", true);
    // Assign takes the device and the settings but leaves the target's driver name, so the target
    // now pairs the inkjet with the laser's driver. Code that assigns across printers has to deal
    // with that name itself, or the look-up by both names fails.
    target.Assign(original);
    EXPECT_EQ(target.DeviceName, "Inkjet");
    EXPECT_EQ(target.DriverName, "Fake Laser 1000") << "kept, not copied";
    EXPECT_TRUE(target.GetOrientation());
}

TEST_F(PrinterRecordTest, CapabilitiesFollowTheFieldBitsWithBitsFiveToSevenUnmapped)
{
    struct Row {
        uint32_t fields;
        std::vector<int> members;
    };
    // Bits 0 to 4 are members 0 to 4; from bit 8 on the member is the bit less 3. So 0x200 is bit
    // 9 and member 6, and 0x40000000 is bit 30 and member 27. 0x11F holds bits 0 to 4 and 8,
    // giving members 0 to 5. Bits 5 to 7 and bit 31 give none.
    for (const Row& row : {Row{0x00000001, {0}}, Row{0x00000200, {6}}, Row{0x000000E0, {}},
                           Row{0x0000011F, {0, 1, 2, 3, 4, 5}}, Row{0x40000000, {27}}, Row{0x80000000, {}}}) {
        const TDeviceCapabilities set = TDeviceCapabilities::FromFields(row.fields);
        std::vector<int> members;
        for (int m = 0; m < DeviceCapabilityCount; ++m)
            if (set.Test(m))
                members.push_back(m);
        EXPECT_EQ(members, row.members) << std::hex << row.fields;
    }
}

TEST_F(PrinterRecordTest, OrientationNeedsTheDeviceToKnowIt)
{
    TPrinterRecord record("Laser", "", "", true);
    EXPECT_FALSE(record.GetOrientation());
    record.SetOrientation(true);
    EXPECT_TRUE(record.GetOrientation());
    // Only the bit that says the device knows orientation is cleared; the value itself stays. Both
    // reading and setting must go by the bit.
    record.MutableSettings()->Fields &= ~DeviceField::Orientation;
    EXPECT_EQ(Utf8MessageOf([&] { record.GetOrientation(); }), "Orientation not supported");
    EXPECT_EQ(Utf8MessageOf([&] { record.SetOrientation(false); }), "Orientation not supported");
}

TEST_F(PrinterRecordTest, ThePrintersDialogChangesTheRecordOnlyWhenAccepted)
{
    TPrinterRecord record("Laser", "", "", true);
    // A copy of the settings, so that it stays as it was whatever the dialog does to the record.
    const auto before = record.Settings();
    bool accept = false;
    // The dialog changes the settings it is handed even when it is then cancelled, so the record
    // must give it a copy and take that over only on acceptance. The flag is captured by
    // reference, which lets the second call accept.
    backend->PropertiesDialog = [&](TDeviceSettings& s) {
        s.PaperSize = 13;
        s.Orientation = TPaperOrientation::Landscape;
        return accept;
    };
    EXPECT_FALSE(record.EditProperties());
    EXPECT_EQ(record.Settings(), before);
    accept = true;
    EXPECT_TRUE(record.EditProperties());
    EXPECT_EQ(record.Settings()->PaperSize, 13);
    EXPECT_TRUE(record.GetOrientation());
}

} // namespace
