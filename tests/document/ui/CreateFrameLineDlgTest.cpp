// "表枠新規作成" shown offscreen: its captions and start values, the style lists, the width
// editors that only solid lines use, and the table OK lays out; with the insert tool, OK adds
// the table and ｷｬﾝｾﾙ leaves the face as it was.

#include "document/CardObject.h"
#include "document/ObjectGesture.h"
#include "document/frameline/DrawFrameLine.h"
#include "document/frameline/FrameLineTestSupport.h"
#include "document/frameline/FrameLineCreator.h"
#include "document/ui/CreateFrameLineDlg.h"
#include "document/ui/PixelGestureSite.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "support/WidgetFitSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Drives the table dialog without a user, first on its own and then through the insert tool. Tests
// of the bare dialog set its public controls and read its sizes back; those that run it modally
// install a handler with SetModalHandler, which receives the open dialog and clicks a button. That
// handler outlives the call it was meant for, so it is set just before and cleared just after.
// Lengths are hundredths of a millimetre: 50 reads as "0.5", and column widths add up to the
// rectangle's width. Captions are gathered as a list because repeated ones are counted.
QStringList LabelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(CreateFrameLineDlg, StartsWithItsCaptionsRangesAndStartValues)
{
    TCreateFrameLineDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("表枠新規作成"));
    EXPECT_EQ(dialog.MessageLabel->text(), QStringLiteral("作成する枠線オブジェクトの列数と行数を指定してください。"));
    const QStringList labels = LabelTexts(dialog);
    for (const char* caption : {"横列数", "縦行数", "外枠", "内線", "地色"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(labels.count(QStringLiteral("線種")), 2);
    EXPECT_EQ(labels.count(QStringLiteral("色")), 2);
    EXPECT_EQ(labels.count(QStringLiteral("太さ")), 2);
    ASSERT_EQ(dialog.findChildren<QGroupBox*>().size(), 1);
    EXPECT_EQ(dialog.findChildren<QGroupBox*>()[0]->title(), QStringLiteral("枠の装飾"));
    EXPECT_EQ(dialog.OkButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.OkButton->isDefault());
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    for (const TMySpinEdit* spin : {dialog.ColNumEdit, dialog.RowNumEdit}) {
        EXPECT_EQ(spin->MinValue(), 1);
        EXPECT_EQ(spin->MaxValue(), 999);
        EXPECT_EQ(spin->Value(), 3);
    }
    // Index 0 is the solid line, the one style for which the width editors are enabled, so a fresh
    // dialog starts with both widths editable.
    for (const QComboBox* style : {dialog.OuterLineStyleCombo, dialog.InnerLineStyleCombo}) {
        EXPECT_EQ(style->count(), 6);
        EXPECT_EQ(style->currentIndex(), 0);
    }
    EXPECT_EQ(dialog.OuterLineColorCombo->Color(), clBlack);
    EXPECT_EQ(dialog.InnerLineColorCombo->Color(), clBlack);
    EXPECT_EQ(dialog.BackColorCombo->Color(), clNone);
    EXPECT_TRUE(dialog.BackColorCombo->ShowTransparent()) << "the background offers no colour";
    EXPECT_FALSE(dialog.OuterLineColorCombo->ShowTransparent());
    EXPECT_EQ(dialog.OuterLineSize().Value, 50);
    EXPECT_EQ(dialog.InnerLineSize().Value, 1);
    EXPECT_EQ(dialog.OuterLineSizeEdit().Edit()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(dialog.InnerLineSizeEdit().Edit()->text(), QStringLiteral("0.01"));
    EXPECT_TRUE(dialog.OuterLineSizeEdit().GetEnabled());
    EXPECT_TRUE(TextsFit(dialog));
    SaveScreenshot(dialog, QStringLiteral("create-frame-line-dialog"));
}

// Runs the same steps on the inner and the outer pair, so a style list wired to the other pair's
// editor would show up.
TEST(CreateFrameLineDlg, OnlySolidLinesTakeAWidthAndOthersResetItToAHundredthMillimetre)
{
    TCreateFrameLineDlg dialog;
    dialog.show();
    struct Case {
        QComboBox* style;
        TCoordEditor* editor;
        // Points at the dialog's own value, so each read through it sees the present width without
        // asking the dialog again.
        const TCoordValue* size;
    };
    for (const Case& c : {Case{dialog.InnerLineStyleCombo, &dialog.InnerLineSizeEdit(), &dialog.InnerLineSize()},
                          Case{dialog.OuterLineStyleCombo, &dialog.OuterLineSizeEdit(), &dialog.OuterLineSize()}}) {
        c.editor->Edit()->setText(QStringLiteral("0.3"));
        ASSERT_TRUE(c.editor->UpdateValue());
        ASSERT_EQ(c.size->Value, 30);
        for (int style : {1, 2, 3, 4, 5}) {
            // The pass before left the editor disabled and the width at 1. Going back to solid and
            // typing 0.3 again makes the width 30, so the 1 checked below can come only from this
            // style change.
            c.style->setCurrentIndex(0);
            c.editor->Edit()->setText(QStringLiteral("0.3"));
            ASSERT_TRUE(c.editor->UpdateValue());
            c.style->setCurrentIndex(style);
            EXPECT_FALSE(c.editor->GetEnabled()) << style;
            EXPECT_FALSE(c.editor->Edit()->isEnabled());
            EXPECT_EQ(c.size->Value, 1) << style;
            EXPECT_EQ(c.editor->Edit()->text(), QStringLiteral("0.01"));
        }
        c.style->setCurrentIndex(0);
        // Solid enables the editor again but does not bring the typed width back: it stays 1, not
        // 30.
        EXPECT_TRUE(c.editor->GetEnabled());
        EXPECT_EQ(c.size->Value, 1) << "going back to solid keeps the width";
    }
    // The outer list was left on solid by the loop, so this picture shows one enabled and one
    // disabled width editor side by side.
    dialog.InnerLineStyleCombo->setCurrentIndex(1);
    EXPECT_TRUE(TextsFit(dialog));
    SaveScreenshot(dialog, QStringLiteral("create-frame-line-dialog-dashed"));
}

TEST(CreateFrameLineDlg, TheStyleListShowsEachLineAndNone)
{
    TCreateFrameLineDlg dialog;
    dialog.show();
    QComboBox* combo = dialog.InnerLineStyleCombo;
    combo->setCurrentIndex(2);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // Taken once while the popup is open; the rows are then cut out of this one picture.
    const QImage picture = list->grab().toImage();
    SaveScreenshot(*list, QStringLiteral("create-frame-line-style-list"));
    EXPECT_EQ(combo->itemText(5), QStringLiteral("なし"));
    // Each line item carries ink across its middle; the rows differ from each other.
    QList<QImage> rows;
    for (int i = 0; i < 6; ++i) {
        const QRect item = list->visualRect(combo->model()->index(i, 0));
        // An index without a place in the view has an empty rectangle, and copying a null
        // rectangle from a QImage yields the whole picture, so the test must stop here instead of
        // comparing that.
        ASSERT_FALSE(item.isEmpty());
        rows << picture.copy(item);
    }
    // Compares each pair once, 15 for six rows, the text row "なし" included.
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_NE(rows[i], rows[j]) << i << " and " << j;
    combo->hidePopup();
}

TEST(CreateFrameLineDlg, OkLaysTheTableOutOverTheRectangle)
{
    TCreateFrameLineDlg dialog;
    dialog.InnerLineStyleCombo->setCurrentIndex(3);
    dialog.InnerLineColorCombo->SetColor(clRed);
    dialog.OuterLineColorCombo->SetColor(clBlue);
    dialog.BackColorCombo->SetColor(clYellow);
    // Two rows against the three columns left at their start value, so that swapped counts could
    // not pass.
    dialog.RowNumEdit->SetValue(2);
    TFrameLineProperty table;
    TRectProperty rect;
    // The corners are given in reverse, right and bottom first; the widths and heights expected
    // below are positive all the same.
    rect.Rect = TCoordRect(10000, 5000, 0, 0);
    // Must be in place before Execute(), which returns only once the dialog has been answered.
    SetModalHandler([](QDialog& shown) { static_cast<TCreateFrameLineDlg&>(shown).OkButton->click(); });
    EXPECT_TRUE(dialog.Execute(table, rect));
    SetModalHandler(nullptr);
    EXPECT_EQ(table.OuterWidth.Value, 50);
    EXPECT_EQ(table.OuterStyle, psSolid);
    EXPECT_EQ(table.OuterColor, clBlue);
    // 10000 / 3 is 3333 with 1 left over, and the last column takes the remainder: 3333 + 3333 +
    // 3334 = 10000. The height divides evenly into 2 x 2500.
    EXPECT_EQ(Values(table.Columns), (std::vector<int32_t>{3333, 3333, 3334}));
    EXPECT_EQ(Values(table.Rows), (std::vector<int32_t>{2500, 2500}));
    // The last cell, column 2 and row 1 counted from nought. Its lines are 1 wide because choosing
    // style 3 reset the inner width.
    EXPECT_EQ(table.Cells.GetCell(2, 1), TFrameCells::MakeCell(1, psDashDot, clRed, 1, psDashDot, clRed, clYellow));

    TCreateFrameLineDlg refused;
    SetModalHandler([](QDialog& shown) { static_cast<TCreateFrameLineDlg&>(shown).CancelButton->click(); });
    // Starts without columns, so a count still at nought after ｷｬﾝｾﾙ shows that no table was laid
    // out into it.
    TFrameLineProperty untouched;
    EXPECT_FALSE(refused.Execute(untouched, rect));
    SetModalHandler(nullptr);
    EXPECT_EQ(untouched.Cells.GetColumnCount(), 0);
}

TEST(CreateFrameLineDlg, TheInsertToolAddsTheTableOnOkAndNothingOnCancel)
{
    TCardObject card;
    TPixelSite site(&card);
    // Both passes share one card, and ｷｬﾝｾﾙ has to come first: after an OK the card would already
    // hold a table and the count of nought could not be checked.
    for (bool ok : {false, true}) {
        SetModalHandler([ok](QDialog& shown) {
            // A cast to a reference throws if the tool opens some other dialog, so the wrong one
            // is not answered by mistake.
            auto& dialog = dynamic_cast<TCreateFrameLineDlg&>(shown);
            dialog.ColNumEdit->SetValue(4);
            (ok ? dialog.OkButton : dialog.CancelButton)->click();
        });
        TDrawFrameLineCreator creator(site);
        ASSERT_TRUE(creator.MouseDown(site.At(0, 0), false));
        creator.MouseMove(site.At(1000, 500), false);
        creator.MouseUp(site.At(1000, 500), false);
        SetModalHandler(nullptr);
        ASSERT_EQ(card.Objects.Count(), ok ? 1 : 0);
        EXPECT_EQ(card.Performer().GetCount(), ok ? 1 : 0);
    }
    const auto* table = dynamic_cast<const TDrawFrameLine*>(card.Objects[0]);
    ASSERT_NE(table, nullptr);
    // The drag to pixel (1000, 500) becomes 10000 by 5000, ten units to the pixel.
    EXPECT_EQ(table->Frame(), TCoordRect(0, 0, 10000, 5000));
    EXPECT_EQ(Values(table->FrameLine().Columns), (std::vector<int32_t>{2500, 2500, 2500, 2500}));
    // The rows keep the start value 3: 5000 / 3 is 1666 with 2 left over, and the last row takes
    // both, giving 1668.
    EXPECT_EQ(Values(table->FrameLine().Rows), (std::vector<int32_t>{1666, 1666, 1668}));
}

} // namespace
