// The main window's position pop-up: shown by "数値指定" beside the side panel and refreshed
// with the window, so that it always shows the selection's box.

#include "MainWindowFixture.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "foundation/ui/FracSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// A rectangle on the new design's face, not selected.
class PositionPopupWiringTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        auto owned = CreateDrawObjectOf<TDrawRectangle>();
        box = static_cast<TDrawRectangle*>(owned.get());
        box->Frame() = TCoordRect(1000, 500, 3000, 1500);
        Editor().GetCard()->AddObject(std::move(owned));
        Editor().ClearSelection();
    }
    TDrawRectangle* box = nullptr;
};

TEST_F(PositionPopupWiringTest, TheButtonShowsThePopupAndTheRefreshFollowsTheSelection)
{
    window->UpdateMainWindow(0);

    TPopupPositionEditForm* form = window->PositionForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    auto* button = window->findChild<QToolButton*>(QStringLiteral("PositionWidthSizeBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("数値指定"));
    window->show();
    button->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->SizeEdit(TSizeSide::Width)->Enabled()) << "nothing selected yet";

    Editor().AddSelection(box);
    window->UpdateMainWindow(0);
    EXPECT_TRUE(form->SizeEdit(TSizeSide::Width)->Enabled());
    EXPECT_EQ(form->SizeEdit(TSizeSide::Width)->Value(), 2000);
    EXPECT_EQ(form->PositionEdit(TPositionEdge::Top)->Value(), 500);
    form->CloseButton()->click();
    EXPECT_FALSE(form->isVisible());
}

// Typed as a user types them, each value followed by Tab: the bottom-right typed first holds
// when the top-left follows.
TEST_F(PositionPopupWiringTest, ValuesTypedWithTabHoldInTheOrderTheyWereTyped)
{
    Editor().AddSelection(box);
    window->show();
    QApplication::setActiveWindow(window.get());
    window->UpdateMainWindow(0);
    window->findChild<QToolButton*>(QStringLiteral("PositionWidthSizeBtn"))->click();
    TPopupPositionEditForm* form = window->PositionForm();

    const std::pair<TPositionEdge, const char*> typed[] = {
        {TPositionEdge::Right, "40"}, {TPositionEdge::Top, "5"}, {TPositionEdge::Bottom, "20"}, {TPositionEdge::Left, "5"}};
    for (const auto& [edge, text] : typed) {
        QLineEdit* edit = form->PositionEdit(edge)->Edit();
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(box->Frame().AsRect(), TRect(500, 500, 4000, 2000)) << "left 5, top 5, right 40, bottom 20";
    // One step per value that changed the box (the top was 5 already).
    for (const TRect& before : {TRect(1000, 500, 4000, 2000), TRect(1000, 500, 4000, 1500), TRect(1000, 500, 3000, 1500)}) {
        Editor().Undo();
        EXPECT_EQ(box->Frame().AsRect(), before);
    }
}
