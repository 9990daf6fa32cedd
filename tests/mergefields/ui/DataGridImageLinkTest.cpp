// The data grid's linked images and header menus: the thumbnails of the image folder beside
// the grid, a pick stored into the current record's image-link field, "データ連動" selecting
// the face's merge images of the current field, the right-click menus of the headers and the
// column widths of a first bind.

#include "DataGridTestSupport.h"

#include "images/ui/ImageGridSelector.h"
#include "images/ui/ThumbDrawGrid.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/ui/DataGridColumnMenu.h"

#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Submenus count as entries through the action that opens them, so 書式設定 is listed with the plain
// commands.
QStringList EntriesOf(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            entries << action->text();
    return entries;
}

} // namespace

class DataGridImageLinkTest : public DataGridTest {
protected:
    void SetUp() override
    {
        // The thumbnail factory is in place before the base fixture sets up and is removed after
        // that fixture is torn down, so it covers the whole life of the grid.
        InstallThumbnailGrids();
        DataGridTest::SetUp();
        ASSERT_TRUE(images.isValid());
        // The tests rely on these names: b.bmp is the one picked, and c.bmp is the one found from
        // a link without an extension.
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
            QImage picture(24, 16, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            ASSERT_TRUE(picture.save(images.filePath(QString::fromLatin1(name)), "BMP"));
        }
    }
    void TearDown() override
    {
        DataGridTest::TearDown();
        SetThumbnailGridFactory({});
    }
    // The data sheet of two records bound with 項目2 as its image-link field.
    void BindSheetWithImages()
    {
        TDataSheet& data = GetSheetDataSheet(*sheet);
        data.GetRecord(0).SetValue(0, "first");
        // The sheet already has record 0, so one appended record makes two. Their link fields stay
        // empty until a test fills them.
        data.AppendNewRecord().SetValue(0, "second");
        TMergeBindingCopy copy;
        copy.Kind = dkDataSheet;
        copy.Path = "$$INNER_PATH";
        copy.Table = "$$INNER_TABLE";
        copy.ImageFolder = QStringToSjis(images.path());
        // 項目2 is field index 1, which is grid column 2. The tests below read and write the links
        // there.
        copy.ImageLinkFields[0] = Sjis("項目2");
        // The binding must have been applied before the grid is shown. A failure here ends this
        // helper only, not the test that called it.
        ASSERT_EQ(ApplyMergeBinding(*sheet, copy), TApplyResult::Applied) << ShownTexts();
        ShowGrid();
    }
    TImageGridSelector& Selector() const
    {
        auto* selector = dynamic_cast<TImageGridSelector*>(grid->ImageSelector());
        EXPECT_NE(selector, nullptr);
        return *selector;
    }
    // A click on the thumbnail of the file, as the user picks it.
    void Pick(const QString& name)
    {
        TImageGridSelector& selector = Selector();
        // The list is searched by full path, and a negative index means that the folder's
        // thumbnails do not include the file.
        const int index = selector.List().IndexOfPath(images.filePath(name));
        ASSERT_GE(index, 0) << name.toStdString();
        const int cols = selector.Grid()->Layout().Cols;
        // The list fills the grid row by row, so the remainder gives the column and the quotient
        // the row. With two columns, index 2 lies at column 0, row 1.
        const TRect cell = selector.Grid()->CellRect(index % cols, index / cols);
        QTest::mouseClick(selector.Grid()->viewport(), Qt::LeftButton, {},
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    }
    TDrawPutinIllust* AddMergeImage(TCardObject& face, const AnsiString& field)
    {
        auto image = std::make_unique<TDrawPutinIllust>();
        image->Frame() = TCoordRect(100, 100, 900, 700);
        image->Putin().FieldName = field;
        // The plain pointer is taken before the move. The face owns the image from then on, and
        // tests use the pointer just to look it up in the selection.
        TDrawPutinIllust* added = image.get();
        face.AddObject(std::move(image));
        return added;
    }

    QTemporaryDir images;
};

TEST_F(DataGridImageLinkTest, ThePickedPictureGoesIntoTheRecordsLinkFieldAndStaysThereWhenReopened)
{
    BindSheetWithImages();
    ASSERT_TRUE(grid->ImageSelectorPanel()->isVisible()) << "image-link fields show the thumbnails";
    EXPECT_EQ(Selector().StartFolder(), images.path());
    // Column 1 of the second record is current, not the link column. The pick must still land in
    // 項目2, so the target comes from the binding's link field and not from the selected column.
    grid->SelectCell(1, 2);
    sheet->ClearModified();
    Pick(QStringLiteral("b.bmp"));

    // The model counts records and fields from 0, so grid row 2 and column 2 are cell (1, 1) here.
    // The stored link is the bare file name, without the image folder.
    EXPECT_EQ(Model().CellText(1, 1), QStringLiteral("b.bmp"));
    EXPECT_EQ(Model().CellText(0, 1), QString()) << "record 1 keeps its empty link";
    EXPECT_TRUE(sheet->IsModified());
    TPutinInfo& binding = *Binding();
    // The binding is positioned by label and not by record, so the record number has to be turned
    // into its first label before the stream is asked for.
    binding.SetDataIndex(binding.FirstLabelOfRecord(1));
    EXPECT_NE(binding.GetFieldStream(Sjis("項目2")), nullptr) << "the record's label reads the picture";
    EXPECT_EQ(ShownLabel(), binding.FirstLabelOfRecord(1)) << "the editor shows the record";

    std::unique_ptr<TSheetObject> reopened = OpenBytes(SavedBytes(*sheet));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(GetSheetDataSheet(*reopened).GetRecord(1).GetValue(1), "b.bmp");
}

TEST_F(DataGridImageLinkTest, APictureInASubFolderIsStoredRelativeAndOneOutsideTheFolderIsRefused)
{
    ASSERT_TRUE(QDir(images.path()).mkdir(QStringLiteral("sub")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(images.filePath(QStringLiteral("sub/d.bmp")), "BMP"));
    BindSheetWithImages();
    grid->SelectCell(1, 1);
    // Calls the link step directly, without the thumbnails. The path is stored relative to the
    // image folder, with the subfolder kept: sub/d.bmp.
    grid->LinkImage(images.filePath(QStringLiteral("sub/d.bmp")));
    EXPECT_EQ(Model().CellText(0, 1), QStringLiteral("sub/d.bmp"));

    QTemporaryDir elsewhere;
    ASSERT_TRUE(picture.save(elsewhere.filePath(QStringLiteral("e.bmp")), "BMP"));
    // A picture outside the image folder has no such relative path. It must be refused with a
    // message, and the link stored just before must survive.
    grid->LinkImage(elsewhere.filePath(QStringLiteral("e.bmp")));
    EXPECT_EQ(Model().CellText(0, 1), QStringLiteral("sub/d.bmp")) << "the labels could not read it";
    EXPECT_NE(ShownTexts().find("画像ファイルがある場所（フォルダ）の中の画像を選んでください。"), std::string::npos)
        << ShownTexts();
}

TEST_F(DataGridImageLinkTest, LinkedSelectionPicksTheMergeImagesOfTheFieldAndTheRecordsPicture)
{
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    // The editor needs the face as its current card, because the linked selection picks objects
    // from it.
    editor.Card = &face;
    TDrawPutinIllust* first = AddMergeImage(face, Sjis("項目2"));
    TDrawPutinIllust* second = AddMergeImage(face, Sjis("項目2"));
    TDrawPutinIllust* other = AddMergeImage(face, Sjis("項目3"));
    GetSheetDataSheet(*sheet);
    BindSheetWithImages();
    GetSheetDataSheet(*sheet).GetRecord(1).SetValue(1, "c"); // no extension: the image of that name
    grid->LinkCheck()->setChecked(true);

    // Grid column 2 is 項目2 and row 2 is record 1. This one move has to select both images of that
    // field and also find the record's thumbnail, c.bmp, from the value "c".
    grid->SelectCell(2, 2);
    ASSERT_EQ(editor.Selection.Count(), 2);
    EXPECT_TRUE(editor.Selection.Contains(first));
    EXPECT_TRUE(editor.Selection.Contains(second));
    EXPECT_FALSE(editor.Selection.Contains(other));
    EXPECT_EQ(Selector().GetSelectedFileName(), images.filePath(QStringLiteral("c.bmp")));
    EXPECT_TRUE(Selector().Chosen());

    // Moving to 項目3 replaces the selection instead of adding to it, so the two earlier images drop
    // out and one remains.
    grid->SelectCell(3, 2);
    ASSERT_EQ(editor.Selection.Count(), 1);
    EXPECT_TRUE(editor.Selection.Contains(other));

    grid->LinkCheck()->setChecked(false);
    // With the link on, this column would select the two images of 項目2. The image of 項目3 staying
    // selected shows that the move no longer reaches the editor.
    grid->SelectCell(2, 1);
    EXPECT_TRUE(editor.Selection.Contains(other)) << "without the link the selection stays";
}

TEST_F(DataGridImageLinkTest, RightClicksOnTheHeadersOpenTheRecordAndColumnMenus)
{
    BindDataSheet();
    ShowGrid();
    TDataGridView& view = *grid->Grid();
    // Half the section's height is added to its top edge, so the click falls in the middle of the
    // first record's header.
    const QPoint recordCell(10, view.RowHeader().sectionViewportPosition(0) + view.RowHeader().sectionSize(0) / 2);
    QTest::mouseClick(view.RowHeader().viewport(), Qt::RightButton, {}, recordCell);
    ASSERT_TRUE(grid->RecordMenu()->isVisible());
    EXPECT_EQ(grid->CurrentRow(), 1);
    EXPECT_EQ(EntriesOf(*grid->RecordMenu()), (QStringList{QStringLiteral("新規レコードの挿入"), QStringLiteral("レコードの削除")}));
    grid->RecordMenu()->hide();

    // Header sections count from 0 and grid columns from 1, so a click in section 2 must make
    // column 3 current.
    const QPoint fieldCell(view.ColumnHeader().sectionViewportPosition(2) + 5, view.ColumnHeader().height() / 2);
    QTest::mouseClick(view.ColumnHeader().viewport(), Qt::RightButton, {}, fieldCell);
    EXPECT_EQ(grid->CurrentColumn(), 3) << "the right click selects the column";
    ASSERT_TRUE(grid->ColumnMenu()->isVisible());
    EXPECT_EQ(EntriesOf(*grid->ColumnMenu()), (QStringList{QStringLiteral("新規項目の挿入"), QStringLiteral("項目の削除"),
                                                       QStringLiteral("項目名変更"), QStringLiteral("書式設定")}));
    grid->ColumnMenu()->hide();
}

TEST_F(DataGridImageLinkTest, AFirstBindIntoAPanelNotYetLaidOutFitsTheWidestText)
{
    // As the main window takes a newly bound design: the grid is filled while its panel is
    // still hidden, never laid out, and shown afterwards.
    grid.reset();
    // Replacing the window destroys the old one, so the grid manager built on it was released
    // first.
    window = std::make_unique<QWidget>();
    window->resize(900, 400);
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(new QWidget(window.get()), 1);
    grid = std::make_unique<TDataGridManager>(control, &editor, window.get());
    column->addWidget(grid->Panel(), 1);
    window->show();
    QApplication::processEvents();
    const QString longest = QStringLiteral("山田 太郎左衛門之助");
    WriteCsv("names.csv", Sjis("氏名,住所\r\n山田 太郎左衛門之助,東京都千代田区丸の内一丁目\r\n"));
    BindCsv("names.csv");
    // The sheet is handed over while the panel is still hidden, and only then is the grid made
    // visible. Swapping the two calls would fill a panel that is already shown and miss the case
    // under test.
    grid->SetSheet(sheet);
    grid->SetGridVisible(true);
    QApplication::processEvents();
    // Grabbing the viewport forces a paint, so the widths are checked after the grid has really
    // been drawn.
    grid->Grid()->viewport()->grab();
    QApplication::processEvents();
    const QFontMetrics metrics(grid->Grid()->font());
    // The expected width is the text's advance in the grid's own font plus 16 pixels. The record's
    // values are longer than the headings 氏名 and 住所, so they decide the width in both columns.
    EXPECT_EQ(grid->Grid()->horizontalHeader()->sectionSize(0), metrics.horizontalAdvance(longest) + 16);
    EXPECT_EQ(grid->Grid()->horizontalHeader()->sectionSize(1),
              metrics.horizontalAdvance(QStringLiteral("東京都千代田区丸の内一丁目")) + 16);
}
