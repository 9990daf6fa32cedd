// The numbering insert tool with the program's numbering dialog, answered through the modal
// dialog hook as a user would: OK adds the object with the dialog's settings, cancel leaves
// the face and its history as they were.

#include "PixelGestureSite.h"

#include "document/CardObject.h"
#include "document/ObjectGesture.h"
#include "document/numbering/DrawNumbering.h"
#include "document/numbering/NumberingCreator.h"
#include "document/ui/NumberDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyRadioGroup.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Holds an empty face and a site over it. The modal handler is global, so each test installs its
// own before dragging.
class NumberingCreatorDialogTest : public ::testing::Test {
protected:
    // One handler captures the fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetModalHandler(nullptr); }
    // Makes one full drag with a creator of its own. The dialog is answered inside these calls, so
    // the outcome can be checked as soon as this returns.
    void Drag()
    {
        TDrawNumberingCreator creator(site);
        ASSERT_TRUE(creator.MouseDown(site.At(10, 10), false));
        creator.MouseMove(site.At(200, 100), false);
        creator.MouseUp(site.At(200, 100), false);
    }

    TCardObject card;
    // Keeps a pointer to card, which is therefore declared first.
    TPixelSite site{&card};
    int shown = 0;
};

TEST_F(NumberingCreatorDialogTest, CancelRecordsNothing)
{
    SetModalHandler([this](QDialog& dialog) {
        ++shown;
        // A failed ASSERT returns from the handler, so the casts below run only on the right
        // dialog.
        ASSERT_NE(dynamic_cast<TNumberDlg*>(&dialog), nullptr);
        static_cast<TNumberDlg&>(dialog).FormatEdit->setText(QStringLiteral("0000"));
        static_cast<TNumberDlg&>(dialog).CancelButton->click();
    });
    Drag();
    // Proves that the dialog really came up; without it the zero counts below would also pass for
    // a drag that did nothing.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(card.Objects.Count(), 0);
    EXPECT_EQ(card.Performer().GetCount(), 0);
    EXPECT_FALSE(card.IsModified());
}

TEST_F(NumberingCreatorDialogTest, OkAddsTheObjectWithTheDialogsSettings)
{
    SetModalHandler([](QDialog& dialog) {
        auto& numbering = static_cast<TNumberDlg&>(dialog);
        numbering.FormatEdit->setText(QStringLiteral("\"第\"0000"));
        numbering.TextType->SetItemIndex(0);
        numbering.OkButton->click();
    });
    Drag();
    ASSERT_EQ(card.Objects.Count(), 1);
    auto* made = dynamic_cast<TDrawNumbering*>(card.Objects[0]);
    ASSERT_NE(made, nullptr);
    // The site makes one pixel 10 units, so pixels (10, 10) to (200, 100) become this frame.
    EXPECT_EQ(made->Frame(), TCoordRect(100, 100, 2000, 1000));
    EXPECT_EQ(made->Numbering().Format, Sjis("\"第\"0000"));
    EXPECT_TRUE(made->Numbering().FullWidth);
    EXPECT_EQ(card.Performer().GetCount(), 1);
}

} // namespace
