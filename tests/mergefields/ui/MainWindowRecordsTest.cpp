// The main window over the real data grid panel: its navigation steps through the records of
// a bound design, and its merge menus bind the field the grid listed.

#include "app/MainWindowRules.h"
#include "app/OpenSheetList.h"
#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/CardEditor.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/Environ.h"
#include "mergedata/PutinDatabase.h"
#include "mergefields/MergeBindingChange.h"
#include "mergefields/ui/DataGridPanels.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindowRecordsTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        RegisterMainPanel(TMainPanelPlace::DataGrid, MakeDataGridPanel);
        SetDesignMergeInfo(MergeInfoOfDesigns());
        RegisterInsertTool(13, {{}, [this](TCardEditor&, const QString& field) { inserted << field; }});
        window = std::make_unique<TLPMainForm>();
    }
    void TearDown() override
    {
        window.reset();
        RegisterInsertTool(13, {});
        SetDesignMergeInfo({});
        RegisterMainPanel(TMainPanelPlace::DataGrid, {});
        DocumentDialogs() = {};
        AppEnviron.reset();
        SheetFileTest::TearDown();
    }
    void NewDesign(bool perLabel)
    {
        DocumentDialogs().NewSheet = [this, perLabel] {
            TSheetLayout layout;
            layout.PerLabelDesigns = perLabel;
            return NewSheet(MakeGridPaper(2, 5), layout);
        };
        window->Action(QStringLiteral("ActionNew"))->trigger();
        ASSERT_EQ(window->GetEditorState(), TEditorState::OneFace);
    }
    // Binds the current design to a CSV file of the given Shift-JIS bytes.
    void BindCsv(const std::string& bytes, const AnsiString& imageLink = {})
    {
        QFile file(csvFolder.filePath(QStringLiteral("list.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        TMergeBindingCopy copy;
        copy.Kind = dkText;
        copy.Path = QStringToSjis(csvFolder.path());
        copy.Table = "list.csv";
        copy.ImageLinkFields[0] = imageLink;
        ASSERT_EQ(ApplyMergeBinding(*window->GetCurrentSheet(), copy), TApplyResult::Applied) << ShownTexts();
        window->UpdateMainWindow(0);
    }
    QToolButton* Button(const char* name) const { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QComboBox& Combo() const { return *window->CardIndexCombo(); }
    int32_t ShownRecordLabel() const { return window->GetDrawingContext().ItemNumber; }
    QStringList ComboItems() const
    {
        QStringList items;
        for (int i = 0; i < Combo().count(); ++i)
            items << Combo().itemText(i);
        return items;
    }

    QTemporaryDir csvFolder;
    QStringList inserted;
    std::unique_ptr<TLPMainForm> window;
};

TEST_F(MainWindowRecordsTest, NavigationStepsThroughTheRecordsOfABoundDesign)
{
    NewDesign(false);
    EXPECT_FALSE(Combo().isEnabled()) << "no binding, no navigation";
    EXPECT_FALSE(Button("CardNextBtn")->isEnabled());
    BindCsv(Sjis("氏名,金額\r\n山田,1\r\n佐藤,2\r\n鈴木,3\r\n"));
    ASSERT_TRUE(Combo().isEnabled());
    EXPECT_EQ(ComboItems(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Combo().currentIndex(), 0);
    EXPECT_FALSE(Button("CardPrevBtn")->isEnabled());
    EXPECT_TRUE(Button("CardNextBtn")->isEnabled());

    Button("CardNextBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(ShownRecordLabel(), 1);
    EXPECT_TRUE(Button("CardPrevBtn")->isEnabled());

    emit Combo().activated(2);
    EXPECT_EQ(Combo().currentIndex(), 2);
    EXPECT_EQ(ShownRecordLabel(), 2);
    EXPECT_FALSE(Button("CardNextBtn")->isEnabled());
    EXPECT_TRUE(Button("CardPrevBtn")->isEnabled());

    Button("CardPrevBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(ShownRecordLabel(), 1);

    window->Action(QStringLiteral("ActionSheetMode"))->trigger();
    EXPECT_FALSE(Combo().isEnabled());
    EXPECT_FALSE(Button("CardNextBtn")->isEnabled());
}

TEST_F(MainWindowRecordsTest, PerLabelDesignsStepThroughTheirFacesEvenWhenBound)
{
    NewDesign(true);
    BindCsv(Sjis("氏名\r\n山田\r\n佐藤\r\n鈴木\r\n"));
    EXPECT_EQ(Combo().count(), 10);
    Button("CardNextBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(window->CardEditor()->GetCard(), window->GetCurrentSheet()->FrontCards().GetItem(1));
}

TEST_F(MainWindowRecordsTest, AnImageFieldAfterTwoTextFieldsBindsTheMergeImageToItself)
{
    NewDesign(false);
    BindCsv(Sjis("氏名,住所,写真\r\n山田,東京,a.png\r\n"), Utf8ToSjis("写真"));
    window->InsertPutinButton()->click();
    const QList<QAction*> entries = window->PutinInsertMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    const QList<QAction*> images = entries[2]->menu()->actions();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]->text(), QStringLiteral("写真"));
    EXPECT_EQ(images[0]->data().toInt(), 13002);
    images[0]->trigger();
    window->PutinInsertMenu()->hide();
    EXPECT_EQ(inserted, QStringList{QStringLiteral("写真")});
}

// The binding pop-up belongs to the merge tab: a refresh on another tab closes it.
class MainWindowMergePopupTest : public MainWindowRecordsTest {
protected:
    void SetUp() override
    {
        RegisterMainPanel(TMainPanelPlace::MergePopup, MakeMergePopupPanel);
        MainWindowRecordsTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowRecordsTest::TearDown();
        RegisterMainPanel(TMainPanelPlace::MergePopup, {});
    }
};

TEST_F(MainWindowMergePopupTest, ARefreshOffTheMergeTabClosesTheBindingPopup)
{
    window->show();
    NewDesign(false);
    I_MainPanel* popup = window->HostedPanel(TMainPanelPlace::MergePopup);
    ASSERT_NE(popup, nullptr);
    window->ObjPageControl()->SetTabIndex(static_cast<int>(TObjectTab::Putin));
    popup->Popup(window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(popup->Widget()->isVisible());
    window->UpdateMainWindow(0);
    EXPECT_TRUE(popup->Widget()->isVisible()) << "the merge tab keeps its pop-up";
    window->ObjPageControl()->SetTabIndex(static_cast<int>(TObjectTab::Char));
    window->UpdateMainWindow(0);
    EXPECT_FALSE(popup->Widget()->isVisible());
}

} // namespace
