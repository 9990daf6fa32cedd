// The data grid's "差込項目の作成" in the main window: the field chosen from its menu, a drag on
// the face, then "差込項目選択" with that field chosen makes one merge object bound to it.

#include "app/MainWindowRules.h"
#include "app/OpenSheetList.h"
#include "app/ui/LPMainForm.h"
#include "barcode/ui/PutinInsertTools.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "document/CardObject.h"
#include "document/DrawRectShape.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergeBindingChange.h"
#include "mergefields/PutinPlugins.h"
#include "mergefields/PutinProperty.h"
#include "mergefields/ui/DataGridPanels.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the real main window with a new sheet bound to a small CSV file. SetUp fills
// application-wide hooks before the window is made, and TearDown empties them after the window is
// gone, so nothing is left for the next test.
class MergeToolInWindowTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        RegisterMainPanel(TMainPanelPlace::DataGrid, MakeDataGridPanel);
        SetDesignMergeInfo(MergeInfoOfDesigns());
        RegisterInsertTool(8, MergeTextInsertTool());
        window = std::make_unique<TLPMainForm>();
        window->resize(1000, 700);
        window->show();
        // Stands in for the new-sheet dialog and must be set before ActionNew is triggered. It
        // captures this fixture, so TearDown has to clear it.
        DocumentDialogs().NewSheet = [this] { return NewSheet(MakeGridPaper(2, 5)); };
        window->Action(QStringLiteral("ActionNew"))->trigger();
        ASSERT_EQ(window->GetEditorState(), TEditorState::OneFace);
        // The first line names the two fields, the second is the only record.
        BindCsv(Sjis("氏名,会社名\r\n山田,山田商事\r\n"));
    }
    void TearDown() override
    {
        SetModalHandler({});
        // The window goes before the hooks it was built with are cleared.
        window.reset();
        RegisterInsertTool(8, {});
        SetDesignMergeInfo({});
        RegisterMainPanel(TMainPanelPlace::DataGrid, {});
        DocumentDialogs() = {};
        AppEnviron.reset();
        SheetFileTest::TearDown();
    }
    void BindCsv(const std::string& bytes)
    {
        QFile file(csvFolder.filePath(QStringLiteral("list.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Closed before binding, so that the buffered bytes are in the file when it is read.
        file.close();
        TMergeBindingCopy copy;
        copy.Kind = dkText;
        // For this text binding the folder is the path and the file name is the table.
        copy.Path = QStringToSjis(csvFolder.path());
        copy.Table = "list.csv";
        ASSERT_EQ(ApplyMergeBinding(*window->GetCurrentSheet(), copy), TApplyResult::Applied) << ShownTexts();
        // Brings the window up to date with the new binding, which was applied to the sheet
        // directly.
        window->UpdateMainWindow(0);
    }
    TCardEditor& Editor() const { return *window->CardEditor(); }
    TCardObject& Face() const { return *Editor().GetCard(); }
    // "差込項目の作成" pressed and the field's entry of its menu chosen.
    void ChooseNewObjectField(const char* field)
    {
        auto* button = window->findChild<QPushButton*>(QStringLiteral("NewObjectButton"));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        QMenu* menu = window->findChild<QMenu*>(QStringLiteral("FieldMenu"));
        ASSERT_TRUE(menu);
        // The popup is closed first and the entry is then triggered directly, without mouse events
        // on the menu.
        menu->hide();
        for (QAction* entry : menu->actions())
            if (entry->text() == QString::fromUtf8(field)) {
                entry->trigger();
                return;
            }
        // Reached only when no entry has the field's text, since a match returns from inside the
        // loop.
        FAIL() << "no entry " << field;
    }
    void DragOnFace(const TPoint& from, const TPoint& to)
    {
        // The points are given in sheet units, while the mouse events need the editor's pixels.
        const TPoint a = Editor().CoordSystem().ToDevice(from, true);
        const TPoint b = Editor().CoordSystem().ToDevice(to, true);
        QTest::mousePress(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(a.X, a.Y));
        // Moves in three steps ending exactly on the target: from pixel 100 to 400 they are 200,
        // 300 and 400. Multiplying by i before dividing matters, as i / 3 alone would be 0 for the
        // first two.
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(&Editor(), QPoint(a.X + (b.X - a.X) * i / 3, a.Y + (b.Y - a.Y) * i / 3));
        QTest::mouseRelease(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(b.X, b.Y));
    }

    QTemporaryDir csvFolder;
    std::unique_ptr<TLPMainForm> window;
};

TEST_F(MergeToolInWindowTest, NewObjectButtonsFieldThenADragMakesOneObjectBoundToIt)
{
    // Both modes run in the same window, so each round must leave the face empty for the next one;
    // the undo at the end does that.
    for (const char* mode : {"MainToolPutinBtn", "MainToolCardEditBtn"}) {
        SCOPED_TRACE(mode);
        window->findChild<QToolButton*>(QString::fromLatin1(mode))->click();
        ASSERT_EQ(window->GetEditorState(), TEditorState::OneFace);
        ASSERT_EQ(Face().Objects.Count(), 0);
        QStringList chosen;
        // The handler stays installed for the whole round. It notes which fields are selected
        // before pressing OK, so chosen shows what the tool preselected and not a choice made by
        // the test.
        SetModalHandler([&](QDialog& dialog) {
            auto* chooser = dynamic_cast<TPutinSelectDlg*>(&dialog);
            ASSERT_TRUE(chooser) << "only the chooser opens";
            for (QListWidgetItem* item : chooser->CharFieldList->selectedItems())
                chosen << item->text();
            chooser->OKBtn->click();
        });
        ChooseNewObjectField("会社名");
        DragOnFace({500, 500}, {3000, 1500});
        EXPECT_EQ(chosen, QStringList{QStringLiteral("会社名")}) << "the chooser opens with the field chosen";
        ASSERT_EQ(Face().Objects.Count(), 1);
        const TDrawObject* made = Face().Objects[0];
        // Compares addresses: the object must have the very class registered for merge objects,
        // not just one like it.
        EXPECT_EQ(&made->ClassType(), DrawPutinPlugins().PutinClass);
        EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*made)->FieldName), "会社名");
        EXPECT_FALSE(GetProperty<TPutinProperty>(*made)->Macro);
        const TCoordRect frame = static_cast<const TDrawRectShape*>(made)->Frame();
        // Pairs each edge with the dragged coordinate. The tolerance of 60 units is 0.6 mm, which
        // leaves room for pixel rounding and snapping.
        for (const auto& [got, dragged] : {std::pair{frame.Left(), 500}, std::pair{frame.Top(), 500},
                                           std::pair{frame.Right(), 3000}, std::pair{frame.Bottom(), 1500}})
            EXPECT_NEAR(got, dragged, 60) << "the dragged frame, to the pixel and the snap";

        // Emptied so that a chooser opened by the second drag would show up here. That drag starts
        // below the first object, at 2000 against its bottom edge of 1500.
        chosen.clear();
        DragOnFace({500, 2000}, {3000, 3000});
        EXPECT_TRUE(chosen.isEmpty()) << "the tool makes one object";
        EXPECT_EQ(Face().Objects.Count(), 1);

        Editor().Undo();
        EXPECT_EQ(Face().Objects.Count(), 0) << "one undo step takes it away";
        // With nothing left to undo, making the object was a single step in the history.
        EXPECT_FALSE(Editor().CanUndo());
    }
}

TEST_F(MergeToolInWindowTest, CancelledChooserMakesNothing)
{
    int chooserRuns = 0;
    SetModalHandler([&chooserRuns](QDialog& dialog) {
        auto* chooser = dynamic_cast<TPutinSelectDlg*>(&dialog);
        ASSERT_TRUE(chooser);
        // Counted so that an empty face cannot pass merely because the chooser never opened.
        ++chooserRuns;
        chooser->CancelBtn->click();
    });
    ChooseNewObjectField("会社名");
    DragOnFace({500, 500}, {3000, 1500});
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(Face().Objects.Count(), 0);
    // Cancelling must leave no step in the history, not even an empty one.
    EXPECT_FALSE(Editor().CanUndo());
}

} // namespace
