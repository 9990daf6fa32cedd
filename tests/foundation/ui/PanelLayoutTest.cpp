// What the panels' layouts rely on to show every caption whole: number controls that ask for
// the room of their longest value, short push buttons, narrow combo boxes, the wrapping
// button row and the panel scroll area that never scrolls sideways.

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/FlowLayout.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/PanelScrollArea.h"
#include "support/WidgetFitSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

void Settle()
{
    // Layout changes travel as posted events, and handling one can post the next, so a single pass
    // may stop halfway. A fixed number of rounds also ends if events keep coming.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// A shown form of the width with the control in a row pressed to its minimum.
std::unique_ptr<QWidget> SqueezedRow(QWidget* control, int width = 10)
{
    // The form takes over the control through setParent, so callers create it with new and must
    // not delete it.
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("Form"));
    auto* row = new QHBoxLayout(form.get());
    control->setParent(form.get());
    row->addWidget(control);
    // The stretch takes up spare width, so the control is not pulled wider than it asks to be.
    row->addStretch();
    // The width is meant to be too small: the layout holds the shown form at its own minimum,
    // which leaves the control at exactly its minimum width.
    form->resize(width, 40);
    form->show();
    Settle();
    return form;
}

TEST(PanelLayout, NumberControlsPressedToTheirMinimumShowTheirLongestValue)
{
    const struct {
        const char* Why;
        int32_t Min;
        int32_t Max;
        int Fraction;
        const char* Unit;
    } cases[] = {
        {"a length of two places with its unit", 0, 99999, 2, "mm"},
        {"a negative offset", -99999, 99999, 2, "mm"},
        {"a ratio of three places without a unit", 100, 10000, 3, ""},
    };
    for (const auto& c : cases) {
        auto* spin = new TFracSpinEdit;
        spin->SetFraction(c.Fraction);
        spin->SetMinValue(c.Min);
        spin->SetMaxValue(c.Max);
        spin->SetUnitLabel(QString::fromLatin1(c.Unit));
        spin->SetValue(c.Max);
        auto form = SqueezedRow(spin);
        EXPECT_TRUE(TextsFit(*form)) << c.Why;
        // The value changes after the layout has settled, so the width must already suit both ends
        // of the range and not just the text shown at the time.
        spin->SetValue(c.Min);
        EXPECT_TRUE(TextsFit(*form)) << c.Why;
        // The upper limit is needed because an oversized control would pass the text checks too.
        EXPECT_LT(spin->width(), 160) << c.Why << ": no wider than the number needs";
    }
    // The second range needs a sign and ten digits, the first at most two digits.
    for (const auto& [min, max] : {std::pair{1, 90}, std::pair{-1000000000, 1000000000}}) {
        auto* spin = new TMySpinEdit;
        spin->SetMinValue(min);
        spin->SetMaxValue(max);
        spin->SetValue(min);
        auto form = SqueezedRow(spin);
        EXPECT_TRUE(TextsFit(*form)) << min;
        spin->SetValue(max);
        EXPECT_TRUE(TextsFit(*form)) << max;
    }
}

TEST(PanelLayout, AShortPushButtonMayBeAsNarrowAsItsCaption)
{
    for (const char* caption : {"倍", "設定...", "０に戻す"}) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        // Lifts the style's minimum width, which would otherwise keep a one-character button as
        // wide as a long one.
        LetButtonShrinkToCaption(*button);
        auto form = SqueezedRow(button);
        EXPECT_TRUE(TextsFit(*form)) << caption;
        EXPECT_LT(button->width(), button->sizeHint().width()) << caption << ": below the style's 80 pixels";
    }
}

TEST(PanelLayout, ANarrowComboStillListsItsLongestItemWhole)
{
    auto* combo = new QComboBox;
    const QString longest = QStringLiteral("日時 平成31年4月30日(火) 午前 0時0分");
    combo->addItems({QStringLiteral("日付"), longest});
    SetComboWidthInCharacters(*combo, 6);
    auto form = SqueezedRow(combo);
    // Makes sure the closed box really is too narrow for the item; otherwise the check of the
    // opened list would prove nothing.
    EXPECT_LT(combo->width(), combo->fontMetrics().horizontalAdvance(longest));
    combo->showPopup();
    Settle();
    EXPECT_GE(combo->view()->width(), combo->fontMetrics().horizontalAdvance(longest));
    combo->hidePopup();
}

TEST(PanelLayout, AFlowRowGoesOnInNewRowsAndKeepsRoomForThemInASplitter)
{
    // Never shown: heightForWidth only calculates, so the row counts need no real layout.
    QWidget probe;
    auto* flow = new TFlowLayout(&probe);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(4);
    for (int i = 0; i < 10; ++i)
        flow->addWidget(new QPushButton(QStringLiteral("ボタン%1").arg(i)));
    const QSize button = flow->itemAt(0)->sizeHint();
    // Three buttons and the two gaps of 4 between them, the exact width at which three still fit.
    const int threeWide = 3 * button.width() + 2 * 4;
    // Ten buttons of one size in a row of the width: how many rows they take.
    const struct {
        int Width;
        int Rows;
    } cases[] = {{2000, 1}, {threeWide, 4}, {threeWide - 1, 5}, {0, 10}};
    // At the exact width ten buttons need 4 rows, 4 heights plus 3 gaps of 4. One pixel less
    // leaves two a row and 5 rows, and width 0 still places one button a row, never none.
    for (const auto& c : cases)
        EXPECT_EQ(flow->heightForWidth(c.Width), c.Rows * button.height() + (c.Rows - 1) * 4) << c.Width;
    EXPECT_EQ(flow->minimumSize().width(), button.width()) << "one button a row at the narrowest";

    QSplitter splitter(Qt::Vertical);
    splitter.setObjectName(QStringLiteral("Splitter"));
    auto* editor = new QLabel(QStringLiteral("面"));
    splitter.addWidget(editor);
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("Pane"));
    auto* column = new QVBoxLayout(pane);
    auto* row = new QWidget(pane);
    auto* bar = new TFlowLayout(row);
    QList<QPushButton*> buttons;
    for (const char* caption : {"差込項目の作成", "項目の変更", "後に項目や文字を挿入", "前に項目や文字を挿入",
                                "項目の詳細設定", "レコードの選択", "列の操作", "レコードの操作"}) {
        buttons << new QPushButton(QString::fromUtf8(caption), row);
        bar->addWidget(buttons.back());
    }
    column->addWidget(row);
    column->addWidget(new QLabel(QStringLiteral("表"), pane), 1);
    splitter.addWidget(pane);
    splitter.resize(260, 400);
    // Asks for only 10 pixels for the pane, far less than the wrapped buttons need at a width of
    // 260, so the splitter must give way to the pane's minimum height.
    splitter.setSizes({390, 10});
    splitter.show();
    Settle();
    EXPECT_TRUE(TextsFit(splitter));
    EXPECT_GT(buttons.back()->y(), buttons.front()->y()) << "the row went on below";
    EXPECT_GE(pane->height(), buttons.back()->geometry().bottom()) << "the pane kept room for every row";

    // At 2000 pixels the eight captions fit side by side, which shows that the row also folds back
    // up.
    splitter.resize(2000, 400);
    Settle();
    EXPECT_EQ(buttons.back()->y(), buttons.front()->y()) << "wide enough for one row";
    EXPECT_TRUE(TextsFit(splitter));
}

TEST(PanelLayout, APanelScrollAreaIsAsWideAsItsPanelAndOnlyScrollsDown)
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    // Forty labels are taller than the 300 pixels the form gets below, so the area must scroll.
    for (int i = 0; i < 40; ++i)
        column->addWidget(new QLabel(QStringLiteral("ずっと長い見出しの文字列、その%1").arg(i), panel));
    auto* area = new TPanelScrollArea(panel, nullptr);
    area->setObjectName(QStringLiteral("Area"));
    auto form = SqueezedRow(area, 30);
    form->resize(30, 300);
    Settle();
    EXPECT_TRUE(TextsFit(*form)) << "as wide as the panel's longest caption";
    // The room for the vertical bar comes on top of the panel's width, so the bar does not cover
    // the ends of the captions.
    EXPECT_GE(area->width(), panel->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "taller than the form: it scrolls down";

    auto* late = new QLabel(QStringLiteral("あとから加わった、さらにずっと長い見出しの文字列です"), panel);
    // Added once everything is visible; the area has to notice the panel's new minimum by itself,
    // as the test only lets events run.
    column->addWidget(late);
    Settle();
    EXPECT_TRUE(TextsFit(*form)) << "a caption added later widens the area";
}

} // namespace
