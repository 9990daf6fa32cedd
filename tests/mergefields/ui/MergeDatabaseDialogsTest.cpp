// The merge database dialogs driven as a user would: the database chooser, the binding
// dialog over a workbook, a folder of dBASE tables and a folder of CSV files, the sort keys,
// the preview grid and the table's file opened in its application. Every dialog they open
// is answered by a script, every message recorded and every open caught.

#include "mergedata/DAOFixtures.h"

#include "foundation/PathUtils.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyNavigator.h"
#include "foundation/ui/NetDirSelectDlg.h"
#include "mergefields/DataGridModel.h"
#include "mergefields/ui/DBEditDlg.h"
#include "mergefields/ui/DataFileEditing.h"
#include "mergefields/ui/PutinDBDlg.h"
#include "mergefields/ui/PutinInfoDlg.h"
#include "mergefields/ui/SortEditDlg.h"
#include "platform/DataSet.h"
#include "platform/MessageService.h"
#include "support/TempHome.h"
#include "support/WidgetFitSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

namespace {

// Hands each dialog a function opens to the next step of the script, in order; nested
// dialogs come back here too.
class TDialogScript {
public:
    // The handler captures this, so the script must stay in place while dialogs open, which is why
    // copying is deleted below. Creating a second script inside a step of the first puts the
    // second's handler in charge.
    TDialogScript()
    {
        SetModalHandler([this](QDialog& dialog) {
            Titles << dialog.windowTitle();
            // A dialog with no step left is recorded as a nonfatal failure and left unanswered,
            // and its title is still in Titles for later checks.
            if (m_steps.empty()) {
                ADD_FAILURE() << "an unexpected dialog: " << dialog.windowTitle().toStdString();
                return;
            }
            // The step is moved out and popped before it runs, because it may open a nested dialog
            // that enters this handler again. That inner call must find the following step at the
            // front, and the running function must not live in a queue that changes under it.
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step(dialog);
        });
    }
    // An empty handler is installed, not the previous one, so after an inner script ends the outer
    // script no longer answers dialogs. Outer steps therefore have to be taken before an inner
    // script is created.
    ~TDialogScript() { SetModalHandler({}); }
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    // Steps can also be added after earlier ones have run, so one script can serve several dialogs
    // in sequence. Returning the script allows calls to be chained.
    TDialogScript& Then(std::function<void(QDialog&)> step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // Zero means every step was reached. Without this check a dialog that never opened would let
    // the test pass with its step's expectations unrun.
    size_t Pending() const { return m_steps.size(); }

    QStringList Titles;

private:
    std::deque<std::function<void(QDialog&)>> m_steps;
};

// The failure is nonfatal and a null pointer comes back for a dialog of another type, so callers
// must test the result before using it.
template <class T>
T* As(QDialog& dialog)
{
    T* typed = dynamic_cast<T*>(&dialog);
    EXPECT_NE(typed, nullptr) << "not the dialog expected: " << dialog.windowTitle().toStdString();
    return typed;
}

// Typed as a user would, Japanese through the input method as a committed string.
void TypeThroughInputMethod(QLineEdit* edit, const QString& text)
{
    // The old text is removed first, because a commit string is inserted at the cursor and would
    // otherwise join it. An empty text simply leaves the entry empty.
    edit->selectAll();
    edit->del();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    // The event is delivered directly to the edit before this call returns, so the dialog has
    // already reacted to the text when the next line of a test runs.
    QCoreApplication::sendEvent(edit, &typed);
}

// The row is the kind's position in the chooser's own order: DBASE, the fourth entry, gives 3. A
// kind missing from that order gives the array's length, one past the last row.
int KindIndex(int kind)
{
    const auto& order = TPutinDBDlg::kKindOrder;
    return static_cast<int>(std::find(std::begin(order), std::end(order), kind) - std::begin(order));
}

QStringList ItemTexts(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QStringList ItemTexts(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// Exactly the named items end up selected, whatever was selected before. A name that is not in the
// list is skipped silently, so tests check the lists' contents separately.
void SelectItems(QListWidget& list, const QStringList& texts)
{
    list.clearSelection();
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setSelected(texts.contains(list.item(i)->text()));
}

// Links and relative parts are resolved so that paths compare by the file they reach. Qt returns
// an empty string for a file that does not exist, so the file has to be there when this is called.
QString Canonical(const AnsiString& path)
{
    return QFileInfo(ModelPathToQString(path)).canonicalFilePath();
}

// The workbook's sheets 名簿 and 予備, by python3-xlwt.
const char* const kWorkbook = R"(
import xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('名簿')
for r, row in enumerate([('氏名', '数量'), ('山田花子', 2), ('佐藤一郎', 1), ('鈴木三郎', 3)]):
    for c, v in enumerate(row): ws.write(r, c, v)
spare = wb.add_sheet('予備')
spare.write(0, 0, '備考')
spare.write(1, 0, '予備一')
wb.save('名簿.xls')
)";

// The dBASE tables MEIBO (with a memo) and SUB, by python3-dbf.
const char* const kDbfTables = R"(
import dbf
t = dbf.Table('MEIBO', 'NAME C(20); QTY N(3,0); NOTE M', dbf_type='db3', codepage='cp932')
t.open(mode=dbf.READ_WRITE)
for row in (('山田', 2, 'メモ一'), ('佐藤', 1, 'メモ二'), ('鈴木', 3, '')):
    t.append(row)
t.close()
s = dbf.Table('SUB', 'CODE C(5)', dbf_type='db3', codepage='cp932')
s.open(mode=dbf.READ_WRITE)
s.append(('A1',))
s.close()
)";

} // namespace

// Each test gets its own temporary home and a message service that records instead of showing.
// Helpers write the sample sources and drive the chooser and binding dialog, and tests then read
// the answer together with the recorded messages.
class MergeDatabaseDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chooser fills its entry with the documents folder and browsing starts there, so the
        // folder must exist before a dialog is opened.
        QDir().mkpath(home.Documents());
        auto service = std::make_unique<TRecordingMessageService>();
        // The plain pointer is taken before ownership moves to the message service slot, as the
        // unique_ptr is empty afterwards.
        messages = service.get();
        SetMessageService(std::move(service));
    }
    // The recording service is given up here, so messages must not be used after this call.
    void TearDown() override { SetMessageService(nullptr); }

    // Joins the recorded messages, one to a line in UTF-8, mainly as the explanation printed when
    // an expectation fails.
    std::string Shown() const
    {
        std::string text;
        for (const auto& shown : messages->Shown)
            text += SjisToUtf8(shown.Text) + "\n";
        return text;
    }
    // Keeps the messages apart for exact comparison, including their number, their order and the
    // carriage returns inside them.
    std::vector<std::string> ShownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : messages->Shown)
            texts.push_back(SjisToUtf8(shown.Text));
        return texts;
    }
    QString Documents() const { return QDir(home.Documents()).absolutePath(); }

    // A failing Python run is recorded with its error output but does not stop the test. The path
    // is returned either way, so a missing workbook shows up again when it is opened.
    AnsiString WriteWorkbook(const TCSVFolder& folder)
    {
        std::string errors;
        EXPECT_TRUE(RunPython(folder, kWorkbook, errors)) << errors;
        return PathCombine(folder.Path(), Sjis("名簿.xls"));
    }
    // Both tables land in the given folder, which is itself the dBASE source. MEIBO sorts before
    // SUB and is the table a new binding starts with.
    void WriteDbfTables(const TCSVFolder& folder)
    {
        std::string errors;
        EXPECT_TRUE(RunPython(folder, kDbfTables, errors)) << errors;
    }
    // The texts are stored as Shift_JIS with CRLF line ends. The quantities 2, 1 and 3 are
    // unsorted and distinct, which lets tests tell file order from sorted order and a count of
    // records from a sum of quantities.
    static void WriteCsvFiles(const TCSVFolder& folder)
    {
        folder.Write("list.csv", Sjis("氏名,数量\r\n山田,2\r\n佐藤,1\r\n鈴木,3\r\n"));
        folder.Write("other.csv", Sjis("コード\r\nB7\r\n"));
    }

    // A step that picks the kind and types the path into the chooser, then presses OK.
    static std::function<void(QDialog&)> Choose(int kind, const QString& path)
    {
        // The kind and path are copied into the step, because it runs later, when the caller's
        // arguments may be gone.
        return [kind, path](QDialog& dialog) {
            auto* chooser = As<TPutinDBDlg>(dialog);
            if (!chooser)
                return;
            // The kind must be set before the path: changing the kind refills the entry with its
            // own starting text and would overwrite what was typed.
            chooser->KindCombo()->setCurrentIndex(KindIndex(kind));
            TypeThroughInputMethod(chooser->PathEdit(), path);
            // A click on a disabled button does nothing in Qt, so the typed path must first have
            // enabled OK.
            chooser->OkBtn()->click();
        };
    }
    static std::function<void(QDialog&)> Cancel()
    {
        return [](QDialog& dialog) { dialog.reject(); };
    }
    // Runs the binding dialog over the source through the chooser, the step acting in it.
    TPutinInfoAnswer RunBindingDialog(bool labelOnly, int kind, const QString& path,
                                      const std::function<void(TPutinInfoDlg&)>& step)
    {
        // Two dialogs are expected in order, the chooser and then the binding dialog. The second
        // step may hold the caller's function by reference because both dialogs are finished
        // before this method returns.
        TDialogScript script;
        script.Then(Choose(kind, path)).Then([&step](QDialog& dialog) {
            if (auto* binding = As<TPutinInfoDlg>(dialog))
                step(*binding);
        });
        TPutinInfoAnswer answer = ExecutePutinInfoDlg(labelOnly);
        // If the source does not connect, the binding dialog does not open and its step stays
        // pending. The recorded messages are printed with the failure, since they say why.
        EXPECT_EQ(script.Pending(), 0u) << Shown();
        return answer;
    }

    TTempHome home;
    // Not owned: it points into the service handed over in SetUp and is valid until TearDown.
    TRecordingMessageService* messages = nullptr;
};

// --- the database chooser

TEST_F(MergeDatabaseDialogsTest, TheChooserOffersTheKindsInOrderEachWithItsEntryAndOkOnlyForAnEntry)
{
    // The argument selects between the two titles, the one for merging and the one for label
    // placement.
    TPutinDBDlg chooser(false);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("差込データベース選択"));
    EXPECT_EQ(TPutinDBDlg(true).windowTitle(), QStringLiteral("配置データベース選択"));
    EXPECT_EQ(ItemTexts(*chooser.KindCombo()), (QStringList{QStringLiteral("ﾃﾞｰﾀｼｰﾄ"), "ACCESS", "PARADOX", "DBASE",
                                                        "TEXT", "EXCEL"}));
    EXPECT_EQ(chooser.Kind(), dkDataSheet);
    EXPECT_EQ(chooser.RefBtn()->text(), QStringLiteral("参照"));
    struct TCase {
        int Kind;
        const char* Label;
        // Whether choosing the kind fills the entry with the documents folder; otherwise the entry
        // is emptied.
        bool FromDocuments;
    };
    // The data sheet stands last although the chooser starts on it. Each pass is thus a real
    // change of row, and the last one must clear the documents folder that the kind before it left
    // in the entry.
    const TCase cases[] = {
        {dkAccess, "データベースファイル", true},     {dkParadox, "データベースディレクトリ", true},
        {dkDBase, "データベースディレクトリ", true},  {dkText, "データベースファイル", true},
        {dkExcel, "データベースファイル", true},      {dkDataSheet, "データシートファイル", false},
    };
    for (const TCase& c : cases) {
        chooser.KindCombo()->setCurrentIndex(KindIndex(c.Kind));
        EXPECT_EQ(chooser.Kind(), c.Kind);
        EXPECT_EQ(chooser.PathLabel()->text(), QString::fromUtf8(c.Label)) << c.Kind;
        EXPECT_EQ(chooser.PathEdit()->text(), c.FromDocuments ? Documents() : QString()) << c.Kind;
        // OK stays disabled even where the entry holds the documents folder: a prefilled folder
        // does not count as a source the user has entered.
        EXPECT_FALSE(chooser.OkBtn()->isEnabled()) << c.Kind;
    }
    chooser.show();
    TypeThroughInputMethod(chooser.PathEdit(), QStringLiteral("a"));
    EXPECT_TRUE(chooser.OkBtn()->isEnabled());
    TypeThroughInputMethod(chooser.PathEdit(), QString());
    EXPECT_FALSE(chooser.OkBtn()->isEnabled());
    // The directory kinds have the longest entry caption, so this is the kind that strains the
    // layout most when the fit is measured.
    chooser.KindCombo()->setCurrentIndex(KindIndex(dkDBase));
    // Lets pending events run, so that the layout has settled before texts are measured and the
    // picture is taken.
    QTest::qWait(0);
    EXPECT_TRUE(TextsFit(chooser));
    SaveScreenshot(chooser, QStringLiteral("merge-database-chooser"));
}

TEST_F(MergeDatabaseDialogsTest, BrowsingUsesTheKindsFileFilterOrTheFolderDialogAndEnablesOk)
{
    TCSVFolder folder;
    struct TCase {
        int Kind;
        const char* Filter; // none: the folder dialog
        // Holds two different things: for kinds with a filter the name of the file to create and
        // pick, for the folder kinds the caption expected on the folder dialog.
        const char* Chosen;
    };
    const TCase cases[] = {
        {dkAccess, "MDBﾌｧｲﾙ (*.MDB) (*.MDB *.mdb)", "a.mdb"},
        {dkText, "ﾃｷｽﾄﾌｧｲﾙ(*.TXT,*.CSV) (*.TXT *.txt *.CSV *.csv)", "a.csv"},
        {dkExcel, "XLSﾌｧｲﾙ (*.XLS) (*.XLS *.xls)", "a.xls"},
        {dkDataSheet, "ﾃﾞｰﾀｼｰﾄﾌｧｲﾙ (*.HPD) (*.HPD *.hpd)", "a.HPD"},
        {dkParadox, nullptr, "PARADOXﾃﾞｨﾚｸﾄﾘの選択"},
        {dkDBase, nullptr, "DBASEﾃﾞｨﾚｸﾄﾘの選択"},
    };
    // A new chooser for each kind keeps a path picked in one pass from affecting the start folder
    // or the OK button of the next.
    for (const TCase& c : cases) {
        TPutinDBDlg chooser(false);
        chooser.KindCombo()->setCurrentIndex(KindIndex(c.Kind));
        // The content is a mere placeholder. Browsing fills in the entry without connecting, so
        // the file need not be a real database.
        const QString file = SjisToQString(c.Filter ? folder.Write(c.Chosen, "x") : folder.Path());
        QStringList filters;
        QString start, caption;
        TDialogScript script;
        script.Then([&](QDialog& dialog) {
            // A plain cast is used here because either dialog may be right at this point. As would
            // record a failure for the folder dialog, so it is kept for the second branch, where
            // no other type is acceptable.
            if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
                filters = files->nameFilters();
                // The start folder is read before the step moves the dialog elsewhere, as it is
                // compared with the documents folder later.
                start = files->directory().absolutePath();
                const QFileInfo chosen(file);
                files->setDirectory(chosen.absolutePath());
                // The entry is found by the object name it has inside Qt's own file dialog, so
                // this depends on the widget version of the dialog and not a native one.
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen.fileName());
                // The open button's slot: the name is checked as for a press.
                QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
            } else if (auto* folders = As<TNetDirSelectDlg>(dialog)) {
                caption = folders->CaptionPanel()->text();
                start = folders->DirEdit()->text();
                TypeThroughInputMethod(folders->DirEdit(), file);
                folders->OkButton()->click();
            }
        });
        chooser.RefBtn()->click();
        if (c.Filter) {
            // The kind's filter comes first and the one for all files second. Qt takes the
            // patterns from the last parentheses, which list both letter cases; the earlier
            // parentheses are part of the shown text.
            EXPECT_EQ(filters, (QStringList{QString::fromUtf8(c.Filter), QStringLiteral("すべてのﾌｧｲﾙ (*)")})) << c.Kind;
        } else {
            EXPECT_EQ(caption, QString::fromUtf8(c.Chosen));
            EXPECT_EQ(TPutinDBDlg::FolderDialogStart(), Documents());
        }
        if (c.Kind != dkDataSheet) // whose entry starts empty
            EXPECT_EQ(start, Documents()) << c.Kind;
        // Compared as files, not as strings, so a different spelling of the same path does not
        // count as a difference.
        EXPECT_EQ(QFileInfo(chooser.PathEdit()->text()), QFileInfo(file)) << c.Kind;
        EXPECT_TRUE(chooser.OkBtn()->isEnabled()) << c.Kind;
    }

    TPutinDBDlg chooser(false);
    chooser.KindCombo()->setCurrentIndex(KindIndex(dkExcel));
    TDialogScript script;
    script.Then(Cancel());
    chooser.RefBtn()->click();
    // The entry still shows the prefilled folder and OK is still disabled, the state from before
    // the browse button was pressed.
    EXPECT_EQ(chooser.PathEdit()->text(), Documents()) << "a cancelled choice changes nothing";
    EXPECT_FALSE(chooser.OkBtn()->isEnabled());
}

TEST_F(MergeDatabaseDialogsTest, AFolderWithoutTablesKeepsTheChooserOpenUntilASourceConnects)
{
    TCSVFolder empty;
    TCSVFolder tables;
    WriteDbfTables(tables);
    TDialogScript script;
    bool stayedOpen = false;
    // Both attempts happen in one step, on one dialog. Were the chooser closed and opened again
    // after the failed connection, the second dialog would find no step and be reported as
    // unexpected.
    script.Then([&](QDialog& dialog) {
        auto* chooser = As<TPutinDBDlg>(dialog);
        if (!chooser)
            return;
        Choose(dkDBase, SjisToQString(empty.Path()))(dialog);
        // The result alone proves nothing, since Rejected is also the value a dialog has before it
        // is finished. Only together with visibility does it show that OK did not close the
        // chooser.
        stayedOpen = chooser->isVisible() && chooser->result() == QDialog::Rejected;
        TypeThroughInputMethod(chooser->PathEdit(), SjisToQString(tables.Path()));
        chooser->OkBtn()->click();
    });
    std::unique_ptr<TPutinDatabase> database = SelectPutinDatabase(true);
    EXPECT_EQ(script.Titles, QStringList{QStringLiteral("配置データベース選択")});
    EXPECT_TRUE(stayedOpen);
    // One message for two presses of OK: the failed connection is reported and the successful one
    // is silent.
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(ShownTexts()[0], "データベースをオープンできません\rデータベース内にテーブルが一つもありません");
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->GetConnected());
    EXPECT_EQ(database->Kind, dkDBase);
    EXPECT_EQ(database->Path, tables.Path());
    EXPECT_EQ(database->TableNames, (TStrings{"MEIBO", "SUB"}));
    // The path that finally connected is the one remembered, not the empty folder tried before it.
    EXPECT_EQ(TPutinDBDlg::LastPath(), SjisToQString(tables.Path()));
}

TEST_F(MergeDatabaseDialogsTest, ATextFileChosenConnectsItsFolderAndTheDataSheetAnswersWithoutABinding)
{
    TCSVFolder folder;
    WriteCsvFiles(folder);
    TDialogScript script;
    // The file picked is the second of the two, yet the connection covers its folder: Path loses
    // the file name and both files are listed as tables.
    script.Then(Choose(dkText, SjisToQString(PathCombine(folder.Path(), "other.csv"))));
    std::unique_ptr<TPutinDatabase> text = SelectPutinDatabase(false);
    ASSERT_NE(text, nullptr) << Shown();
    EXPECT_EQ(text->Path, folder.Path());
    EXPECT_EQ(text->TableNames, (TStrings{"list.csv", "other.csv"}));

    // No such file was written. The data sheet is answered without connecting to anything, so its
    // path is not opened here.
    script.Then(Choose(dkDataSheet, SjisToQString(PathCombine(folder.Path(), "a.HPD"))));
    TPutinInfoAnswer sheet = ExecutePutinInfoDlg(false);
    EXPECT_EQ(sheet.Result, TPutinInfoResult::Ok);
    // Ok with a null binding means the data sheet was chosen. Callers must look at Result to tell
    // this from a cancelled choice, which has no binding either.
    EXPECT_EQ(sheet.Binding, nullptr);

    script.Then(Cancel());
    TPutinInfoAnswer cancelled = ExecutePutinInfoDlg(false);
    EXPECT_EQ(cancelled.Result, TPutinInfoResult::Cancelled);
    EXPECT_EQ(cancelled.Binding, nullptr);
    // Three choosers and no other title: neither the data sheet nor the cancelled choice went on
    // to the binding dialog.
    EXPECT_EQ(script.Titles, (QStringList(3, QStringLiteral("差込データベース選択"))));
    EXPECT_TRUE(messages->Shown.empty()) << Shown();
}

// --- the binding dialog

TEST_F(MergeDatabaseDialogsTest, TheBindingDialogListsTablesAndFieldsAndBindsTheChosenOnes)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder);
    TCSVFolder dbf;
    WriteDbfTables(dbf);
    TCSVFolder csv;
    WriteCsvFiles(csv);
    struct TCase {
        int Kind;
        AnsiString Path;
        QStringList Tables;
        QStringList Fields; // of the first table
        const char* Table;  // chosen
        QStringList ChosenFields;
        // Empty stands for no quantity field, in which case each record is merged once.
        const char* Quantity;
        const char* Link;
        const char* FirstValue; // of the link field in record 1
        int Count;              // of the records the binding merges
    };
    // The workbook case picks its second table, so both field lists must be rebuilt. The other two
    // pick the table already shown, which emits no change signal in Qt, so their lists have to be
    // right from the opening on.
    const TCase cases[] = {
        {dkExcel, book, {"名簿$", "予備$"}, {"氏名", "数量"}, "予備$", {"備考"}, "", "備考", "予備一", 1},
        {dkDBase, dbf.Path(), {"MEIBO", "SUB"}, {"NAME", "QTY", "NOTE"}, "MEIBO", {"NAME", "QTY", "NOTE"}, "QTY", "NAME",
         "山田", 6}, // the quantities 2, 1 and 3
        {dkText, csv.Path(), {"list.csv", "other.csv"}, {"氏名", "数量"}, "list.csv", {"氏名", "数量"}, "数量", "氏名",
         "山田", 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TPutinInfoAnswer answer = RunBindingDialog(true, c.Kind, SjisToQString(c.Path), [&](TPutinInfoDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("差込データベース設定（ラベル差込専用）"));
            EXPECT_EQ(dialog.KindLabel()->text(), QString::fromUtf8(DatabaseInfo(c.Kind).NameUtf8));
            EXPECT_EQ(dialog.PathEdit()->text(), SjisToQString(c.Path));
            EXPECT_EQ(ItemTexts(*dialog.TableCombo()), c.Tables);
            EXPECT_EQ(dialog.TableCombo()->currentIndex(), 0);
            EXPECT_EQ(ItemTexts(*dialog.EditTableCombo()), c.Tables);
            // The quantity list starts with an empty entry because a quantity field is optional.
            // The link list has no such entry and starts on the first field.
            EXPECT_EQ(ItemTexts(*dialog.QuantityCombo()), QStringList{QString()} + c.Fields);
            EXPECT_EQ(dialog.QuantityCombo()->currentText(), QString());
            EXPECT_TRUE(dialog.LinkCombo()->isVisible());
            EXPECT_EQ(ItemTexts(*dialog.LinkCombo()), c.Fields);
            EXPECT_EQ(dialog.LinkCombo()->currentIndex(), 0);
            for (QWidget* w : std::initializer_list<QWidget*>{dialog.TableCombo(), dialog.QuantityCombo(),
                                                              dialog.SortBtn(), dialog.EditBtn(), dialog.OkBtn()})
                EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
            // Bold type marks a setting that has sort keys, and a newly bound table has none.
            EXPECT_FALSE(dialog.SortBtn()->font().bold());

            dialog.TableCombo()->setCurrentIndex(dialog.TableCombo()->findText(QString::fromUtf8(c.Table)));
            // The setting follows the table selector at once, without waiting for OK.
            EXPECT_EQ(dialog.Setting().TableName, Sjis(c.Table));
            EXPECT_EQ(ItemTexts(*dialog.QuantityCombo()), QStringList{QString()} + c.ChosenFields);
            EXPECT_EQ(ItemTexts(*dialog.LinkCombo()), c.ChosenFields);
            dialog.QuantityCombo()->setCurrentText(QString::fromUtf8(c.Quantity));
            dialog.LinkCombo()->setCurrentText(QString::fromUtf8(c.Link));
            dialog.OkBtn()->click();
        });
        EXPECT_TRUE(messages->Shown.empty()) << Shown();
        // Fatal checks from here, because the lines below dereference the binding; a failure ends
        // the test without trying the remaining kinds.
        ASSERT_EQ(answer.Result, TPutinInfoResult::Ok);
        ASSERT_NE(answer.Binding, nullptr);
        TPutinInfo& binding = *answer.Binding;
        EXPECT_EQ(binding.Database->Kind, c.Kind);
        EXPECT_EQ(dynamic_cast<TEasySQL&>(*binding.SQLSetting).TableName, Sjis(c.Table));
        EXPECT_EQ(binding.QuantityField, Sjis(c.Quantity));
        EXPECT_EQ(binding.LinkField, Sjis(c.Link));
        ASSERT_TRUE(binding.IsOpen());
        // Record indexes start at zero, and the position must be set before a field value is read.
        binding.SetDataIndex(0);
        TStrings lines;
        ASSERT_TRUE(binding.GetFieldValue(Sjis(c.Link), lines));
        EXPECT_EQ(lines, TStrings{Sjis(c.FirstValue)});
        // With a quantity field the count is the sum of its values, 2 + 1 + 3 = 6 for three
        // records. The spare sheet has no quantity field and one record, which gives 1.
        EXPECT_EQ(binding.DataCount(), c.Count);
    }
}

// A table that does not open, first in the folder or chosen in the table selector, says why
// as its field lists stay empty: here a CSV of a million columns, beyond what a merge takes.
// A table whose values lose characters: choosing it tells the user once, and lists its fields.
TEST_F(MergeDatabaseDialogsTest, ChoosingATableWhoseTextChangedTellsItOnceWithItsFieldsListed)
{
    TCSVFolder dbf;
    // This table sorts first and has plain text, so the dialog opens on it and the affected table
    // is reached by an explicit choice.
    dbf.Write("AAA.dbf", DBFTableBytes(0x03, {{"PLAIN", 'C', 4}}, {"abcd"}));
    // A record is its fields' bytes at full width with nothing between them, here 4 + 4 = 8. The
    // space after each byte written in hex also ends the escape, which would otherwise take in the
    // digits that follow. Both records hold changed characters, yet one note is expected.
    dbf.Write("BBB.dbf", DBFTableBytes(0x03, {{"PRICE", 'C', 4}, {"NOTE", 'C', 4}}, {"\x80 10euro", "\x80\x80 2    "}, '\x03'));
    std::vector<QStringList> fieldsAtNote;
    size_t notes = 0;
    RunBindingDialog(true, dkDBase, SjisToQString(dbf.Path()), [&](TPutinInfoDlg& dialog) {
        // Drops whatever was recorded while the dialog opened, so that the count below belongs to
        // the choice of the table alone.
        messages->Shown.clear();
        dialog.TableCombo()->setCurrentIndex(1);
        notes = messages->Shown.size();
        // The guard keeps the first element from being read when no message came; the missing note
        // is then reported by the count after the dialog.
        if (notes > 0)
            EXPECT_NE(SjisToUtf8(messages->Shown[0].Text).find("置き換えて読み込みました"), std::string::npos);
        fieldsAtNote.push_back(ItemTexts(*dialog.QuantityCombo()));
        dialog.reject();
    });
    EXPECT_EQ(notes, 1u) << Shown();
    ASSERT_EQ(fieldsAtNote.size(), 1u);
    EXPECT_EQ(fieldsAtNote[0], (QStringList{QString(), "PRICE", "NOTE"}));
}

TEST_F(MergeDatabaseDialogsTest, ATableThatDoesNotOpenSaysWhyWhenItIsBound)
{
    TCSVFolder csv;
    // A million commas make 1,000,001 columns in the first line, far over the 16,384 named in the
    // message. The file sorts first, so it is the table bound as the dialog opens.
    csv.Write("a.csv", std::string(1000000, ',') + "\r\n1\r\n");
    csv.Write("b.csv", Sjis("氏名\r\n山田\r\n"));
    const std::string why =
        "テーブル「a.csv」を開けません\r「a.csv」の1行目の項目が多すぎます。差し込みに使えるのは16,384項目までです";
    RunBindingDialog(false, dkText, SjisToQString(csv.Path()), [&](TPutinInfoDlg& dialog) {
        EXPECT_EQ(dialog.TableCombo()->currentText(), QStringLiteral("a.csv"));
        // The message is already there when the step starts, since the first table is bound before
        // the dialog is handed to the script.
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{why});
        EXPECT_EQ(dialog.QuantityCombo()->count(), 1) << "only the empty entry";
        messages->Shown.clear();
        dialog.TableCombo()->setCurrentIndex(dialog.TableCombo()->findText(QStringLiteral("b.csv")));
        EXPECT_TRUE(messages->Shown.empty()) << Shown();
        // The empty entry and the one column of this file. Moving away from the unreadable table
        // gives no message and restores a usable list.
        EXPECT_EQ(dialog.QuantityCombo()->count(), 2);
        dialog.TableCombo()->setCurrentIndex(dialog.TableCombo()->findText(QStringLiteral("a.csv")));
        // The reason is given each time the table is chosen, not just the first time.
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{why});
        dialog.reject();
    });
}

TEST_F(MergeDatabaseDialogsTest, AQuantityOrLinkFieldTheTableLacksIsNamedAndKeepsTheDialogOpen)
{
    TCSVFolder csv;
    WriteCsvFiles(csv);
    std::vector<bool> openAfter;
    TPutinInfoAnswer answer = RunBindingDialog(true, dkText, SjisToQString(csv.Path()), [&](TPutinInfoDlg& dialog) {
        // Fills in both fields, presses OK and notes whether the dialog is still open. The
        // selectors take typed text, so a name that is not in the list can reach the check made on
        // OK.
        const auto press = [&](const char* quantity, const char* link) {
            dialog.QuantityCombo()->setCurrentText(QString::fromUtf8(quantity));
            dialog.LinkCombo()->setCurrentText(QString::fromUtf8(link));
            dialog.OkBtn()->click();
            openAfter.push_back(dialog.isVisible());
        };
        // Each wrong name is the beginning of a real one, 数 of 数量 and 氏 of 氏名, so the check must
        // compare whole names. One field is wrong per press, which ties each message to its field.
        press("数", "氏名");
        press("数量", "氏");
        press("数量", "氏名");
    });
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"数量指示項目「数」は存在しません",
                                                      "配置指示項目「氏」は存在しません"}));
    ASSERT_NE(answer.Binding, nullptr);
    EXPECT_EQ(answer.Binding->QuantityField, Sjis("数量"));
}

TEST_F(MergeDatabaseDialogsTest, AMemoFieldIsNoQuantityFieldOnceTheSortedQueryListsTheFields)
{
    TCSVFolder dbf;
    WriteDbfTables(dbf);
    std::vector<bool> bold;
    TPutinInfoAnswer answer = RunBindingDialog(false, dkDBase, SjisToQString(dbf.Path()), [&](TPutinInfoDlg& dialog) {
        EXPECT_FALSE(dialog.LinkCombo()->isVisible());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("差込データベース設定"));
        // This script takes over the modal handler from the one that opened the binding dialog.
        // That is possible because the outer script's two steps have already been taken.
        TDialogScript sort;
        sort.Then([](QDialog& d) {
            auto* keys = As<TSortEditDlg>(d);
            if (!keys)
                return;
            SelectItems(*keys->NonKeyList(), {"NAME"});
            keys->DescendingBtn()->click();
            keys->OkBtn()->click();
        });
        dialog.SortBtn()->click();
        bold.push_back(dialog.SortBtn()->font().bold());
        // With a sort key set, the fields are those of the composed query, which leaves memo
        // fields out. The typed name is therefore refused although the table itself has the field.
        dialog.QuantityCombo()->setCurrentText(QStringLiteral("NOTE"));
        dialog.OkBtn()->click();
        // Changing the table drops the sort keys, as the button's return to plain type shows.
        // Going back to the first table does not bring them back, and its memo field is accepted
        // again.
        dialog.TableCombo()->setCurrentIndex(1);
        bold.push_back(dialog.SortBtn()->font().bold());
        dialog.TableCombo()->setCurrentIndex(0);
        dialog.QuantityCombo()->setCurrentText(QStringLiteral("NOTE"));
        dialog.OkBtn()->click(); // the table itself, with its memo
    });
    EXPECT_EQ(bold, (std::vector<bool>{true, false}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"数量指示項目「NOTE」は存在しません"});
    ASSERT_NE(answer.Binding, nullptr);
    EXPECT_EQ(answer.Binding->QuantityField, "NOTE");
}

TEST_F(MergeDatabaseDialogsTest, RespecifyingASourceThatWentAwayFitsTheSettingToTheNewOne)
{
    TCSVFolder first;
    WriteCsvFiles(first);
    TCSVFolder second;
    second.Write("list.csv", Sjis("氏名\r\n高橋\r\n"));
    second.Write("more.csv", Sjis("x\r\n1\r\n"));
    TPutinInfoAnswer answer = RunBindingDialog(true, dkText, SjisToQString(first.Path()), [&](TPutinInfoDlg& dialog) {
        // The key is put straight into the setting. It names a field that the first source has and
        // the second lacks, which is what the later repair depends on.
        dialog.Setting().SortKeys = {{Sjis("数量"), true}};
        // With its files gone the old source cannot be connected again, so cancelling the chooser
        // below leaves the dialog with no source at all.
        first.Remove("list.csv");
        first.Remove("other.csv");
        TDialogScript again;
        again.Then(Cancel());
        dialog.RespecifyBtn()->click();
        EXPECT_FALSE(dialog.Database().GetConnected());
        EXPECT_EQ(dialog.TableCombo()->count(), 0);
        EXPECT_EQ(dialog.QuantityCombo()->count(), 0);
        EXPECT_EQ(dialog.LinkCombo()->count(), 0);
        // Everything that needs a connection is disabled, and the button for choosing a source
        // stays enabled as the way out of this state.
        for (QWidget* w : std::initializer_list<QWidget*>{dialog.TableCombo(), dialog.EditTableCombo(),
                                                          dialog.QuantityCombo(), dialog.LinkCombo(), dialog.SortBtn(),
                                                          dialog.EditBtn(), dialog.OkBtn()})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(dialog.RespecifyBtn()->isEnabled());

        again.Then(Choose(dkText, SjisToQString(second.Path())));
        dialog.RespecifyBtn()->click();
        EXPECT_EQ(again.Titles, QStringList(2, QStringLiteral("配置データベース選択")));
        EXPECT_TRUE(dialog.Database().GetConnected());
        EXPECT_EQ(dialog.PathEdit()->text(), SjisToQString(second.Path()));
        // Both sources have a table of this name, so the setting keeps it. Its sort field does not
        // exist there, and losing that key is what the single message reports.
        EXPECT_EQ(dialog.Setting().TableName, "list.csv");
        EXPECT_TRUE(dialog.Setting().SortKeys.empty()) << "the lost key is repaired away";
        EXPECT_EQ(ItemTexts(*dialog.QuantityCombo()), (QStringList{QString(), QStringLiteral("氏名")}));
        EXPECT_TRUE(dialog.OkBtn()->isEnabled());

        // From an open source the first table of the new one is bound.
        again.Then(Choose(dkText, SjisToQString(second.Path())));
        // The second table is selected first, so that finding the first one bound afterwards shows
        // the new choice took effect, even though the folder is the same.
        dialog.TableCombo()->setCurrentIndex(dialog.TableCombo()->findText(QStringLiteral("more.csv")));
        dialog.RespecifyBtn()->click();
        EXPECT_EQ(dialog.Setting().TableName, "list.csv");
        dialog.OkBtn()->click();
    });
    // One message for three uses of the button: the cancelled choice and the last one, which had
    // no keys to lose, say nothing.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"データベースの構造が以前と異なります\r抽出条件あるいは並べ替え"
                                                     "条件が失われました\r再設定してください"});
    ASSERT_NE(answer.Binding, nullptr);
    EXPECT_EQ(answer.Binding->Database->Path, second.Path());
    EXPECT_TRUE(answer.Binding->IsOpen());
}

TEST_F(MergeDatabaseDialogsTest, TheBindingDialogAndItsSortDialogFitTheirCaptions)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder);
    RunBindingDialog(true, dkExcel, SjisToQString(book), [&](TPutinInfoDlg& dialog) {
        // Gives the sort dialog a key to display, so the fit is measured with its key list filled.
        dialog.Setting().SortKeys = {{Sjis("数量"), true}};
        TDialogScript sort;
        sort.Then([](QDialog& d) {
            QTest::qWait(0);
            EXPECT_TRUE(TextsFit(d));
            SaveScreenshot(d, QStringLiteral("merge-sort-keys"));
            // Left by reject, so taking the picture does not alter the setting.
            d.reject();
        });
        dialog.SortBtn()->click();
        QTest::qWait(0);
        EXPECT_TRUE(TextsFit(dialog));
        SaveScreenshot(dialog, QStringLiteral("merge-binding-dialog"));
        dialog.reject();
    });
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
}

// --- the sort keys

TEST_F(MergeDatabaseDialogsTest, TheSortDialogOffersSortableFieldsAndPutsKeysBackInFieldOrder)
{
    // The sort dialog works from the setting's field list and keys alone, so no database is needed
    // here.
    TEasySQL setting;
    const std::pair<const char*, uint8_t> fields[] = {
        {"名前", ftString}, {"番号", ftInteger}, {"備考", ftMemo},   {"値", ftFloat},
        {"日付", ftDate},   {"画像", ftBlob},    {"可否", ftBoolean}, {"他", ftUnknown},
    };
    for (const auto& [name, type] : fields)
        setting.FieldList.Add(Sjis(name), type, nullptr);
    setting.SortKeys = {{Sjis("値"), true}};
    TSortEditDlg dialog(setting);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("並べ替え設定"));
    QListWidget& left = *dialog.NonKeyList();
    QListWidget& right = *dialog.KeyList();
    // Of the eight fields the memo, the blob and the unknown type cannot be sorted, which leaves
    // five. 値 is already a key, so four are offered.
    EXPECT_EQ(ItemTexts(left), (QStringList{"名前", "番号", "日付", "可否"}));
    EXPECT_EQ(ItemTexts(right), QStringList{"降順:値"});
    // The prefix takes five bytes in Shift_JIS, two for each kanji and one for the colon.
    EXPECT_EQ(QStringToSjis(right.item(0)->text()).substr(0, 5), Sjis("降順:"));

    // Named here in reverse of the list order. The keys are appended as the list shows them, 番号
    // before 可否, and behind the key that was already there.
    SelectItems(left, {"可否", "番号"});
    dialog.AscendingBtn()->click();
    SelectItems(left, {"名前"});
    dialog.DescendingBtn()->click();
    EXPECT_EQ(ItemTexts(left), QStringList{"日付"});
    EXPECT_EQ(ItemTexts(right), (QStringList{"降順:値", "昇順:番号", "昇順:可否", "降順:名前"}));

    SelectItems(right, {"昇順:可否", "降順:値"});
    dialog.RemoveBtn()->click();
    // Removed keys return to their place in the table's field order and not to the end: 値 goes
    // before 日付, and 可否 after it.
    EXPECT_EQ(ItemTexts(left), (QStringList{"値", "日付", "可否"}));
    SelectItems(right, {"降順:名前"});
    dialog.RemoveBtn()->click();
    EXPECT_EQ(ItemTexts(left), (QStringList{"名前", "値", "日付", "可否"}));
    // The flag means descending, so false is the ascending key that is left.
    EXPECT_EQ(dialog.SortKeys(), (std::vector<TEasySQL::TSortKey>{{Sjis("番号"), false}}));

    dialog.DescendingBtn()->click(); // nothing selected any more
    dialog.ClearBtn()->click();
    EXPECT_EQ(right.count(), 0);
    EXPECT_EQ(ItemTexts(left), (QStringList{"名前", "番号", "値", "日付", "可否"}));
}

TEST_F(MergeDatabaseDialogsTest, KeysChosenOnOkOrderTheComposedQueryAndCancelKeepsTheOldOnes)
{
    TCSVFolder dbf;
    WriteDbfTables(dbf);
    std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkDBase, dbf.Path());
    TEasySQL setting;
    ASSERT_TRUE(setting.BindTable(*database, "MEIBO"));
    TDialogScript script;
    script.Then([](QDialog& d) {
        auto* keys = As<TSortEditDlg>(d);
        if (!keys)
            return;
        // The order of adding is the order of precedence: QTY decides first and NAME only among
        // equal quantities.
        SelectItems(*keys->NonKeyList(), {"QTY"});
        keys->DescendingBtn()->click();
        SelectItems(*keys->NonKeyList(), {"NAME"});
        keys->AscendingBtn()->click();
        EXPECT_EQ(ItemTexts(*keys->NonKeyList()), QStringList{}) << "no memo";
        keys->OkBtn()->click();
    });
    ASSERT_TRUE(EditSortKeys(setting));
    EXPECT_EQ(setting.SortKeys, (std::vector<TEasySQL::TSortKey>{{"QTY", true}, {"NAME", false}}));
    TOpenDatasetRef rows = setting.OpenDataset(*database, true);
    // Descending quantities give 3, 2, 1. They are all different, so the name key has nothing to
    // decide here. The rows have two columns because the sorted query leaves out the memo.
    EXPECT_EQ(RecordsOf(rows->GetDataSet()), Sjis("鈴木|3\n山田|2\n佐藤|1"));

    script.Then([](QDialog& d) {
        if (auto* keys = As<TSortEditDlg>(d)) {
            // The list is emptied before cancelling, which shows that the dialog works on its own
            // copy of the keys and hands them over on OK alone.
            keys->ClearBtn()->click();
            keys->CancelBtn()->click();
        }
    });
    EXPECT_FALSE(EditSortKeys(setting));
    EXPECT_EQ(setting.SortKeys.size(), 2u);
}

// --- the grid dialog

TEST_F(MergeDatabaseDialogsTest, ThePreviewShowsTheRecordsReadOnlyWithAWorkingNavigator)
{
    TCSVFolder csv;
    WriteCsvFiles(csv);
    std::vector<int> positions;
    RunBindingDialog(false, dkText, SjisToQString(csv.Path()), [&](TPutinInfoDlg& dialog) {
        TDialogScript preview;
        preview.Then([&](QDialog& d) {
            auto* grid = As<TDBEditDlg>(d);
            if (!grid)
                return;
            EXPECT_EQ(grid->windowTitle(), QStringLiteral("プレビュー"));
            TMyNavigator& navigator = *grid->Navigator();
            // Asks whether the button was hidden on purpose; a check of visibility would also fail
            // for a button whose window is merely not shown.
            EXPECT_TRUE(navigator.Button(TNavigateBtn::nbInsert)->isHidden());
            EXPECT_TRUE(navigator.Button(TNavigateBtn::nbDelete)->isHidden());
            // Editing is blocked twice, in the view, which starts no editor, and in the model,
            // which does not mark the cell as editable.
            EXPECT_EQ(grid->Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
            // Row 1 is the second record, as rows count from zero and the header line of the file
            // is not a record.
            const QModelIndex cell = grid->Model()->index(1, 0);
            EXPECT_FALSE(grid->Model()->flags(cell) & Qt::ItemIsEditable);
            EXPECT_EQ(grid->Model()->rowCount(), 3);
            EXPECT_EQ(grid->Model()->data(cell, Qt::DisplayRole).toString(), QStringLiteral("佐藤"));
            EXPECT_EQ(grid->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                      QStringLiteral("数量"));
            // Notes the current record after each press, so the whole walk can be compared as one
            // list at the end.
            const auto click = [&](TNavigateBtn button) {
                navigator.Button(button)->click();
                positions.push_back(grid->CurrentRecord());
            };
            positions.push_back(grid->CurrentRecord());
            EXPECT_FALSE(navigator.Button(TNavigateBtn::nbPrior)->isEnabled());
            click(TNavigateBtn::nbNext);
            click(TNavigateBtn::nbLast);
            EXPECT_FALSE(navigator.Button(TNavigateBtn::nbNext)->isEnabled());
            EXPECT_TRUE(navigator.Button(TNavigateBtn::nbFirst)->isEnabled());
            click(TNavigateBtn::nbPrior);
            click(TNavigateBtn::nbFirst);
            QTest::qWait(0);
            EXPECT_TRUE(TextsFit(*grid));
            SaveScreenshot(*grid, QStringLiteral("merge-preview"));
            grid->CloseButton()->click();
        });
        dialog.PreviewBtn()->click();
        // Checked before the binding dialog closes: the preview was opened and its step has run.
        EXPECT_EQ(preview.Pending(), 0u);
        dialog.reject();
    });
    // Three records have the indexes 0 to 2: the start at 0, next to 1, last to 2, prior to 1 and
    // first back to 0.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_TRUE(messages->Shown.empty()) << Shown();
}

TEST_F(MergeDatabaseDialogsTest, TheTableGridIsReadOnlyTooAndATableThatDoesNotOpenShowsWhy)
{
    TCSVFolder dbf;
    WriteDbfTables(dbf);
    std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkDBase, dbf.Path());
    TDialogScript script;
    script.Then([](QDialog& d) {
        auto* grid = As<TDBEditDlg>(d);
        if (!grid)
            return;
        EXPECT_EQ(grid->windowTitle(), QStringLiteral("テーブル編集"));
        EXPECT_TRUE(grid->Navigator()->Button(TNavigateBtn::nbInsert)->isHidden());
        EXPECT_TRUE(grid->Navigator()->Button(TNavigateBtn::nbDelete)->isHidden());
        EXPECT_FALSE(grid->Model()->flags(grid->Model()->index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_EQ(grid->Model()->data(grid->Model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("A1"));
        d.reject();
    });
    EditTable(*database, "SUB");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(messages->Shown.empty()) << Shown();
    // No step is left in the script, so a grid opened for the missing table would be reported as
    // an unexpected dialog. A message has to take its place.
    EditTable(*database, "NONE");
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(ShownTexts()[0], "テーブル「NONE」がありません");
}

// --- the table's file in its application

TEST_F(MergeDatabaseDialogsTest, EditOpensTheSelectedTablesFileOfEachKindAndReconnects)
{
    TCSVFolder access;
    ASSERT_TRUE(BuildAccessDatabases(access));
    TCSVFolder paradox;
    ASSERT_TRUE(WriteParadoxTable(paradox, "px", {{"Name", pxfAlpha, 20}}, {{"a"}}));
    TCSVFolder dbf;
    WriteDbfTables(dbf);
    TCSVFolder csv;
    WriteCsvFiles(csv);
    TCSVFolder excel;
    const AnsiString book = WriteWorkbook(excel);
    struct TCase {
        int Kind;
        AnsiString Path;
        const char* Table;
        // The file expected to open. Access and Excel keep their tables in one file, which is the
        // source itself; for the folder kinds it is the chosen table's own file.
        AnsiString Opened;
    };
    const TCase cases[] = {
        {dkAccess, PathCombine(access.Path(), "jet3.mdb"), "名簿", PathCombine(access.Path(), "jet3.mdb")},
        {dkParadox, paradox.Path(), "px", PathCombine(paradox.Path(), "px.DB")},
        {dkDBase, dbf.Path(), "SUB", PathCombine(dbf.Path(), "SUB.dbf")},
        {dkText, csv.Path(), "other.csv", PathCombine(csv.Path(), "other.csv")},
        {dkExcel, book, "予備$", book},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        messages->Shown.clear();
        // The dialog is built over an open database and not run modally, so no script is needed
        // and its buttons are clicked directly.
        TPutinInfoDlg dialog(false, OpenPutinDatabase(c.Kind, c.Path));
        std::vector<QUrl> opened;
        // Starts as true, so the check below also fails if the file was not opened at all.
        bool connectedMeanwhile = true;
        // Stands in for the desktop's opening of the file and notes whether the dialog still held
        // its connection at that moment. The connection must be closed by then, because another
        // application is about to work on the file.
        dialog.OpenUrl = [&](const QUrl& url) {
            opened.push_back(url);
            connectedMeanwhile = dialog.Database().GetConnected();
            return true;
        };
        dialog.EditTableCombo()->setCurrentIndex(dialog.EditTableCombo()->findText(QString::fromUtf8(c.Table)));
        // A table missing from the selector gives index -1, and this stops the test before the
        // edit button acts on no selection.
        ASSERT_GE(dialog.EditTableCombo()->currentIndex(), 0);
        dialog.EditBtn()->click();
        EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(Canonical(c.Opened))});
        EXPECT_FALSE(connectedMeanwhile);
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{"編集が終わったら OK を押してください。"});
        // The message is answered before the click returns, and the dialog has then connected
        // again, so the edited data can be bound.
        EXPECT_TRUE(dialog.Database().GetConnected());
        EXPECT_TRUE(dialog.OkBtn()->isEnabled());
    }
}

TEST_F(MergeDatabaseDialogsTest, EditRefusesATableTheConnectionDoesNotList)
{
    TCSVFolder csv;
    WriteCsvFiles(csv);
    TPutinInfoDlg dialog(false, OpenPutinDatabase(dkText, csv.Path()));
    // Written after the connection was made: the file is in the folder, but the connection's list
    // of tables does not have it.
    csv.Write("late.csv", "a\r\n1\r\n");
    int opens = 0;
    // Counts the call and reports success, so a file opened by mistake would show in the count and
    // not as a refusal.
    dialog.OpenUrl = [&opens](const QUrl&) { return ++opens > 0; };
    // The entry is put into the selector by hand, since the dialog itself offers just the tables
    // of the connection.
    dialog.EditTableCombo()->addItem(QStringLiteral("late.csv"));
    dialog.EditTableCombo()->setCurrentIndex(dialog.EditTableCombo()->count() - 1);
    dialog.EditBtn()->click();
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"編集できません"});
    EXPECT_TRUE(dialog.Database().GetConnected());

    // The second half has the opposite cause: the table is listed, but opening its file fails. The
    // user sees the same message.
    messages->Shown.clear();
    dialog.OpenUrl = [](const QUrl&) { return false; };
    dialog.EditTableCombo()->setCurrentIndex(0);
    dialog.EditBtn()->click();
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"編集できません"}) << "no application opened it";
}

TEST(OpenableDataFileTest, OnlyARegularFileOfTheKindInsideItsSourceOpens)
{
    TCSVFolder outer;
    // A file of the right kind one level above the source, there to be reached through a relative
    // name.
    outer.Write("x.csv", "a\r\n");
    // A directory whose name ends like a data file, to show that the ending is not enough.
    QDir(SjisToQString(outer.Path())).mkpath(QStringLiteral("in/dir.csv"));
    const AnsiString in = PathCombine(outer.Path(), "in");
    const QString inFolder = SjisToQString(in);
    // Opening for writing creates an empty file, and the temporary object closes it at once. The
    // contents do not matter, as the choice depends on name, kind and place.
    for (const char* name : {"list.csv", "run.sh", "T.DBF", "T.dbt", "book.xls", "px.db"})
        QFile(inFolder + "/" + name).open(QIODevice::WriteOnly);
    // The link has the right ending but leads to a file of another kind, so the link's own name
    // must not decide.
    QFile::link(inFolder + "/run.sh", inFolder + "/link.csv");
    struct TCase {
        int Kind;
        AnsiString Path;
        const char* Table;
        const char* Opened; // in the folder; none: refused
    };
    // The ending may be in either case, as T.DBF and px.db show, but the table name must match
    // exactly, so t is refused. For a workbook the path itself is checked: the sheet name need not
    // exist, as the file here is empty. A path of the wrong kind, or a data sheet, gives no file.
    const TCase cases[] = {
        {dkText, in, "list.csv", "list.csv"},
        {dkText, in, "../x.csv", nullptr},
        {dkText, in, "dir.csv", nullptr},
        {dkText, in, "run.sh", nullptr},
        {dkText, in, "link.csv", nullptr},
        {dkText, in, "", nullptr},
        {dkDBase, in, "T", "T.DBF"},
        {dkDBase, in, "t", nullptr},
        {dkDBase, in, "..", nullptr},
        {dkParadox, in, "px", "px.db"},
        {dkParadox, in, "T", nullptr},
        {dkExcel, PathCombine(in, "book.xls"), "Sheet1$", "book.xls"},
        {dkExcel, PathCombine(in, "dir.csv"), "", nullptr},
        {dkAccess, PathCombine(in, "book.xls"), "名簿", nullptr},
        {dkDataSheet, in, "list.csv", nullptr},
    };
    for (const TCase& c : cases) {
        const AnsiString file = OpenableDataFile(c.Kind, c.Path, Sjis(c.Table));
        // A refusal is an empty string. An accepted file comes back with links resolved, hence the
        // canonical form on the expected side.
        const AnsiString expected = c.Opened ? QStringToSjis(Canonical(PathCombine(in, c.Opened))) : AnsiString();
        EXPECT_EQ(file, expected) << c.Kind << " " << c.Table;
    }
}
