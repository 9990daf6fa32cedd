// The colour grid, its custom colours file, the colour dialog and PickColor.

#include "ControlTestSupport.h"
#include "foundation/CustomColors.h"
#include "foundation/ui/ColorDlg.h"
#include "foundation/ui/MyColCmbOtherForm.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MyColorGrid.h"
#include "platform/TempConfigHome.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Delivers one mouse event directly to the widget, without moving a real pointer. A release passes
// no held buttons, since Qt reports the buttons as they are after the event.
void Button(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button)
{
    const QPointF local(pos);
    QMouseEvent event(type, local, local, QPointF(widget->mapToGlobal(pos)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Both events are delivered synchronously, so a click that opens a modal dialog returns only when
// that dialog has ended. An answer must therefore be installed before the call.
void Click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    Button(widget, QEvent::MouseButtonPress, pos, button);
    Button(widget, QEvent::MouseButtonRelease, pos, button);
}

// The middle of a cell lies clear of the marks drawn along its edges, so it suits both clicks and
// colour samples.
QPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TColor GridPixelColor(const QImage& image, QPoint p)
{
    return QColorToColor(image.pixelColor(p));
}

// The grid of the colour dialog: seven rows of 16 cells of 24 pixels, the other cell below.
void MakeDialogGrid(TMyColorGrid& grid)
{
    // 16 cells of 24 pixels make 384; seven rows make 168, and the other cell below adds 22,
    // giving 190.
    grid.resize(384, 190);
    grid.SetGridRow(7);
    grid.SetVirtical(true);
    grid.SetShowTransparent(false);
}

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // A failed assertion leaves only this helper, so the calling test goes on without the file.
    // The QFile destructor closes the file, which makes the bytes readable as soon as the function
    // returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Returns a marker text when the file cannot be opened, so that a missing file and an empty one
// compare differently.
std::string ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(missing)");
}

class ColorGridTest : public ::testing::Test {
protected:
    TempConfigHome home;
};

TEST(CustomColorsTest, LinesCountByTheirEqualsSignAndShortHexValues)
{
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<TColor> expected;
    };
    std::string twenty;
    // Builds ColorA=1 to ColorT=20. The numbers are written in decimal but read as hex, so the
    // tenth line, "10", becomes 0x10, and the sixteenth and last one used becomes 0x16.
    for (int i = 0; i < 20; ++i)
        twenty += "Color" + std::string(1, char('A' + i)) + "=" + std::to_string(i + 1) + "\r\n";
    // A skipped line takes no place in the result, so later values move up: after XYZ and an empty
    // value, 30 comes first. A value with seven digits does take a place, as black.
    const std::vector<Case> cases = {
        {"the dialog's own list", "ColorA=FF0000\r\nColorB=00FF00\r\n", {0xFF0000, 0x00FF00}},
        {"names are ignored, values taken in line order", "X=1\nZZ=abc\n", {0x1, 0xABC}},
        {"an equals sign first skips the line", "=FF\r\nColorA=10\r\n", {0x10}},
        {"seven digits give black", "ColorA=1234567\r\n", {clBlack}},
        {"a line without an equals sign is skipped", "garbage\r\nColorA=20\r\n", {0x20}},
        {"a damaged value is skipped instead of stopping the reading", "ColorA=XYZ\r\nColorB=\r\nColorC=30\r\n", {0x30}},
        {"bare CR line ends", "A=1\rB=2\r", {1, 2}},
        {"sixteen of twenty lines", twenty,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCustomColors(c.bytes), c.expected) << c.why;
}

TEST(CustomColorsTest, WrittenLinesReadBack)
{
    const std::vector<TColor> colors = {0x0000FF, 0xABCDEF, 0, 0xFFFFFF};
    const QStringList lines = CustomColorLines(colors);
    EXPECT_EQ(lines.first(), QStringLiteral("ColorA=0000FF"));
    EXPECT_EQ(lines.last(), QStringLiteral("ColorD=FFFFFF"));
    // "ColorA=0000FF" has 13 characters and the line end two more, so 15 characters cover exactly
    // the first line.
    EXPECT_EQ(FormatCustomColorLines(lines).substr(0, 15), "ColorA=0000FF\r\n");
    EXPECT_EQ(ParseCustomColors(FormatCustomColorLines(lines)), colors);
}

TEST_F(ColorGridTest, ThePresetCellsShowThePalette)
{
    TMyColorGrid grid;
    MakeDialogGrid(grid);
    ASSERT_EQ(grid.CellSize(), 24);
    const QImage image = grid.grab().toImage();
    // Compares each cell before the first custom cell with the palette entry of the same index,
    // which ties CellRect(), the painting and PresetColors() together.
    for (int i = 0; i < TMyColorGrid::CustomCellStart; ++i)
        EXPECT_EQ(GridPixelColor(image, Centre(grid.CellRect(i))), TMyColorGrid::PresetColors()[size_t(i)]) << "cell " << i;
    // Cell 6 is stored as FF0000: blue.
    EXPECT_EQ(image.pixelColor(Centre(grid.CellRect(6))), QColor(0, 0, 255));
    // The custom cells are black without a custom colours file.
    EXPECT_EQ(GridPixelColor(image, Centre(grid.CellRect(100))), clBlack);
}

TEST_F(ColorGridTest, FindingAColourGivesTheFirstCellOrTheOtherCell)
{
    TMyColorGrid grid;
    grid.SetShowTransparent(false);
    struct Case {
        TColor color;
        // clNone gives index 254 even though the transparent cell is hidden, and a colour found in
        // no cell gives 255.
        int index;
    } cases[] = {{clNone, 254}, {0x444444, 1}, {0xCCFFCC, 36}, {0xCCCCFF, 41}, {0xFFCCCC, 32}, {0x123456, 255}};
    for (const Case& c : cases) {
        grid.SetForegroundColor(c.color);
        EXPECT_EQ(grid.ForegroundIndex(), c.index) << std::hex << c.color;
        EXPECT_EQ(grid.ForegroundColor(), c.color);
    }
    // The last colour of the table had no cell of its own, so it is kept as the other colour.
    EXPECT_EQ(grid.OtherColor(), 0x123456);
    EXPECT_EQ(grid.GetCellColor(300), clNone);
}

TEST_F(ColorGridTest, PointsMapToCellsInBothLayouts)
{
    TMyColorGrid flat; // 56 columns of 8 pixels between the transparent and other cells
    // The height of 16 holds two rows of 8-pixel cells, so the 112 cells start at x = 22 and end
    // before x = 470. The point (30, 9) is column (30 - 22) / 8 = 1 of row 1, which is cell 56 + 1
    // = 57.
    flat.resize(22 + 56 * 8 + 22, 16);
    ASSERT_EQ(flat.CellSize(), 8);
    TMyColorGrid tall;
    MakeDialogGrid(tall);
    tall.SetShowEffectColor(true);
    // The effect cell adds 22 pixels below the other cell. Rows 0 to 167 hold the colours, 168 to
    // 189 the other cell and 190 to 211 the effect cell. The point (383, 167) is column 15 of row
    // 6, cell 6 * 16 + 15 = 111.
    tall.resize(384, 212);
    struct Case {
        TMyColorGrid* grid;
        QPoint p;
        int cell;
    } cases[] = {
        {&flat, {0, 0}, 254},     {&flat, {21, 15}, 254},  {&flat, {22, 0}, 0},  {&flat, {29, 7}, 0},
        {&flat, {30, 9}, 57},     {&flat, {469, 0}, 55},   {&flat, {470, 0}, 255}, {&flat, {491, 15}, 255},
        {&flat, {492, 0}, -1},    {&flat, {-1, 3}, -1},    {&tall, {0, 0}, 0},     {&tall, {383, 0}, 15},
        {&tall, {0, 24}, 16},     {&tall, {383, 167}, 111}, {&tall, {10, 168}, 255}, {&tall, {10, 189}, 255},
        {&tall, {10, 190}, 256}, {&tall, {10, 211}, 256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.grid->CellAt(c.p.x(), c.p.y()), c.cell) << c.p.x() << "," << c.p.y();
}

TEST_F(ColorGridTest, ButtonsPickForegroundAndBackground)
{
    TMyColorGrid grid;
    MakeDialogGrid(grid);
    int foreground = 0, background = 0;
    grid.OnForegroundColorChange = [&](TMyColorGrid*) { ++foreground; };
    grid.OnBackgroundColorChange = [&](TMyColorGrid*) { ++background; };

    Click(&grid, Centre(grid.CellRect(6)));
    EXPECT_EQ(grid.ForegroundColor(), 0xFF0000);
    Click(&grid, Centre(grid.CellRect(23)), Qt::RightButton);
    EXPECT_EQ(grid.BackgroundColor(), 0x0000FF);
    EXPECT_EQ(foreground, 1);
    EXPECT_EQ(background, 1);

    // Turning the background off stops only the right button. The grid is turned off as a whole
    // further down, after which the left button changes nothing either; both counters stay at 1.
    grid.SetBackgroundEnabled(false);
    Click(&grid, Centre(grid.CellRect(0)), Qt::RightButton);
    EXPECT_EQ(grid.BackgroundColor(), 0x0000FF);
    grid.SetGridEnabled(false);
    Click(&grid, Centre(grid.CellRect(0)));
    EXPECT_EQ(grid.ForegroundColor(), 0xFF0000);
    EXPECT_EQ(foreground, 1);
    EXPECT_EQ(background, 1);
}

TEST_F(ColorGridTest, AReleaseOffTheCellsKeepsTheColour)
{
    TMyColorGrid grid;
    grid.resize(22 + 56 * 8 + 22 + 5, 16); // a 5-pixel strip right of the other cell
    grid.SetShowTransparent(false);
    grid.SetShowOtherColor(false);
    grid.SetForegroundColor(0x666666);
    int changes = 0;
    grid.OnForegroundColorChange = [&](TMyColorGrid*) { ++changes; };
    // The points lie left of the grid, below it and in the strip at its right end. The press lands
    // on a real cell each time, so the test shows that a press alone does not choose a colour.
    for (const QPoint release : {QPoint(-5, 4), QPoint(10, 40), QPoint(grid.width() - 2, 12)}) {
        Button(&grid, QEvent::MouseButtonPress, Centre(grid.CellRect(3)), Qt::LeftButton);
        Button(&grid, QEvent::MouseButtonRelease, release, Qt::LeftButton);
        EXPECT_EQ(grid.ForegroundColor(), 0x666666) << release.x() << "," << release.y();
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(ColorGridTest, TheSevenRowLayoutMarksTheForegroundCell)
{
    TMyColorGrid grid;
    MakeDialogGrid(grid);
    grid.SetForegroundColor(0x990000);
    const int cell = grid.ForegroundIndex();
    // Cell 80 is the first cell of row 5 (5 * 16). The pixel checks below depend on this index, so
    // a mismatch ends the test.
    ASSERT_EQ(cell, 80);
    const QImage image = grid.grab().toImage();
    const TRect r = grid.CellRect(cell);
    // Samples the left side of the mark, 5 pixels down to stay clear of the corner: black outside,
    // grey inside. The unmarked neighbour shows the button face colour at the same offset.
    EXPECT_EQ(GridPixelColor(image, {r.Left + 1, r.Top + 5}), clBlack);
    EXPECT_EQ(GridPixelColor(image, {r.Left + 2, r.Top + 5}), clGray);
    const TRect other = grid.CellRect(81);
    EXPECT_EQ(GridPixelColor(image, {other.Left + 1, other.Top + 5}), ColorToRGB(clBtnFace));
}

TEST_F(ColorGridTest, TheHotCellFollowsTheMouseUntilItLeaves)
{
    TMyColorGrid grid;
    MakeDialogGrid(grid);
    MouseMove(&grid, Centre(grid.CellRect(20)), false);
    EXPECT_EQ(grid.HotCell(), 20);
    // The press itself moves the hot cell from 20 to 21, without a mouse move before it. It then
    // holds through the drag and jumps to cell 40 on release.
    Button(&grid, QEvent::MouseButtonPress, Centre(grid.CellRect(21)), Qt::LeftButton);
    MouseMove(&grid, Centre(grid.CellRect(40)), true);
    EXPECT_EQ(grid.HotCell(), 21) << "held down, the hot cell stays";
    Button(&grid, QEvent::MouseButtonRelease, Centre(grid.CellRect(40)), Qt::LeftButton);
    EXPECT_EQ(grid.HotCell(), 40);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&grid, &leave);
    // The leave event does not clear the value: HotCell() still returns the last cell.
    EXPECT_EQ(grid.HotCell(), 40);
}

TEST_F(ColorGridTest, TheOtherCellAsksTheOwnerOrRunsTheColourDialog)
{
    TMyColorGrid grid;
    MakeDialogGrid(grid);
    // With this off, the other cell only reports to the owner. The reason tells which button was
    // used: foreground for the left, background for the right.
    grid.OpenOtherDialog = false;
    std::vector<TMyReason> asked;
    grid.OnOtherColorSelect = [&](TMyColorGrid*, TMyReason reason) { asked.push_back(reason); };
    const QPoint other = Centre(grid.CellRect(TMyColorGrid::OtherCell));
    Click(&grid, other);
    Click(&grid, other, Qt::RightButton);
    EXPECT_EQ(asked, (std::vector<TMyReason>{TMyReason::rsSelectForeground, TMyReason::rsSelectBackground}));

    grid.OpenOtherDialog = true;
    int changes = 0;
    grid.OnForegroundColorChange = [&](TMyColorGrid*) { ++changes; };
    TModalAnswer answer([](QDialog& dialog) {
        auto& colors = dynamic_cast<QColorDialog&>(dialog);
        colors.setCurrentColor(QColor(0x56, 0x34, 0x12));
        // Changes the first custom colour while the dialog is open. It must show up both in cell
        // 96 and in the first line of the file, as 030201.
        QColorDialog::setCustomColor(0, QColor(0x01, 0x02, 0x03));
        return int(QDialog::Accepted);
    });
    Click(&grid, other);
    EXPECT_EQ(grid.ForegroundColor(), 0x123456);
    EXPECT_EQ(grid.ForegroundIndex(), TMyColorGrid::OtherCell);
    EXPECT_EQ(changes, 0) << "the dialog path fires no event";
    EXPECT_EQ(grid.GetCellColor(96), 0x030201) << "the custom cells are read again";
    EXPECT_EQ(ReadFile(CustomColorsFilePath()).substr(0, 15), "ColorA=030201\r\n");
}

TEST_F(ColorGridTest, ACancelledDialogWithoutAFileWritesAnEmptyFile)
{
    TMyColorGrid grid;
    TModalAnswer cancel([](QDialog&) { return int(QDialog::Rejected); });
    // A cancelled dialog gives back the colour that was passed in. The file is created all the
    // same, with no lines, unlike the combo box, which stores nothing when its key holds no
    // values.
    EXPECT_EQ(grid.SelectOtherColor(0x445566), 0x445566);
    EXPECT_EQ(ReadFile(CustomColorsFilePath()), "");
}

TEST_F(ColorGridTest, TheCustomCellsComeFromTheUsersFile)
{
    std::string bytes;
    for (int i = 0; i < 18; ++i)
        bytes += "Color=" + std::to_string(10 + i) + "\r\n";
    // WriteFile() does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(CustomColorsFilePath()).path());
    // The first line starts with an equals sign and is skipped. Of the 18 lines after it, sixteen
    // are used: "10" fills cell 96 as 0x10, and "25" fills cell 111 as 0x25.
    WriteFile(CustomColorsFilePath(), "=FF\r\n" + bytes);
    TMyColorGrid grid;
    EXPECT_EQ(grid.GetCellColor(95), 0x990011);
    EXPECT_EQ(grid.GetCellColor(96), 0x10);
    EXPECT_EQ(grid.GetCellColor(111), 0x25);
}

TEST_F(ColorGridTest, AnUnwritableFileStillAppliesTheChosenColour)
{
    // A folder with the file's name makes opening the file for writing fail, while the dialog
    // itself still works.
    QDir().mkpath(CustomColorsFilePath()); // a folder where the file belongs
    TMyColorGrid grid;
    TModalAnswer answer([](QDialog& dialog) {
        dynamic_cast<QColorDialog&>(dialog).setCurrentColor(QColor(1, 2, 3));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(grid.SelectOtherColor(clWhite), 0x030201);
}

TEST_F(ColorGridTest, TheEffectCellRunsTheEffectForm)
{
    TMyColorGrid grid;
    MakeDialogGrid(grid);
    grid.SetShowEffectColor(true);
    grid.resize(384, 212);
    grid.SetForegroundColor(0x0000FF);
    int changes = 0;
    grid.OnForegroundColorChange = [&](TMyColorGrid*) { ++changes; };
    TModalAnswer answer([](QDialog& dialog) {
        auto& form = dynamic_cast<TMyColCmbOtherForm&>(dialog);
        // The form opens with the grid's foreground colour as its hatch colour.
        EXPECT_EQ(form.HatchColorCombo()->Color(), 0x0000FF);
        form.Pages()->setCurrentIndex(1);
        form.HatchKindCombo()->setCurrentIndex(5);
        // Emitted by hand because Qt sends activated() only for a user's choice. List position 5
        // comes back as hatch index 6.
        emit form.HatchKindCombo()->activated(5);
        return int(QDialog::Accepted);
    });
    Click(&grid, Centre(grid.CellRect(TMyColorGrid::EffectCell)));
    EXPECT_EQ(grid.ColorStyle, TFillColorStyle::csHatchColor);
    EXPECT_EQ(grid.HatchStyleIndex, 6);
    EXPECT_EQ(grid.ForegroundColor(), 0x0000FF);
    // The event fires although the foreground colour is the same as before, because the style and
    // hatch index have changed. The colour dialog of the other cell, in contrast, fires none.
    EXPECT_EQ(changes, 1);
}

TEST_F(ColorGridTest, PickColorGivesTheChoiceOrTheInitialColour)
{
    {
        // The inner block removes this cancelling answer before the accepting one below is
        // created.
        TModalAnswer cancel([](QDialog&) { return int(QDialog::Rejected); });
        EXPECT_EQ(PickColor(0x123456), 0x123456);
    }
    TModalAnswer choose([](QDialog& dialog) {
        auto& dlg = dynamic_cast<TColorDlg&>(dialog);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("色指定"));
        EXPECT_EQ(dlg.size(), QSize(405, 263));
        TMyColorGrid* grid = dlg.ColorGrid();
        EXPECT_EQ(grid->geometry(), QRect(8, 8, 384, 190));
        // Chooses a cell inside the running dialog. PickColor() must return that cell's colour,
        // not the clNone it was started with.
        Click(grid, Centre(grid->CellRect(9)));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(PickColor(clNone), 0xFF9900);
}

} // namespace
