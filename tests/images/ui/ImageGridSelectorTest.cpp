// The thumbnail grid as a user meets it: each kind's folders, mask and start zoom, the zoom
// buttons, folders opened from the grid, a file selected in another folder, the frames of
// the chosen and the hot cell, the grey of a disabled grid, and registration into the user
// image folder.

#include "UserImageFolderFixture.h"

#include "barcode/BarcodeLibrary.h"
#include "foundation/FileHistory.h"
#include "images/ui/ImageGridSelector.h"
#include "images/ui/ThumbDrawGrid.h"
#include "support/OldDesignWriter.h"
#include "support/PixelSupport.h"
#include "support/SystemNames.h"
#include "support/WidgetFitSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

using namespace image_folder;

namespace {

// Colours are written with full alpha, as pixels of an RGB32 image are read, so they can be
// compared whole.
constexpr QRgb FolderCaption = 0xFF3030FF;
constexpr QRgb FileCaption = 0xFF303030;
constexpr QRgb DisabledCaption = 0xFFC0C0C0;
// Frame line and fill of a chosen cell. A hot cell that is not chosen has this line around a white
// ground.
constexpr QRgb ChosenPen = 0xFFBFBFFF;
constexpr QRgb ChosenBrush = 0xFFEFEFFF;

// The caption area of each listed cell, by the index of its entry.
std::map<int, QRect> CaptionAreas(const TImageGridSelector& selector)
{
    // The areas are worked out with the layout functions and the selector's present zoom, so they
    // must be taken again after a change of zoom or folder.
    const TThumbDrawGrid& grid = *selector.Grid();
    std::map<int, QRect> areas;
    for (int row = 0; row < grid.Layout().Rows(); ++row) {
        for (int col = 0; col < grid.Layout().Cols; ++col) {
            const TRect cell = grid.CellRect(col, row);
            const int index = ThumbCellIndex(grid.Layout(), col, row, selector.List().Count());
            // The last row may have places without an entry, and a cell may have no rectangle.
            // Both are left out, so the map can be smaller than the list.
            if (cell.IsEmpty() || index < 0)
                continue;
            // Folders and files have different boxes at the same zoom, and the caption follows the
            // box.
            const bool folder = selector.List().Item(index).Mode == TThumbListMode::Folder;
            const TRect box = ThumbBox(selector.Zoom(), folder, grid.Layout(), cell);
            areas[index] = ThumbCaptionRect(selector.Zoom(), folder, box, cell).ToQRect();
        }
    }
    return areas;
}

// How near the captions of the cells come to the colour: the smallest of the largest channel
// differences over their pixels (the text is smoothed, so its ink only nears its colour).
int CaptionDistance(const QImage& image, const TImageGridSelector& selector, QRgb colour)
{
    // The largest possible difference. It is also the result when no caption lies within the
    // picture.
    int nearest = 255;
    for (const auto& [index, caption] : CaptionAreas(selector)) {
        // Clipped to the picture, because a cell may reach past the viewport and pixel() needs a
        // point inside.
        const QRect area = caption & image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                // For example, a pixel of 70,50,48 against 48,48,48 differs by 22, 2 and 0 and
                // counts as 22. The closest pixel of all the captions gives the result.
                nearest = std::min(nearest, std::max({std::abs(qRed(p) - qRed(colour)), std::abs(qGreen(p) - qGreen(colour)),
                                                      std::abs(qBlue(p) - qBlue(colour))}));
            }
        }
    }
    return nearest;
}

// A colour counts as present in the captions when some pixel comes closer to it than this in each
// channel.
constexpr int Ink = 40;

// Each test builds its selector with Make and works it through its buttons and methods. The choice
// callback only counts, so a test can tell a choice by the user from a selection made by code.
class ImageGridSelectorTest : public UserImageFolderTest {
protected:
    void SetUp() override
    {
        UserImageFolderTest::SetUp();
        // One even colour, so that a single pixel in the middle of the thumbnail tells how it was
        // drawn. The leading 0 of the file name sorts it into the first cell.
        QImage solid(40, 40, QImage::Format_RGB32);
        solid.fill(qRgb(30, 60, 90));
        WriteFile(Path("0solid.bmp"), fixtures::Bmp(solid, TPixelFormat::pf24bit));
    }
    void TearDown() override
    {
        // The widget goes before the folders and services of the base fixture that it works with.
        selector.reset();
        UserImageFolderTest::TearDown();
    }
    QString Path(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)); }
    // Replaces the selector of an earlier call, so a reference from that call must not be used any
    // more.
    TImageGridSelector& Make(TThumbGridKind kind, const QString& start, bool buttons = false)
    {
        TThumbGridSpec spec;
        spec.Kind = kind;
        spec.Folder = start;
        spec.Name = QStringLiteral("Test");
        spec.MoveToButton = buttons;
        spec.RegisterButton = buttons;
        // The callback reaches this fixture through its pointer; the fixture owns the selector and
        // drops it in TearDown.
        selector = std::make_unique<TImageGridSelector>(spec, [this](I_ThumbnailGrid&) { ++chosen; });
        // A fixed size keeps the number of columns and the cell positions the same from test to
        // test.
        selector->resize(300, 450);
        selector->show();
        // The layout and show events must have run before cells are measured or pictures taken.
        QCoreApplication::processEvents();
        return *selector;
    }
    QImage GridPicture() const
    {
        QWidget* view = selector->Grid()->viewport();
        // Converted so that each pixel has full alpha, as the colour constants above have.
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void MoveMouseTo(const QPoint& point) const
    {
        // Sent straight to the viewport, so no real pointer is needed and a point outside the grid
        // can be given too.
        QMouseEvent move(QEvent::MouseMove, point, selector->Grid()->viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(selector->Grid()->viewport(), &move);
    }

    std::unique_ptr<TImageGridSelector> selector;
    // Number of choice events received since the test began.
    int chosen = 0;
};

TEST_F(ImageGridSelectorTest, EachKindListsItsFilesAndStartsAtItsZoom)
{
    const QDir dir(folder.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("sub")));
    // Listing goes by the name alone, so the contents need not be valid. The upper-case extensions
    // also show that the case does not matter.
    WriteFile(Path("shape.EMF"), Text("not drawn"));
    WriteFile(Path("design.PMD"), Text("not opened"));
    const struct {
        TThumbGridKind Kind;
        TThumbListMode Mode;
        bool Combo;
        int Zoom;
        int Entries;
    } cases[] = {
        {TThumbGridKind::RegisteredShapes, TThumbListMode::Shape, true, 2, 2},  // sub, shape.EMF
        {TThumbGridKind::Images, TThumbListMode::Image, true, 2, 7},            // sub, 5 pictures, shape.EMF
        {TThumbGridKind::Templates, TThumbListMode::Design, true, 2, 2},        // sub, design.PMD
        {TThumbGridKind::MergeImages, TThumbListMode::Image, true, 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        TImageGridSelector& s = Make(c.Kind, folder.path());
        EXPECT_EQ(s.List().Mode(), c.Mode);
        EXPECT_EQ(s.FolderCombo() != nullptr, c.Combo);
        EXPECT_EQ(s.Zoom(), c.Zoom);
        EXPECT_EQ(s.List().Count(), c.Entries);
        // Unlike the image browser, this list does not take the extension .jpeg in any of these
        // kinds.
        EXPECT_EQ(s.List().IndexOfPath(Path("d.JPEG")), -1);
    }
    // The folder name here is a marker for the file history, not a place on disk. No history was
    // saved, so the list is empty.
    TImageGridSelector& recent = Make(TThumbGridKind::RecentDesigns, QString::fromLatin1(FileHistoriesFolder));
    EXPECT_EQ(recent.FolderCombo(), nullptr) << "no folders for the recent designs";
    EXPECT_EQ(recent.HomeButton(), nullptr);
    EXPECT_EQ(recent.Zoom(), 0);
    EXPECT_EQ(recent.List().Count(), 0);
}

// Some ink inside the part of the picture given in fractions of its width and height.
bool InkWithin(const QImage& picture, const QRectF& part)
{
    // The fractions are cut to whole pixels: 0.06 and 0.3 of a width of 100 give columns 6 to 35.
    // They must stay within 0 to 1, since the pixels are read without a further check.
    const QRect area(int(part.left() * picture.width()), int(part.top() * picture.height()),
                     int(part.width() * picture.width()), int(part.height() * picture.height()));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 0xF0)
                return true;
    return false;
}

// An older design whose pictures are gone, in the recent list: painting its thumbnail asks
// nothing (a box inside the painting ended the program) and draws the pictures' placeholders.
TEST_F(ImageGridSelectorTest, TheRecentListDrawsAnOldDesignWithMissingPicturesAsPlaceholdersWithoutAsking)
{
    InstallBarcodeLibrary(); // the older designs' reader
    const QString design = Path("表紙〜josé.PMD");
    // The text of an older design with two pictures, one by a relative and one by an absolute
    // path. Neither file exists.
    const std::string bytes = OldDesignBytes(OldHeader() + OldGridPaper("2", "6") + OldOptionBody() +
                                             OldImage(".\\img\\表紙.bmp") + OldImage("C:\\画像\\ソフト.bmp") +
                                             TOldLines{"END"});
    WriteFile(design, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The recent list reads this history, so it has to be saved before the selector is made.
    SaveFileHistory({PathToModel(design)});
    // One answer for each missing picture. If the painting did ask, the question would be answered
    // and show up in Shown.
    messages->Answers = {TMsgResult::Cancel, TMsgResult::Cancel};
    TImageGridSelector& recent = Make(TThumbGridKind::RecentDesigns, QString::fromLatin1(FileHistoriesFolder));
    ASSERT_EQ(recent.List().Count(), 1);
    // At the highest zoom the thumbnail is large enough for its parts to be told apart.
    while (recent.Zoom() < ThumbZoomLevels - 1)
        recent.ZoomIn();
    SaveTestPicture(GridPicture(), QStringLiteral("thumb-grid-missing-pictures"));
    // The text after the check is evaluated just when it fails, so front() is not called on the
    // empty list.
    EXPECT_TRUE(messages->Shown.empty()) << SjisToUtf8(messages->Shown.front().Text);
    const QImage thumbnail = recent.List().Item(0).Thumbnail;
    ASSERT_FALSE(thumbnail.isNull());
    // Both pictures stand at 2..32 mm x 3..23 mm of the 80 x 40 mm face.
    EXPECT_TRUE(InkWithin(thumbnail, QRectF(0.06, 0.2, 0.3, 0.3))) << "the placeholder of the pictures";
    // The pictures end at 32 / 80 = 0.4 of the width, so a field that starts at 0.5 lies clear of
    // them. The field above, 0.06 to 0.36 across and 0.2 to 0.5 down, lies wholly inside them.
    EXPECT_FALSE(InkWithin(thumbnail, QRectF(0.5, 0.2, 0.4, 0.6))) << "nothing beside them";
}

TEST_F(ImageGridSelectorTest, ZoomButtonsStopAtTheEndsAndFollowTheEnabledFlag)
{
    TImageGridSelector& s = Make(TThumbGridKind::Images, folder.path());
    // The two enabled flags as one text, zoom out first: 01 means that only zooming in is left.
    const auto buttons = [&s] {
        return std::string(s.ZoomOutButton()->isEnabled() ? "1" : "0") + (s.ZoomInButton()->isEnabled() ? "1" : "0");
    };
    EXPECT_EQ(buttons(), "11");
    // The kind starts at zoom 2, so two clicks reach the lower end. The three clicks further down
    // lead from 0 to 3.
    s.ZoomOutButton()->click();
    s.ZoomOutButton()->click();
    EXPECT_EQ(s.Zoom(), 0);
    EXPECT_EQ(buttons(), "01") << "no zooming out at 0";
    EXPECT_EQ(s.Grid()->Layout().Cols, 1);
    for (int i = 0; i < 3; ++i)
        s.ZoomInButton()->click();
    EXPECT_EQ(s.Zoom(), 3);
    EXPECT_EQ(buttons(), "10") << "no zooming in at 3";
    // At zoom 3 zooming out was still open. The disabled selector closes it as well, over the rule
    // of the ends.
    s.SetEnabled(false);
    EXPECT_EQ(buttons(), "00");
    EXPECT_FALSE(s.FolderCombo()->isEnabled());
    EXPECT_FALSE(s.Grid()->isEnabled());
}

TEST_F(ImageGridSelectorTest, AFolderOfSubFoldersShowsThemInTheFolderColourAndOpensOne)
{
    QTemporaryDir parent;
    const QDir dir(parent.path());
    for (const char* sub : {"花", "動物"})
        ASSERT_TRUE(dir.mkdir(QString::fromUtf8(sub)));
    TImageGridSelector& s = Make(TThumbGridKind::Images, parent.path());
    ASSERT_EQ(s.List().Count(), 2);
    const QImage picture = GridPicture();
    // Blue text smoothed against white keeps its full blue, so it stays 255 - 48 = 207 away from
    // the grey of the file captions. The limit of 150 below rests on this.
    EXPECT_LT(CaptionDistance(picture, s, FolderCaption), Ink) << "folder captions in RGB 48,48,255";
    EXPECT_GT(CaptionDistance(picture, s, FileCaption), 150);
    SaveTestPicture(picture, QStringLiteral("thumb-grid-folders"));

    s.Grid()->SetCurrent(1, 0);  // 花 after 動物 by path
    // Read before the cell is activated, because the list is replaced when the folder opens.
    const QString opened = s.GetSelectedFileName();
    s.ActivateCell();
    EXPECT_EQ(s.ShownFolder(), opened);
    EXPECT_EQ(s.List().Count(), 0) << "rescanned into the empty folder";
    EXPECT_EQ(chosen, 0) << "opening a folder chooses nothing";
    EXPECT_TRUE(s.UpButton()->isEnabled());
    // Going up returns to the parent, while the start folder is untouched by either step.
    s.UpButton()->click();
    EXPECT_EQ(s.ShownFolder(), QDir::cleanPath(parent.path()));
    // Unlike a folder opened from the grid, SetFolder also moves the start folder, to which the
    // home button leads.
    s.SetFolder(folder.path());
    EXPECT_EQ(s.StartFolder(), folder.path());
    EXPECT_EQ(s.List().Count(), 5);
}

// A name without an exact Shift-JIS form is drawn as itself, not with "・" for what Shift-JIS
// lacks: its caption differs from that of the name so marked.
TEST_F(ImageGridSelectorTest, ANameBeyondShiftJisIsShownAsItIs)
{
    for (const TSystemName& name : QtReachableNames(BeyondShiftJisNames())) {
        SCOPED_TRACE(name.Bytes.toStdString());
        QString marked;
        // Taken by whole code points, so that a character outside the basic plane is not split in
        // two. From josé this makes jos・.
        for (const char32_t c : name.Text().toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            marked += IsPlainSjisPath(PathToModel(character)) ? character : QStringLiteral("・");
        }
        QTemporaryDir parent;
        const QDir dir(parent.path());
        // Both names stand as folders in one grid, so their captions are drawn with the same font,
        // colour and size.
        ASSERT_TRUE(dir.mkdir(name.Text()) && dir.mkdir(marked));
        TImageGridSelector& s = Make(TThumbGridKind::Images, parent.path());
        ASSERT_EQ(s.List().Count(), 2);
        const QImage picture = GridPicture();
        const std::map<int, QRect> areas = CaptionAreas(s);
        ASSERT_EQ(areas.size(), 2u);
        // Which of the two comes first does not matter, since the captions are just compared with
        // each other.
        const QImage captions[2] = {picture.copy(areas.at(0)), picture.copy(areas.at(1))};
        ASSERT_FALSE(captions[0].isNull() || captions[1].isNull());
        // Had the first name been drawn with marks for the missing characters, the two captions
        // would be alike.
        EXPECT_NE(captions[0], captions[1]);
    }
}

TEST_F(ImageGridSelectorTest, SelectFileInAnotherFolderMovesThereWithoutAChoice)
{
    QTemporaryDir other;
    TImageGridSelector& s = Make(TThumbGridKind::Images, other.path());
    EXPECT_EQ(s.List().Count(), 0);
    // The file is not in the shown folder, so the grid has to move before it can select. The home
    // folder and the choice count must not follow.
    s.SelectFile(Path("c.gif"));
    EXPECT_EQ(s.ShownFolder(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(s.GetSelectedFileName(), Path("c.gif"));
    EXPECT_TRUE(s.Chosen());
    EXPECT_EQ(chosen, 0) << "no click event";
    EXPECT_EQ(s.StartFolder(), other.path()) << "home stays where it was";
    ASSERT_NE(s.GetSelectedIllust(), nullptr);
    EXPECT_EQ(s.GetSelectedIllust()->GetWidth(), 4);
    // The broken file can be selected like another; just the picture made from it is missing.
    s.SelectFile(Path("broken.jpg"));
    EXPECT_EQ(s.GetSelectedIllust(), nullptr) << "a file that is no picture gives none";
    s.HomeButton()->click();
    EXPECT_EQ(s.ShownFolder(), QDir::cleanPath(other.path()));
}

TEST_F(ImageGridSelectorTest, TheChosenAndTheHotCellGetTheirFrames)
{
    TImageGridSelector& s = Make(TThumbGridKind::Images, folder.path());
    const TRect first = s.Grid()->CellRect(0, 0);
    const TRect second = s.Grid()->CellRect(1, 0);
    ASSERT_FALSE(second.IsEmpty());
    // Two points tell the state of a cell: one on the frame line, 2 in from the left at half
    // height, and one on the ground inside the frame, 4 in from the corner. A cell without a frame
    // is white at both.
    const auto frame = [](const QImage& picture, const TRect& cell) {
        return std::make_pair(picture.pixel(cell.Left + 2, cell.Top + cell.Height() / 2),
                              picture.pixel(cell.Left + 4, cell.Top + 4));
    };
    const auto plain = std::make_pair(QRgb(0xFFFFFFFF), QRgb(0xFFFFFFFF));
    EXPECT_EQ(frame(GridPicture(), first), plain);

    // The selector starts with single-click selection, in which the cell under the mouse already
    // looks chosen.
    MoveMouseTo(QPoint(second.Left + 10, second.Top + 10));
    EXPECT_EQ(s.HotCell(), TPoint(1, 0));
    QImage picture = GridPicture();
    EXPECT_EQ(frame(picture, second), std::make_pair(ChosenPen, ChosenBrush)) << "single-click: the hot cell looks chosen";
    EXPECT_EQ(frame(picture, first), plain);

    // With single-click selection off, the chosen and the hot cell look different, so both can be
    // checked in one picture.
    s.SetSingleClickSelect(false);
    s.SelectFile(Path("0solid.bmp"));  // the first cell, chosen
    MoveMouseTo(QPoint(second.Left + 10, second.Top + 10));
    picture = GridPicture();
    EXPECT_EQ(frame(picture, first), std::make_pair(ChosenPen, ChosenBrush)) << "the chosen current cell";
    EXPECT_EQ(frame(picture, second), std::make_pair(ChosenPen, QRgb(0xFFFFFFFF))) << "hot: the blue pen on white";
    // A point outside the grid leaves no cell hot, which is told by -1 for both column and row.
    MoveMouseTo(QPoint(-5, -5));
    EXPECT_EQ(s.HotCell(), TPoint(-1, -1));
}

TEST_F(ImageGridSelectorTest, ADisabledGridDrawsGreyWithGreyCaptions)
{
    TImageGridSelector& s = Make(TThumbGridKind::Images, folder.path());
    const TRect cell = s.Grid()->CellRect(0, 0);  // 0solid.bmp, 30,60,90
    // Zoom 2 is where this kind starts, and the cell is a file, hence the false.
    const TRect box = ThumbBox(2, false, s.Grid()->Layout(), cell);
    const QPoint middle((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    QImage picture = GridPicture();
    EXPECT_EQ(picture.pixel(middle), qRgb(30, 60, 90));
    // Bare white is 207 away from this grey, so a picture without captions could not pass.
    EXPECT_LT(CaptionDistance(picture, s, FileCaption), Ink);
    SaveTestPicture(picture, QStringLiteral("thumb-grid-zoom2"));

    s.SetEnabled(false);
    picture = GridPicture();
    EXPECT_EQ(picture.pixel(middle), qRgb(180, 180, 180)) << "(30 + 60 + 90) / 6 + 150";
    // The two greys are 192 - 48 = 144 apart, so captions left in the enabled colour would fail
    // here.
    EXPECT_GT(CaptionDistance(picture, s, FileCaption), 100);
    // White is 63 away from this grey. A limit of 20 is therefore met by drawn text and not by the
    // ground.
    EXPECT_LT(CaptionDistance(picture, s, DisabledCaption), 20);
    SaveTestPicture(picture, QStringLiteral("thumb-grid-zoom2-disabled"));

    // Enabled again before zooming; two steps down from 2 give zoom 0, whose texts are checked for
    // fit.
    s.SetEnabled(true);
    s.ZoomOut();
    s.ZoomOut();
    EXPECT_TRUE(TextsFit(s));
    SaveScreenshot(s, QStringLiteral("thumb-grid-zoom0"));
    s.SetEnabled(false);
    SaveScreenshot(s, QStringLiteral("thumb-grid-zoom0-disabled"));
}

TEST_F(ImageGridSelectorTest, RegistrationCopiesIntoTheUserImageFolderAndAsksBeforeOverwriting)
{
    // The last argument asks for the register and move buttons, which the other tests leave out.
    TImageGridSelector& s = Make(TThumbGridKind::Images, folder.path(), true);
    ASSERT_NE(s.RegisterButton(), nullptr);
    s.SelectFile(Path("a.bmp"));
    EXPECT_TRUE(s.RegisterButton()->isEnabled());
    s.RegisterButton()->click();
    EXPECT_TRUE(QFile::exists(QDir(user).filePath("a.bmp")));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("「a.bmp」をユーザー登録画像フォルダに登録しました"));

    // The name is taken now, so the question and the notice of overwriting follow: 1 + 2 = 3
    // messages.
    messages->Answers = {TMsgResult::Yes};
    s.RegisterButton()->click();
    ASSERT_EQ(messages->Shown.size(), 3u);
    EXPECT_EQ(messages->Shown[1].Buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(messages->Shown[2].Text, Sjis("「a.bmp」をユーザー登録画像フォルダに上書きして登録しました"));

    messages->Answers = {TMsgResult::Cancel};
    s.RegisterButton()->click();
    EXPECT_EQ(messages->Shown.size(), 4u) << "cancel: asked, nothing copied or said";

    // The second entry leads to the user image folder. The register button goes off there, because
    // the chosen file already belongs to it.
    EXPECT_EQ(s.MoveToMenu()->actions().size(), 2);
    EXPECT_EQ(s.MoveToMenu()->actions()[1]->text(), QStringLiteral("ユーザー登録画像フォルダに移動"));
    s.MoveToMenu()->actions()[1]->trigger();
    EXPECT_EQ(s.ShownFolder(), QDir::cleanPath(user));
    EXPECT_EQ(s.GetSelectedFileName(), QDir(user).filePath("a.bmp"));
    EXPECT_FALSE(s.RegisterButton()->isEnabled()) << "a file of the user image folder";
    EXPECT_TRUE(TextsFit(s));
    SaveScreenshot(s, QStringLiteral("thumb-grid-with-buttons"));
}

} // namespace
