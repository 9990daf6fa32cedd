// The grid and the binding pop-up as the main window hosts them: made by their factories
// over the window's face editor and actions, following the design the window binds.

#include "DataGridTestSupport.h"

#include "editor/ui/CardEditor.h"
#include "mergefields/ui/DataGridPanels.h"
#include "mergefields/ui/PopupSetPutinForm.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <map>

// Runs the panels through their factories. A test keeps its panels in local variables, so they are
// gone before the base TearDown deletes the window they were made for.
class DataGridPanelsTest : public DataGridTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it makes the window and sets up the control that the editor
        // and the host are built on.
        DataGridTest::SetUp();
        cardEditor = new TCardEditor(window.get());
        for (const char* name : {"ActionCopy", "ActionCut", "ActionPaste", "ActionClear", "ActionSelectAll"})
            actions[name] = std::make_unique<QAction>(QString::fromLatin1(name));
        // An unknown name throws instead of giving null, so a panel asking for an action outside
        // the five above ends the test at once.
        host = std::make_unique<TMainPanelHost>(TMainPanelHost{control, *cardEditor, [this](const QString& name) {
                                                                   const auto found = actions.find(name.toStdString());
                                                                   if (found == actions.end())
                                                                       throw Exception(AnsiString("no action"));
                                                                   return found->second.get();
                                                               }});
    }

    // A child of the window, which deletes it; the host only refers to it.
    TCardEditor* cardEditor = nullptr;
    std::map<std::string, std::unique_ptr<QAction>> actions;
    std::unique_ptr<TMainPanelHost> host;
};

TEST_F(DataGridPanelsTest, TheGridPanelShowsABoundDesignAndHidesForOneWithout)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n佐藤\r\n"));
    BindCsv("list.csv");
    std::unique_ptr<I_MainPanel> panel = MakeDataGridPanel(*host, window.get());
    ASSERT_NE(panel->Widget(), nullptr);
    EXPECT_EQ(panel->Widget()->objectName(), QStringLiteral("EditorBottomPutinPanel"));
    panel->BindSheet(sheet);
    panel->Refresh();
    EXPECT_FALSE(panel->Widget()->isHidden());
    auto* view = panel->Widget()->findChild<TDataGridView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 2);
    // The signal is emitted directly, and the actions it switches are those the panel looked up by
    // name through the host.
    emit view->FocusEntered();
    EXPECT_FALSE(actions["ActionCopy"]->isEnabled());
    EXPECT_FALSE(actions["ActionSelectAll"]->isEnabled());
    emit view->FocusLeft();
    EXPECT_TRUE(actions["ActionPaste"]->isEnabled());

    // The design loses its binding while its sheet stays. Going through nullptr and back makes the
    // panel take the sheet up afresh, and it then has to hide.
    RM().PutinExt().SetPutinInfo(nullptr);
    panel->BindSheet(nullptr);
    panel->BindSheet(sheet);
    EXPECT_TRUE(panel->Widget()->isHidden());
}

TEST_F(DataGridPanelsTest, ThePopupOpensAtThePointAndRefreshesTheGridPanel)
{
    // This panel has to exist before the pop-up's choice. The test never gives it a sheet, so its
    // showing below is brought about by the pop-up.
    std::unique_ptr<I_MainPanel> gridPanel = MakeDataGridPanel(*host, window.get());
    std::unique_ptr<I_MainPanel> popup = MakeMergePopupPanel(*host, window.get());
    // Larger than the fixture's window, to leave the form room at the asked point.
    window->resize(1000, 800);
    window->show();
    popup->Popup(window->mapToGlobal(QPoint(30, 20)));
    auto* form = dynamic_cast<TPopupSetPutinForm*>(popup->Widget());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // Popup takes a screen point, while the form's geometry is relative to the window, so (30, 20)
    // comes back unchanged.
    EXPECT_EQ(form->geometry().topLeft(), QPoint(30, 20));
    EXPECT_GE(form->width(), 340);
    form->KindButton(dkDataSheet)->click();
    EXPECT_FALSE(gridPanel->Widget()->isHidden());
    auto* view = gridPanel->Widget()->findChild<TDataGridView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 2); // the default record and the new-record row
}

TEST_F(DataGridPanelsTest, TheGridPanelFillsTheMainWindowsFieldMenusOfTheBoundDesign)
{
    std::unique_ptr<I_MainPanel> panel = MakeDataGridPanel(*host, window.get());
    QMenu menu;
    panel->BindSheet(sheet);
    panel->FillFieldMenu(menu, 13, false);
    EXPECT_TRUE(menu.actions().isEmpty()) << "no binding, no fields";

    WriteCsv("list.csv", Sjis("氏名,住所\r\n山田,東京\r\n"));
    BindCsv("list.csv");
    // Binding the sheet again lets the panel see the CSV bound since its first BindSheet. The menu
    // is still empty, so the count below is of this filling alone.
    panel->BindSheet(nullptr);
    panel->BindSheet(sheet);
    panel->FillFieldMenu(menu, 13, false);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("住所"));
    // An item's number is the given 13 times 1000 plus the field's index: 13 * 1000 + 1 = 13001
    // for the second field. The processing item takes 999 in place of an index.
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 13001);
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("項目の加工..."));
    EXPECT_EQ(menu.actions()[3]->data().toInt(), 13999);
    EXPECT_FALSE(panel->EditFieldProcessing()) << "nothing selected";
}
