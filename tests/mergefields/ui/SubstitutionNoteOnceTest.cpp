// The note of values whose characters took a near form or "?" comes once per load of the data:
// a design bound to a CSV, a workbook or an ODBC table tells it when it opens, and a print, a
// switch to another design and back, and 終了 with its save questions read the same data
// again without telling it again. Its count is the count of such values, a value that runs on
// over lines counted too.

#include "DataGridTestSupport.h"
#include "../../mergedata/OdbcFixtures.h"
#include "../../printing/ui/SaveDialogScript.h"

#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutin.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "platform/printers/QtPrinters.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrinterControl.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PrintSettingsPanel.h"

#include <functional>

namespace {

constexpr const char* kNoteMark = "置き換えて読み込みました";

class SubstitutionNoteOnceTest : public DataGridPrintTest {
protected:
    // The notes told so far, as the box shows them.
    std::vector<std::string> Notes() const
    {
        std::vector<std::string> notes;
        for (const auto& shown : messages->Shown) {
            const std::string text = ModelPathToDisplay(shown.Text).toStdString();
            if (text.find(kNoteMark) != std::string::npos)
                notes.push_back(text);
        }
        return notes;
    }
    // Opens a design bound so, with a merge text of the field on its first face, as the
    // program opens one: it becomes current and its grid shows its records.
    TSheetObject* OpenBound(std::unique_ptr<TPutinInfo> binding, const char* field)
    {
        std::unique_ptr<TSheetObject> made = NewSheet(Grid12());
        auto text = std::make_unique<TDrawPutin>();
        text->Frame() = TCoordRect(500, 500, 4000, 1200);
        text->Putin().FieldName = Sjis(field);
        text->Char().FontSize = 10;
        made->FrontCards().GetItem(0)->AddObject(std::move(text));
        made->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
        TSheetObject* bound = made.get();
        control.OpenSheetList()->AddSheet(std::move(made));
        EXPECT_TRUE(bound->FindExtension<TSheetPutinExt>()->PutinInfo()->IsOpen()) << ShownTexts();
        sheet = bound;
        ShowGrid();
        return bound;
    }
    // 印刷 from the print tab with the built-in PDF printer into a file of the folder.
    void PrintFromTab(TSheetObject& design, const char* name)
    {
        TPrintSettingsPanel panel;
        ASSERT_TRUE(panel.Manager().BindSheet(&design)) << ShownTexts();
        TPrinterControl& printers = PrinterControl();
        printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        panel.Manager().UpdateControls();
        TSaveDialogScript script({csvFolder.filePath(QString::fromUtf8(name))});
        EXPECT_TRUE(panel.Manager().Print()) << ShownTexts();
    }
};

TEST_F(SubstitutionNoteOnceTest, EachSourceTellsItsNoteOnceWhateverReadsItAgain)
{
    UseOdbcFixture();
    WriteCsv("祝〜.csv", "番号,氏名\r\nK01,山田🎉\r\nK02,\"ソフト\r\n太郎🎊\"\r\nK03,表紙\r\nK04,김\r\n");
    const QString book = csvFolder.filePath(QStringLiteral("名簿김.xls"));
    WriteRosterWorkbook(book, QStringLiteral("[('番号', '氏名'), ('K01', '김철수'), ('K02', '山田'), ('K03', 'josé🎉')]"));
    const struct {
        const char* Source;
        std::function<std::unique_ptr<TPutinInfo>()> Binding;
        const char* Field;
        const char* Note;
    } sources[] = {
        {"CSV",
         [&] {
             return CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)", Folder(),
                                                  PathToModel(QStringLiteral("祝〜.csv")));
         },
         "番号", "「祝〜.csv」の3件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r（最初は項目「氏名」の1件目）"},
        {"workbook",
         [&] { return CreatePutinInfoFromConnection("Microsoft Excel Driver (*.xls)", PathToModel(book), Sjis("名簿$")); },
         "番号", "「名簿$」の2件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r（最初は項目「氏名」の1件目）"},
        {"ODBC", [] { return CreatePutinInfoFromDataSource("Fixture", "wide"); }, "name",
         "「wide」の1件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r（最初は項目「name」の1件目）"},
    };
    TOpenSheetList& designs = *control.OpenSheetList();
    TSheetObject* other = sheet;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.Source);
        messages->Shown.clear();
        TSheetObject* design = OpenBound(source.Binding(), source.Field);
        const std::vector<std::string> once{source.Note};
        EXPECT_EQ(Notes(), once) << "open";

        PrintFromTab(*design, source.Source);
        EXPECT_EQ(Notes(), once) << "print";

        designs.SelectSheet(designs.IndexOfSheet(other));
        designs.SelectSheet(designs.IndexOfSheet(design));
        EXPECT_EQ(designs.GetCurrentSheet(), design);
        EXPECT_EQ(Notes(), once) << "window switch";

        // 終了: each changed design is made current for its question.
        other->SetModified();
        design->SetModified();
        designs.SelectSheet(designs.IndexOfSheet(other));
        messages->Answers = {TMsgResult::No, TMsgResult::No};
        EXPECT_TRUE(designs.QuerySaveModified());
        EXPECT_EQ(Notes(), once) << "Ctrl+Q";

        grid->SetSheet(nullptr);
        design->ClearModified();
        other->ClearModified();
        designs.SelectSheet(designs.IndexOfSheet(design));
        ASSERT_TRUE(designs.Close());
        sheet = other;
    }
}

} // namespace
