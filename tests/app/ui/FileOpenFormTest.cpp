// The design file dialog offscreen: which files it lists and on how many thumbnail pages, the
// cells' pictures, the paper details, and what open, save and template modes end with.

#include "app/AppTestSupport.h"

#include "app/ui/FileOpenForm.h"
#include "barcode/OldDesignFormat.h"
#include "app/ui/FileOpenInputForm.h"
#include "document/SheetObject.h"
#include "foundation/Environ.h"
#include "foundation/FileHistory.h"
#include "foundation/LBLEnviron.h"
#include "foundation/FakeMountTable.h"
#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/EnvPaperExt.h"
#include "paper/ui/PaperSelectDlg.h"
#include "platform/ui/WidgetMessageService.h"
#include "support/OldDesignWriter.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Writes small designs into a temporary home, runs the design file dialog on them and checks what
// it lists, draws, says and returns. The paper builders below feed SaveDesign, which makes real
// files; ShowIn then shows a form and selects their folder, and the test reads its labels and
// cells or presses its buttons. Message boxes take their answers from a list filled beforehand,
// and modal dialogs go to a handler that acts as the user; one test uses real boxes, closed by a
// timer. Remembered folders, the environment, dialog hooks and open designs outlive a form, so the
// fixture resets them around every test.
std::unique_ptr<TFixedPaperType> GridPaper(int32_t columns, int32_t rows, TCoordPoint size = {21000, 29700})
{
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Name = "G-1";
    // Sizes are in hundredths of a millimetre, width first: the default sheet is A4 upright, and
    // the label is 50 mm wide and 30 mm high.
    grid->Size = size;
    grid->Margin = TCoordPoint(1000, 1000);
    grid->LabelSize = TCoordPoint(5000, 3000);
    grid->Columns = columns;
    grid->Rows = rows;
    return grid;
}

// Labels stand in one row, 60 mm apart with a 10 mm gap. Three end at 18000 on a sheet 21000 wide;
// a fourth would end at 24000, past its edge.
std::unique_ptr<TPaperType> FreePaper(int32_t labels)
{
    auto paper = std::make_unique<TFreePaperType>();
    paper->Name = "F-3";
    paper->Size = TCoordPoint(21000, 29700);
    for (int32_t i = 0; i < labels; ++i) {
        auto label = std::make_unique<TLabelType>();
        label->Position = TCoordPoint(1000 + i * 6000, 2000);
        label->Size = TCoordPoint(5000, 3000);
        paper->AddLabel(std::move(label));
    }
    return paper;
}

// A postcard of 100 x 148 mm whose single label covers the whole sheet.
std::unique_ptr<TPaperType> OnePaper()
{
    auto paper = std::make_unique<TOnePaperType>();
    paper->Name = "O-1";
    paper->Size = TCoordPoint(10000, 14800);
    paper->LabelRect = TCoordRect(0, 0, 10000, 14800);
    return paper;
}

// A file that cannot be opened reads as empty, so a copy that was not made differs from its
// source.
QByteArray ReadAllBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives every test its own home, environment and window control, and offers helpers to write
// designs and to reach the form's widgets by name.
class FileOpenFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog remembers folders beyond the life of a form. They are forgotten before and
        // after, so no test starts where another one ended.
        TFileOpenForm::ForgetLastFolders();
        // The members are built before SetUp runs, so the temporary home is already in place when
        // the environment is made.
        AppEnviron = std::make_unique<TLBLEnviron>();
        InstallDesignFileDialogs(nullptr);
    }
    void TearDown() override
    {
        // Handlers capture the test's locals by reference, and those are gone by now, so the
        // handler goes before anything else.
        SetModalHandler({});
        DocumentDialogs() = {};
        // The open designs are closed while the environment still exists.
        main.OpenSheetList()->CloseAll(true);
        AppEnviron.reset();
        TFileOpenForm::ForgetLastFolders();
    }

    // Makes the folder if needed and returns its path, so repeated calls with one name give the
    // same folder, and a name may hold several levels.
    QString Folder(const QString& name = QStringLiteral("designs")) const
    {
        const QString folder = home.Path() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        return folder;
    }
    // A design written by the sheet's own save.
    void SaveDesign(const QString& path, std::unique_ptr<TPaperType> paper = nullptr)
    {
        // Without a paper the design gets a 2 x 6 grid. A failed save ends this helper but not the
        // test that called it, which shows up in the test's own checks.
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(paper ? std::move(paper) : GridPaper(2, 6), {});
        ASSERT_TRUE(sheet->SaveAs(QStringToSjis(path))) << path.toStdString();
    }
    // Shows the form in the folder and lets its first step run.
    void ShowIn(TFileOpenForm& form, const QString& folder)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The form finishes its start from the event loop; selecting a folder earlier could be
        // overridden by it. The events after the selection let the list and its cells fill.
        QApplication::processEvents();
        ASSERT_TRUE(form.FolderTree()->SelectPath(folder)) << folder.toStdString();
        QApplication::processEvents();
    }
    // Gives null when the form has no child of that type and name.
    template <class T>
    T* Child(QWidget& form, const char* name)
    {
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    QString Text(QWidget& form, const char* name) { return Child<QLabel>(form, name)->text(); }

    // Members are destroyed in reverse order, so the home outlives the messages and the window
    // control.
    TTempHome home;
    TRecordedMessages messages;
    TTestMainControl main;
};

TEST_F(FileOpenFormTest, ListsTheDesignFilesOnTwelveCellsAPage)
{
    // A page has twelve cells: 12 files fill one page and need no bar, 24 fill two, and the 25th
    // opens a third.
    const struct {
        int Files;
        int Pages;
        bool ScrollBar;
    } rows[] = {{12, 1, false}, {24, 2, true}, {25, 3, true}};
    for (const auto& row : rows) {
        // A folder for each row keeps the earlier rows' files out of the count.
        const QString folder = Folder(QStringLiteral("n%1").arg(row.Files));
        for (int i = 0; i < row.Files; ++i)
            SaveDesign(folder + QStringLiteral("/d%1.PMD").arg(i, 2, 10, QLatin1Char('0')));
        TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
        ShowIn(form, folder);
        ASSERT_EQ(form.Files().size(), static_cast<size_t>(row.Files));
        auto* scroll = Child<QScrollBar>(form, "ScrollBarTree");
        // The bar's value is the page index from zero, so its maximum is one less than the number
        // of pages.
        EXPECT_EQ(scroll->maximum() + 1, row.Pages) << row.Files;
        EXPECT_EQ(scroll->isVisible(), row.ScrollBar) << row.Files;
        scroll->setValue(row.Pages - 1);
        // For 25 files this is 25 - 2 x 12 = 1, so only the first cell shows; for 12 and 24 it is
        // 12 and the last page is full.
        const int onLast = row.Files - (row.Pages - 1) * TFileOpenForm::CellCount;
        for (int i = 0; i < TFileOpenForm::CellCount; ++i)
            EXPECT_EQ(Child<QWidget>(form, QStringLiteral("TreePanel%1").arg(i).toLatin1())->isVisible(), i < onLast)
                << row.Files << " files, cell " << i;
    }
}

TEST_F(FileOpenFormTest, TakesTheDesignExtensionInAnyCaseAndHiddenFilesButNoFolders)
{
    const QString folder = Folder();
    SaveDesign(folder + QStringLiteral("/x.pmd"));
    SaveDesign(folder + QStringLiteral("/A.PMD"));
    SaveDesign(folder + QStringLiteral("/.hidden.PMD"));
    // A folder whose name ends like a design must not be taken for one.
    QDir(folder).mkpath(QStringLiteral("b.PMD"));
    QFile text(folder + QStringLiteral("/a.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);
    QStringList names;
    for (const TFileInfo& info : form.Files())
        names << QFileInfo(SjisToQString(info.Path)).fileName();
    // The comparison covers the order as well: the hidden file first, then A and x.
    EXPECT_EQ(names, (QStringList{QStringLiteral(".hidden.PMD"), QStringLiteral("A.PMD"), QStringLiteral("x.pmd")}));
}

TEST_F(FileOpenFormTest, CellsShowTheFaceAFrameBlueWhenSelectedAndTheName)
{
    const QString folder = Folder();
    SaveDesign(folder + QStringLiteral("/a.PMD"));
    SaveDesign(folder + QStringLiteral("/b.PMD"));
    QFile broken(folder + QStringLiteral("/c.PMD"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a design");
    broken.close();
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);
    // The broken file counts as listed although it gets no cell, so an index into Files() and the
    // visible cells can differ.
    ASSERT_EQ(form.Files().size(), 3u);
    auto* first = Child<QWidget>(form, "TreePanel0");
    auto* second = Child<QWidget>(form, "TreePanel1");
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(Child<QWidget>(form, "TreePanel2")->isVisible()) << "a broken design shows no cell";
    const QImage selected = first->grab().toImage();
    const QImage other = second->grab().toImage();
    // A corner, a point one pixel in from the left edge and a point on the right edge: the frame
    // must go round the cell and be at least two pixels wide on the left.
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, selected.height() / 2), QPoint(selected.width() - 1, 5)}) {
        EXPECT_EQ(selected.pixelColor(p), QColor(0, 128, 255)) << p.x() << "," << p.y();
        EXPECT_EQ(other.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    }
    // The bottom 20 rows without 4 pixels at each side, so the frame's sides cannot count as ink.
    // The unselected cell is used, whose frame is white.
    const QRect nameBand(4, selected.height() - 20, selected.width() - 8, 20);
    const TRect ink = BoxWhere(other.copy(nameBand), [&](QRgb rgb) { return qGray(rgb) < 100; });
    EXPECT_FALSE(ink.IsEmpty()) << "the name is written in the bottom 20 pixels";
    EXPECT_EQ(Text(form, "FileNameLabel"), QStringLiteral("a"));
    // A file without a cell can still be selected by index: its name is told, but there is no
    // paper to describe.
    form.SelectFile(2);
    EXPECT_EQ(Text(form, "FileNameLabel"), QStringLiteral("c"));
    for (const char* label : {"FilePaperNameLabel", "FilePaperSizeLabel", "FileLabelCountLabel"})
        EXPECT_TRUE(Text(form, label).isEmpty()) << label;
    SaveTestPicture(form.grab().toImage(), QStringLiteral("file-open-form-cells"));
}

// The grey of the placeholder's hatching in a cell.
int PlaceholderPixels(const QImage& cell)
{
    // Counts this exact grey only. The rest of a cell may hold some of it too, so the result means
    // something only against a cell without placeholders.
    int count = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            count += cell.pixel(x, y) == qRgb(128, 128, 128);
    return count;
}

// The cells of older designs, one whose pictures are gone and one without pictures: painting
// them asks nothing, on every visit to the folder, and the missing pictures show their
// placeholders.
TEST_F(FileOpenFormTest, AnOldDesignWithMissingPicturesShowsPlaceholdersAndAsksNothing)
{
    // SaveDesign writes the present format, so these files are put together line by line and need
    // this reader to be opened.
    InstallOldDesignFormat(); // the older designs' reader
    const QString folder = Folder(QStringLiteral("旧デザイン〜josé"));
    // Both designs share the header, the paper and the options; only the picture lines differ, so
    // a difference between the cells comes from the pictures.
    const TOldLines start = OldHeader() + OldGridPaper("2", "6") + OldOptionBody();
    const struct {
        const char* Name;
        TOldLines Lines;
    } designs[] = {
        {"a-missing.PMD", start + OldImage(".\\img\\表紙.bmp") + OldImage("C:\\画像\\ソフト.bmp") + TOldLines{"END"}},
        {"b-plain.PMD", start + TOldLines{"END"}},
    };
    for (const auto& design : designs) {
        // The file object ends with each round, which closes and flushes the design before the
        // form reads it.
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(design.Name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(OldDesignBytes(design.Lines)));
    }
    const QString elsewhere = Folder();
    // Should a question come after all, it finds a Cancel ready, and the check of the texts then
    // reports it.
    messages.Service().Answers.assign(8, TMsgResult::Cancel);
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    for (int visit = 0; visit < 2; ++visit) {
        // Going to another folder first makes the return a new visit, on which the cells are
        // filled again.
        ShowIn(form, elsewhere);
        ShowIn(form, folder);
        ASSERT_EQ(form.Files().size(), 2u);
        auto* missing = Child<QWidget>(form, "TreePanel0");
        auto* plain = Child<QWidget>(form, "TreePanel1");
        ASSERT_TRUE(missing->isVisible());
        ASSERT_TRUE(plain->isVisible());
        const QImage picture = missing->grab().toImage();
        // The cell without pictures gives the base count; the missing ones must add more than 50
        // pixels to it.
        EXPECT_GT(PlaceholderPixels(picture), PlaceholderPixels(plain->grab().toImage()) + 50) << "visit " << visit;
        // The recorded texts are not cleared between the visits, so a question on either one fails
        // here.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << "visit " << visit;
        SaveTestPicture(picture, QStringLiteral("file-open-form-missing-pictures"));
    }
}

TEST_F(FileOpenFormTest, TheSelectionIsAlwaysAFileThePageShows)
{
    const QString folder = Folder(QStringLiteral("見本"));
    // The name makes the broken file sort first, so index 0 is the file that has no cell.
    QFile broken(folder + QStringLiteral("/a_壊れた.PMD"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a design");
    broken.close();
    SaveDesign(folder + QStringLiteral("/b_見本.PMD"));
    // Both modes must skip the hidden cell when they make their first selection.
    for (const TFileOpenMode mode : {TFileOpenMode::Open, TFileOpenMode::Save}) {
        TFileOpenForm form(mode, {}, nullptr);
        ShowIn(form, folder);
        ASSERT_EQ(form.Files().size(), 2u);
        EXPECT_FALSE(Child<QWidget>(form, "TreePanel0")->isVisible());
        EXPECT_EQ(form.SelectedIndex(), 1) << "the first file shown, not the hidden one";
        EXPECT_EQ(Text(form, "FileNameLabel"), QStringLiteral("b_見本"));
        if (mode == TFileOpenMode::Open) {
            Child<QPushButton>(form, "OpenBtn")->click();
            EXPECT_EQ(SjisToQString(form.ResultPath()), folder + QStringLiteral("/b_見本.PMD"));
        }
    }
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);
    // On this page the bar steps through single files, so value 0 asks for the broken one. Nothing
    // can be shown, so the index is -1, the name is empty and the button is off.
    form.ShowPage(TFileOpenForm::TPage::Large);
    Child<QScrollBar>(form, "ScrollBarOne")->setValue(0);
    EXPECT_FALSE(Child<QWidget>(form, "OnePanel")->isVisible());
    EXPECT_EQ(form.SelectedIndex(), -1) << "the large view of a file it cannot show selects nothing";
    EXPECT_TRUE(Text(form, "FileNameLabel").isEmpty());
    EXPECT_FALSE(Child<QPushButton>(form, "OpenBtn")->isEnabled());
    form.ShowPage(TFileOpenForm::TPage::List);
    // The same file can be chosen on the list page, which needs names only and no picture.
    form.SelectFile(0);
    EXPECT_EQ(Text(form, "FileNameLabel"), QStringLiteral("a_壊れた")) << "the list shows every name";
    EXPECT_TRUE(Child<QPushButton>(form, "OpenBtn")->isEnabled());
}

TEST_F(FileOpenFormTest, TheDetailsTellThePaperItsSizeAndItsLabels)
{
    // A grid of several columns is told as columns by rows with the product, 3 x 4 = 12, while a
    // single column gives just the number. A4 is recognised lying on its side too. The label's
    // size is told with the height first, and it is hidden for a single label and for free labels.
    const struct {
        const char* Name;
        // A function and not a paper, because saving a design takes its paper over.
        std::function<std::unique_ptr<TPaperType>()> Paper;
        const char* Size;
        const char* Count;
        const char* LabelSize;  // empty: hidden
    } rows[] = {
        {"grid3x4", [] { return GridPaper(3, 4); }, "A4ｻｲｽﾞ", "縦 3列 × 横 4段(12面)", "縦 30.00mm × 横 50.00mm"},
        {"grid1x5", [] { return GridPaper(1, 5); }, "A4ｻｲｽﾞ", "5面", "縦 30.00mm × 横 50.00mm"},
        {"landscape", [] { return GridPaper(2, 2, {29700, 21000}); }, "A4ｻｲｽﾞ(横)", "縦 2列 × 横 2段(4面)",
         "縦 30.00mm × 横 50.00mm"},
        {"single", [] { return GridPaper(1, 1, {10000, 5000}); }, "縦 50.00mm × 横 100.00mm ", "1面", ""},
        {"free3", [] { return FreePaper(3); }, "A4ｻｲｽﾞ", "3面", ""},
        {"one", [] { return OnePaper(); }, "はがき", "1面", ""},
    };
    const QString folder = Folder();
    for (const auto& row : rows)
        SaveDesign(folder + QLatin1Char('/') + QString::fromLatin1(row.Name) + QStringLiteral(".PMD"), row.Paper());
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);
    for (size_t i = 0; i < form.Files().size(); ++i) {
        form.SelectFile(static_cast<int>(i));
        const QString name = Text(form, "FileNameLabel");
        // The rows are not in the order of the files, so the row is found through the shown name;
        // the assertion after it keeps an unknown name from being dereferenced.
        const auto* row = std::find_if(std::begin(rows), std::end(rows),
                                       [&](const auto& r) { return name == QString::fromLatin1(r.Name); });
        ASSERT_NE(row, std::end(rows)) << name.toStdString();
        EXPECT_EQ(Text(form, "FilePaperSizeLabel"), QString::fromUtf8(row->Size)) << row->Name;
        EXPECT_EQ(Text(form, "FileLabelCountLabel"), QString::fromUtf8(row->Count)) << row->Name;
        EXPECT_EQ(Text(form, "FileLabelSizeLabel"), QString::fromUtf8(row->LabelSize)) << row->Name;
        EXPECT_EQ(Child<QLabel>(form, "FileLabelSizeLabel")->isVisible(), *row->LabelSize != 0) << row->Name;
        EXPECT_FALSE(Text(form, "FilePaperNameLabel").isEmpty()) << row->Name;
    }
    EXPECT_TRUE(TextsFit(form));
    SaveScreenshot(form, QStringLiteral("FileOpenForm-open"));
}

TEST_F(FileOpenFormTest, OpenModeOpensTheDoubleClickedDesignAndStartsThereNextTime)
{
    const QString folder = Folder();
    SaveDesign(folder + QStringLiteral("/a.PMD"));
    SaveDesign(folder + QStringLiteral("/b.PMD"));
    QString startedIn;
    // Stands in for the user while the dialog is up. The reference cast throws if some other
    // dialog arrives.
    SetModalHandler([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFileOpenForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("デザインファイルを開く"));
        // The form chooses its start folder from the event loop, so the folder is read only after
        // that.
        QApplication::processEvents();
        startedIn = form.FolderTree()->GetSelectedPath();
        if (startedIn != folder) {
            ASSERT_TRUE(form.FolderTree()->SelectPath(folder));
        }
        // Cells follow the sorted files, so the second one is b.PMD.
        auto* cell = form.findChild<QWidget*>(QStringLiteral("TreePanel1"));
        QTest::mouseDClick(cell, Qt::LeftButton, {}, QPoint(20, 20));
    });
    EXPECT_TRUE(main.OpenDesignFile());
    EXPECT_EQ(main.OpenSheetList()->Count(), 1);
    EXPECT_EQ(SjisToQString(main.GetCurrentSheet()->FileName), folder + QStringLiteral("/b.PMD"));
    EXPECT_NE(startedIn, folder) << "the first dialog starts in the user's design folder";
    // This handler only looks and returns without accepting, which the caller sees as a closed
    // dialog.
    SetModalHandler([&](QDialog& dialog) {
        QApplication::processEvents();
        startedIn = dynamic_cast<TFileOpenForm&>(dialog).FolderTree()->GetSelectedPath();
    });
    EXPECT_FALSE(main.OpenDesignFile()) << "closed without a choice";
    // The folder of the design opened before has become the start folder, although this is a new
    // form.
    EXPECT_EQ(startedIn, folder);
}

TEST_F(FileOpenFormTest, SaveModeChecksTheNameTheFolderAndWhatIsThere)
{
    const QString folder = Folder();
    SaveDesign(folder + QStringLiteral("/other.PMD"));
    SaveDesign(folder + QStringLiteral("/old.PMD"));
    SaveDesign(folder + QStringLiteral("/locked.PMD"));
    // Without the owner's write permission the file counts as read-only for the dialog.
    QFile::setPermissions(folder + QStringLiteral("/locked.PMD"), QFileDevice::ReadOwner);
    // Keeps other.PMD open, so saving another design over it must be refused.
    ASSERT_TRUE(main.OpenSheetFile(QStringToSjis(folder + QStringLiteral("/other.PMD"))));
    std::unique_ptr<TSheetObject> saved = SheetManager().NewSheet();
    saved->NewType(GridPaper(2, 6), {});
    // The extension is added only when it is missing, and a typed one keeps its case: name becomes
    // name.PMD, name.pmd stays. An existing file needs a Yes. A read-only one is refused even with
    // a Yes waiting in the list.
    const struct {
        const char* Typed;
        std::vector<TMsgResult> Answers;
        const char* Result;  // empty: the dialog stays
        const char* Message;
    } rows[] = {
        {"a:b", {}, "", "ファイル名に使用できない文字（\\ / : * ? \" < > |)が含まれています"},
        {"name", {}, "name.PMD", ""},
        {"name.pmd", {}, "name.pmd", ""},
        {"other", {}, "", "/other.PMDは既に開いています。\r既に開いている他のファイルへの書き込みはできません"},
        {"old", {TMsgResult::No}, "", "既存のファイルに上書きしてよろしいですか？"},
        {"old", {TMsgResult::Yes}, "old.PMD", "既存のファイルに上書きしてよろしいですか？"},
        {"locked", {TMsgResult::Yes}, "", "このファイルは読み出し専用です。上書きすることはできません。"},
    };
    for (const auto& row : rows) {
        // Texts and answers left by one row would be taken for the next row's.
        messages.Service().Shown.clear();
        messages.Service().Answers = row.Answers;
        TFileOpenForm form(TFileOpenMode::Save, {}, saved.get());
        ShowIn(form, folder);
        auto* edit = Child<QLineEdit>(form, "FileNameEdit");
        edit->setText(QString::fromUtf8(row.Typed));
        Child<QPushButton>(form, "OpenBtn")->click();
        // The click decides before it returns, so the result can be read at once; a form that
        // stays open has not been accepted.
        const bool accepted = form.result() == QDialog::Accepted;
        EXPECT_EQ(accepted, *row.Result != 0) << row.Typed;
        if (accepted) {
            EXPECT_EQ(SjisToQString(form.ResultPath()), folder + QLatin1Char('/') + QString::fromUtf8(row.Result));
        }
        // A row may show more than one box, so the last one is compared: it says how the attempt
        // ended.
        const std::string shown = messages.Texts().empty() ? "" : messages.Texts().back();
        EXPECT_NE(shown.find(row.Message), std::string::npos) << row.Typed << ": " << shown;
        // A search in the texts cannot prove that no box came, so the rows without a message are
        // checked for that here.
        if (*row.Message == 0) {
            EXPECT_TRUE(messages.Texts().empty()) << row.Typed << ": " << shown;
        }
    }
    // A form given the design's path offers its name without the extension.
    TFileOpenForm form(TFileOpenMode::Save, QStringToSjis(folder + QStringLiteral("/old.PMD")), saved.get());
    ShowIn(form, folder);
    EXPECT_EQ(Child<QLineEdit>(form, "FileNameEdit")->text(), QStringLiteral("old"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("デザインをファイルに保存する"));
    EXPECT_EQ(Child<QPushButton>(form, "OpenBtn")->text(), QStringLiteral("保存"));
    EXPECT_TRUE(Child<QPushButton>(form, "OpenBtn")->isEnabled());
    EXPECT_TRUE(TextsFit(form));
    SaveScreenshot(form, QStringLiteral("FileOpenForm-save"));
    // The computer node stands above all folders and is itself no place for a file, so the button
    // goes off although a name is typed.
    form.FolderTree()->setCurrentItem(form.FolderTree()->ComputerNode());
    EXPECT_FALSE(Child<QPushButton>(form, "OpenBtn")->isEnabled()) << "コンピュータ is no folder to save in";
    QFile::setPermissions(folder + QStringLiteral("/locked.PMD"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The program's own boxes, each closed by a timer once it is up; their texts in order.
class TShownBoxes : public I_MessageService {
public:
    // Text and timer come before Show, since Show returns only after the box is closed. The box
    // runs its own event loop, in which the timer fires.
    TMsgResult ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons) override
    {
        Texts.push_back(SjisToUtf8(text));
        QTimer::singleShot(100, [] {
            // The cast leaves everything but a message box alone, so the timer cannot close the
            // form by mistake.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->close();
        });
        return m_boxes.Show(text, icon, buttons);
    }
    std::vector<std::string> Texts;

private:
    // Shows real widgets, so the focus moves as it does for the user, which a recording service
    // would not bring about.
    TWidgetMessageService m_boxes;
};

// A box opening takes the focus from the name too: one key shows one box, as real boxes do.
TEST_F(FileOpenFormTest, ABadNameShowsOneBoxForEnterAndOneForLeavingTheField)
{
    const QString folder = Folder();
    std::unique_ptr<TSheetObject> saved = SheetManager().NewSheet();
    saved->NewType(GridPaper(2, 6), {});
    // Enter and leaving the field have different messages, so the text also tells which of the two
    // checks spoke.
    const struct {
        Qt::Key Key;
        const char* Message;
    } rows[] = {
        {Qt::Key_Return, "ファイル名に使用できない文字（\\ / : * ? \" < > |)が含まれています"},
        {Qt::Key_Tab, "ファイル名に不正な文字が含まれています"},
    };
    for (const auto& row : rows) {
        auto service = std::make_unique<TShownBoxes>();
        // The installed service owns the object; this pointer only reads its texts and is renewed
        // with each row.
        TShownBoxes* boxes = service.get();
        SetMessageService(std::move(service));
        TFileOpenForm form(TFileOpenMode::Save, {}, saved.get());
        ShowIn(form, folder);
        form.activateWindow();
        // The field really gets and loses the focus only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* edit = Child<QLineEdit>(form, "FileNameEdit");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("a?b"));
        QTest::keyClick(QApplication::focusWidget(), row.Key);
        // Longer than the 100 ms after which a box is closed, so a second box caused by the first
        // one would be recorded by now.
        QTest::qWait(300);
        EXPECT_EQ(boxes->Texts, std::vector<std::string>{row.Message}) << row.Key;
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
}

TEST_F(FileOpenFormTest, TemplateModeOpensTheTemplateAsANewDesignOnTheChosenPaper)
{
    AppEnviron->AddExtension(std::make_unique<TEnvPaperExt>());
    const QString catalogue = Folder(QStringLiteral("paper"));
    // Slot 4 is set to a folder holding a copied catalogue, and the paper dialog below finds its
    // papers there.
    AppEnviron->PathSettings().SetPath(4, QStringToSjis(catalogue));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RM_PROGRAM_DATA "/Paper/LABELP.PPR"), catalogue + QStringLiteral("/LABELP.PPR")));
    // QFile::copy carries the permissions of the source over, so the copy is made writable for its
    // owner.
    QFile::setPermissions(catalogue + QStringLiteral("/LABELP.PPR"), QFile::ReadOwner | QFile::WriteOwner);
    const QString templates = SjisToQString(AppEnviron->PathSettings().GetPath(2));
    QDir().mkpath(templates);
    {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        auto paper = GridPaper(2, 6);
        // The template has 2 x 6 = 12 labels of 86.4 x 42.3 mm, as many as the 12-label paper
        // chosen below.
        paper->LabelSize = TCoordPoint(8640, 4230);
        sheet->NewType(std::move(paper), {});
        ASSERT_TRUE(sheet->SaveAs(QStringToSjis(templates + QStringLiteral("/t.PMD"))));
        // A design saved later: the template is not the newest recent file.
        ASSERT_TRUE(sheet->SaveAs(QStringToSjis(Folder(QStringLiteral("designs")) + QStringLiteral("/mine.PMD"))));
    }
    // Taken after both saves and compared at the end: opening the template must not add it or
    // reorder the list.
    const TStrings recent = LoadFileHistory();
    // Uses up number 1, so the design made from the template has to be called 無題2.
    ASSERT_EQ(main.OpenSheetList()->TakeUntitledNumber(), 1) << "a design made before";
    int paperDialogs = 0;
    // Called for both dialogs, and nested: the click on the template form's button opens the paper
    // dialog, which comes back into this handler before click() returns.
    SetModalHandler([&](QDialog& dialog) {
        if (auto* paper = dynamic_cast<TPaperSelectDlg*>(&dialog)) {
            // Returning without a choice cancels the first paper dialog. The template form has to
            // survive that and ask again.
            if (++paperDialogs == 1)
                return;  // cancelled
            paper->FinderControls().ShowAllButton->click();
            QTableWidget* grid = paper->Controls().Grid;
            // The row is found by the paper's name, so the order of the catalogue does not matter.
            for (int row = 0; row < grid->rowCount(); ++row)
                if (grid->item(row, 0)->text() == QStringLiteral("A4 12面（角丸）"))
                    grid->setCurrentCell(row, 0);
            // The paper is settled only after both buttons, pressed in this order.
            paper->Controls().OkButton->click();
            paper->LayoutOkButton()->click();
            return;
        }
        auto& form = dynamic_cast<TFileOpenForm&>(dialog);
        QApplication::processEvents();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("テンプレートを開く"));
        EXPECT_EQ(form.FolderTree()->RootPath(), templates);
        EXPECT_EQ(form.FolderTree()->GetSelectedPath(), templates) << "no earlier template: the root";
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("BottomPanel"))->height(), 70);
        EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("FileInfpGroupBox"))->height(), 60);
        EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("FilePaperNameLabel"))->isVisible());
        ASSERT_EQ(form.Files().size(), 1u);
        EXPECT_TRUE(TextsFit(form));
        SaveScreenshot(form, QStringLiteral("FileOpenForm-template"));
        auto* open = form.findChild<QPushButton*>(QStringLiteral("OpenBtn"));
        open->click();
        // The first paper dialog has already come and gone inside the click.
        EXPECT_EQ(paperDialogs, 1);
        EXPECT_TRUE(form.isVisible()) << "a cancelled paper keeps the dialog";
        open->click();
        EXPECT_EQ(paperDialogs, 2);
    });
    main.OpenTemplateFile();
    TSheetObject* sheet = main.GetCurrentSheet();
    ASSERT_NE(sheet, nullptr);
    // No file name means the design is not tied to the template, so an ordinary save has no path
    // that leads back to t.PMD.
    EXPECT_TRUE(sheet->FileName.empty());
    EXPECT_EQ(SjisToUtf8(sheet->GetTitle()), "無題2");
    // The template's own paper is named G-1; the chosen paper has replaced it.
    EXPECT_EQ(SjisToUtf8(sheet->GetPaperType()->Name), "A4 12面（角丸）");
    EXPECT_TRUE(QFileInfo::exists(templates + QStringLiteral("/t.PMD")));
    EXPECT_EQ(LoadFileHistory(), recent) << "the template is no recent design";
}

TEST_F(FileOpenFormTest, TheNameFormTakesNoPathCharactersAndWantsANewName)
{
    TFileOpenInputForm form;
    // Set before the form is shown, this text becomes the initial one, which the form does not
    // accept as a new name.
    form.PathEdit()->setText(QStringLiteral("old"));
    form.show();
    EXPECT_EQ(form.InitialText(), QStringLiteral("old"));
    // The unchanged name and blanks can be typed but not confirmed. A text with a path character
    // is refused as a whole: a/b leaves the field empty, not ab.
    const struct {
        const char* Typed;
        const char* Kept;
        bool Ok;
    } rows[] = {{"old", "old", false}, {"  ", "  ", false}, {"new", "new", true}, {"a/b", "", false},
                {"x:y*", "", false}, {"新しい名前", "新しい名前", true}};
    for (const auto& row : rows) {
        form.PathEdit()->clear();
        form.PathEdit()->insert(QString::fromUtf8(row.Typed));  // as typing or pasting does
        EXPECT_EQ(form.PathEdit()->text(), QString::fromUtf8(row.Kept)) << row.Typed;
        EXPECT_EQ(form.OKBtn()->isEnabled(), row.Ok) << row.Typed;
    }
    EXPECT_TRUE(TextsFit(form));
    SaveScreenshot(form, QStringLiteral("FileOpenInputForm"));
}

TEST_F(FileOpenFormTest, FolderAndFileCommandsAskAgainOnATakenNameAndTrashWhatTheyDelete)
{
    const QString folder = Folder();
    SaveDesign(folder + QStringLiteral("/a.PMD"));
    SaveDesign(folder + QStringLiteral("/b.PMD"));
    QDir(folder).mkdir(QStringLiteral("taken"));
    QStringList answers;   // the names typed into the input forms, one a form; "" cancels
    QStringList offered;   // what each form was shown with
    // Each form takes the next answer. With none left it is cancelled, so a command that asks once
    // too often ends instead of asking for ever.
    SetModalHandler([&](QDialog& dialog) {
        auto& input = dynamic_cast<TFileOpenInputForm&>(dialog);
        offered << input.windowTitle() + QLatin1Char(':') + input.PathEdit()->text();
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty())
            return;
        input.PathEdit()->setText(answer);
        input.OKBtn()->click();
    });
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);

    // The first name is taken, which gives one message and a second form; the second name makes
    // the folder.
    answers = {QStringLiteral("taken"), QStringLiteral("made")};
    form.NewFolder();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/made")).isDir());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"このフォルダは既に存在します。"});
    EXPECT_EQ(form.FolderTree()->GetSelectedPath(), folder) << "the folder stays selected";

    messages.Service().Shown.clear();
    offered.clear();
    // Index 0 is a.PMD; after the renaming the list holds b and c, so the same index means b
    // further down.
    form.SelectFile(0);
    answers = {QStringLiteral("b"), QStringLiteral("c")};
    form.RenameFile();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ファイル名の変更:a"), QStringLiteral("ファイル名の変更:a")}))
        << "asked again with the old name";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"このファイルは既に存在します。"});
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/c.PMD")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a.PMD")));
    ASSERT_EQ(form.Files().size(), 2u);

    messages.Service().Shown.clear();
    // The question before the deletion uses up this answer.
    messages.Service().Answers = {TMsgResult::Yes};
    form.SelectFile(0);  // b
    form.DeleteFile();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"「b.PMD」をごみ箱に移動しますか？"});
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/b.PMD")));
    // The trash lies under the test's own data home, so the user's trash is not touched.
    EXPECT_TRUE(QFileInfo::exists(home.DataHome() + QStringLiteral("/Trash/files/b.PMD"))) << "in the trash";
    EXPECT_EQ(form.Files().size(), 1u);

    messages.Service().Shown.clear();
    ASSERT_TRUE(form.FolderTree()->SelectPath(folder + QStringLiteral("/made")));
    messages.Service().Answers = {TMsgResult::Yes};
    form.DeleteFolder();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/made")));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"フォルダ「made」をごみ箱に移動しますか？"});
    messages.Service().Shown.clear();
    // Makes the folder the root of the tree. The root cannot be deleted, and the refusal comes
    // without a question.
    form.FolderTree()->SetRootPath(folder);
    form.DeleteFolder();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"このフォルダは削除できません。"});
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(FileOpenFormTest, SendCopiesTheFileToARemovableDrive)
{
    const QString folder = Folder();
    const QString stick = Folder(QStringLiteral("stick"));
    // Presents an ordinary folder as a mounted stick. It is set up before the form, whose menu
    // lists the drives.
    TFakeMountTable mounts(RootAndStick(stick));
    SaveDesign(folder + QStringLiteral("/a.PMD"));
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);
    // The table holds the root as well as the stick, but only the stick is offered.
    ASSERT_EQ(form.SendMenu()->actions().size(), 1);
    QAction* drive = form.SendMenu()->actions().constFirst();
    EXPECT_EQ(drive->text(), QStringLiteral("USBメモリ"));
    EXPECT_EQ(drive->toolTip(), stick);
    // Sends the selected file, which is a.PMD as the only one in the folder.
    drive->trigger();
    EXPECT_EQ(ReadAllBytes(stick + QStringLiteral("/a.PMD")), ReadAllBytes(folder + QStringLiteral("/a.PMD")));
    messages.Service().Answers = {TMsgResult::No};
    drive->trigger();
    // The texts were never cleared, so this also shows that the first copy, onto an empty stick,
    // asked nothing.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"「a.PMD」は既に存在します。上書きしますか？"});
}

TEST_F(FileOpenFormTest, ADesignDroppedOnATreeNodeMovesIntoItsFolder)
{
    const QString folder = Folder();
    const QString target = Folder(QStringLiteral("designs/sub"));
    SaveDesign(folder + QStringLiteral("/a.PMD"));
    SaveDesign(folder + QStringLiteral("/b.PMD"));
    SaveDesign(target + QStringLiteral("/b.PMD"));
    TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
    ShowIn(form, folder);
    TFolderView& tree = *form.FolderTree();
    // The tree is filled again after a move: its nodes are looked up anew each time.
    const auto subNode = [&]() -> QTreeWidgetItem* {
        QTreeWidgetItem* node = tree.currentItem();
        // The children may be filled only once the node is opened, so it is expanded and the
        // events are run before they are searched.
        node->setExpanded(true);
        QApplication::processEvents();
        for (int i = 0; i < node->childCount(); ++i)
            if (tree.PathOf(node->child(i)) == target)
                return node->child(i);
        return nullptr;
    };
    ASSERT_NE(subNode(), nullptr);
    const auto drop = [&](QTreeWidgetItem* item) {
        QMimeData data;
        // The content is deliberately meaningless: the form moves its own selected file and does
        // not read a path from the drag.
        data.setData(TFileOpenForm::DragFormat, QByteArray("ignored"));
        // Brings the layout up to date, or the item's rectangle, and with it the drop point, could
        // be that of an older tree.
        tree.doItemsLayout();
        const QPointF at = tree.visualItemRect(item).center();
        QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out ignored, so an accepted one afterwards is the filter's own answer.
        event.ignore();
        // Outside a drag the application delivers no drop: the tree's filter gets it as it would.
        static_cast<QObject&>(form).eventFilter(tree.viewport(), &event);
        return event.isAccepted();
    };
    form.SelectFile(0);  // a
    EXPECT_TRUE(drop(subNode()));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/a.PMD")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a.PMD")));
    // The moved file has left the list, so index 0 now means b.
    ASSERT_EQ(form.Files().size(), 1u);
    form.SelectFile(0);  // b, whose name the folder has already
    // subNode searches below the current node, so that must still be the shown folder after the
    // move.
    ASSERT_EQ(tree.GetSelectedPath(), folder);
    // The target has a b.PMD already. The result is not used here: the message and the file left
    // in place tell the outcome.
    drop(subNode());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"ファイルが移動できませんでした。"});
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/b.PMD")));
    EXPECT_FALSE(drop(tree.ComputerNode())) << "コンピュータ takes no file";
}

TEST_F(FileOpenFormTest, AnOpenDesignAndAFolderHoldingOneAreNotRenamedMovedOrDeleted)
{
    using TAct = std::function<void(TFileOpenForm&, const QString& box)>;
    const TAct rename = [](TFileOpenForm& form, const QString&) { form.RenameFile(); };
    const TAct trash = [](TFileOpenForm& form, const QString&) { form.DeleteFile(); };
    // Climbs out of the shown folder to its sibling away, which each row creates.
    const TAct move = [](TFileOpenForm& form, const QString& box) { form.MoveFileTo(box + QStringLiteral("/../away")); };
    const TAct trashFolder = [](TFileOpenForm& form, const QString& box) {
        ASSERT_TRUE(form.FolderTree()->SelectPath(box));
        form.DeleteFolder();
    };
    // Every action runs on an open design and on a closed one. An open design must also protect
    // the folders above it, shown by the row in which it lies one level deeper.
    const struct {
        const char* Name;
        TAct Act;
        QString Design;  // under the shown folder "box"
        bool Open;
        QString After;   // where the design is after a success, under the row's folder; "" in the trash
    } rows[] = {
        {"rename", rename, QStringLiteral("a.PMD"), true, {}},
        {"rename", rename, QStringLiteral("a.PMD"), false, QStringLiteral("box/c.PMD")},
        {"delete", trash, QStringLiteral("a.PMD"), true, {}},
        {"delete", trash, QStringLiteral("a.PMD"), false, {}},
        {"move", move, QStringLiteral("a.PMD"), true, {}},
        {"move", move, QStringLiteral("a.PMD"), false, QStringLiteral("away/a.PMD")},
        {"delete folder", trashFolder, QStringLiteral("a.PMD"), true, {}},
        {"delete folder", trashFolder, QStringLiteral("inner/a.PMD"), true, {}},
        {"delete folder", trashFolder, QStringLiteral("a.PMD"), false, {}},
    };
    // Answers the rename form with the name c; the other actions do not ask for a name.
    SetModalHandler([](QDialog& dialog) {
        auto& input = dynamic_cast<TFileOpenInputForm&>(dialog);
        input.PathEdit()->setText(QStringLiteral("c"));
        input.OKBtn()->click();
    });
    int number = 0;
    for (const auto& row : rows) {
        const std::string label = std::string(row.Name) + (row.Open ? " of an open design" : "");
        // A numbered folder for each row, because the rows rename, move and delete what is in
        // theirs.
        const QString base = Folder(QStringLiteral("row%1").arg(++number));
        const QString box = base + QStringLiteral("/box");
        Folder(QStringLiteral("row%1/away").arg(number));
        const QString design = box + QLatin1Char('/') + row.Design;
        QDir().mkpath(QFileInfo(design).absolutePath());
        SaveDesign(design);
        // A second, closed design: an open one elsewhere refuses nothing here.
        SaveDesign(Folder(QStringLiteral("other")) + QStringLiteral("/o%1.PMD").arg(number));
        // Closes what the previous row opened, so exactly one design is open during the action.
        main.OpenSheetList()->CloseAll(true);
        // Opens the row's own design or the unrelated one, so a refusal has to depend on which
        // design is open, not on whether there is one.
        ASSERT_TRUE(main.OpenSheetList()->OpenOneFile(QStringToSjis(
            row.Open ? design : Folder(QStringLiteral("other")) + QStringLiteral("/o%1.PMD").arg(number))));
        TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
        ShowIn(form, box);
        form.SelectFile(0);
        messages.Service().Shown.clear();
        // A Yes is ready, so an action that wrongly got as far as its question would go through
        // and be noticed.
        messages.Service().Answers = {TMsgResult::Yes};
        row.Act(form, box);
        const std::vector<std::string> shown = messages.Texts();
        const bool refused = std::find(shown.begin(), shown.end(), "開いているデザインは変更できません。") != shown.end();
        EXPECT_EQ(refused, row.Open) << label;
        // After a success the design is gone from its old path, whether renamed, moved or in the
        // trash; after a refusal it is still there.
        EXPECT_EQ(QFileInfo::exists(design), row.Open) << label;
        if (row.Open) {
            // One text only: the refusal itself, with no question asked before it.
            EXPECT_EQ(shown.size(), 1u) << label << ": refused before any question";
        } else if (!row.After.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(base + QLatin1Char('/') + row.After)) << label;
        }
    }
}

} // namespace
