/*
 * Drives the two numbering dialogs and their sample box through their public controls, with the
 * clock fixed at one moment so that date texts stay the same. A test sets controls or loads a
 * property, then reads the result from the format edit, the sample lines or a stored property. The
 * format edit is where the paths meet: the transfer buttons write a built format into it, and the
 * sample follows it. Drawing is checked on the pixels of a rendered image.
 */
#include "document/numbering/NumberingProperty.h"
#include "document/ui/NumberDlg.h"
#include "document/ui/NumberDlg2.h"
#include "document/ui/NumberFormatGroup.h"
#include "document/ui/NumberingSampleBox.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/MyRadioGroup.h"
#include "foundation/ui/MySpinEdit.h"
#include "support/PixelSupport.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A Tuesday afternoon in 令和6.
constexpr TDateTimeParts kTuesdayParts{2024, 3, 5, 15, 7, 9};

// The box holds its lines in Shift-JIS, so they are converted here to compare equal to the UTF-8
// literals of this source.
std::vector<std::string> SampleLines(const TNumberingSampleBox& sample)
{
    std::vector<std::string> lines;
    for (const AnsiString& line : sample.Lines())
        lines.push_back(SjisToUtf8(line));
    return lines;
}

// Clicks the real button instead of setting the index, so the group's own click handling is tested
// too. A failed ASSERT leaves only this helper; the calling test goes on.
void ChooseItem(TMyRadioGroup* group, int index)
{
    group->Buttons().at(static_cast<size_t>(index))->click();
    ASSERT_EQ(group->ItemIndex(), index);
}

void ExpectRange(const TMySpinEdit* spin, int32_t min, int32_t max, int32_t value)
{
    EXPECT_EQ(spin->MinValue(), min);
    EXPECT_EQ(spin->MaxValue(), max);
    EXPECT_EQ(spin->Value(), value);
}

TEST(NumberDlg, StartsWithItsRangesDefaultsAndPresets)
{
    TNumberDlg dialog(MomentOf(kTuesdayParts));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ナンバリング設定"));
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    ExpectRange(dialog.InitValueSpin, 0, 1000000000, 1);
    ExpectRange(dialog.StepValueSpin, -1000000000, 1000000000, 1);
    ExpectRange(dialog.IterateValueSpin, 1, 1000000000, 1);
    ExpectRange(dialog.NumberPage->LengthSpin, 1, 100, 1);
    for (const TMySpinEdit* spin : dialog.AddEdits)
        ExpectRange(spin, -999999, 999999, 0);
    // Index 1 is the choice that stores FullWidth as false; index 0 stands for true, as the load
    // and store test shows.
    EXPECT_EQ(dialog.TextType->ItemIndex(), 1);
    EXPECT_EQ(dialog.NumberPage->Comma->ItemIndex(), 1);
    EXPECT_EQ(dialog.NumberPage->ZeroUme->ItemIndex(), 1);
    EXPECT_EQ(dialog.Notebook->currentIndex(), 0);
    EXPECT_EQ(dialog.Notebook->tabText(0), QStringLiteral("  ナンバリング  "));
    EXPECT_EQ(dialog.Notebook->tabText(1), QStringLiteral("日付･時刻ｽﾀﾝﾌﾟ"));
    // The presets run from 0 to 31; the three texts checked are the first, one time in the middle
    // and the last.
    ASSERT_EQ(dialog.DateComb->count(), 32);
    EXPECT_EQ(dialog.DateComb->currentIndex(), 0);
    EXPECT_EQ(dialog.DateComb->itemText(0), QStringLiteral("日付 令和6年3月5日(火)"));
    EXPECT_EQ(dialog.DateComb->itemText(14), QStringLiteral("時刻 午後 3時7分"));
    EXPECT_EQ(dialog.DateComb->itemText(31), QStringLiteral("日時 3-Mar-24(Tue) 3:7 PM"));
    SaveTestPicture(dialog.grab().toImage(), "number-dialog");
}

TEST(NumberDlg, LoadsAndStoresTheProperty)
{
    TNumberingProperty property;
    property.Format = Sjis("\"第\"000");
    property.InitialValue = 10;
    property.Step = -3;
    property.FullWidth = true;
    TNumberDlg dialog(MomentOf(kTuesdayParts));
    dialog.LoadFrom(property);
    EXPECT_EQ(dialog.FormatEdit->text(), QStringLiteral("\"第\"000"));
    EXPECT_EQ(dialog.TextType->ItemIndex(), 0);

    // Changes two settings after loading, so the stored property must mix edited values (step 4,
    // no full width) with loaded ones (the format and 10).
    ChooseItem(dialog.TextType, 1);
    dialog.StepValueSpin->SetValue(4);
    TNumberingProperty stored;
    dialog.StoreTo(stored);
    EXPECT_EQ(stored.Format, property.Format);
    EXPECT_EQ(stored.InitialValue, 10);
    EXPECT_EQ(stored.Step, 4);
    EXPECT_FALSE(stored.FullWidth);
}

// One setting of the number page and the format that its transfer button must build.
struct TransferCase {
    const char* why;
    int digits;
    int comma;    // 0 あり, 1 なし
    int zeroFill; // 0 あり, 1 なし
    const char* prefix;
    const char* expected;
};

// Commas count from the right, so 7 digits give #,###,###. A prefix is put in quotes and a quote
// inside it is doubled: a"b with 2 filled digits becomes "a""b"00.
const TransferCase kTransfers[] = {
    {"zero fill and commas", 4, 0, 0, "", "0,000"},
    {"neither", 4, 1, 1, "", "####"},
    {"seven digits with commas", 7, 0, 1, "", "#,###,###"},
    {"a prefix holding a quote", 2, 1, 0, "a\"b", "\"a\"\"b\"00"},
};

TEST(NumberDlg, TheNumberPageBuildsTheFormat)
{
    for (const auto& c : kTransfers) {
        SCOPED_TRACE(c.why);
        // A new dialog for each row keeps the digits, choices and prefix of one row out of the
        // next.
        TNumberDlg dialog(MomentOf(kTuesdayParts));
        TNumberFormatGroup* page = dialog.NumberPage;
        page->LengthSpin->SetValue(c.digits);
        ChooseItem(page->Comma, c.comma);
        ChooseItem(page->ZeroUme, c.zeroFill);
        page->PrecTextEdit->setText(QString::fromUtf8(c.prefix));
        page->TransferBtn->click();
        EXPECT_EQ(dialog.FormatEdit->text().toStdString(), c.expected);
    }
}

TEST(NumberDlg, TheDatePageBuildsAShiftedPreset)
{
    TNumberDlg dialog(MomentOf(kTuesdayParts));
    // Preset 6 supplies yyyy/mm/dd. Edit 2 shifts days and edit 3 hours, and the edits left at 0
    // add nothing to the format. From 5 March 15:07, seven days on and one hour back is 12 March
    // 14:07, so the sample shows 2024/03/12.
    dialog.DateComb->setCurrentIndex(6);
    dialog.AddEdits[2]->SetValue(7);
    dialog.AddEdits[3]->SetValue(-1);
    dialog.TransferBtn2->click();
    EXPECT_EQ(dialog.FormatEdit->text(), QStringLiteral("yyyy/mm/dd +D:7 +H:-1"));
    EXPECT_EQ(SampleLines(*dialog.Sample).at(0), "2024/03/12");
}

TEST(NumberDlg, TheSampleRepeatsAndStepsTheNumbers)
{
    TNumberDlg dialog(MomentOf(kTuesdayParts));
    dialog.InitValueSpin->SetValue(10);
    dialog.StepValueSpin->SetValue(5);
    dialog.IterateValueSpin->SetValue(3);
    dialog.FormatEdit->setText("\"No.\"00");
    // Each number appears three times before the step of 5 is added. The box has eleven lines, so
    // 10, 15 and 20 fill nine and 25 gets only the last two.
    const std::vector<std::string> expected{"No.10", "No.10", "No.10", "No.15", "No.15", "No.15",
                                            "No.20", "No.20", "No.20", "No.25", "No.25"};
    EXPECT_EQ(SampleLines(*dialog.Sample), expected);
    // Full width applies to the whole line, the quoted text as well as the digits.
    ChooseItem(dialog.TextType, 0);
    EXPECT_EQ(SampleLines(*dialog.Sample).at(3), "Ｎｏ．１５");
}

TEST(NumberDlg, AShiftBeyondTheCalendarShowsNoSample)
{
    TNumberDlg dialog(MomentOf(kTuesdayParts));
    // 999999 years after 2024 is no date the calendar can hold; the box then has no lines at all,
    // and setting the text must not throw.
    dialog.FormatEdit->setText("+Y:999999 yyyy");
    EXPECT_TRUE(dialog.Sample->Lines().empty());
}

QImage Rendered(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    // Red is a colour the box does not use, so a pixel it fails to paint cannot pass for white
    // background or black frame.
    image.fill(Qt::red);
    widget->render(&image);
    return image;
}

TEST(NumberingSampleBox, DrawsOnWhiteInAFrameLineByLine)
{
    TNumberingSampleBox sample(MomentOf(kTuesdayParts));
    sample.SetFormat("0000", false);
    // Eleven lines of 15 pixels from y = 5 end at y = 170, so a height of 190 leaves an empty
    // strip above the bottom frame.
    sample.resize(160, 190);
    const QImage framed = Rendered(&sample);
    SaveTestPicture(framed, "numbering-sample");
    EXPECT_EQ(framed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(159, 189), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(150, 100), qRgb(255, 255, 255));
    // Eleven lines from y = 5, 15 pixels apart: ink in each band, none below the last.
    for (int line = 0; line < sample.LineCount; ++line) {
        SCOPED_TRACE(line);
        // The strip starts at x = 4 to keep the left frame line from being counted as ink.
        EXPECT_GT(InkCount(framed.copy(4, 5 + 15 * line, 100, 15)), 0);
    }
    // Covers y = 172 to 186 and x = 1 to 158, which leaves out the frame at x = 0, x = 159 and y =
    // 189.
    EXPECT_EQ(InkCount(framed.copy(1, 5 + 15 * 11 + 2, 158, 15)), 0);

    sample.Framed = false;
    EXPECT_EQ(Rendered(&sample).pixel(0, 0), qRgb(255, 255, 255)) << "no frame";
}

TEST(NumberDlg2, SamplesCountByTheStepWithoutFrameOrFullWidth)
{
    TNumberingProperty property;
    property.Format = "0";
    property.InitialValue = 3;
    property.Step = 2;
    // Set on purpose: this dialog's sample must stay in half-width digits even when the property
    // asks for full width.
    property.FullWidth = true;
    TNumberDlg2 dialog(MomentOf(kTuesdayParts));
    dialog.LoadFrom(property);
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("キャンセル"));
    // Eleven lines from 3 in steps of 2 end at 3 + 10 * 2 = 23.
    const std::vector<std::string> expected{"3", "5", "7", "9", "11", "13", "15", "17", "19", "21", "23"};
    EXPECT_EQ(SampleLines(*dialog.Sample), expected);
    EXPECT_FALSE(dialog.Sample->Framed);
    SaveTestPicture(dialog.grab().toImage(), "number-dialog-2");

    // Three digits with zero fill give 000, and the trailing text follows in quotes.
    dialog.NumberSettings->LengthSpin->SetValue(3);
    ChooseItem(dialog.NumberSettings->ZeroUme, 0);
    dialog.NumberSettings->TrailTextEdit->setText(QStringLiteral("枚"));
    dialog.NumberSettings->TransferBtn->click();
    EXPECT_EQ(dialog.FormatEdit->text(), QStringLiteral("000\"枚\""));
    TNumberingProperty stored;
    // Starts as true so that a StoreTo that wrote this field as false would be noticed.
    stored.FullWidth = true;
    dialog.StoreTo(stored);
    EXPECT_EQ(SjisToUtf8(stored.Format), "000\"枚\"");
    EXPECT_EQ(stored.InitialValue, 3);
    EXPECT_EQ(stored.Step, 2);
    EXPECT_TRUE(stored.FullWidth) << "left as it was";
}

} // namespace
