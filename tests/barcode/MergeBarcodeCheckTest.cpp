// Records whose merge barcode value cannot be encoded print the cross: before the job the user
// is told how many records, and why, once per record whatever its copies.

#include "BarcodeTestSupport.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/MergeBarcodeCheck.h"
#include "mergefields/MissingMergeFields.h"
#include "document/DrawGroup.h"
#include "document/SheetTestSupport.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "printing/PrintJobNotices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MergeBarcodeCheckTest : public SheetFileTest {
protected:
    // A JAN-13 merge barcode on the face, its check digit supplied.
    static std::unique_ptr<TDrawPutinBarcode> Jan13(const char* field)
    {
        auto barcode = CreateDrawObjectOf<TDrawPutinBarcode>();
        barcode->Frame() = TCoordRect(500, 400, 4500, 2900);
        barcode->Barcode().BarcodeRecord = RecordOfType(TBarcodeType::Jan13, 0);
        barcode->Putin().FieldName = Sjis(field);
        return barcode;
    }
    void Bind(const std::string& csv)
    {
        QFile file(folder.filePath(QStringLiteral("list.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(csv.data(), static_cast<qint64>(csv.size()));
        file.close();
        auto binding = CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)",
                                                     QStringToSjis(folder.path()), "list.csv");
        binding->QuantityField = Sjis("枚数");
        sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
        sheet->SetActive(true);
        ASSERT_TRUE(sheet->FindExtension<TSheetPutinExt>()->PutinInfo()->IsOpen());
    }

    QTemporaryDir folder;
    std::unique_ptr<TSheetObject> sheet = NewSheet(Grid12());
};

TEST_F(MergeBarcodeCheckTest, RecordsWhoseValueCannotBeEncodedAreCountedOnceEachWithTheirReasons)
{
    // In a group, as a user arranges a label.
    auto group = std::make_unique<TDrawGroup>();
    group->AddChild(Jan13("JAN"));
    sheet->FrontCards().GetItem(0)->AddObject(std::move(group));
    Bind(Sjis("番号,JAN,枚数\n"
              "R01,4901234567894,1\n"  // a whole symbol
              "R02,             ,3\n"  // spaces: three labels, one record
              "R03,4901234567895,1\n"  // a wrong check digit
              "R04,12345,1\n"          // too short
              "R05,,1\n"               // no value prints nothing, without a cross
              "R06,12345,0\n"));       // no copies: no label
    const TCrossedBarcodeRecords found = FindCrossedBarcodeRecords(*sheet);
    EXPECT_EQ(found.Records, 3);
    ASSERT_EQ(found.Reasons.Reasons().size(), 3u);
    EXPECT_EQ(found.Reasons.Reasons()[0].second, 1) << "three labels of one record count once";

    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(ConfirmPrintNotices(*sheet));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text),
              "差込バーコードの値が正しくない差込データが 3 件あります（数字でない文字があります（0に置き換えて描いています） 1 件、"
              "チェックデジットが違います 1 件、13桁の数字が必要です 1 件）。そのラベルのバーコードは×印で印刷され、読み取れません。\r\r"
              "このまま印刷しますか？");
}

// A design made on data with 住所1, 住所2 and 建物, bound to data without the last two: its
// customer barcode prints on no label, which is told before the job with the fields it lacks.
TEST_F(MergeBarcodeCheckTest, ABarcodeNamingFieldsTheDataLacksIsToldBeforeTheJob)
{
    sheet->FrontCards().GetItem(0)->AddObject(Jan13("JAN"));
    auto customer = CreateDrawObjectOf<TDrawPutinBarcode>();
    customer->Barcode().BarcodeRecord = RecordOfType(TBarcodeType::CustomerBarcode, 0);
    const TPoint symbol = BarcodeSymbolSize(customer->Barcode().BarcodeRecord, customer->SizingText(customer->Barcode()));
    customer->Frame() = TCoordRect(0, 3000, symbol.X, 3000 + symbol.Y);
    customer->Putin().Macro = true;
    customer->Putin().MacroLines = {Sjis("FLD(\"住所1\") + FLD(\"住所2\") + FLD(\"建物\") | JPC(FLD(\"郵便番号\"))")};
    sheet->FrontCards().GetItem(0)->AddObject(std::move(customer));
    Bind(Sjis("番号,郵便番号,住所1,枚数\nR01,1600023,東京都新宿区西新宿2-8-1,1\n"));
    const std::vector<TObjectMissingFields> missing = MergeObjectsMissingFields(*sheet);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(SjisToUtf8(missing[0].Object), "1面目の差込バーコード");
    EXPECT_EQ(missing[0].Fields, (TStrings{Sjis("住所2"), Sjis("建物")}));
    EXPECT_EQ(SjisToUtf8(missing[1].Object), "1面目の差込バーコード【JAN】");
    EXPECT_EQ(missing[1].Fields, TStrings{Sjis("JAN")});

    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(ConfirmPrintNotices(*sheet));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_NE(SjisToUtf8(messages->Shown[0].Text)
                  .find("差込データにない項目を使っている差込オブジェクトがあります。どのラベルにも印刷されません：\r"
                        "1面目の差込バーコード（「住所2」「建物」 がありません）\r"
                        "1面目の差込バーコード【JAN】（「JAN」 がありません）"),
              std::string::npos)
        << SjisToUtf8(messages->Shown[0].Text);

    sheet->SetActive(false);
    Bind(Sjis("番号,郵便番号,住所1,住所2,建物,JAN,枚数\nR01,1600023,東京都新宿区西新宿2-8-1,,,4901234567894,1\n"));
    EXPECT_TRUE(MergeObjectsMissingFields(*sheet).empty());
    EXPECT_TRUE(ConfirmPrintNotices(*sheet));
}

TEST_F(MergeBarcodeCheckTest, ValuesThatAllEncodeSayNothing)
{
    sheet->FrontCards().GetItem(0)->AddObject(Jan13("JAN"));
    Bind(Sjis("番号,JAN,枚数\nR01,4901234567894,2\nR02,,1\n"));
    EXPECT_EQ(FindCrossedBarcodeRecords(*sheet).Records, 0);
    EXPECT_TRUE(CrossedBarcodeNotices(*sheet).empty());
}

} // namespace
