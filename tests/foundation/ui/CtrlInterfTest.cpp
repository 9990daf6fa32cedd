/*
 * Checks the adapters that let a controller work with combo boxes, radio pairs, buttons and
 * captions through small interfaces without knowing the widgets. TSetupForm supplies the real
 * widgets; each test wraps some of them, then acts on one side and looks at the other. User
 * actions must reach the OnChange handler with the adapter as sender, while changes made by code
 * stay silent. Other tests cover operations an adapter doesn't provide, widgets it refuses, and
 * what happens when an adapter or its widget goes first.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/ButtonTrigger.h"
#include "foundation/ui/ComboBoxStringsSelection.h"
#include "foundation/ui/CtrlCaption.h"
#include "foundation/ui/GradientPanel.h"
#include "foundation/ui/GroupBoxSwitch.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"
#include "platform/Color.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A printer set-up form: printer and paper combos, portrait/landscape, a button, a label.
struct TSetupForm {
    TSetupForm()
    {
        printerCombo->addItems({QStringLiteral("PDF"), QStringLiteral("ラベル")});
        // Made editable on purpose, so that a test can see the strings adapter turn it into a
        // plain drop-down list.
        paperCombo->setEditable(true);
        paperCombo->addItems({QStringLiteral("A4"), QStringLiteral("B5"), QStringLiteral("はがき")});
        paperCombo->move(0, 30);
        portrait->setChecked(true);
        ShowActive(form);
    }
    // Declared first, since the widgets below take its address as their parent while the members
    // are being initialised.
    QWidget form;
    QComboBox* printerCombo = new QComboBox(&form);
    QComboBox* paperCombo = new QComboBox(&form);
    QRadioButton* portrait = new QRadioButton(QStringLiteral("縦"), &form);
    QRadioButton* landscape = new QRadioButton(QStringLiteral("横"), &form);
    QPushButton* properties = new QPushButton(QStringLiteral("プロパティ"), &form);
    QLabel* state = new QLabel(&form);
};

TEST(CtrlInterf, ControllerTellsTheAdaptersApart)
{
    TSetupForm f;
    std::shared_ptr<I_CtrlStringsSelection> printer = std::make_shared<TComboBoxStringsSelection>(f.printerCombo);
    std::shared_ptr<I_CtrlStringsSelection> paper = std::make_shared<TComboBoxStringsSelection>(f.paperCombo);
    std::shared_ptr<I_CtrlSwitch> orientation = std::make_shared<TGroupBoxSwitch>(f.portrait, f.landscape);
    std::shared_ptr<I_CtrlTrigger> button = std::make_shared<TButtonTrigger>(f.properties);
    std::vector<std::string> seen;
    // One handler serves all four adapters and learns which one called only through IsSame. It
    // captures the adapters by reference, so they must be alive whenever it runs.
    const TCtrlChangeEvent controller = [&](I_CtrlInterf& sender) {
        if (printer->IsSame(&sender))
            seen.push_back("printer");
        else if (paper->IsSame(&sender))
            seen.push_back("paper " + std::to_string(paper->GetItemIndex()));
        else if (orientation->IsSame(&sender))
            seen.push_back(orientation->GetSwitch() ? "landscape" : "portrait");
        else if (button->IsSame(&sender))
            seen.push_back("button");
    };
    // The adapters have different interface types, so the list names their common base, the one
    // that offers SetOnChange.
    for (I_CtrlInterf* adapter : std::initializer_list<I_CtrlInterf*>{printer.get(), paper.get(), orientation.get(), button.get()})
        adapter->SetOnChange(controller);

    f.paperCombo->setFocus();
    // Moves the selection from index 0 to 1 as a user would, which gives "paper 1".
    PressKey(f.paperCombo, Qt::Key_Down);
    // The click checks one radio button and unchecks the other, yet the pair must report once,
    // with the new state.
    f.landscape->click();
    f.properties->click();
    f.portrait->click();
    EXPECT_EQ(seen, (std::vector<std::string>{"paper 1", "landscape", "button", "portrait"}));
    EXPECT_FALSE(printer->IsSame(paper.get())) << "two adapters seen through the same interface";
    // The same object can have different addresses as seen through different bases, so identity
    // has to go through IsSame and not through comparing pointers.
    EXPECT_TRUE(paper->IsSame(static_cast<I_CtrlSelection*>(paper.get()))) << "one adapter through two interfaces";
    EXPECT_FALSE(orientation->IsSame(nullptr));

    // Qt emits currentIndexChanged for this call too, but activated only for the user's choice, so
    // the adapter has to tell the two apart.
    f.paperCombo->setCurrentIndex(2);
    EXPECT_EQ(seen.size(), 4u) << "a selection made by code is no change";
}

TEST(CtrlInterf, SwitchOfTwoButtons)
{
    TSetupForm f;
    TGroupBoxSwitch orientation(f.portrait, f.landscape);
    orientation.SetSwitch(true);
    EXPECT_TRUE(f.landscape->isChecked());
    EXPECT_TRUE(orientation.GetSwitch());
    orientation.SetSwitch(false);
    EXPECT_TRUE(f.portrait->isChecked()) << "false checks the off button";
    EXPECT_FALSE(orientation.GetSwitch());
    orientation.SetEnabled(false);
    EXPECT_FALSE(f.portrait->isEnabled());
    EXPECT_FALSE(f.landscape->isEnabled());
    EXPECT_FALSE(orientation.GetEnabled());
    // Only the off button is enabled again. The other one is still disabled, which shows that
    // GetEnabled reads the first button alone.
    f.portrait->setEnabled(true);
    EXPECT_TRUE(orientation.GetEnabled()) << "the off button's state";
    EXPECT_THROW(orientation.GetVisible(), EAbstractError) << "not provided";
    EXPECT_THROW(orientation.SetVisible(true), EAbstractError);
}

TEST(CtrlInterf, TriggerOnlyOnButtons)
{
    TSetupForm f;
    // A check box is a QAbstractButton just like a push button, so being some kind of button isn't
    // enough to be accepted.
    QCheckBox box(QStringLiteral("x"));
    EXPECT_EQ(MessageOf([&] { TButtonTrigger trigger(&box); }), "TButtonTrigger.Create");
    EXPECT_EQ(MessageOf([&] { TButtonTrigger trigger(f.state); }), "TButtonTrigger.Create");
    // Never shown: click() works on a hidden button as long as it is enabled.
    QToolButton tool;
    int clicks = 0;
    TButtonTrigger speed(&tool);
    speed.SetOnChange([&](I_CtrlInterf&) { ++clicks; });
    tool.click();
    EXPECT_EQ(clicks, 1) << "a tool button serves as a speed button";
    TButtonTrigger push(f.properties);
    push.SetVisible(false);
    EXPECT_FALSE(push.GetVisible());
    EXPECT_TRUE(f.properties->isHidden());
    push.SetEnabled(false);
    EXPECT_FALSE(f.properties->isEnabled());
    EXPECT_FALSE(push.GetEnabled());
}

TEST(CtrlInterf, StringsSelectionOfACombo)
{
    TSetupForm f;
    TComboBoxStringsSelection paper(f.paperCombo);
    EXPECT_FALSE(f.paperCombo->isEditable()) << "a drop-down list";
    EXPECT_EQ(paper.GetCount(), 3);
    paper.Clear();
    paper.AddObject(QStringLiteral("A4"), 9);
    paper.AddObject(QStringLiteral("B5"), 13);
    // Inserting at 0 moves the others down, so the objects now run 43, 9, 13 and index 2 holds 13.
    paper.InsertObject(0, QStringLiteral("はがき"), 43);
    EXPECT_EQ(paper.GetString(0), QStringLiteral("はがき"));
    EXPECT_EQ(paper.GetObject(2).toInt(), 13);
    paper.SetString(1, QStringLiteral("A4 縦"));
    paper.SetObject(1, 99);
    EXPECT_EQ(f.paperCombo->itemText(1), QStringLiteral("A4 縦"));
    EXPECT_EQ(paper.GetObject(1).toInt(), 99);
    paper.Delete(0);
    EXPECT_EQ(paper.GetCount(), 2);
    // After the deletion the list is "A4 縦", "B5", so index 1 is B5.
    paper.SetItemIndex(1);
    EXPECT_EQ(paper.GetItemIndex(), 1);
    EXPECT_EQ(paper.GetString(1), QStringLiteral("B5"));
}

TEST(CtrlInterf, SelectionEnabledColour)
{
    TSetupForm f;
    TComboBoxStringsSelection printer(f.printerCombo);
    QPalette marked = f.printerCombo->palette();
    // Magenta is a marker that the adapter would not set itself, so it shows whether the palette
    // was written.
    marked.setColor(QPalette::Base, Qt::magenta);
    f.printerCombo->setPalette(marked);
    printer.SetEnabled(true);
    EXPECT_EQ(f.printerCombo->palette().color(QPalette::Base), QColor(Qt::magenta)) << "unchanged: the colour is not touched";
    printer.SetEnabled(false);
    EXPECT_FALSE(printer.GetEnabled());
    EXPECT_EQ(f.printerCombo->palette().color(QPalette::Disabled, QPalette::Base), ColorToQColor(clBtnFace));
    // Enabling again sets the window colour and does not bring back the magenta from before.
    printer.SetEnabled(true);
    EXPECT_EQ(f.printerCombo->palette().color(QPalette::Active, QPalette::Base), ColorToQColor(clWindow));
    printer.SetVisible(false);
    EXPECT_FALSE(printer.GetVisible());
}

TEST(CtrlInterf, CaptionOfLabelsAndPanels)
{
    TSetupForm f;
    TGradientPanel gradient;
    TPM3SGroupBoxPanel group;
    // A QLabel is a QFrame too, so the adapter must accept the label and still refuse this bare
    // frame.
    QFrame plain;
    EXPECT_EQ(MessageOf([&] { TCtrlCaption caption(&plain); }), "TCtrlCaption.Create");
    EXPECT_EQ(MessageOf([&] { TCtrlCaption caption(f.properties); }), "TCtrlCaption.Create");
    TCtrlCaption state(f.state);
    state.SetCaption(QStringLiteral("準備完了"));
    EXPECT_EQ(f.state->text(), QStringLiteral("準備完了"));
    EXPECT_EQ(state.GetCaption(), QStringLiteral("準備完了"));
    TCtrlCaption title(&gradient);
    title.SetCaption(QStringLiteral("プリンタ"));
    EXPECT_EQ(gradient.Caption(), QStringLiteral("プリンタ"));
    TCtrlCaption frame(&group);
    frame.SetCaption(QStringLiteral("用紙"));
    EXPECT_EQ(frame.GetCaption(), QStringLiteral("用紙"));
    state.SetVisible(false);
    EXPECT_TRUE(f.state->isHidden());
    EXPECT_THROW(state.GetVisible(), EAbstractError) << "visibility can only be set";
    EXPECT_THROW(state.GetEnabled(), EAbstractError);
    EXPECT_THROW(state.SetEnabled(true), EAbstractError);
}

TEST(CtrlInterf, AdaptersAndControlsDieInEitherOrder)
{
    TSetupForm f;
    int changes = 0;
    auto trigger = std::make_unique<TButtonTrigger>(f.properties);
    trigger->SetOnChange([&](I_CtrlInterf&) { ++changes; });
    // The adapter goes first: its handler must be disconnected, or the click below would call into
    // a destroyed object.
    trigger.reset();
    f.properties->click();
    EXPECT_EQ(changes, 0) << "a released adapter is unhooked";

    auto* combo = new QComboBox(&f.form);
    TComboBoxStringsSelection selection(combo);
    // The widget goes first: deleting it also removes it from the form, so the form won't delete
    // it again. The adapter must notice, count 0 items, ignore additions and report itself
    // disabled.
    delete combo;
    EXPECT_EQ(selection.GetCount(), 0) << "a control that is gone is not touched";
    selection.AddObject(QStringLiteral("x"), 1);
    EXPECT_FALSE(selection.GetEnabled());
}

} // namespace
