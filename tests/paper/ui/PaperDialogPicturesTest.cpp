// What the paper dialog looks like: its grid rows and preview checked in pixels, and the
// three pages saved for a person to look at.

#include "PaperDialogTestSupport.h"

#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyRadioButton.h"
#include "paper/ui/PaperGridDelegate.h"
#include "paper/ui/PaperSelectDlg.h"
#include "support/PixelSupport.h"

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Each channel may differ by at most 7, so 255 and 248 count as the same while 255 and 247 do not.
// Alpha is ignored.
bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

// QRect's bottom() and right() are the last row and column inside the rectangle, hence the <= in
// both loops. A null rectangle gives 0. The rectangle has to lie inside the image, since QImage
// has no colour for a pixel outside it.
int CountColour(const QImage& image, const QRect& rect, QColor colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += Near(image.pixelColor(x, y), colour) ? 1 : 0;
    return count;
}

class PaperDialogPictures : public PaperDialogTest {
protected:
    PaperDialogPictures() : m_dialog(TPaperDialogPurpose::NewDesign)
    {
        // The catalogue must be in place before Setup() opens it. The fixed dialog size keeps the
        // pictures alike from run to run.
        CopyShippedCatalogue();
        m_dialog.Control().Setup(nullptr, {});
        m_dialog.resize(780, 550);
        ShowActive(m_dialog);
    }
    ~PaperDialogPictures() override
    {
        m_dialog.hide();
        // A test may have changed a paper, so Finish() can still write the catalogue. It runs here
        // because the settings and the folder are torn down only afterwards, by the base class.
        m_dialog.Control().Finish();
    }

    // Lets queued events run first, so that the picture shows the state after the last click and
    // not the one before it.
    QImage Shot(QWidget* widget)
    {
        RunQueued();
        return widget->grab().toImage();
    }

    TPaperSelectDlg m_dialog;
};

TEST_F(PaperDialogPictures, GridRowsAreTintedAndTheSelectedTextTellsBuiltInPapers)
{
    m_dialog.ShowPage(TPaperSelectDlg::ListPage);
    QTableWidget* grid = m_dialog.Controls().Grid;
    ChooseListedPaper(m_dialog, QStringLiteral("A4 6面"));
    // The viewport is grabbed rather than the grid, because visualRect() gives viewport
    // coordinates and these then serve directly as image coordinates.
    const QImage shot = Shot(grid->viewport());
    const auto row = [&](int r) { return grid->visualRect(grid->model()->index(r, 0)); };
    const auto background = [&](const QImage& image, int r) {
        // The sample point is two pixels inside the right edge of the first column, at half the
        // row height, to read the background beside the paper's name.
        return image.pixelColor(row(r).right() - 2, row(r).center().y());
    };
    // Rows count from 0 here but from 1 in the messages: rows 1 and 3 are tinted, row 0 is white,
    // and row 2 holds the chosen paper.
    const QColor tint(QRgb(TPaperGridDelegate::TintRgb));
    EXPECT_EQ(background(shot, 0), QColor(Qt::white)) << "data row 1";
    EXPECT_EQ(background(shot, 1), tint) << "data row 2";
    EXPECT_EQ(background(shot, 3), tint) << "data row 4";
    EXPECT_NE(background(shot, 2), tint) << "data row 3 is selected";
    EXPECT_GT(CountColour(shot, row(2), Qt::white), 0) << "a built-in paper's name is white";
    EXPECT_EQ(CountColour(shot, row(2), Qt::yellow), 0);
    EXPECT_EQ(CountColour(shot, row(0), Qt::yellow), 0);

    // Clears the built-in flag of the chosen paper while its row stays selected, so only the text
    // colour should change.
    m_dialog.Controls().SystemCheck->click(); // now the user's own paper
    const QImage own = Shot(grid->viewport());
    EXPECT_GT(CountColour(own, row(2), Qt::yellow), 0) << "the user's own paper is yellow";
}

TEST_F(PaperDialogPictures, PreviewShowsTheSheetUprightOrTurned)
{
    m_dialog.ShowPage(TPaperSelectDlg::ListPage);
    ChooseListedPaper(m_dialog, QStringLiteral("A4 ノーカット"));
    QWidget* panel = m_dialog.Controls().PreviewPanel;
    // The sheet is the white area of the panel, and its bounding box stands for the paper.
    const TRect upright = ColourBox(Shot(panel), 0xFFFFFF);
    ASSERT_FALSE(upright.IsEmpty());
    // 297 / 210 is about 1.414. The tolerance of 0.03 allows for rounding to whole pixels in a
    // small preview.
    EXPECT_NEAR(double(upright.Height()) / upright.Width(), 297.0 / 210.0, 0.03) << "A4 standing";
    const QImage shot = Shot(panel);
    // One pixel left of the white box at half its height, which is where the outline runs.
    EXPECT_EQ(shot.pixelColor(upright.Left - 1, (upright.Top + upright.Bottom) / 2), QColor(Qt::black)) << "outline";

    Click(m_dialog.Controls().RotationButton);
    const TRect turned = ColourBox(Shot(panel), 0xFFFFFF);
    EXPECT_NEAR(double(turned.Width()) / turned.Height(), 297.0 / 210.0, 0.03) << "A4 lying";
}

TEST_F(PaperDialogPictures, ThreePagesForAPerson)
{
    TypeWithAlt(&m_dialog, QStringLiteral("VRKPP")); // the maintenance column on the list
    const char* const names[] = {"paper-dialog-1-finder.png", "paper-dialog-2-list.png", "paper-dialog-3-layout.png"};
    // The loop number doubles as the page number, so the names above must follow the order of the
    // pages.
    for (int page = 0; page < 3; ++page) {
        if (page == TPaperSelectDlg::ListPage)
            ChooseListedPaper(m_dialog, QStringLiteral("A4 12面（角丸）"));
        m_dialog.ShowPage(TPaperSelectDlg::TPage(page));
        if (page == TPaperSelectDlg::LayoutPage) {
            // Choosing the merging design first is necessary: it enables the order buttons, and a
            // disabled button ignores the click.
            Click(m_dialog.DesignButton(TPaperSelectDlg::UsePutin));
            Click(m_dialog.OrderButton(TLabelOrder::ColumnsFromLeft));
        }
        const QImage shot = Shot(&m_dialog);
        // At least a quarter of the picture must be drawn on. For a grab of 780 by 550 pixels that
        // means more than 107250 of them.
        EXPECT_GT(InkCount(shot), shot.width() * shot.height() / 4) << "something is drawn";
        EXPECT_TRUE(shot.save(ScreenshotPath(QString::fromLatin1(names[page]))));
    }
    EXPECT_FALSE(m_dialog.FinderControls().SubCategoryButtons[0]->isHidden()) << "the shipped categories";
}

} // namespace
