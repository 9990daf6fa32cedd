/*
 * Exercises the page control and its sheets: which page is active after pages are added, removed,
 * hidden or moved, which events are raised on the way, and how focus, layout, the tab column,
 * clicks and hints follow. Most tests build a TPagesForm, whose hooks write page changes to a log
 * and can refuse them. Selection cases are short scripts run against a fresh form, after which the
 * active page, tab order, log and visibility are compared. Drawing is checked by grabbing the
 * control and reading single pixels.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/FracSpinEdit.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHelpEvent>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

namespace {

// A shown form with a page control of the pages A, B and C, each holding one field.
struct TPagesForm {
    TPagesForm()
    {
        control->setGeometry(0, 0, 200, 150);
        for (const char* name : {"A", "B", "C"})
            Add(name);
        // Installed after the three pages were added, so the activations caused by adding them are
        // not logged and each script starts with an empty log. The request is noted before it is
        // answered, so a refused change leaves "changing:X" without a following "changed".
        control->OnPageChanging = [this](TExPageControl* sender, TExTabSheet* page, bool& allow) {
            EXPECT_EQ(sender, control);
            log << QStringLiteral("changing:") + page->objectName();
            allow = !veto;
        };
        control->OnPageChanged = [this](TExPageControl*) { log << QStringLiteral("changed"); };
        // The form has to be on screen, because isVisible is false for a child whose window is not
        // shown.
        ShowActive(form);
    }
    // Creates a sheet with one field, links it to the control and files it under its name. The
    // field gives the page something that can take the focus.
    TExTabSheet* Add(const char* name)
    {
        auto* sheet = new TExTabSheet;
        sheet->setObjectName(QString::fromLatin1(name));
        sheet->SetPageControl(control);
        sheet->SetCaption(QString::fromLatin1(name));
        auto* field = new QLineEdit(sheet);
        field->setObjectName(QStringLiteral("field") + QString::fromLatin1(name));
        sheets[name] = sheet;
        return sheet;
    }
    // Steps: "tab:N", "page:X" (ActivePage), "show:X", "idx:X" (PageIndex := its index),
    // "notab:X"/"tabon:X" (TabVisible), "del:X" (destroy), "add:X", "veto" (refuse changes).
    void Run(const QString& script)
    {
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Splits a step at its colon: "tab:1" gives the operation "tab" and the argument "1",
            // while "veto" gives an empty argument.
            const QString op = step.section(QLatin1Char(':'), 0, 0);
            const std::string arg = step.section(QLatin1Char(':'), 1).toStdString();
            // Null for arguments that name no sheet, such as the numbers of "tab". The steps that
            // call a method on the sheet need a name that is still in the map.
            TExTabSheet* sheet = sheets.count(arg) ? sheets[arg] : nullptr;
            if (op == QLatin1String("tab"))
                control->SetTabIndex(std::stoi(arg));
            else if (op == QLatin1String("page"))
                control->SetActivePage(sheet);
            else if (op == QLatin1String("show"))
                sheet->show();
            else if (op == QLatin1String("idx"))
                sheet->SetPageIndex(sheet->PageIndex());
            else if (op == QLatin1String("notab") || op == QLatin1String("tabon"))
                sheet->SetTabVisible(op == QLatin1String("tabon"));
            else if (op == QLatin1String("del")) {
                // The entry goes first, so the map never holds a pointer to a deleted sheet. The
                // local pointer still reaches it for the delete.
                sheets.erase(arg);
                delete sheet;
            } else if (op == QLatin1String("add"))
                Add(arg.c_str());
            else if (op == QLatin1String("veto"))
                veto = true;
            else
                ADD_FAILURE() << "unknown step " << step.toStdString();
        }
    }
    std::string Active() const
    {
        // "-" stands for no active page.
        return control->ActivePage() ? control->ActivePage()->objectName().toStdString() : "-";
    }
    std::string TabNames() const
    {
        std::string names;
        // Follows the control's tab list, so a page whose tab is hidden is missing from the result
        // and the order of the tabs is checked too.
        for (TExTabSheet* tab : control->Tabs())
            names += tab->objectName().toStdString();
        return names;
    }
    // Exactly the active page is visible.
    bool OnlyActiveShown() const
    {
        // Compares both ways: the active page must be visible and the others must not be. With no
        // active page, every page has to be hidden.
        for (int i = 0; i < control->PageCount(); ++i)
            if (control->GetPage(i)->isVisible() != (control->GetPage(i) == control->ActivePage()))
                return false;
        return true;
    }

    // Must come before the control, whose initializer takes the form as its parent.
    QWidget form;
    TExPageControl* control = new TExPageControl(&form);
    std::map<std::string, TExTabSheet*> sheets;
    QStringList log;
    bool veto = false;
};

TEST(ExPageControl, AddRemoveSelectTable)
{
    struct Row {
        const char* script;
        const char* active;
        int tabIndex;
        const char* tabs;
        const char* log;
        const char* why;
    };
    // Removing a tab selects the tab that moves into its place, or the first one if there is none,
    // even when another page was active. In "tab:1 del:B", B is selected first, then its removal
    // leaves A and C, and index 1 now means C, so both changes are logged. Ending with no page
    // logs "changed" without asking.
    const Row rows[] = {
        {"", "C", 2, "ABC", "", "each added page becomes the active one"},
        {"tab:0", "A", 0, "ABC", "changing:A changed", ""},
        {"tab:-1", "-", -1, "ABC", "changed", "no page: nothing to ask about"},
        {"tab:5", "-", -1, "ABC", "changed", "past the tabs: no page"},
        {"tab:2", "C", 2, "ABC", "", "the active page again: nothing"},
        {"page:B", "B", 1, "ABC", "changing:B changed", ""},
        {"show:A", "A", 0, "ABC", "changing:A changed", "showing a page from code selects it"},
        {"veto tab:0", "C", 2, "ABC", "changing:A", "a refused change keeps the page"},
        {"del:C", "A", 0, "AB", "changing:A changed", "the active last tab goes: the first tab"},
        {"tab:1 del:B", "C", 1, "AC", "changing:B changed changing:C changed", "the tab that takes its place"},
        {"tab:0 del:C", "A", 0, "AB", "changing:A changed", "the last tab goes, the first was active"},
        {"tab:0 del:B", "C", 1, "AC", "changing:A changed changing:C changed", "the tab now in its place is shown"},
        {"notab:C", "C", -1, "AB", "", "an active page without a tab has no tab index"},
        {"notab:C del:C", "A", 0, "AB", "changing:A changed", "the active page without a tab goes: the first tab"},
        {"notab:A notab:B notab:C del:C", "-", -1, "", "changed", "nor any tab left: no page"},
        {"notab:A del:A", "C", 2 - 1, "BC", "", "a hidden page without a tab goes: nothing changes"},
        {"del:A del:B del:C", "-", -1, "", "changing:B changed changing:C changed changed", "each tab's place taken, then none"},
        {"notab:B tabon:B", "C", 2, "ABC", "", "the tab comes back in page order"},
        {"idx:A", "A", 0, "ABC", "changing:A changed", "PageIndex selects the page, the order stays"},
        {"notab:A idx:A", "-", -1, "BC", "changed", "through its tab: none without one"},
        {"add:D", "D", 3, "ABCD", "changing:D changed", ""},
    };
    for (const Row& r : rows) {
        // A new form for each row, since scripts delete pages and set the veto for good.
        TPagesForm f;
        f.Run(QString::fromLatin1(r.script));
        const std::string why = std::string(r.script) + ": " + r.why;
        EXPECT_EQ(f.Active(), r.active) << why;
        EXPECT_EQ(f.control->TabIndex(), r.tabIndex) << why;
        EXPECT_EQ(f.TabNames(), r.tabs) << why;
        EXPECT_EQ(f.log.join(QLatin1Char(' ')).toStdString(), r.log) << why;
        EXPECT_TRUE(f.OnlyActiveShown()) << why;
    }
}

TEST(ExPageControl, PageIndexOutOfRangeRaises)
{
    struct Row {
        int index;
        const char* message;
    };
    // With three pages the highest valid index is 2, so 3 is the first value past the end. The
    // message names both the refused value and the valid range.
    const Row rows[] = {
        {5, "PageIndex には 5 を設定できません。PageIndex は 0 から 2 までの値でなければなりません。"},
        {-1, "PageIndex には -1 を設定できません。PageIndex は 0 から 2 までの値でなければなりません。"},
        {3, "PageIndex には 3 を設定できません。PageIndex は 0 から 2 までの値でなければなりません。"},
    };
    for (const Row& r : rows) {
        TPagesForm f;
        // Makes A active, so that a wrongly performed change to the third page would be noticed.
        // The log is then emptied of this step.
        f.Run(QStringLiteral("tab:0"));
        f.log.clear();
        TExTabSheet* third = f.control->GetPage(2);
        EXPECT_THROW(third->SetPageIndex(r.index), EListError);
        // The call is made a second time to read the text of its exception. This works because a
        // refused index leaves the page where it was.
        EXPECT_EQ(SjisToUtf8(MessageOf([&] { third->SetPageIndex(r.index); })), r.message);
        EXPECT_EQ(f.Active(), "A") << "nothing else changes";
        EXPECT_EQ(third->PageIndex(), 2);
        EXPECT_TRUE(f.log.isEmpty());
    }
    // A sheet that belongs to no control reports -1 and ignores a new index instead of raising.
    TExTabSheet loose;
    EXPECT_EQ(loose.PageIndex(), -1);
    loose.SetPageIndex(7); // without a control: nothing
}

TEST(ExPageControl, FocusFollowsThePage)
{
    TPagesForm f;
    f.Run(QStringLiteral("tab:0"));
    QWidget* fieldA = f.sheets["A"]->findChild<QLineEdit*>();
    // Starts with the focus inside the page that is about to be hidden.
    fieldA->setFocus();
    f.control->SetTabIndex(1);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "fieldB")
        << "the focus goes to the first control of the new page";

    f.veto = true;
    f.control->SetTabIndex(2);
    EXPECT_EQ(f.Active(), "B");
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "fieldB") << "a refused change keeps the focus";
}

TEST(ExPageControl, FieldThatRefusesToLetGoKeepsThePage)
{
    TRecordedBoxes boxes;
    TPagesForm f;
    // C was added last and is therefore the active page. The field joins it after the form was
    // shown, and Qt leaves such late children hidden until show is called.
    auto* number = new TFracSpinEdit(f.sheets["C"]);
    number->SetMaxValue(100);
    number->show();
    number->setFocus();
    // "x" is not a number, so the field reports an error and keeps the focus when the page change
    // tries to take it away. The control must give up before raising its changing event.
    number->Edit()->setText(QStringLiteral("x"));
    f.log.clear();
    f.control->SetTabIndex(0);
    EXPECT_EQ(f.Active(), "C") << "the field did not accept its text";
    EXPECT_TRUE(number->Edit()->hasFocus());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"書式が違います"});
    EXPECT_TRUE(f.log.isEmpty()) << "no change was asked for";
}

TEST(ExPageControl, PagesFillTheClientArea)
{
    TPagesForm f;
    // The control is 200 by 150, and an inset of 5 on each side leaves 190 by 140.
    EXPECT_EQ(f.control->PageClientRect(), QRect(5, 5, 190, 140));
    EXPECT_EQ(f.sheets["A"]->geometry(), QRect(5, 5, 190, 140));
    f.control->SetShowTab(true);
    // The tab column takes 32 pixels: the left edge moves from 5 to 37 and the width drops from
    // 190 to 158.
    EXPECT_EQ(f.control->PageClientRect(), QRect(37, 5, 158, 140)) << "beside the tab column";
    EXPECT_EQ(f.sheets["C"]->geometry(), QRect(37, 5, 158, 140));
    f.control->resize(300, 100);
    // B is not the active page, so this shows that hidden pages are resized too: 300 - 37 - 5
    // gives 258, and 100 - 10 gives 90.
    EXPECT_EQ(f.sheets["B"]->geometry(), QRect(37, 5, 258, 90));
    TExPageControl fresh;
    EXPECT_EQ(fresh.size(), QSize(150, 150));
}

// A 64 x 32 picture: the left half red, the right half blue.
QImage TwoVariantIcon()
{
    QImage icon(64, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            icon.setPixel(x, y, qRgb(0, 0, 255));
    return icon;
}

TEST(ExPageControl, TabColumnLook)
{
    TPagesForm f;
    QPalette palette = f.control->palette();
    // A window colour unlike the others in the picture, so the pixels of inactive tabs can be told
    // from the active tab and from the page.
    palette.setColor(QPalette::Window, QColor(200, 210, 220));
    f.control->setPalette(palette);
    f.control->SetShowTab(true);
    // With a height of 40 the tabs cover y 0 to 39, 40 to 79 and 80 to 119. The samples at 20, 60
    // and 100 hit their middles, and 140 lies below the last tab.
    f.control->SetTabHeight(40);
    f.Run(QStringLiteral("tab:1"));
    const QImage shot = f.control->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 60), QColor(255, 200, 60)) << "the orange marker at the active tab's left edge";
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(200, 210, 220)) << "other tabs in the control's colour";
    EXPECT_EQ(shot.pixelColor(20, 100), QColor(200, 210, 220));
    EXPECT_EQ(shot.pixelColor(20, 60), ColorToQColor(clWindow)) << "the active tab in the window colour";
    EXPECT_EQ(shot.pixelColor(32, 20), QColor(128, 128, 128)) << "the line beside an inactive tab";
    EXPECT_EQ(shot.pixelColor(32, 60), ColorToQColor(clWindow)) << "no line beside the active tab";
    EXPECT_EQ(shot.pixelColor(32, 140), QColor(128, 128, 128)) << "the page's border below the tabs";
    EXPECT_EQ(shot.pixelColor(36, 2), QColor(255, 255, 255)) << "the page rectangle is white";

    f.control->SetShowTabMarker(false);
    EXPECT_EQ(f.control->grab().toImage().pixelColor(1, 60), ColorToQColor(clWindow));
}

TEST(ExPageControl, TabIconsPerVariant)
{
    TPagesForm f;
    TImageList images(64, 32);
    // The list holds a single picture with index 0, so the index 5 given to C below has no
    // picture.
    images.Add(TwoVariantIcon());
    f.control->SetImages(&images);
    // Two variants per picture: the 64 pixel width is split into halves of 32, one for inactive
    // tabs and one for the active tab.
    f.control->SetImageNums(2);
    f.control->SetShowTab(true);
    f.sheets["C"]->SetImageIndex(5);
    f.Run(QStringLiteral("tab:0"));
    const QImage shot = f.control->grab().toImage();
    EXPECT_EQ(shot.pixelColor(16, 16), QColor(0, 0, 255)) << "the active tab shows the right half";
    EXPECT_EQ(shot.pixelColor(16, 48), QColor(255, 0, 0)) << "an inactive tab the left half";
    EXPECT_EQ(shot.pixelColor(16, 80), QColor(128, 128, 128)) << "an icon outside the list greys the row";
    EXPECT_EQ(shot.pixelColor(1, 80), QColor(128, 128, 128));
}

TEST(ExPageControl, ClickOnATabSelectsIt)
{
    TPagesForm f;
    f.control->SetShowTab(true);
    // At the default tab height, y 5, 40 and 70 fall on the first, second and third tab, and 120
    // lies below them all.
    MouseDown(f.control, QPoint(10, 40));
    EXPECT_EQ(f.Active(), "B");
    // Done while B is active, so a click that still worked on A would change the page.
    f.sheets["A"]->setEnabled(false);
    MouseDown(f.control, QPoint(10, 5));
    EXPECT_EQ(f.Active(), "B") << "a disabled page's tab does nothing";
    MouseDown(f.control, QPoint(10, 70));
    EXPECT_EQ(f.Active(), "C");
    MouseDown(f.control, QPoint(10, 120));
    EXPECT_EQ(f.Active(), "C") << "below the tabs";
    f.control->SetShowTab(false);
    MouseDown(f.control, QPoint(10, 40));
    EXPECT_EQ(f.Active(), "C") << "no tabs shown, nothing to click";
}

TEST(ExPageControl, HintOverATab)
{
    TPagesForm f;
    f.control->SetShowTab(true);
    f.sheets["B"]->SetHint(QStringLiteral("図形のプロパティ"));
    f.sheets["B"]->SetShowHint(true);
    f.sheets["A"]->SetHint(QStringLiteral("見せない"));
    // The event is sent directly, which avoids waiting for the hover delay. The cases expecting no
    // tooltip come first, because the one shown for B stays visible.
    QHelpEvent overA(QEvent::ToolTip, QPoint(10, 5), f.control->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(f.control, &overA);
    EXPECT_FALSE(QToolTip::isVisible()) << "a sheet without ShowHint shows none";
    QHelpEvent onSheet(QEvent::ToolTip, QPoint(5, 5), f.sheets["C"]->mapToGlobal(QPoint(5, 5)));
    // An ordinary widget with a tooltip text would show it on this event. The sheet must swallow
    // it.
    f.sheets["C"]->setToolTip(QStringLiteral("x"));
    QApplication::sendEvent(f.sheets["C"], &onSheet);
    EXPECT_FALSE(QToolTip::isVisible()) << "a sheet never shows its own hint";
    QHelpEvent overB(QEvent::ToolTip, QPoint(10, 40), f.control->mapToGlobal(QPoint(10, 40)));
    QApplication::sendEvent(f.control, &overB);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("図形のプロパティ"));
    // The tooltip belongs to the application rather than to the form, so it is hidden here to keep
    // it from showing up in later tests.
    QToolTip::hideText();
}

TEST(ExPageControl, SheetsAnnounceShowingAndMove)
{
    TPagesForm f;
    QStringList seen;
    for (auto& [name, sheet] : f.sheets) {
        sheet->OnShow = [&seen](TExTabSheet* s) { seen << s->objectName() + QStringLiteral("+"); };
        sheet->OnHide = [&seen](TExTabSheet* s) { seen << s->objectName() + QStringLiteral("-"); };
    }
    f.control->SetTabIndex(0);
    // The order matters: the new page is shown before the old one is hidden.
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("A+ C-"));

    auto* other = new TExPageControl(&f.form);
    // Moving the active page makes it the active page of its new control. In the old one B slides
    // into tab index 0 and is selected, just as after a deletion.
    f.sheets["A"]->SetPageControl(other);
    EXPECT_EQ(other->ActivePage(), f.sheets["A"]);
    EXPECT_EQ(f.sheets["A"]->parentWidget(), other);
    EXPECT_EQ(f.TabNames(), "BC");
    EXPECT_EQ(f.Active(), "B") << "its tab's place went to the next tab";
    // Deletes B and C along with the control, so from here on the form's control pointer and its
    // entries for these two sheets must not be used.
    delete f.control;
    EXPECT_EQ(other->PageCount(), 1) << "pages go with their control, unlinked first";
}

// A layout around the control gives it the room of its widest page, hidden pages too, and
// follows a page whose controls came to need more by the time that page shows.
TEST(ExPageControl, TakesTheRoomItsWidestPageNeeds)
{
    QWidget form;
    auto* row = new QHBoxLayout(&form);
    auto* control = new TExPageControl(&form);
    row->addWidget(control);
    // The stretch takes the spare width of the form, so the control's width reflects what it asks
    // for rather than the window size.
    row->addStretch();
    QLabel* labels[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* sheet = new TExTabSheet;
        sheet->SetPageControl(control);
        labels[i] = new QLabel(QStringLiteral("短い"), sheet);
        (new QVBoxLayout(sheet))->addWidget(labels[i]);
    }
    // The second page gets the long text and the first page is then selected, so the widest page
    // is a hidden one when the form is laid out.
    labels[1]->setText(QStringLiteral("ずっと長くなった見出しの文字列です、とても長い"));
    control->SetTabIndex(0);
    form.resize(800, 200);
    ShowActive(form);
    // The label's minimum width plus the control's inset on both sides, without which the text
    // would be cut off.
    const auto roomFor = [](const QLabel* label) {
        return label->minimumSizeHint().width() + 2 * TExPageControl::PageInset;
    };
    EXPECT_GE(control->width(), roomFor(labels[1])) << "the hidden page's needs count";

    control->SetTabIndex(1);
    // Changed while this page is hidden. Layout requests are posted events, so they are processed
    // before and after the page is shown to let the control and the row around it take their new
    // sizes.
    labels[0]->setText(QStringLiteral("さらにずっと長くなった見出しの文字列です、とてもとても長いものです"));
    QApplication::processEvents();
    control->SetTabIndex(0);
    QApplication::processEvents();
    EXPECT_GE(control->width(), roomFor(labels[0]));
    EXPECT_GE(control->GetPage(0)->width(), labels[0]->minimumSizeHint().width());
}

} // namespace
