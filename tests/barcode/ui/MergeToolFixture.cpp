#include "MergeToolFixture.h"

#include "../../mergefields/MergeFieldsTestSupport.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "mergedata/SheetPutinExt.h"

#include <QListWidget>

void MergeToolTest::SetUp()
{
    BarcodeUiTest::SetUp();
    auto binding = std::make_unique<TRecordsBinding>();
    auto& fields = static_cast<TEasySQL&>(*binding->SQLSetting).FieldList;
    fields.Add(Sjis("氏名"), ftString, nullptr);
    fields.Add(Sjis("金額"), ftInteger, nullptr);
    fields.Add(Sjis("写真"), ftGraphic, nullptr);
    Sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
}

void MergeToolTest::TearDown()
{
    SetModalHandler({});
    BarcodeUiTest::TearDown();
}

void MergeToolTest::ActOnChooser(std::function<void(TPutinSelectDlg& dialog)> act)
{
    SetModalHandler([act = std::move(act)](QDialog& dialog) {
        auto* chooser = dynamic_cast<TPutinSelectDlg*>(&dialog);
        ASSERT_TRUE(chooser) << "another dialog opened";
        act(*chooser);
    });
}

QStringList MergeToolTest::Listed(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}
