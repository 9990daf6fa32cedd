// A design bound to a folder of CSV files: stored in the design file, opened when the sheet
// becomes current, and filtered by the label library through its link field.

#include "CSVFixtures.h"
#include "ProductTestSupport.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"

#include <gtest/gtest.h>

namespace {

std::vector<QString>& Logged()
{
    static std::vector<QString> lines;
    return lines;
}

void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    Logged().push_back(text);
}

class CSVBoundDesignTest : public ProductTest {
protected:
    // Binds the sheet to list.csv of the folder.
    void Bind(TSheetObject& sheet, const std::string& csv)
    {
        folder.Write("list.csv", csv);
        auto binding = CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)", folder.Path(), "list.csv");
        RM(sheet).PutinExt().SetPutinInfo(std::move(binding));
    }
    static AnsiString ValueOf(TPutinInfo& binding, int32_t label, const AnsiString& field)
    {
        binding.SetDataIndex(label);
        TStrings lines;
        binding.GetFieldValue(field, lines);
        return lines.empty() ? AnsiString() : lines.front();
    }

    TCSVFolder folder;
};

TEST_F(CSVBoundDesignTest, ADesignFileBoundToACSVFolderOpensAndLabelZeroReadsRecordOne)
{
    auto sheet = NewSheet(Grid12());
    Bind(*sheet, Sjis("氏名,枚数\n山田,2\n佐藤,1\n"));
    RM(*sheet).PutinExt().PutinInfo()->QuantityField = Sjis("枚数");
    const AnsiString path = PathOf("bound.PMD");
    ASSERT_TRUE(sheet->SaveToFile(path)) << ShownTexts();

    auto back = SheetManager().OpenSheet(path);
    ASSERT_NE(back, nullptr) << ShownTexts();
    TSheetPutinExt& ext = RM(*back).PutinExt();
    ASSERT_NE(ext.PutinInfo(), nullptr);
    EXPECT_EQ(ext.PutinInfo()->Database->EngineCode(), ecTextEngine);
    back->SetActive(true);
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
    ASSERT_EQ(ext.DataCount(), 3);
    EXPECT_EQ(ValueOf(*ext.PutinInfo(), 0, Sjis("氏名")), Sjis("山田"));
    EXPECT_EQ(ValueOf(*ext.PutinInfo(), 2, Sjis("氏名")), Sjis("佐藤"));
    back->SetActive(false);
    EXPECT_FALSE(ext.PutinInfo()->IsOpen());
}

TEST_F(CSVBoundDesignTest, AMovedCSVShowsTheFixedMessage)
{
    auto sheet = NewSheet(Grid12());
    Bind(*sheet, "Name\nA\n");
    folder.Remove("list.csv");
    Logged().clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    sheet->SetActive(true);
    qInstallMessageHandler(previous);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_TRUE(Logged()[0].contains(QStringLiteral("テーブル"))) << Logged()[0].toStdString() << ": the real reason is logged";
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text),
              "差込ファイルを読み出すことができませんでした。\r差込ファイルが削除・移動された可能性があります。"
              "再度、差込ファイル読み込みを行ってください");
    EXPECT_FALSE(RM(*sheet).PutinExt().PutinInfo()->IsOpen());
    EXPECT_EQ(RM(*sheet).PutinExt().DataCount(), 0);
}

TEST_F(CSVBoundDesignTest, TheLinkFieldKeepsRecordsTheLibraryKnows)
{
    auto sheet = NewSheet(Grid12());
    Bind(*sheet, "Name,Link\nA,k1\nB,k2\nC,k1\n");
    TPutinInfo& binding = *RM(*sheet).PutinExt().PutinInfo();
    binding.LinkField = "Link";
    ASSERT_EQ(binding.Open(), "");
    EXPECT_EQ(binding.DataCount(), 3) << "with no library open a link filters nothing";
    binding.Close();

    OpenLibrary();
    AddLibraryLabel(7, "k1", 0, "probe");
    ASSERT_EQ(binding.Open(), "");
    ASSERT_EQ(binding.DataCount(), 2);
    EXPECT_EQ(ValueOf(binding, 1, "Name"), "C");
    EXPECT_EQ(binding.GetLinkValue(), "k1");
    binding.Close();

    binding.LinkField = "Gone";
    ASSERT_EQ(binding.Open(), "");
    EXPECT_EQ(binding.DataCount(), 0) << "a link field the table lacks";
}

} // namespace
