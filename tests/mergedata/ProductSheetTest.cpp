// The product's sheet classes: the merge binding opened while the sheet is current, the
// print-settings side file beside the design file, and the way to the older format.

#include "ProductTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Print settings whose side file holds their count as text, so that the tests see what was
// written and read.
class TSideFileSettings : public TSheetPrintSettings {
public:
    // Static, so that a test can work out the file's name without a settings object: "design.PMD"
    // gives "design.PMD.side".
    static AnsiString SidePath(const AnsiString& designPath) { return designPath + ".side"; }

    void SaveToFile(const AnsiString& designPath) override
    {
        QFile file(SjisToQString(SidePath(designPath)));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(Count));
    }
    // A side file that can't be opened leaves Count as it was; text that is no number makes it 0.
    void LoadFromFile(const AnsiString& designPath) override
    {
        QFile file(SjisToQString(SidePath(designPath)));
        if (file.open(QIODevice::ReadOnly))
            Count = file.readAll().toInt();
    }
};

// The settings factory and the older format's hooks live outside the fixture and outlast a test.
// They are saved before the test body can replace them and put back afterwards, so that no test
// sees another's hooks.
class ProductSheetTest : public ProductTest {
protected:
    void SetUp() override
    {
        ProductTest::SetUp();
        savedSettings = SheetManager().PrintSettingsFactory;
        savedFormat = OldDesignFormat();
    }
    void TearDown() override
    {
        SheetManager().PrintSettingsFactory = savedSettings;
        OldDesignFormat() = savedFormat;
        ProductTest::TearDown();
    }

    // Gives the sheet a binding with the two labels a and b. The sheet's extension takes
    // ownership, so the returned reference is good only while the sheet lives and keeps this
    // binding.
    TListBinding& Bind(TSheetObject& sheet)
    {
        auto binding = std::make_unique<TListBinding>(std::vector<AnsiString>{"a", "b"});
        TListBinding& raw = *binding;
        RM(sheet).PutinExt().SetPutinInfo(std::move(binding));
        return raw;
    }

    std::function<std::unique_ptr<TSheetPrintSettings>()> savedSettings;
    TOldDesignFormat savedFormat;
};

// Each state is set twice: the repeated call changes nothing, so Opens and Closes both stay at 1.
// Opening also leaves the binding on its first label, index 0.
TEST_F(ProductSheetTest, BecomingCurrentOpensTheBindingAndLeavingClosesIt)
{
    auto sheet = NewSheet(Grid12());
    TListBinding& binding = Bind(*sheet);
    sheet->SetActive(true);
    sheet->SetActive(true);
    EXPECT_EQ(binding.Opens, 1) << "only a change opens";
    EXPECT_TRUE(binding.IsOpen());
    EXPECT_EQ(binding.DataIndex(), 0);
    EXPECT_TRUE(messages->Shown.empty());
    sheet->SetActive(false);
    sheet->SetActive(false);
    EXPECT_EQ(binding.Closes, 1);
    EXPECT_FALSE(binding.IsOpen());
}

// The failed opening doesn't stop the sheet from becoming current. The binding still gets one
// Close, and the single message joins the general text and OpenError with a carriage return.
TEST_F(ProductSheetTest, ABindingThatCannotOpenIsClosedAndTheUserTold)
{
    auto sheet = NewSheet(Grid12());
    TListBinding& binding = Bind(*sheet);
    binding.OpenError = "no such folder";
    sheet->SetActive(true);
    EXPECT_TRUE(sheet->IsActive());
    EXPECT_EQ(binding.Closes, 1);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "差込ファイルを読み出すことができませんでした。\rno such folder")
        << "the binding's own reason";
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Information);
}

TEST_F(ProductSheetTest, AStoredBindingWithoutEngineCannotOpen)
{
    // A plain TPutinInfo is used here instead of TListBinding, with only its Database filled in.
    // Its opening fails, which leaves one message and a count of 0.
    auto sheet = NewSheet(Grid12());
    auto binding = std::make_unique<TPutinInfo>();
    binding->Database = TPutinDatabase::CreateForEngine(ecTextEngine);
    RM(*sheet).PutinExt().SetPutinInfo(std::move(binding));
    sheet->SetActive(true);
    EXPECT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(RM(*sheet).PutinExt().DataCount(), 0);

    auto unbound = NewSheet(Grid12());
    unbound->SetActive(true);
    // Without a binding the count is a fixed 2000000000, not 0, so an unbound sheet isn't limited
    // by data. The message count stays at the 1 left by the first sheet.
    EXPECT_EQ(RM(*unbound).PutinExt().DataCount(), 2000000000);
    EXPECT_EQ(messages->Shown.size(), 1u) << "a sheet without binding opens nothing";
}

TEST_F(ProductSheetTest, TheBindingSelectsLabelsWithinItsCount)
{
    TListBinding binding({"a", "b"});
    struct Row {
        int32_t index;
        const char* answer;
    };
    // The answer is either the label or the text of the exception. With two labels, index 1 gives
    // "b"; index 2 throws in SetDataIndex, so GetLinkValue is never reached, answer stays empty
    // and the raised text is compared instead.
    const Row rows[] = {{0, "a"}, {1, "b"}, {2, "SetDataIndex"}, {-1, "SetDataIndex"}};
    for (const Row& row : rows) {
        AnsiString answer;
        const AnsiString raised = MessageOf([&] {
            binding.SetDataIndex(row.index);
            answer = binding.GetLinkValue();
        });
        EXPECT_EQ(answer.empty() ? raised : answer, row.answer) << row.index;
    }
    // With the link field's name gone, GetLinkValue itself throws, although the labels are still
    // there.
    binding.LinkField.clear();
    EXPECT_EQ(MessageOf([&] { binding.GetLinkValue(); }), "GetLinkValue");

    // The base class holds no labels: index 0 is accepted and gives an empty value, index 1 is
    // refused, and Open always throws here.
    TPutinInfo empty;
    empty.LinkField = "L";
    empty.SetDataIndex(0);
    EXPECT_EQ(MessageOf([&] { empty.SetDataIndex(1); }), "SetDataIndex") << "no labels: only 0";
    EXPECT_EQ(empty.GetLinkValue(), "");
    EXPECT_EQ(MessageOf([&] { empty.Open(); }), "TPutinInfo.Open");
}

TEST_F(ProductSheetTest, TheSideFileIsWrittenAfterASuccessfulSaveAndReadAfterAnOpen)
{
    // Installed before either sheet exists, so that both the saved sheet and the reopened one get
    // settings that use the side file.
    SheetManager().PrintSettingsFactory = [] { return std::make_unique<TSideFileSettings>(); };
    auto sheet = NewSheet(Grid12());
    sheet->PrintingInfo().Count = 37;
    const AnsiString path = PathOf("design.PMD");
    ASSERT_TRUE(sheet->SaveToFile(path));
    // The count 37 is written as the two characters 3 and 7, and toInt turns them back into 37 for
    // the reopened sheet, which is a separate object.
    EXPECT_EQ(FileBytes(TSideFileSettings::SidePath(path)), Bytes({'3', '7'}));

    auto back = SheetManager().OpenSheet(path);
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_NE(dynamic_cast<TGYSheetObject*>(back.get()), nullptr);
    EXPECT_EQ(back->PrintingInfo().Count, 37);

    // The folder "missing" is never made, so the design file can't be written; SaveToFile returns
    // false and no side file may appear.
    const AnsiString nowhere = PathOf("missing/design.PMD");
    EXPECT_FALSE(sheet->SaveToFile(nowhere));
    EXPECT_FALSE(QFileInfo::exists(SjisToQString(TSideFileSettings::SidePath(nowhere))));
    messages->Shown.clear();
    EXPECT_EQ(SheetManager().OpenSheet(PathOf("none.PMD"), true), nullptr);
}

// The same five bytes are opened twice. With no hooks installed the file is refused with a
// message; once they are, it is recognised by its leading bracket and imported.
TEST_F(ProductSheetTest, TheOlderFormatIsReadThroughItsInstalledReader)
{
    const AnsiString path = PathOf("old.PMD");
    WriteFileBytes(path, Bytes{'[', 'O', 'l', 'd', ']'});
    EXPECT_FALSE(TSheetObject::IsDesignFile(path));
    EXPECT_EQ(SheetManager().OpenSheet(path), nullptr);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "不正なデータファイルです") << "no reader: not this format";

    std::vector<std::string> imported;
    OldDesignFormat().IsOldDesignFile = [](const AnsiString& p) { return FileBytes(p).at(0) == '['; };
    // The hook has to give the sheet its layout itself, here through NewType. It captures the
    // local list by reference, which holds because TearDown puts the saved hooks back before
    // another test runs.
    OldDesignFormat().ImportOldDesign = [&](TSheetObject& sheet, const AnsiString& p) {
        imported.push_back(p);
        sheet.NewType(Grid12(), {});
    };
    EXPECT_TRUE(TSheetObject::IsDesignFile(path));
    auto sheet = SheetManager().OpenSheet(path);
    ASSERT_NE(sheet, nullptr) << ShownTexts();
    // One entry means that IsDesignFile only asked the recognising hook, and that OpenSheet
    // imported the file once.
    EXPECT_EQ(imported, std::vector<std::string>{path});
    EXPECT_NE(dynamic_cast<TGYSheetObject*>(sheet.get()), nullptr);
    // The hook above doesn't set this flag itself; the sheet carries it after coming in through
    // the older format's reader.
    EXPECT_TRUE(sheet->Flags & shfOldFormat);
}

} // namespace
