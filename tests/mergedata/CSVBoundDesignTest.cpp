// A design bound to a folder of CSV files: stored in the design file, opened when the sheet
// becomes current, and filtered by the label library through its link field.

#include "CSVFixtures.h"
#include "ProductTestSupport.h"
#include "foundation/PathUtils.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Binds sheets to list.csv in a temporary folder and checks what opening that binding yields:
// record counts, field values or a shown reason. Bind writes the file and hands the binding to the
// sheet; the records are read later, when the sheet becomes active or the binding's Open is
// called, so a test can change the file or the link field in between. Log text produced while a
// spoiled file is opened goes to a list here instead of the test output.
std::vector<QString>& Logged()
{
    static std::vector<QString> lines;
    return lines;
}

// qInstallMessageHandler takes a plain function pointer, which cannot carry captured state, so the
// lines go to a static list.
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
    // Moves the binding to the label, counted from 0, and leaves it there. Only the first line of
    // the field is returned, or an empty string if there is none.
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
    // The quantities 2 and 1 add up to three labels: 0 and 1 show 山田, and 2 shows 佐藤.
    ASSERT_EQ(ext.DataCount(), 3);
    EXPECT_EQ(ValueOf(*ext.PutinInfo(), 0, Sjis("氏名")), Sjis("山田"));
    EXPECT_EQ(ValueOf(*ext.PutinInfo(), 2, Sjis("氏名")), Sjis("佐藤"));
    back->SetActive(false);
    EXPECT_FALSE(ext.PutinInfo()->IsOpen());
}

// A bound file that cannot be read: the user is told why, as the reader says it (a moved
// file also that it may have been moved), and the binding stays closed.
TEST_F(CSVBoundDesignTest, ARefusedCSVShowsItsReason)
{
    const std::string head = "差込ファイルを読み出すことができませんでした。\r";
    const std::string table = head + "テーブル「list.csv」を開けません\r";
    const std::string again = "\r再指定をしてください";
    const std::string moved = "\r差込ファイルが削除・移動された可能性があります。再度、差込ファイル読み込みを行ってください";
    std::string many = "Name\n";
    // The loop includes the limit itself, so the file has one record too many.
    for (int i = 0; i <= kMaxMergeRecords; ++i)
        many += "1\n";
    // The row with a zero byte passes the length 9 because a C string would end at that byte.
    const struct {
        const char* why;
        std::function<void(const TCSVFolder&)> spoil;
        std::string shown;
    } rows[] = {
        {"moved away", [](const TCSVFolder& f) { f.Remove("list.csv"); },
         head + "データベース内にテーブルが一つもありません" + moved},
        {"a link to a device",
         [](const TCSVFolder& f) {
             // A link cannot be created over an existing file, so the old one goes first.
             f.Remove("list.csv");
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), ModelPathToQString(PathCombine(f.Path(), "list.csv"))));
         },
         table + "「" + SjisToUtf8(folder.Path()) + "/list.csv」を読み出せません\rファイルではありません（パイプや装置などです）" +
             again},
        {"too many records", [&](const TCSVFolder& f) { f.Write("list.csv", many); },
         table + "「list.csv」のレコードが多すぎます。差し込みに使えるのは1,000,000件までです" + again},
        {"a line no text", [](const TCSVFolder& f) { f.Write("list.csv", std::string("Name\nA\n\0\n", 9)); },
         table + "「list.csv」の3行目に文字でないデータがあります。テキストファイルではありません" + again},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        messages->Shown.clear();
        auto sheet = NewSheet(Grid12());
        Bind(*sheet, "Name\nA\n");
        // The file is spoiled after a valid binding was made, so the failure arises on activation.
        row.spoil(folder);
        const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
        sheet->SetActive(true);
        qInstallMessageHandler(previous);
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), row.shown);
        EXPECT_FALSE(RM(*sheet).PutinExt().PutinInfo()->IsOpen());
        EXPECT_EQ(RM(*sheet).PutinExt().DataCount(), 0);
        // Bind writes to this path in the next round; a link left behind would send that text to
        // the device.
        folder.Remove("list.csv");
    }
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

    // The filter is applied while opening, so the binding was closed and is opened again once the
    // library knows k1. Records A and C stay, which makes C label 1.
    OpenLibrary();
    AddLibraryLabel(7, "k1", 0, "probe");
    ASSERT_EQ(binding.Open(), "");
    ASSERT_EQ(binding.DataCount(), 2);
    EXPECT_EQ(ValueOf(binding, 1, "Name"), "C");
    EXPECT_EQ(binding.GetLinkValue(), "k1");
    binding.Close();

    // Opening still succeeds with an empty message, but no record can match.
    binding.LinkField = "Gone";
    ASSERT_EQ(binding.Open(), "");
    EXPECT_EQ(binding.DataCount(), 0) << "a link field the table lacks";
}

} // namespace
