// The thumbnail grids' model: the layout per zoom with its second pass, the cell index, the
// entries a folder lists per kind, the grey and blended thumbnails, and a template's design
// fitted into a face as one undoable step.

#include "images/ImageFolderFixture.h"

#include "document/CardObject.h"
#include "document/SheetTestSupport.h"
#include "document/shape/DrawRectangle.h"
#include "foundation/FileHistory.h"
#include "images/ScaledPicture.h"
#include "images/TemplateDesign.h"
#include "images/ThumbGridLayout.h"
#include "images/ThumbPixels.h"
#include "images/ThumbValueList.h"

#include <gtest/gtest.h>

using namespace image_folder;

namespace {

// The width a scroll bar takes from the grid: a view 300 wide leaves 284 for the cells.
constexpr int ScrollBar = 16;

TEST(ThumbGridLayoutTest, ColumnsRowsAndHeightsPerZoomWithTheSecondPassForAScrollBar)
{
    // Folders has one flag per entry, true for a folder, and so also sets the number of entries.
    // Heights has one value per row, not per entry. The view is 300 wide in each case.
    const struct {
        const char* Why;
        int Zoom;
        int ViewHeight;
        std::vector<bool> Folders;
        int ColWidth;
        int Cols;
        std::vector<int> Heights;
        bool Scroll;
    } cases[] = {
        {"zoom 0: a list, folder rows 38 high", 0, 200, {false, true, false}, 300, 1, {44, 38, 44}, false},
        {"zoom 0 taller than the view: laid out again without the bar's width", 0, 200,
         {false, false, false, false, false}, 284, 1, {44, 44, 44, 44, 44}, true},
        {"zoom 1: thirds, then thirds of the narrower width", 1, 200, std::vector<bool>(7, false), 94, 3,
         {94, 94, 94}, true},
        {"zoom 1: one row fits", 1, 200, {true, false}, 100, 3, {100}, false},
        {"zoom 2: halves, folders as high as files", 2, 400, {true, false, false}, 150, 2, {150, 150}, false},
        {"zoom 2 with a scroll bar", 2, 200, {false, false, false}, 142, 2, {142, 142}, true},
        {"zoom 3: the whole width, a folder row 38 high", 3, 400, {true, false}, 300, 1, {38, 300}, false},
        {"zoom 3 with a scroll bar", 3, 200, {true, false}, 284, 1, {38, 284}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        // The first pass uses the full width. Seven files at zoom 1 give columns of 300 / 3 = 100
        // and three rows, 300 high in all. That is more than the view's 200, so a second pass
        // divides 284 by 3 and gives 94. At zoom 0, five rows of 44 make 220 and also need the
        // bar, while 44 + 38 + 44 = 126 fits.
        const TThumbGridLayout layout = LayoutThumbGrid(c.Zoom, 300, c.ViewHeight, ScrollBar, c.Folders);
        EXPECT_EQ(layout.ColWidth, c.ColWidth);
        EXPECT_EQ(layout.Cols, c.Cols);
        EXPECT_EQ(layout.RowHeights, c.Heights);
        EXPECT_EQ(layout.ScrollBar, c.Scroll);
        EXPECT_EQ(layout.Width, c.Scroll ? 300 - ScrollBar : 300);
    }
}

TEST(ThumbGridLayoutTest, NoEntriesGiveNoCellsAndATinyWidthStillGivesCells)
{
    // An empty grid has no columns at all, so code that divides by Cols has to deal with zero.
    const TThumbGridLayout none = LayoutThumbGrid(2, 300, 200, ScrollBar, {});
    EXPECT_EQ(none.Cols, 0);
    EXPECT_EQ(none.Rows(), 0);
    // A third of a width of 2 is 0 in whole numbers. The column width must still be at least 1, or
    // working out the columns would divide by zero.
    const TThumbGridLayout tiny = LayoutThumbGrid(1, 2, 200, ScrollBar, {false, false});
    EXPECT_GE(tiny.ColWidth, 1);
    EXPECT_GE(tiny.Cols, 1);
    // The rows are the entries divided by the columns, rounded up, so a part-filled last row
    // counts.
    EXPECT_EQ(tiny.Rows(), (2 + tiny.Cols - 1) / tiny.Cols);
}

TEST(ThumbGridLayoutTest, ACellsEntryIsRowTimesColumnsPlusColumn)
{
    const TThumbGridLayout layout = LayoutThumbGrid(2, 300, 400, ScrollBar, {false, false, false});
    ASSERT_EQ(layout.Cols, 2);
    // Three entries in two columns leave the last cell empty: column 1 of row 1 works out as 3,
    // which is past the end. Column 2 of row 0 would work out as 2, a real entry of the next row,
    // so the column has to be checked by itself and not just the result.
    const struct {
        int Col, Row, Index;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, -1}, {2, 0, -1}, {-1, 0, -1}, {0, -1, -1}, {0, 5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ThumbCellIndex(layout, c.Col, c.Row, 3), c.Index) << c.Col << "," << c.Row;
}

TEST(ThumbGridLayoutTest, BoxesAndCaptionsOfListLinesAndGridCells)
{
    const TThumbGridLayout grid = LayoutThumbGrid(2, 300, 400, ScrollBar, {false});
    // The second cell of the second row, so that a box placed from the grid's origin instead of
    // the cell's would show.
    const TRect cell{150, 150, 300, 300};
    // The side is 150 - 30 = 120. The box starts at 150 + 15 across and 150 + 5 down, and so ends
    // at 285 and 275.
    EXPECT_EQ(ThumbBox(2, false, grid, cell), TRect(165, 155, 285, 275)) << "column width - 30, 15 from the left";
    // The caption starts where the box ends, is 18 high, and keeps 8 from each side of the cell.
    EXPECT_EQ(ThumbCaptionRect(2, false, TRect(165, 155, 285, 275), cell), TRect(158, 275, 292, 293));
    const TThumbGridLayout list = LayoutThumbGrid(0, 300, 400, ScrollBar, {false});
    const TRect line{0, 44, 300, 88};
    // The row is 44 high, so the box is 34 square and sits 5 in from the left and the top.
    EXPECT_EQ(ThumbBox(0, false, list, line), TRect(5, 49, 39, 83)) << "row height - 10";
    // The caption starts 12 after the box and stops 5 before the right edge. Its 15 pixels of
    // height lie in the middle of the row from 44 to 88.
    EXPECT_EQ(ThumbCaptionRect(0, false, TRect(5, 49, 39, 83), line), TRect(51, 58, 295, 73)) << "a centred line";
    // At zoom 3 a folder is drawn as a list line while a file fills a grid cell, so the entry's
    // kind is needed along with the zoom.
    EXPECT_TRUE(IsThumbListLine(3, true));
    EXPECT_FALSE(IsThumbListLine(3, false));
    EXPECT_FALSE(IsThumbListLine(1, true));
}

TEST(ThumbValueListTest, TheSevenImageExtensionsWithoutRegardToCaseOrWidth)
{
    // The full-width letters in one name must match as if they were plain ones. Only what follows
    // the last dot counts, so "a.jpg.txt" is refused, and so is "jpg", which has no dot.
    const struct {
        const char* Name;
        bool Kept;
    } cases[] = {
        {"a.WMF", true},  {"a.emf", true},  {"a.Bmp", true},   {"a.ico", true},  {"a.JPG", true},
        {"a.gif", true},  {"a.tif", true},  {"a.ｊｐｇ", true}, {"a.JPEG", false}, {"a.tiff", false},
        {"a.png", false}, {"jpg", false},   {"a.jpg.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsThumbImageFile(QString::fromUtf8(c.Name)), c.Kept) << c.Name;
}

// Adds subfolders, shapes and hidden entries to the sample folder. Listed() scans it with a fresh
// list each time and returns bare file names, so the expected lists do not depend on the temporary
// path.
class ThumbFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        WriteSampleFolder(folder.path());
        const QDir dir(folder.path());
        // sub2 is made before sub1, so the order of creation is not the sorted order that the
        // tests expect.
        for (const char* sub : {"sub2", "sub1", ".hidden"})
            ASSERT_TRUE(dir.mkdir(QString::fromLatin1(sub)));
        // The contents are plain text and not a picture, yet the tests expect e.EMF and f.emf in
        // the lists: a scan goes by the name and does not open the file.
        for (const char* name : {"e.EMF", "f.emf", ".g.emf"})
            WriteFile(dir.filePath(QString::fromLatin1(name)), Text("shape"));
    }
    std::vector<std::string> Listed(TThumbListMode mode, const QString& mask, bool folders) const
    {
        TThumbValueList list(mode);
        list.Scan(folder.path(), mask, folders);
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i) {
            const TThumbValue& value = list.Item(i);
            // A folder is marked with "[" so that the expected names also check the kind of each
            // entry.
            names.push_back((value.Mode == TThumbListMode::Folder ? "[" : "") +
                            QFileInfo(value.Path).fileName().toStdString());
        }
        return names;
    }

    TempConfigHome config;
    QTemporaryDir folder;
};

TEST_F(ThumbFolderTest, VisibleFoldersFirstThenTheKindsFilesEachSortedByPath)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(Listed(TThumbListMode::Image, QStringLiteral("*.*"), true),
              (Names{"[sub1", "[sub2", "a.bmp", "b.jpg", "broken.jpg", "c.gif", "e.EMF", "f.emf"}))
        << "no .JPEG, no text file, nothing hidden";
    EXPECT_EQ(Listed(TThumbListMode::Shape, QStringLiteral("*.EMF"), true), (Names{"[sub1", "[sub2", "e.EMF", "f.emf"}))
        << "the mask matches without regard to case";
    // The last argument is false here, and the two subfolders drop out.
    EXPECT_EQ(Listed(TThumbListMode::Design, QStringLiteral("*.EMF"), false), (Names{"e.EMF", "f.emf"}));
    // QDir takes an empty path as the current directory, so an empty text must be caught before
    // the scan or the program's own folder would be listed.
    TThumbValueList none(TThumbListMode::Image);
    none.Scan(QString(), QStringLiteral("*.*"), true);
    EXPECT_EQ(none.Count(), 0) << "an empty folder text";
}

TEST_F(ThumbFolderTest, TheRecentDesignsKeepTheHistorysOrderAndDropMissingFiles)
{
    const QDir dir(folder.path());
    for (const char* name : {"one.PMD", "three.PMD"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), Text("design"));
    // "three" stands before "one", which sorting by name would turn round. "gone.PMD" is in the
    // history but was never written to disk.
    SaveFileHistory({QStringToSjis(dir.filePath("three.PMD")), QStringToSjis(dir.filePath("gone.PMD")),
                     QStringToSjis(dir.filePath("one.PMD"))});
    TThumbValueList list(TThumbListMode::Design);
    // This special text in place of a folder makes Scan read the file history instead of a
    // directory. No mask is given.
    list.Scan(QString::fromLatin1(FileHistoriesFolder), QString(), false);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0).Path, dir.filePath("three.PMD"));
    EXPECT_EQ(list.Item(1).Path, dir.filePath("one.PMD"));
    EXPECT_EQ(list.Item(0).Mode, TThumbListMode::Design);
    EXPECT_EQ(list.IndexOfPath(dir.filePath("one.PMD")), 1);
    // Unlike the mask and the extensions, the path lookup is sensitive to case.
    EXPECT_EQ(list.IndexOfPath(dir.filePath("ONE.PMD")), -1) << "paths match exactly";
}

QImage OnePixel(QImage::Format format, QRgb pixel)
{
    QImage image(1, 1, format);
    image.setPixel(0, 0, pixel);
    return image;
}

TEST(ThumbPixelsTest, TheGreyOfADisabledGridOnKnownPixels)
{
    // The formula depends on whether the format has an alpha channel, not on how opaque the pixel
    // is. The colour 30, 60, 90 sums to 180: as RGB32 it gives 180 / 6 + 150 = 180, but as fully
    // opaque ARGB32 it gives 180 / 3 - 255 + 275 = 80. Results above 255 are capped: white gives
    // 127 + 150 = 277, and a transparent pixel gives 275.
    const struct {
        const char* Why;
        QImage::Format Format;
        QRgb Pixel;
        int Grey;
    } cases[] = {
        {"opaque: sum / 6 + 150", QImage::Format_RGB32, qRgb(30, 60, 90), 180},
        {"opaque white is capped", QImage::Format_RGB32, qRgb(255, 255, 255), 255},
        {"opaque black", QImage::Format_RGB32, qRgb(0, 0, 0), 150},
        {"alpha: sum / 3 - alpha + 275", QImage::Format_ARGB32, qRgba(30, 60, 90, 255), 80},
        {"half transparent", QImage::Format_ARGB32, qRgba(100, 100, 100, 128), 247},
        {"transparent turns white", QImage::Format_ARGB32, qRgba(0, 0, 0, 0), 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const QImage grey = GreyThumbnail(OnePixel(c.Format, c.Pixel));
        // The result is opaque even when the source had alpha, since the alpha has already gone
        // into the grey.
        EXPECT_FALSE(grey.hasAlphaChannel());
        EXPECT_EQ(grey.pixel(0, 0), qRgb(c.Grey, c.Grey, c.Grey));
    }
}

TEST(ThumbPixelsTest, AlphaIsLaidOverTheCellsColourAndOpaqueThumbnailsStay)
{
    const QImage blended = BlendThumbnail(OnePixel(QImage::Format_ARGB32, qRgba(200, 100, 0, 128)), qRgb(239, 239, 255));
    EXPECT_FALSE(blended.hasAlphaChannel());
    // With alpha 128 the pixel gives 200 * 128 / 255 = 100 and the cell colour gives 239 * 127 /
    // 255 = 119. Each channel is the sum of its two parts.
    EXPECT_EQ(blended.pixel(0, 0), qRgb(100 + 119, 50 + 119, 0 + 127));
    // With alpha 0 nothing of the pixel's own colour may remain.
    EXPECT_EQ(BlendThumbnail(OnePixel(QImage::Format_ARGB32, qRgba(1, 2, 3, 0)), qRgb(9, 8, 7)).pixel(0, 0), qRgb(9, 8, 7));
    const QImage opaque = OnePixel(QImage::Format_RGB32, qRgb(1, 2, 3));
    EXPECT_EQ(BlendThumbnail(opaque, qRgb(9, 8, 7)).pixel(0, 0), qRgb(1, 2, 3));
}

TEST(TemplateFitTest, TheSmallerRatioScalesAndTheOtherSideIsCentred)
{
    // The scale is the smaller of the two ratios, face to template. For a template of 10000 by
    // 3000 the ratios are 0.5 and 1, so 0.5 is taken. The height becomes 1500, and half of the
    // 1500 left over is the offset of 750. The last two rows fix the rounding: 2501 / 2 = 1250.5
    // goes to 1250, while 2503 / 2 = 1251.5 goes to 1252, the even number each time.
    const struct {
        const char* Why;
        TPoint Face, Template;
        long double Scale;
        TPoint Offset;
    } cases[] = {
        {"twice as wide, same height: half, centred vertically", {5000, 3000}, {10000, 3000}, 0.5L, {0, 750}},
        {"twice as high: half, centred horizontally", {5000, 3000}, {5000, 6000}, 0.5L, {1250, 0}},
        {"the same size", {5000, 3000}, {5000, 3000}, 1.0L, {0, 0}},
        {"half the size: doubled", {5000, 3000}, {2500, 1500}, 2.0L, {0, 0}},
        {"an offset of a half rounds to even", {5001, 3000}, {5000, 6000}, 0.5L, {1250, 0}},
        {"an offset rounded up", {5003, 3000}, {5000, 6000}, 0.5L, {1252, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const std::optional<TTemplateFit> fit = FitTemplate(c.Face, c.Template);
        ASSERT_TRUE(fit.has_value());
        EXPECT_DOUBLE_EQ(double(fit->Scale), double(c.Scale));
        EXPECT_EQ(fit->Offset, c.Offset);
    }
    // A side of zero on the face or on the template gives no fit, and neither does a negative one.
    // Callers must test the result before they use it.
    for (const auto& [face, shape] : std::vector<std::pair<TPoint, TPoint>>{
             {{5000, 3000}, {0, 3000}}, {{5000, 3000}, {5000, 0}}, {{0, 3000}, {5000, 3000}}, {{5000, -1}, {5000, 3000}}})
        EXPECT_FALSE(FitTemplate(face, shape).has_value()) << "a zero side changes nothing";
}

// A sheet with a single label, so its first face has exactly the given size. The size is set
// before NewType because the paper is moved into the sheet there.
std::unique_ptr<TSheetObject> SheetOfLabel(int32_t width, int32_t height)
{
    std::unique_ptr<TFixedPaperType> paper = MakeGridPaper(1, 1);
    paper->LabelSize = TCoordPoint(width, height);
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    return sheet;
}

// The returned pointer does not own the rectangle. It stays valid after the move, because only the
// ownership passes on and the object stays where it is.
TDrawRectangle* AddRectangle(TCardObject& face, const TCoordRect& frame)
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = frame;
    TDrawRectangle* raw = rectangle.get();
    face.AddObject(std::move(rectangle));
    return raw;
}

TEST(TemplateDesignTest, TheFittedCopiesAndTheBackgroundReplaceTheFaceAsOneUndoableStep)
{
    TempConfigHome config;
    // The widths give 8640 / 17280 = 0.5 and the heights almost 1, so the width decides. The
    // template becomes 4232 / 2 = 2116 high, and (4230 - 2116) / 2 = 1057 is the offset down.
    const std::unique_ptr<TSheetObject> target = SheetOfLabel(8640, 4230);
    const std::unique_ptr<TSheetObject> shipped = SheetOfLabel(17280, 4232);
    TCardObject& face = *target->FrontCards().GetItem(0);
    TCardObject& templateFace = *shipped->FrontCards().GetItem(0);
    AddRectangle(face, TCoordRect(100, 100, 200, 200));
    // Clears the steps recorded so far, so the count of 1 further down belongs to the replacement
    // alone.
    face.Performer().Clear();
    AddRectangle(templateFace, TCoordRect(1000, 1000, 3000, 2000));
    AddRectangle(templateFace, TCoordRect(0, 0, 17280, 4232));
    templateFace.Background->SetColor(0x00FF00);

    const std::optional<TTemplateFit> fit = FitTemplateFace(face, templateFace);
    ASSERT_TRUE(fit.has_value());
    EXPECT_DOUBLE_EQ(double(fit->Scale), 0.5);
    EXPECT_EQ(fit->Offset, TPoint(0, 1057));
    ReplaceFaceDesign(face, templateFace, *fit);

    // Reads the face again at each call, so the same lambda serves before and after undo and redo.
    const auto frames = [&face] {
        std::vector<TRect> result;
        for (const TDrawObject* object : face.Objects)
            result.push_back(object->GetCoordBox());
        return result;
    };
    // The rectangle added last is the first in Objects. The expected frames below rely on that
    // order.
    ASSERT_EQ(templateFace.Objects[0]->GetCoordBox(), TRect(0, 0, 17280, 4232));
    // In the template's order.
    const std::vector<TRect> fitted = {TRect(0, 1057, 8640, 3173), TRect(500, 1557, 1500, 2057)};
    // Each side is halved and then moved down by 1057. The small rectangle 1000, 1000, 3000, 2000
    // becomes 500, 500, 1500, 1000 and then 500, 1557, 1500, 2057.
    EXPECT_EQ(frames(), fitted);
    EXPECT_EQ(face.Background->Kind, 1);
    EXPECT_EQ(face.Background->Color, 0x00FF00);
    EXPECT_EQ(templateFace.Objects.Count(), 2) << "the template keeps its own objects";
    // Removing the old object, adding two copies and changing the background must count as one
    // step, or a single undo would leave the face half replaced.
    EXPECT_EQ(face.Performer().GetCount(), 1);

    face.Performer().Undo();
    // The undo has to bring back the removed rectangle as well as take away the copies.
    EXPECT_EQ(frames(), std::vector<TRect>{TRect(100, 100, 200, 200)});
    EXPECT_EQ(face.Background->Kind, 0);
    face.Performer().Redo();
    EXPECT_EQ(frames(), fitted);
    EXPECT_EQ(face.Background->Kind, 1);
}

} // namespace

namespace {

// Gives full paths, since the caller opens what is listed. Subfolders are included, so one among
// the parts would go through the same checks as a file.
QStringList Listed(const QString& folder, TThumbListMode mode, const QString& mask)
{
    TThumbValueList list(mode);
    list.Scan(folder, mask, true);
    QStringList paths;
    for (int i = 0; i < list.Count(); ++i)
        paths << list.Item(i).Path;
    return paths;
}

TEST(ShippedPartsTest, TheRegisteredShapesAndBackgroundsArePicturesAndTheTemplatesDesigns)
{
    const QDir data(QStringLiteral(RM_PROGRAM_DATA));
    const QStringList shapes = Listed(data.filePath("Parts/登録図形"), TThumbListMode::Shape, QStringLiteral("*.EMF"));
    const QStringList backgrounds = Listed(data.filePath("Parts/背景"), TThumbListMode::Image, QStringLiteral("*.*"));
    // Without a lower limit, a wrong data path would give empty lists and the loops below would
    // pass without checking anything.
    ASSERT_GE(shapes.size(), 3);
    ASSERT_GE(backgrounds.size(), 3);
    for (const QString& path : shapes + backgrounds)
        EXPECT_TRUE(LoadScaledPicture(path, 70, false).HasPicture()) << path.toStdString();

    TempConfigHome config;
    const QStringList templates = Listed(data.filePath("Template"), TThumbListMode::Design, QStringLiteral("*.PMD"));
    ASSERT_GE(templates.size(), 2);
    for (const QString& path : templates) {
        SCOPED_TRACE(path.toStdString());
        const std::unique_ptr<TSheetObject> sheet = SheetManager().OpenSheet(QStringToSjis(path), true);
        ASSERT_NE(sheet, nullptr);
        ASSERT_GT(sheet->FrontCards().Count(), 0);
        const TCardObject& face = *sheet->FrontCards().GetItem(0);
        EXPECT_GT(face.Objects.Count(), 0);
        // A face fitted to itself can fail only through a side that is not positive, so this
        // checks the size of the template's face and nothing else.
        EXPECT_TRUE(FitTemplateFace(face, face).has_value()) << "a face with sides";
    }
}

} // namespace
