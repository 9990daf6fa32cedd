// The three paper editors as the user drives them: the defaults of a new paper, the size list,
// the checks that keep OK and "テスト印刷" disabled (with their status texts and colours),
// "元に戻す", the picture buttons with a chooser, and the free editor's mouse.

#include "PaperDialogTestSupport.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/MySpinEdit.h"
#include "paper/PaperBackImageChooser.h"
#include "paper/PaperTestSupport.h"
#include "paper/ui/FixedPaperDlg.h"
#include "paper/ui/FreePaperDlg.h"
#include "paper/ui/LabelShapeControls.h"
#include "paper/ui/OnePaperDlg.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Both status texts are compared letter for letter with the editor's status, so a change of
// wording in the editors has to be made here too.
const QString Overflow = QStringLiteral("ラベルが用紙からはみ出しています");
const QString ZeroSize = QStringLiteral("大きさが０の用紙またはラベルがあります");

// Runs the editor on paper; step acts as the user and closes it (or leaves it: cancelled).
template <class Dlg>
bool RunEditor(TPaperType& paper, const char* caption, const std::function<void(Dlg&)>& step)
{
    // The script is filled before Edit is called, because Edit returns only once the user's part
    // is over. An empty caption opens the editor for a new paper, with the title "新規用紙作成"; any
    // other caption goes into the title as in "用紙修正 - G/p".
    TDialogScript script;
    script.Then<Dlg>([&](Dlg& dialog) {
        // A fixed size, with the events processed, lets the layout settle before step measures
        // pixels or handle positions.
        dialog.resize(760, 560);
        QApplication::processEvents();
        step(dialog);
    });
    Dlg dialog;
    return dialog.Edit(paper, Sjis(caption), false);
}

// The size list as the user picks from it.
void ChooseSize(TPaperEditor& editor, const QString& name)
{
    // findText gives -1 for a name that is not in the list. The ASSERT then leaves only this
    // helper, so the calling test goes on with the size unchanged and fails at its next checks.
    const int index = editor.SizeList()->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    editor.SizeList()->setCurrentIndex(index);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to reach whatever the editor does on a choice.
    emit editor.SizeList()->activated(index);
}

// Enabled states of OK and "テスト印刷".
std::string Buttons(const TPaperEditor& editor)
{
    // OK comes first and the test sheet second: "++" means both can be pressed, "+-" only OK.
    return std::string(editor.OkButton()->isEnabled() ? "+" : "-") + (editor.TestPrintButton()->isEnabled() ? "+" : "-");
}

QImage PreviewPicture(TPaperEditor& editor)
{
    // RGB32 makes every pixel opaque, so pixels compare equal to qRgb values, which carry full
    // alpha as well. The grab also takes in visible child widgets such as the grab handles.
    return editor.PreviewBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The paper editors print through a printer that keeps what it was asked.
class TNotingPrinter : public I_PaperPrinter {
public:
    // The object registers itself for as long as it lives, so a test declares it before running
    // the editor. The destructor sets the printer to null whatever was there before, so two of
    // these must not overlap.
    TNotingPrinter() { SetPaperPrinter(this); }
    ~TNotingPrinter() override { SetPaperPrinter(nullptr); }
    bool ConfirmPaper(double widthMM, double heightMM) override
    {
        // Keeps the sheet size in millimetres and then declines the paper, so a test can see what
        // was asked without anything being printed.
        Confirmed.push_back({widthMM, heightMM});
        return false;
    }
    bool PrintPage(const AnsiString&, const std::function<void(TCanvas&)>&) override { return false; }
    void ShowSetupDialog() override { ++SetUps; }
    std::vector<std::pair<double, double>> Confirmed;
    int SetUps = 0;
};

// The image library's chooser as a test plays it: the next answers, noting what it was shown.
class TFakeChooser {
public:
    using TAnswer = TPaperPictureChoice;
    // The installed function holds this object's address. The destructor therefore replaces it
    // with an empty one, which also puts the editors back to having no chooser.
    TFakeChooser()
    {
        SetPaperBackImageChooser([this](const TPaperPictureRef& current) {
            Shown.push_back(current);
            // The answer is copied out before the front entry is erased; a reference to it would
            // dangle. Once the answers have run out, a default choice is returned, and the call is
            // still noted in Shown.
            const TAnswer answer = Answers.empty() ? TAnswer{} : Answers.front();
            if (!Answers.empty())
                Answers.erase(Answers.begin());
            return answer;
        });
    }
    ~TFakeChooser() { SetPaperBackImageChooser({}); }
    std::vector<TAnswer> Answers;
    std::vector<TPaperPictureRef> Shown;
};

using PaperEditors = PaperDialogTest;

// ---- the grid editor ----------------------------------------------------------------------

TEST_F(PaperEditors, ANewGridPaperIsOneQuarterLabelOfA4)
{
    // As the program shows it: with a printer and the image library's chooser.
    TNotingPrinter printer;
    // Without a chooser the picture buttons are disabled, so the check of the front picture button
    // below depends on this object, as "++" does on the printer.
    TFakeChooser chooser;
    TFixedPaperType paper;
    const bool ok = RunEditor<TFixedPaperDlg>(paper, "", [](TFixedPaperDlg& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("新規用紙作成"));
        EXPECT_EQ(editor.SizeList()->currentText(), QStringLiteral("A4"));
        // A new paper's label is a quarter of the sheet each way: 210 / 4 = 52.5 mm and 297 / 4 =
        // 74.25 mm.
        EXPECT_EQ(editor.LengthEditor(TFixedPaperDlg::LabelWidth)->Edit()->text(), QStringLiteral("52.5"));
        EXPECT_EQ(editor.LengthEditor(TFixedPaperDlg::LabelHeight)->Edit()->text(), QStringLiteral("74.25"));
        EXPECT_EQ(editor.ColumnsEdit()->Value(), 1);
        EXPECT_EQ(editor.ShapeControls().ShapeList()->currentText(), QStringLiteral("矩形"));
        EXPECT_EQ(editor.StatusText(), QString());
        EXPECT_EQ(Buttons(editor), "++");
        EXPECT_TRUE(editor.ShapeControls().FrontImageButton()->isEnabled());
        EXPECT_GE(editor.width(), TPaperEditor::MinimumWidth);
        EXPECT_TRUE(TextsFit(editor));
        SaveScreenshot(editor, QStringLiteral("FixedPaperDlg"));

        // The preview: a white sheet in a black outline, the one label drawn in grey.
        const QImage preview = PreviewPicture(editor);
        const QSize box = editor.PreviewBox()->size();
        // The box has the sheet's own shape, so positions in the preview can be given as fractions
        // of its width and height; the one pixel allows for rounding.
        EXPECT_NEAR(box.height(), box.width() * 297.0 / 210.0, 1) << "the sheet's proportions";
        EXPECT_EQ(QColor(preview.pixel(0, box.height() / 2)), QColor(Qt::black));
        // An eighth of the way in is the middle of the label, which covers the first quarter.
        // White there shows that the label is only outlined, not filled.
        EXPECT_EQ(QColor(preview.pixel(box.width() / 8, box.height() / 8)), QColor(Qt::white));
        // The smallest box around all grey pixels ends where the label ends. In a preview 400
        // pixels wide, its right side would be expected near 100.
        const TRect grey = ColourBox(preview, qRgb(0xAF, 0xAF, 0xAF));
        EXPECT_NEAR(grey.Right, box.width() / 4.0, 1.5) << "the label's outline: a quarter of the sheet";
        EXPECT_NEAR(grey.Bottom, box.height() / 4.0, 1.5);
        EXPECT_EQ(QColor(preview.pixel(box.width() / 2, box.height() / 2)), QColor(Qt::white));
        Click(editor.OkButton());
    });
    EXPECT_TRUE(ok);
    // The paper holds hundredths of a millimetre, so 210 mm is 21000 and the corner radius of 300
    // is 3 mm. These checks come after Edit, when OK has written the working copy back to the
    // paper.
    EXPECT_EQ(paper.Size, TCoordPoint(21000, 29700));
    EXPECT_EQ(paper.LabelSize, TCoordPoint(5250, 7425));
    EXPECT_EQ(paper.GetLabelCount(), 1);
    EXPECT_EQ(paper.Margin, TCoordPoint());
    EXPECT_EQ(paper.Shape, lsRectangle);
    EXPECT_EQ(paper.CornerRadius.Value, 300);
}

TEST_F(PaperEditors, TheSizeListNamesOnlyAnExactSize)
{
    // Two columns of 86.36 mm after a left margin of 18.64 mm end at 191.36 mm, and five rows of
    // 50.8 mm after 21.6 mm end at 275.6 mm. The grid thus fits A4, the shortened sheet and B4,
    // and OK stays enabled throughout.
    auto paper = MakeGrid(2, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1864, 2160));
    RunEditor<TFixedPaperDlg>(*paper, "G/p", [](TFixedPaperDlg& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("用紙修正 - G/p"));
        EXPECT_EQ(editor.SizeList()->currentText(), QStringLiteral("A4"));
        // One millimetre off is enough to lose the name, and typing the exact height brings it
        // back: the list follows the typed size as well as setting it.
        TypeLength(editor.SheetHeightEditor(), QStringLiteral("296"));
        EXPECT_EQ(editor.SizeList()->currentText(), QStringLiteral("その他"));
        TypeLength(editor.SheetHeightEditor(), QStringLiteral("297"));
        EXPECT_EQ(editor.SizeList()->currentText(), QStringLiteral("A4"));
        ChooseSize(editor, QStringLiteral("B4"));
        EXPECT_EQ(editor.WorkingCopy().Size, TCoordPoint(25700, 36400));
        EXPECT_EQ(editor.SheetWidthEditor()->Edit()->text(), QStringLiteral("257"));
        EXPECT_EQ(editor.SheetHeightEditor()->Edit()->text(), QStringLiteral("364"));
        Click(editor.OkButton());
    });
    EXPECT_EQ(paper->Size, TCoordPoint(25700, 36400));
}

// One row of the fit check: the lengths are kept as the text to type, in millimetres, and an empty
// status means that the paper is good.
struct FitCase {
    const char* why;
    int columns;
    const char* labelWidth;
    const char* leftMargin;
    const char* sheetWidth;
    QString status;
};

TEST_F(PaperEditors, TheFitCheckKeepsOkAndTheTestSheetDisabled)
{
    TNotingPrinter printer;
    // The limit itself is allowed: 4 x 52.5 = 210 mm fits, while 4 x 52.51 = 210.04 mm and 0.01 +
    // 210 = 210.01 mm do not. On the sheet of width 0 the label sticks out as well, yet only the
    // zero size text is expected, so that check comes before the overflow check.
    const FitCase cases[] = {
        {"four columns of 52.5 mm fill A4", 4, "52.5", "0", "210", QString()},
        {"52.51 mm do not", 4, "52.51", "0", "210", Overflow},
        {"nor with a margin", 4, "52.5", "0.01", "210", Overflow},
        {"a sheet of width 0", 1, "52.5", "0", "0", ZeroSize},
        {"a label of width 0", 1, "0", "0", "210", ZeroSize},
    };
    TFixedPaperType paper;
    RunEditor<TFixedPaperDlg>(paper, "", [&](TFixedPaperDlg& editor) {
        // All rows run in one editor and its values carry over, so each row types all four fields.
        // The status is read only after the last of them, since the states in between may be wrong
        // in other ways.
        for (const FitCase& c : cases) {
            SCOPED_TRACE(c.why);
            TypeLength(editor.SheetWidthEditor(), QString::fromUtf8(c.sheetWidth));
            TypeLength(editor.LengthEditor(TFixedPaperDlg::LabelWidth), QString::fromUtf8(c.labelWidth));
            TypeLength(editor.LengthEditor(TFixedPaperDlg::LeftMargin), QString::fromUtf8(c.leftMargin));
            TypeCount(editor.ColumnsEdit(), c.columns);
            EXPECT_EQ(editor.StatusText(), c.status);
            EXPECT_EQ(editor.StatusBar()->text(), c.status);
            EXPECT_EQ(Buttons(editor), c.status.isEmpty() ? "++" : "--");
            // Black is the colour of the sheet's outline, so an empty box of black pixels means
            // that no sheet was drawn. An overflowing paper is still drawn, to show the user what
            // sticks out.
            EXPECT_EQ(ColourBox(PreviewPicture(editor), qRgb(0, 0, 0)).IsEmpty(), c.status == ZeroSize)
                << "nothing is drawn without a size";
            if (c.status.isEmpty())
                continue;
            // Red with the text in yellow at its top-left corner.
            const QImage bar = editor.StatusBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // This pixel lies in the corner opposite the text, so it shows the bar's background
            // alone.
            EXPECT_EQ(QColor(bar.pixel(bar.width() - 2, bar.height() - 2)), QColor(Qt::red));
            // Yellow differs from the red ground by its green part. The thresholds are loose so
            // that smoothed letter edges do not matter.
            const TRect text = BoxWhere(bar, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 100; });
            EXPECT_GT(text.Width(), 0);
            EXPECT_LT(text.Left, 8);
            EXPECT_LT(text.Top, 8);
        }
        // The last row left a label of width 0, which disables the test sheet. With one column of
        // 50 mm on 210 mm the paper is good again and the button can be pressed.
        TypeLength(editor.SheetWidthEditor(), QStringLiteral("210"));
        TypeLength(editor.LengthEditor(TFixedPaperDlg::LabelWidth), QStringLiteral("50"));
        Click(editor.TestPrintButton());
        Click(editor.PrinterSetupButton());
    });
    ASSERT_EQ(printer.Confirmed.size(), 1u) << "the test sheet asks the printer for the paper";
    // The printer is asked in millimetres, 210 by 297, not in the hundredths that the paper holds.
    // Its refusal does not end the editor, as the setup button is still pressed afterwards.
    EXPECT_EQ(printer.Confirmed[0], (std::pair<double, double>{210, 297}));
    EXPECT_EQ(printer.SetUps, 1);
}

TEST_F(PaperEditors, SizesFarBeyondTheSheetGetTheFitMessageAndTheEditorGoesOn)
{
    // Stands for the sheet's width in the Field column, because that width has an editor of its
    // own and is not reached through LengthEditor.
    constexpr int SheetWidth = -1;
    // From just over the sheet up to 9999999 mm, which is 999999900 in hundredths and still fits a
    // 32-bit integer. A huge right gap is no error, since a new paper has one column and no
    // neighbour to push away; nor is a huge sheet, which holds its label easily.
    const struct {
        int Field;
        const char* Typed;
        QString Status;
    } cases[] = {
        {TFixedPaperDlg::LabelWidth, "300", Overflow},
        {TFixedPaperDlg::LabelWidth, "50000", Overflow},
        {TFixedPaperDlg::LabelWidth, "70000", Overflow},
        {TFixedPaperDlg::LabelWidth, "99999", Overflow},
        {TFixedPaperDlg::LabelHeight, "99999", Overflow},
        {TFixedPaperDlg::LeftMargin, "99999", Overflow},
        {TFixedPaperDlg::GapRight, "99999", QString()},
        {SheetWidth, "99999", QString()},
        {TFixedPaperDlg::LabelWidth, "9999999", Overflow},
    };
    TFixedPaperType paper;
    RunEditor<TFixedPaperDlg>(paper, "", [&](TFixedPaperDlg& editor) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Typed) + " in field " + std::to_string(c.Field));
            // Goes back to the new paper, so that a huge value from one row cannot decide the
            // status of the next.
            Click(editor.RevertButton());
            TCoordEditor* field = c.Field == SheetWidth ? editor.SheetWidthEditor() : editor.LengthEditor(TFixedPaperDlg::TLength(c.Field));
            TypeLength(field, QString::fromUtf8(c.Typed));
            EXPECT_EQ(field->Edit()->text(), QString::fromUtf8(c.Typed));
            EXPECT_EQ(editor.StatusText(), c.Status);
            // Only the sign for OK is compared, because this test installs no printer for the test
            // sheet button.
            EXPECT_EQ(Buttons(editor).substr(0, 1), c.Status.isEmpty() ? "+" : "-");
            // The preview as a paint event draws it.
            EXPECT_NO_THROW(PreviewPicture(editor));
        }
    });
    EXPECT_TRUE(Messages().empty());
}

// What the user types into a value box, as keys: the box's text chosen, then the value.
void TypeKeys(QLineEdit* edit, const char* typed)
{
    // Works through focus and real key presses, so the box sees what it would see from a user. The
    // value is only typed here; the caller's Enter or Tab makes the editor take it.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(typed));
}

// Enter in a value box keeps what was typed: the box takes it, and Enter goes on to OK,
// never to "元に戻す".
TEST_F(PaperEditors, EnterInAValueBoxKeepsWhatWasTyped)
{
    using TGrid = const TFixedPaperType&;
    // Each row names a box, finds its edit, gives the keys to type and tells whether a paper holds
    // the value. The same Kept is asked of the working copy and then of the finished paper. Every
    // value fits A4, for example 3 x 52.5 = 157.5 mm, so OK is never blocked.
    const struct {
        const char* Box;
        std::function<QLineEdit*(TFixedPaperDlg&)> Edit;
        const char* Typed;
        std::function<bool(TGrid)> Kept;
    } rows[] = {
        {"面付け(横)", [](TFixedPaperDlg& e) { return e.ColumnsEdit()->Edit(); }, "3", [](TGrid p) { return p.Columns == 3; }},
        {"面付け(縦)", [](TFixedPaperDlg& e) { return e.RowsEdit()->Edit(); }, "2", [](TGrid p) { return p.Rows == 2; }},
        {"上余白", [](TFixedPaperDlg& e) { return e.LengthEditor(TFixedPaperDlg::TopMargin)->Edit(); }, "5",
         [](TGrid p) { return p.Margin.Y.Value == 500; }},
        {"ﾗﾍﾞﾙ横幅", [](TFixedPaperDlg& e) { return e.LengthEditor(TFixedPaperDlg::LabelWidth)->Edit(); }, "70",
         [](TGrid p) { return p.LabelSize.X.Value == 7000; }},
        {"用紙(横)", [](TFixedPaperDlg& e) { return e.SheetWidthEditor()->Edit(); }, "200",
         [](TGrid p) { return p.Size.X.Value == 20000; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Box);
        TFixedPaperType paper;
        const bool ok = RunEditor<TFixedPaperDlg>(paper, "", [&](TFixedPaperDlg& editor) {
            editor.activateWindow();
            // Key presses and focus count only in the active window. If it never becomes active,
            // the ASSERT leaves this step alone and the editor ends as cancelled.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
            QLineEdit* edit = row.Edit(editor);
            TypeKeys(edit, row.Typed);
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents(); // a length box moves the focus on, which takes the value
            EXPECT_TRUE(row.Kept(static_cast<TGrid>(editor.WorkingCopy())));
            // Enter may already have closed the editor through OK, or may only have moved the
            // focus on. OK is pressed just in the second case, so both ways end with the paper
            // accepted.
            if (editor.result() != QDialog::Accepted)
                Click(editor.OkButton());
        });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(row.Kept(paper)) << "OK takes the typed value";
    }

    // As a user met it: 3 columns, 70 mm wide, 5 rows that do not fit, Enter.
    TFixedPaperType paper;
    RunEditor<TFixedPaperDlg>(paper, "", [&](TFixedPaperDlg& editor) {
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        TypeKeys(editor.ColumnsEdit()->Edit(), "3");
        // Tab makes the box take its value and passes the focus on. The key goes to whichever
        // widget has the focus, as a real keyboard's would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TypeKeys(editor.LengthEditor(TFixedPaperDlg::LabelWidth)->Edit(), "70");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TypeKeys(editor.RowsEdit()->Edit(), "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The width is just right at 3 x 70 = 210 mm, but 5 x 74.25 = 371.25 mm is more than 297
        // mm, so OK is disabled and Enter cannot accept. The checks below make sure that Enter did
        // not fall through to another button and undo the entries.
        EXPECT_NE(editor.result(), QDialog::Accepted);
        EXPECT_EQ(editor.ColumnsEdit()->Value(), 3);
        EXPECT_EQ(editor.LengthEditor(TFixedPaperDlg::LabelWidth)->Edit()->text(), QStringLiteral("70"));
        EXPECT_EQ(editor.RowsEdit()->Value(), 5);
        const auto& grid = static_cast<TGrid>(editor.WorkingCopy());
        EXPECT_EQ(grid.Columns, 3);
        EXPECT_EQ(grid.Rows, 5);
        EXPECT_EQ(grid.LabelSize.X.Value, 7000);
        EXPECT_EQ(editor.StatusText(), Overflow) << "five rows of 74.25 mm do not fit";
        Click(editor.CancelButton());
    });
}

TEST_F(PaperEditors, RevertGoesBackToThePaperAndCancelKeepsIt)
{
    auto paper = MakeGrid(2, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1864, 2160));
    const bool ok = RunEditor<TFixedPaperDlg>(*paper, "G/p", [](TFixedPaperDlg& editor) {
        // A count, a length and the sheet size are all changed first, so that the revert is tried
        // on each kind of entry.
        TypeCount(editor.ColumnsEdit(), 1);
        TypeLength(editor.LengthEditor(TFixedPaperDlg::TopMargin), QStringLiteral("5"));
        ChooseSize(editor, QStringLiteral("B5"));
        Click(editor.RevertButton());
        EXPECT_EQ(editor.ColumnsEdit()->Value(), 2);
        EXPECT_EQ(editor.LengthEditor(TFixedPaperDlg::TopMargin)->Edit()->text(), QStringLiteral("21.6"));
        EXPECT_EQ(editor.SizeList()->currentText(), QStringLiteral("A4"));
        EXPECT_EQ(editor.WorkingCopy().Size, TCoordPoint(21000, 29700));
        // A change made after the revert and then cancelled must not reach the paper: the editor
        // works on a copy, and the five rows are still there at the end.
        TypeCount(editor.RowsEdit(), 3);
        Click(editor.CancelButton());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(paper->Rows, 5);
    EXPECT_EQ(paper->Columns, 2);
}

TEST_F(PaperEditors, PicturesComeFromTheChooser)
{
    auto paper = MakeGrid(1, 1, TCoordPoint(5000, 5000), {}, {});
    const TPaperPictureRef old = TPaperPicture::FromBytes(4, {1, 2});
    // The back side starts with a picture, so that cancelling has something to keep and clearing
    // has something to remove.
    paper->BackImage = old;
    RunEditor<TFixedPaperDlg>(*paper, "G/p", [](TFixedPaperDlg& editor) {
        // This run comes before the fake chooser is made, as the buttons depend on one being
        // installed while the editor is open.
        EXPECT_FALSE(editor.ShapeControls().FrontImageButton()->isEnabled()) << "no chooser installed";
        Click(editor.CancelButton());
    });

    TFakeChooser chooser;
    const TPaperPictureRef chosen = TPaperPicture::FromBytes(1, {9});
    const TPaperPictureRef shape = TPaperPicture::FromBytes(1, {8});
    // The answers are used up in the order of the clicks: front chosen, back cancelled, back
    // cleared, shape chosen. A null picture alone means cancelled and changes nothing; only with
    // the flag set does it remove the picture.
    chooser.Answers = {{chosen, false}, {nullptr, false}, {nullptr, true}, {shape, false}};
    const bool ok = RunEditor<TFixedPaperDlg>(*paper, "G/p", [&](TFixedPaperDlg& editor) {
        TLabelShapeControls& controls = editor.ShapeControls();
        Click(controls.FrontImageButton()); // chosen
        Click(controls.BackImageButton());  // cancelled: kept
        EXPECT_EQ(dynamic_cast<TFixedPaperType&>(editor.WorkingCopy()).BackImage, old);
        Click(controls.BackImageButton()); // cleared
        // The shape's value serves as its index in the list, so the list must keep the order of
        // the shapes. As with the sheet sizes, activated has to be sent by hand.
        controls.ShapeList()->setCurrentIndex(lsRoundRect);
        emit controls.ShapeList()->activated(lsRoundRect);
        EXPECT_EQ(controls.ShapePages()->currentIndex(), 1) << "the radius page";
        controls.ShapeList()->setCurrentIndex(lsShapeImage);
        emit controls.ShapeList()->activated(lsShapeImage);
        EXPECT_EQ(controls.ShapePages()->currentIndex(), 2) << "the shape picture page";
        Click(controls.ShapeImageButton());
        Click(editor.OkButton());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(paper->FrontImage, chosen);
    EXPECT_EQ(paper->BackImage, nullptr);
    EXPECT_EQ(paper->ShapeImage, shape);
    EXPECT_EQ(paper->Shape, lsShapeImage);
    // One call for each of the four clicks, so the index in Shown is the number of the click. A
    // call too many would also shift the answers.
    ASSERT_EQ(chooser.Shown.size(), 4u);
    EXPECT_EQ(chooser.Shown[0], nullptr) << "no front picture yet";
    EXPECT_EQ(chooser.Shown[1], old) << "the current picture is offered";
}

// ---- the single-label editor ----------------------------------------------------------

TEST_F(PaperEditors, ANewSingleLabelPaperIsTheWholeSheet)
{
    TNotingPrinter printer;
    TFakeChooser chooser;
    TOnePaperType paper;
    const bool ok = RunEditor<TOnePaperDlg>(paper, "", [](TOnePaperDlg& editor) {
        // There is nothing to go back to for a new paper; the same button is visible in the next
        // test, which opens an existing one.
        EXPECT_FALSE(editor.RevertButton()->isVisible());
        EXPECT_EQ(editor.InnerWidth()->text(), QStringLiteral("210.00 mm"));
        EXPECT_EQ(editor.InnerHeight()->text(), QStringLiteral("297.00 mm"));
        // The label is the whole sheet here, so the margins and the shape are not offered, while
        // the pictures still are.
        EXPECT_FALSE(editor.MarginEditor(TOnePaperDlg::TopMargin)->Panel()->isVisible());
        EXPECT_FALSE(editor.ShapeControls().ShapeList()->isVisible());
        EXPECT_TRUE(editor.ShapeControls().FrontImageButton()->isVisible());
        EXPECT_TRUE(TextsFit(editor));
        SaveScreenshot(editor, QStringLiteral("OnePaperDlg"));
        Click(editor.OkButton());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(paper.LabelRect, TCoordRect(0, 0, 21000, 29700));
}

TEST_F(PaperEditors, ATypedSheetSizeKeepsTheMarginsAChosenOneDropsThem)
{
    TOnePaperType paper;
    paper.Size = TCoordPoint(21000, 29700);
    // The edges leave a margin of 5 mm on every side: 21000 - 20500 = 500 and 29700 - 29200 = 500.
    paper.LabelRect = TCoordRect(500, 500, 20500, 29200);
    const bool ok = RunEditor<TOnePaperDlg>(paper, "G/card", [](TOnePaperDlg& editor) {
        EXPECT_TRUE(editor.RevertButton()->isVisible());
        EXPECT_EQ(editor.InnerWidth()->text(), QStringLiteral("200.00 mm"));
        // The right margin is kept and the right edge moves with the sheet: 10000 - 500 = 9500.
        // The inner width is then 9500 - 500 = 9000, shown as 90.00 mm.
        TypeLength(editor.SheetWidthEditor(), QStringLiteral("100"));
        EXPECT_EQ(dynamic_cast<TOnePaperType&>(editor.WorkingCopy()).LabelRect, TCoordRect(500, 500, 9500, 29200));
        EXPECT_EQ(editor.InnerWidth()->text(), QStringLiteral("90.00 mm"));
        // Margins wider than the sheet leave no room for the label.
        TypeLength(editor.SheetWidthEditor(), QStringLiteral("8"));
        // The right edge is now at 800 - 500 = 300, left of the left edge at 500, which gives
        // -200. A negative width counts as overflow; only the exact zero of the 10 mm sheet below
        // gets the zero size text.
        EXPECT_EQ(editor.InnerWidth()->text(), QStringLiteral("-2.00 mm"));
        EXPECT_EQ(editor.StatusText(), Overflow);
        EXPECT_EQ(Buttons(editor), "--");
        TypeLength(editor.SheetWidthEditor(), QStringLiteral("10"));
        EXPECT_EQ(editor.StatusText(), ZeroSize) << "no inner width left";
        // Choosing from the list sets the label to the whole new sheet, 100 by 147 mm, and so
        // clears the error left by the margins.
        ChooseSize(editor, QStringLiteral("はがき"));
        EXPECT_EQ(dynamic_cast<TOnePaperType&>(editor.WorkingCopy()).LabelRect, TCoordRect(0, 0, 10000, 14700));
        EXPECT_EQ(editor.InnerWidth()->text(), QStringLiteral("100.00 mm"));
        EXPECT_EQ(editor.StatusText(), QString());
        // The hidden margin entries still set the label's edges.
        TypeLength(editor.MarginEditor(TOnePaperDlg::RightMargin), QStringLiteral("3"));
        EXPECT_EQ(dynamic_cast<TOnePaperType&>(editor.WorkingCopy()).LabelRect, TCoordRect(0, 0, 9700, 14700));
        Click(editor.OkButton());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(paper.Size, TCoordPoint(10000, 14700));
    EXPECT_EQ(paper.LabelRect, TCoordRect(0, 0, 9700, 14700));
}

// ---- the free editor --------------------------------------------------------------------

QPoint SurfacePoint(const TFreePaperDlg& editor, int32_t x, int32_t y)
{
    const TSurfaceMapping m = editor.Mapping();
    return {m.ToPixelsX(x), m.ToPixelsY(y)};
}

// Reads from the working copy, so a test sees a change at once, before OK. The cast is unchecked
// and relies on the free editor holding a free paper.
TCoordRect LabelOf(const TFreePaperDlg& editor, int index)
{
    return LabelRect(static_cast<const TFreePaperType&>(editor.WorkingCopy()).GetLabel(index));
}

TEST_F(PaperEditors, LabelsAreAddedCentredCopiedAndDeleted)
{
    TNotingPrinter printer;
    TFakeChooser chooser;
    TFreePaperType paper;
    const bool ok = RunEditor<TFreePaperDlg>(paper, "", [](TFreePaperDlg& editor) {
        // A new free paper has no labels, so nothing is selected and every entry that belongs to a
        // label is disabled.
        EXPECT_EQ(editor.Selected(), -1);
        EXPECT_FALSE(editor.DeleteButton()->isEnabled());
        EXPECT_FALSE(editor.LengthEditor(TFreePaperDlg::LabelLeft)->Edit()->isEnabled());
        EXPECT_FALSE(editor.ShapeControls().ShapeList()->isEnabled());
        Click(editor.AddButton());
        // Centred on the sheet: (21000 - 5250) / 2 = 7875 across, and (29700 - 7425) / 2 = 11137.5
        // down, with the half dropped.
        EXPECT_EQ(LabelOf(editor, 0), TCoordRect(7875, 11137, 7875 + 5250, 11137 + 7425));
        EXPECT_EQ(editor.Selected(), 0);
        EXPECT_EQ(editor.CountLabel()->text(), QStringLiteral("1"));
        EXPECT_EQ(editor.LengthEditor(TFreePaperDlg::LabelLeft)->Edit()->text(), QStringLiteral("78.75"));
        EXPECT_TRUE(editor.Handle(0)->isVisible());
        const QPoint corner = SurfacePoint(editor, 7875, 11137);
        // The handles sit centred on the label's outline: number 0 on the top left corner, number
        // 4 on the bottom right one.
        EXPECT_EQ(editor.Handle(0)->geometry().center(), corner);
        EXPECT_EQ(editor.Handle(4)->geometry().center(), SurfacePoint(editor, 7875 + 5250, 11137 + 7425));

        TypeLength(editor.LengthEditor(TFreePaperDlg::LabelWidth), QStringLiteral("30"));
        Click(editor.AddButton());
        // The copy takes the changed width, so its left edge is (21000 - 3000) / 2 = 9000. The
        // first label kept its left edge and now reaches from 7875 to 10875, which is why the two
        // overlap.
        EXPECT_EQ(LabelOf(editor, 1), TCoordRect(9000, 11137, 12000, 11137 + 7425)) << "a copy, centred";
        EXPECT_EQ(editor.StatusText(), QStringLiteral("ラベルが重なっています"));
        EXPECT_EQ(Buttons(editor), "--");
        EXPECT_TRUE(TextsFit(editor));
        SaveScreenshot(editor, QStringLiteral("FreePaperDlg"));

        Click(editor.DeleteButton());
        // Deleting leaves nothing selected, even though a label remains, and so the handles go as
        // well.
        EXPECT_EQ(editor.Selected(), -1);
        EXPECT_EQ(editor.CountLabel()->text(), QStringLiteral("1"));
        EXPECT_FALSE(editor.Handle(0)->isVisible());
        EXPECT_EQ(editor.StatusText(), QString());
        Click(editor.OkButton());
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(paper.GetLabelCount(), 1);
    EXPECT_EQ(paper.GetLabel(0).Size, TCoordPoint(3000, 7425));
}

// A sheet of two labels side by side and one apart below them.
std::unique_ptr<TFreePaperType> ThreeLabels()
{
    auto paper = std::make_unique<TFreePaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    paper->AddLabel(MakeLabel(1000, 1000, 6000, 4000));
    paper->AddLabel(MakeLabel(7000, 1000, 6000, 4000));
    paper->AddLabel(MakeLabel(1000, 20000, 6000, 4000));
    return paper;
}

TEST_F(PaperEditors, DraggingMovesALabelAndStopsAtTheSheetsEdge)
{
    auto paper = ThreeLabels();
    const bool ok = RunEditor<TFreePaperDlg>(*paper, "G/f", [](TFreePaperDlg& editor) {
        EXPECT_EQ(editor.Selected(), 0) << "the first label at the start";
        EXPECT_EQ(editor.StatusText(), QString()) << "touching labels do not overlap";
        QWidget* surface = editor.PreviewBox();
        // A point inside the third label, 10 mm in from its left and top edges, so the press takes
        // hold of the label and not of a handle.
        const QPoint start = SurfacePoint(editor, 2000, 21000);
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        EXPECT_EQ(editor.Selected(), 2);
        EXPECT_TRUE(editor.Dragging());
        EXPECT_FALSE(editor.Handle(0)->isVisible()) << "the handles go while dragging";
        // About 200 mm to the left, far more than the 10 mm there are, so the label has to stop at
        // 0 and not leave the sheet.
        QTest::mouseMove(surface, start - QPoint(200, 0));
        EXPECT_EQ(LabelOf(editor, 2).Left(), 0) << "held at the left edge";
        const QImage during = PreviewPicture(editor);
        const TRect outline = ColourBox(during, qRgb(255, 0, 0));
        EXPECT_EQ(outline.Left, 0) << "the red outline follows the drag";
        // The distance counts from the press, so having been held at the edge leaves no trace:
        // 1000 + 3000 = 4000. SurfacePoint can serve as a distance here because the sheet begins
        // at the surface's first pixel.
        QTest::mouseMove(surface, start + SurfacePoint(editor, 3000, 500));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, start + SurfacePoint(editor, 3000, 500));
        EXPECT_FALSE(editor.Dragging());
        // A pixel of the surface is about 1 mm.
        const TCoordRect moved = LabelOf(editor, 2);
        EXPECT_NEAR(moved.Left(), 1000 + 3000, 100);
        EXPECT_NEAR(moved.Top(), 20000 + 500, 100);
        EXPECT_EQ(moved.Right() - moved.Left(), 6000) << "a move keeps the size";
        EXPECT_TRUE(editor.Handle(0)->isVisible());
        EXPECT_EQ(editor.LengthEditor(TFreePaperDlg::LabelLeft)->Edit()->text(),
                  TCoordEditor::FormatValue("%.2f", moved.Left() / 100.0));
        Click(editor.OkButton());
    });
    EXPECT_TRUE(ok);
    EXPECT_NEAR(paper->GetLabel(2).Position.X.Value, 4000, 100);
}

TEST_F(PaperEditors, AHandleDraggedPastTheOppositeEdgeFlipsTheLabel)
{
    auto paper = ThreeLabels();
    RunEditor<TFreePaperDlg>(*paper, "G/f", [](TFreePaperDlg& editor) {
        QWidget* surface = editor.PreviewBox();
        TFreePaperDlg::TGrabHandle* right = editor.Handle(3);
        EXPECT_EQ(right->cursor().shape(), Qt::SizeHorCursor);
        EXPECT_EQ(editor.Handle(0)->cursor().shape(), Qt::SizeFDiagCursor);
        // The press goes to the handle, but the moves and the release go to the surface, which
        // carries on the drag.
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_TRUE(editor.Dragging());
        // Past the left edge at 10 mm, to 5 mm.
        const QPoint target = SurfacePoint(editor, 500, 3000);
        QTest::mouseMove(surface, target);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, target);
        const TLabelType& label = static_cast<const TFreePaperType&>(editor.WorkingCopy()).GetLabel(0);
        // The right edge crosses the left one at 1000 and becomes the new left edge: the label now
        // runs from 500 to 1000, so position and width are both 500 and the width never turns
        // negative. The height stays exact, as a side handle moves only one edge.
        EXPECT_NEAR(label.Position.X.Value, 500, 100);
        EXPECT_NEAR(label.Size.X.Value, 500, 100);
        EXPECT_EQ(label.Size.Y.Value, 4000);
        Click(editor.CancelButton());
    });
    EXPECT_EQ(paper->GetLabel(0).Size.X.Value, 6000) << "cancelled";
}

TEST_F(PaperEditors, APressChoosesALabelAndChecksTellOfOverflow)
{
    auto paper = ThreeLabels();
    RunEditor<TFreePaperDlg>(*paper, "G/f", [](TFreePaperDlg& editor) {
        QWidget* surface = editor.PreviewBox();
        QTest::mouseClick(surface, Qt::RightButton, {}, SurfacePoint(editor, 9000, 2000));
        EXPECT_EQ(editor.Selected(), 1) << "any button chooses";
        EXPECT_FALSE(editor.Dragging()) << "only the left button drags";
        QTest::mouseClick(surface, Qt::LeftButton, {}, SurfacePoint(editor, 15000, 15000));
        EXPECT_EQ(editor.Selected(), 1) << "a press beside every label changes nothing";
        // On the edge both labels share: the selected one keeps it.
        QTest::mouseClick(surface, Qt::LeftButton, {}, SurfacePoint(editor, 7000, 2000));
        EXPECT_EQ(editor.Selected(), 1);
        // The label is 60 mm wide, so 160 + 60 = 220 mm passes the sheet's 210 mm. At 5 mm it fits
        // again but covers the first label, which begins at 10 mm.
        TypeLength(editor.LengthEditor(TFreePaperDlg::LabelLeft), QStringLiteral("160"));
        EXPECT_EQ(editor.StatusText(), Overflow);
        TypeLength(editor.LengthEditor(TFreePaperDlg::LabelLeft), QStringLiteral("5"));
        EXPECT_EQ(editor.StatusText(), QStringLiteral("ラベルが重なっています"));
        // Now 5 + 206 = 211 mm is too wide and the first label is still covered, so both texts
        // appear, the overflow first.
        TypeLength(editor.LengthEditor(TFreePaperDlg::LabelWidth), QStringLiteral("206"));
        EXPECT_EQ(editor.StatusText(), QStringLiteral("ラベルが用紙からはみ出しています ／  ラベルが重なっています"));
        Click(editor.RevertButton());
        EXPECT_EQ(editor.StatusText(), QString());
        // A revert also resets the selection to the first label, as when the editor opened,
        // although the second was being edited.
        EXPECT_EQ(editor.Selected(), 0);
        EXPECT_EQ(LabelOf(editor, 1), TCoordRect(7000, 1000, 13000, 5000));
        Click(editor.CancelButton());
    });
}

} // namespace
