/*
 * Drives a check box, a group box of radio buttons and a radio group, then compares their state
 * and the number of OnClick calls with expected values. Table rows build fresh widgets, so no row
 * depends on an earlier one. Two small fixtures set up a shown form and a click counter, and turn
 * the buttons into a string with x for checked and a dot for unchecked, so one comparison covers
 * the whole group. Changes made from code and changes made by mouse or key meet the same counter,
 * which separates silent changes from reported ones. Frames are checked by grabbing a widget into
 * an image and reading single pixels.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyGroupBox.h"
#include "foundation/ui/MyRadioButton.h"
#include "foundation/ui/MyRadioGroup.h"
#include "platform/Color.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcutEvent>
#include <gtest/gtest.h>

namespace {

using S = TCheckBoxState;

TEST(MyCheckBox, StateAndClickTable)
{
    // The first two actions call SetChecked(bool), while SetGrayed and SetChecked call SetState().
    // The two routes differ in the click count: from unchecked, SetChecked(true) gives 0 clicks,
    // but SetState(cbGrayed) gives 1.
    enum class Act { SetCheckedTrue, SetCheckedFalse, SetGrayed, SetChecked, Toggle, Click, Space, Accelerator };
    struct Row {
        S start;
        bool allowGrayed;
        Act act;
        S state;
        int clicks;
        const char* why;
    };
    // With allowGrayed the toggle order is unchecked, grayed, checked, unchecked; without it the
    // box alternates between unchecked and checked. Toggle, mouse click and Space agree on this
    // order, so a change to one of them should keep the others in step.
    const Row rows[] = {
        {S::cbUnchecked, false, Act::SetCheckedTrue, S::cbChecked, 0, "Checked from code is silent"},
        {S::cbChecked, false, Act::SetCheckedFalse, S::cbUnchecked, 0, ""},
        {S::cbGrayed, false, Act::SetCheckedFalse, S::cbUnchecked, 0, ""},
        {S::cbUnchecked, false, Act::SetGrayed, S::cbGrayed, 1, "SetState runs the click"},
        {S::cbChecked, false, Act::SetChecked, S::cbChecked, 0, "unchanged: no click"},
        {S::cbUnchecked, false, Act::Toggle, S::cbChecked, 1, ""},
        {S::cbUnchecked, true, Act::Toggle, S::cbGrayed, 1, "grayed comes between when allowed"},
        {S::cbGrayed, true, Act::Toggle, S::cbChecked, 1, ""},
        {S::cbChecked, true, Act::Toggle, S::cbUnchecked, 1, ""},
        {S::cbUnchecked, false, Act::Click, S::cbChecked, 1, "a mouse click toggles and clicks"},
        {S::cbChecked, true, Act::Click, S::cbUnchecked, 1, ""},
        {S::cbUnchecked, true, Act::Click, S::cbGrayed, 1, ""},
        {S::cbUnchecked, false, Act::Space, S::cbChecked, 1, ""},
        {S::cbChecked, false, Act::Accelerator, S::cbUnchecked, 1, "the caption's accelerator"},
    };
    for (const Row& r : rows) {
        QWidget form;
        auto* box = new TMyCheckBox(QStringLiteral("縦書き(&V)"), &form);
        box->SetAllowGrayed(r.allowGrayed);
        // SetChecked() takes a bool and cannot express the grayed state, so that start value goes
        // in through Qt's setCheckState(). It is set even where allowGrayed is false, as in the
        // third row.
        if (r.start == S::cbGrayed)
            box->setCheckState(Qt::PartiallyChecked);
        else
            box->SetChecked(r.start == S::cbChecked);
        int clicks = 0;
        // Attached only after the start state is set, so that preparing a row can never add to the
        // count.
        box->OnClick = [&](TMyCheckBox* sender) {
            EXPECT_EQ(sender, box);
            ++clicks;
        };
        ShowActive(form);
        switch (r.act) {
        case Act::SetCheckedTrue:
            box->SetChecked(true);
            break;
        case Act::SetCheckedFalse:
            box->SetChecked(false);
            break;
        case Act::SetGrayed:
            box->SetState(S::cbGrayed);
            break;
        case Act::SetChecked:
            box->SetState(S::cbChecked);
            break;
        case Act::Toggle:
            box->Toggle();
            break;
        case Act::Click:
            MouseClick(box, QPoint(6, box->height() / 2));
            break;
        case Act::Space:
            box->setFocus();
            PressKey(box, Qt::Key_Space, QStringLiteral(" "));
            break;
        case Act::Accelerator: {
            // The shortcut event is sent straight to the box instead of typing Alt+V, so the case
            // does not depend on Qt's shortcut lookup. The key matches the &V in the caption.
            QShortcutEvent shortcut(QKeySequence(QStringLiteral("Alt+V")), 0);
            QApplication::sendEvent(box, &shortcut);
            EXPECT_TRUE(box->hasFocus()) << "the accelerator focuses the box";
            break;
        }
        }
        EXPECT_EQ(box->State(), r.state) << r.why;
        // Checked() is true for cbChecked alone; a grayed box reads as not checked.
        EXPECT_EQ(box->Checked(), r.state == S::cbChecked) << r.why;
        EXPECT_EQ(clicks, r.clicks) << r.why;
    }
    TMyCheckBox fresh;
    EXPECT_EQ(fresh.size(), QSize(97, 17));
    EXPECT_FALSE(fresh.Checked());
}

// A shown group box with three radio buttons, placed at y = 8, 33 and 58. The OnClick lambda
// captures this, so an object of this type must stay where it was constructed.
struct TRadioForm {
    TRadioForm()
    {
        group->setGeometry(0, 0, 120, 90);
        for (int i = 0; i < 3; ++i) {
            radios[i] = new TMyRadioButton(QStringLiteral("選択%1").arg(i), group);
            radios[i]->move(8, 8 + 25 * i);
        }
        group->OnClick = [this](TMyGroupBox* sender) {
            EXPECT_EQ(sender, group);
            ++clicks;
        };
        ShowActive(form);
    }
    // Reads the buttons in the order they were created, not in tab order. The two orders differ
    // once a test calls setTabOrder().
    std::string Checked() const
    {
        std::string marks;
        for (TMyRadioButton* r : radios)
            marks += r->isChecked() ? 'x' : '.';
        return marks;
    }
    // Must stay declared before group, whose initializer takes its address. As the Qt parent it
    // also deletes the group and, through it, the buttons, so the raw pointers need no delete.
    QWidget form;
    TMyGroupBox* group = new TMyGroupBox(&form);
    TMyRadioButton* radios[3] = {};
    int clicks = 0;
};

TEST(MyGroupBox, ItemIndexIsTheCheckedTabOrder)
{
    TRadioForm f;
    EXPECT_EQ(f.group->ItemIndex(), -1);
    f.group->SetItemIndex(1);
    EXPECT_EQ(f.Checked(), ".x.");
    EXPECT_EQ(f.group->ItemIndex(), 1);
    f.group->SetItemIndex(7);
    EXPECT_EQ(f.Checked(), "...") << "no radio button has that tab order: all unchecked";
    EXPECT_EQ(f.group->ItemIndex(), -1);
    EXPECT_EQ(f.clicks, 0) << "set by code: no click";

    MouseClick(f.radios[2], QPoint(5, f.radios[2]->height() / 2));
    EXPECT_EQ(f.group->ItemIndex(), 2);
    EXPECT_EQ(f.Checked(), "..x");
    EXPECT_EQ(f.clicks, 1);

    // Moves button 2 directly behind button 0. Index 1 now means button 2, which the click had
    // already checked, so the marks stay "..x" although the index that names it has gone from 2 to
    // 1.
    QWidget::setTabOrder(f.radios[0], f.radios[2]); // now 0, 2, 1
    f.group->SetItemIndex(1);
    EXPECT_EQ(f.Checked(), "..x") << "the second in tab order";

    f.group->setEnabled(false);
    EXPECT_FALSE(f.radios[0]->isEnabled()) << "the radio buttons follow the group's enabled state";
}

TEST(GroupFrames, Ctl3DAndPlain)
{
    TRadioForm f;
    // The 3D frame is two one-pixel lines set off by one pixel. The group is 120 wide, so on the
    // right edge x = 118 is shadow and x = 119 highlight, while at the top left (0, 0) is shadow
    // and (1, 1) highlight.
    const QImage raised = f.group->grab().toImage();
    EXPECT_EQ(raised.pixelColor(0, 0), ColorToQColor(clBtnShadow));
    EXPECT_EQ(raised.pixelColor(118, 50), ColorToQColor(clBtnShadow));
    EXPECT_EQ(raised.pixelColor(119, 50), ColorToQColor(clBtnHighlight));
    EXPECT_EQ(raised.pixelColor(1, 1), ColorToQColor(clBtnHighlight));
    EXPECT_EQ(raised.pixelColor(119, 89), ColorToQColor(clBtnHighlight));
    // The plain frame is a single line: the corners have the frame colour, but (1, 1) no longer
    // does.
    f.group->SetCtl3D(false);
    const QImage plain = f.group->grab().toImage();
    EXPECT_EQ(plain.pixelColor(0, 0), ColorToQColor(clWindowFrame));
    EXPECT_EQ(plain.pixelColor(119, 89), ColorToQColor(clWindowFrame));
    EXPECT_NE(plain.pixelColor(1, 1), ColorToQColor(clWindowFrame));

    TMyRadioGroup group;
    group.resize(50, 40);
    EXPECT_EQ(group.grab().toImage().pixelColor(0, 0), ColorToQColor(clBtnShadow)) << "the radio group's frame";
}

TEST(MyRadioGroup, ArrangementTable)
{
    struct Row {
        int items, columns, w, h;
        int index;
        QRect geometry;
        const char* why;
    };
    // The expected cells are (w - 10) / columns wide and (h - 5) / rows high, with rows rounded
    // up. For 5 items in 2 columns on 200 x 100 that gives 3 rows, 190 / 2 = 95 and 95 / 3 = 31.
    // Item i sits in column i / rows and row i % rows, so item 4 is in column 1, row 1, at x = 8 +
    // 95 = 103 and y = 3 + 31 = 34.
    const Row rows[] = {
        {5, 2, 200, 100, 0, {8, 3, 95, 31}, "rows 3, width 95, height 31, margin 3"},
        {5, 2, 200, 100, 2, {8, 65, 95, 31}, "columns fill top to bottom first"},
        {5, 2, 200, 100, 3, {103, 3, 95, 31}, "item 3 starts the second column"},
        {5, 2, 200, 100, 4, {103, 34, 95, 31}, ""},
        {3, 1, 100, 65, 1, {8, 22, 90, 20}, "one column"},
        {4, 3, 130, 50, 3, {48, 24, 40, 22}, "rows 2 for 4 items in 3 columns"},
        {2, 16, 170, 30, 1, {18, 2, 10, 25}, "16 columns at most"},
    };
    for (const Row& r : rows) {
        TMyRadioGroup group;
        group.resize(r.w, r.h);
        QStringList items;
        for (int i = 0; i < r.items; ++i)
            items << QStringLiteral("項目%1").arg(i);
        group.SetItems(items);
        group.SetColumns(r.columns);
        group.show();
        // Stops the test here on a wrong count, because the next lines index into the list.
        ASSERT_EQ(group.Buttons().size(), size_t(r.items));
        EXPECT_EQ(group.Buttons()[r.index]->geometry(), r.geometry) << r.why;
        EXPECT_EQ(group.Buttons()[r.index]->text(), items[r.index]);
        EXPECT_TRUE(group.Buttons()[r.index]->isVisible());
    }
    TMyRadioGroup group;
    group.SetColumns(0);
    EXPECT_EQ(group.Columns(), 1);
    group.SetColumns(20);
    EXPECT_EQ(group.Columns(), 16);
}

struct TGroupForm {
    TGroupForm()
    {
        group->setGeometry(0, 0, 200, 120);
        group->SetItems({QStringLiteral("なし"), QStringLiteral("連番"), QStringLiteral("日付"), QStringLiteral("時刻")});
        group->OnClick = [this](TMyRadioGroup*) { ++clicks; };
        ShowActive(form);
    }
    // Walks the group's current buttons, so the length of the string also checks the item count:
    // five characters after an add, and an empty string once all are deleted.
    std::string Checked() const
    {
        std::string marks;
        for (TGroupButton* b : group->Buttons())
            marks += b->isChecked() ? 'x' : '.';
        return marks;
    }
    QWidget form;
    TMyRadioGroup* group = new TMyRadioGroup(&form);
    int clicks = 0;
};

TEST(MyRadioGroup, ItemIndexTable)
{
    struct Row {
        const char* steps; // i<n> ItemIndex := n, d<n> delete item n, a add an item, c click button 2
        int itemIndex;
        const char* checked;
        int clicks;
    };
    // In "i0 d0 d0 d0 d0" the index stays 0 while another item moves up into its place, and
    // becomes -1 when the fourth deletion leaves none. "i2 c" clicks the button that is already
    // selected and still counts one click.
    const Row rows[] = {
        {"", -1, "....", 0},
        {"i2", 2, "..x.", 0},
        {"i2 i0", 0, "x...", 0},
        {"i9", 3, "...x", 0},     // clamped to the buttons
        {"i2 i-5", -1, "....", 0}, // and to -1
        {"i3 d3", 2, "..x", 0},   // the selected last item goes: the new last
        {"i1 d3", 1, ".x.", 0},
        {"i1 d0", 1, ".x.", 0},   // the index stays, now on the next item
        {"i0 d0 d0 d0 d0", -1, "", 0},
        {"c", 2, "..x.", 1},
        {"i1 c", 2, "..x.", 1},
        {"i2 c", 2, "..x.", 1},
        {"i1 a", 1, ".x...", 0},
    };
    for (const Row& r : rows) {
        TGroupForm f;
        // Skipping empty parts makes "" a row without steps, which checks the state right after
        // construction.
        for (const QString& step : QString::fromLatin1(r.steps).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Gives 0 for the steps "a" and "c", which carry no number and do not use n.
            const int n = step.mid(1).toInt();
            switch (step.at(0).toLatin1()) {
            case 'i':
                f.group->SetItemIndex(n);
                break;
            case 'd':
                f.group->DeleteItem(n);
                break;
            case 'a':
                f.group->AddItem(QStringLiteral("追加"));
                break;
            case 'c':
                MouseClick(f.group->Buttons()[2], QPoint(5, 5));
                break;
            }
        }
        EXPECT_EQ(f.group->ItemIndex(), r.itemIndex) << r.steps;
        EXPECT_EQ(f.Checked(), r.checked) << r.steps;
        EXPECT_EQ(f.clicks, r.clicks) << r.steps;
    }
}

TEST(MyRadioGroup, KeysMoveTheSelection)
{
    TGroupForm f;
    f.group->SetItemIndex(1);
    f.group->Buttons()[1]->setFocus();
    PressKey(f.group, Qt::Key_Down);
    EXPECT_EQ(f.group->ItemIndex(), 2);
    EXPECT_TRUE(f.group->Buttons()[2]->hasFocus());
    PressKey(f.group, Qt::Key_Up);
    PressKey(f.group, Qt::Key_Up);
    EXPECT_EQ(f.group->ItemIndex(), 0);
    // One click for each key move, 1 to 2, 2 to 1 and 1 to 0; the SetItemIndex(1) at the start
    // adds none.
    EXPECT_EQ(f.clicks, 3);
}

// A group whose selection is locked.
class TLockedGroup : public TMyRadioGroup {
public:
    using TMyRadioGroup::TMyRadioGroup;
    // Refuses changes by the user only. The test below still sets the selection from code with
    // SetItemIndex(0).
    bool CanModify() const override { return false; }
};

TEST(MyRadioGroup, LockedGroupIgnoresTheButtons)
{
    QWidget form;
    auto* group = new TLockedGroup(&form);
    group->setGeometry(0, 0, 200, 100);
    group->SetItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    group->SetItemIndex(0);
    int clicks = 0;
    group->OnClick = [&](TMyRadioGroup*) { ++clicks; };
    ShowActive(form);
    MouseClick(group->Buttons()[2], QPoint(5, 5));
    // Focus goes to an unselected button, so that both Space and Down would have a change to make
    // if the lock did not hold.
    group->Buttons()[1]->setFocus();
    PressKey(group, Qt::Key_Space, QStringLiteral(" "));
    PressKey(group, Qt::Key_Down);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_TRUE(group->Buttons()[0]->isChecked());
    EXPECT_FALSE(group->Buttons()[1]->isChecked());
    EXPECT_FALSE(group->Buttons()[2]->isChecked());
    EXPECT_EQ(clicks, 0);
}

} // namespace
