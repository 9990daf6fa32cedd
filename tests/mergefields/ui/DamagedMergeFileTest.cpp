// A damaged Access database or Excel workbook typed into the merge binding pop-up: the
// libraries' faults kept from the fuzz runs end in the open error, read in the reader
// process, and the design keeps its binding and its objects; a sheet the reader refuses
// shows the reader's message.

#include "DataGridTestSupport.h"
#include "mergedata/DAOFixtures.h"

#include "mergefields/ui/PopupSetPutinForm.h"

#include <QDir>
#include <QLineEdit>

namespace {

class DamagedMergeFileTest : public DataGridTest {
protected:
    void SetUp() override
    {
        DataGridTest::SetUp();
        form = std::make_unique<TPopupSetPutinForm>(control, grid.get(), &editor, window.get());
    }
    void TearDown() override
    {
        form.reset();
        DataGridTest::TearDown();
    }

    std::unique_ptr<TPopupSetPutinForm> form;
};

TEST_F(DamagedMergeFileTest, EachKeptLibraryFindingShowsTheOpenErrorAndKeepsTheBinding)
{
    const struct {
        const char* folder;
        int kind;
        const char* name;
    } findings[] = {{"access_database", dkAccess, "damaged.mdb"}, {"../regressions/excel_workbook", dkExcel, "damaged.xls"}};
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    TPutinInfo* old = Binding();
    const int faces = sheet->FrontCards().Count();
    for (const auto& finding : findings) {
        SCOPED_TRACE(finding.folder);
        const QDir dir(QStringLiteral(RM_LIBRARY_FINDINGS_DIR "/") + QLatin1String(finding.folder));
        const QStringList inputs = dir.entryList(QDir::Files);
        ASSERT_FALSE(inputs.isEmpty());
        const QString path = csvFolder.filePath(QLatin1String(finding.name));
        ASSERT_TRUE(QFile::copy(dir.filePath(inputs.first()), path));
        form->TakeWorkingCopy();
        form->KindChosen(finding.kind);
        messages->Shown.clear();
        form->PathEdit()->setText(path);
        form->PathEdited();
        ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
        // Without a sanitizer libmdb reads past its page into names of its own making, whose
        // table then does not open.
        const AnsiString& shown = messages->Shown[0].Text;
        EXPECT_TRUE(shown.find(Sjis("データベースをオープンできません")) != std::string::npos ||
                    shown.find(Sjis("」を開けません")) != std::string::npos)
            << ShownTexts();
        EXPECT_EQ(Binding(), old);
        EXPECT_TRUE(old->IsOpen());
        EXPECT_EQ(sheet->FrontCards().Count(), faces);
    }
}

// A sheet whose body is not where the workbook's sheet list says.
TEST_F(DamagedMergeFileTest, ASheetTheReaderRefusesShowsTheReadersMessage)
{
    const QString path = csvFolder.filePath(QStringLiteral("lost.xls"));
    ASSERT_TRUE(WriteWorkbookLosingItsSheet(path));
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    TPutinInfo* old = Binding();
    form->TakeWorkingCopy();
    form->KindChosen(dkExcel);
    messages->Shown.clear();
    form->PathEdit()->setText(path);
    form->PathEdited();
    ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
    EXPECT_EQ(messages->Shown[0].Text,
              Sjis("テーブル「S$」を開けません\r") + QStringToSjis(path) +
                  Sjis(" - データベースをオープンできません\rブックが壊れています（シート「S」のデータが見つかりません）"));
    EXPECT_EQ(Binding(), old);
}

} // namespace
