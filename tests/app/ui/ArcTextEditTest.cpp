// An arc text on the face of the main window offscreen, double-clicked as a user would: its
// dialog opens with the object's own lines, angle, font and size; OK changes what it draws as
// one undoable step and keeps what the dialog does not show; ｷｬﾝｾﾙ leaves it byte for byte.

#include "MainWindowFixture.h"

#include "document/character/DrawFanShapedChar.h"
#include "document/shape/DrawRectangle.h"
#include "document/ui/FanShapedCharDlg.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/MyRichEdit.h"
#include "platform/Stream.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<uint8_t> Record(const TDrawObject& object)
{
    TMemoryStream stream;
    TRecordSharedList shared;
    object.SaveToStream(stream, shared);
    return stream.Bytes();
}

class ArcTextEditTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto made = CreateDrawObjectOf<TDrawFanShapedChar>();
        made->Frame() = TCoordRect(500, 500, 4500, 4500);
        made->Text().Lines = {"ARCTEXT"};
        TFanShapedCharProperty& settings = made->FanShapedChar();
        settings.FontSize = 14;
        settings.Bold = true;
        settings.FontColor = clRed;
        settings.BaseAngle = 300;
        arc = made.get();
        Editor().GetCard()->AddObject(std::move(made));
        Editor().GetCard()->Performer().Clear();
        // Laid out, so that the face has its place on the screen.
        window->show();
        QCoreApplication::processEvents();
    }
    QImage Picture() const
    {
        QCoreApplication::processEvents();
        return Editor().grab().toImage();
    }
    // A double click at the centre of the object, as the mouse sends it; answers how often a
    // dialog opened, each handed to act.
    int DoubleClick(const TDrawObject& object, const std::function<void(TFanShapedCharDlg&)>& act)
    {
        int opened = 0;
        SetModalHandler([&](QDialog& dialog) {
            ++opened;
            auto* arcDialog = dynamic_cast<TFanShapedCharDlg*>(&dialog);
            ASSERT_NE(arcDialog, nullptr) << dialog.windowTitle().toStdString();
            act(*arcDialog);
        });
        const TRect box = object.GetBoundingBox(Editor().CoordSystem());
        const QPointF at((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        const QPointF global = Editor().mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&Editor(), &event);
        }
        SetModalHandler({});
        return opened;
    }

    TDrawFanShapedChar* arc = nullptr;
};

TEST_F(ArcTextEditTest, ADoubleClickOpensTheDialogWithTheObjectsOwnSettings)
{
    const int opened = DoubleClick(*arc, [&](TFanShapedCharDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("扇形文字設定"));
        EXPECT_EQ(d.RichEdit->Text(), QStringLiteral("ARCTEXT"));
        EXPECT_EQ(d.BaseAngleSpin->Value(), 300);
        ASSERT_NE(d.FontNameCombo, nullptr);
        ASSERT_NE(d.FontSizeCombo, nullptr);
        EXPECT_EQ(d.FontNameCombo->currentText(), SjisToQString(arc->FanShapedChar().FontName));
        EXPECT_EQ(d.FontSizeCombo->currentText(), QStringLiteral("14"));
        d.CancelBtn->click();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Editor().GetSelection().Contains(arc)) << "the double-clicked arc text is selected";
}

TEST_F(ArcTextEditTest, OkChangesTheTextAndSizeAsOneStepAndKeepsTheRest)
{
    const std::vector<uint8_t> before = Record(*arc);
    const QImage picture = Picture();
    const int opened = DoubleClick(*arc, [](TFanShapedCharDlg& d) {
        d.RichEdit->SetText(QStringLiteral("NEW\nLINES"));
        d.FontSizeCombo->setEditText(QStringLiteral("24"));
        d.OKBtn->click();
    });
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(arc->Text().Lines, (TStrings{"NEW", "LINES"}));
    const TFanShapedCharProperty& settings = arc->FanShapedChar();
    EXPECT_EQ(settings.FontSize, 24);
    EXPECT_EQ(settings.BaseAngle, 300);
    EXPECT_TRUE(settings.Bold) << "the style stays";
    EXPECT_EQ(settings.FontColor, clRed) << "the colour stays";
    EXPECT_EQ(Steps(), 1);
    EXPECT_NE(Picture(), picture) << "the arc is drawn anew";

    Editor().Undo();
    EXPECT_EQ(Record(*arc), before);
    EXPECT_EQ(Picture(), picture);
}

TEST_F(ArcTextEditTest, CancelOrOkWithoutAChangeLeavesTheObjectAsItWas)
{
    const std::vector<uint8_t> before = Record(*arc);
    for (const char* button : {"CancelBtn", "OKBtn"}) {
        const int opened = DoubleClick(*arc, [&](TFanShapedCharDlg& d) {
            if (button == std::string("CancelBtn")) {
                d.RichEdit->SetText(QStringLiteral("DISCARDED"));
                d.FontSizeCombo->setEditText(QStringLiteral("30"));
                d.BaseAngleSpin->SetValue(900);
            }
            d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        EXPECT_EQ(opened, 1) << button;
        EXPECT_EQ(Record(*arc), before) << button;
        EXPECT_EQ(Steps(), 0) << button;
    }
}

TEST_F(ArcTextEditTest, ALockedArcTextIsRefusedAndOtherObjectsOpenNoArcDialog)
{
    arc->Flags().Locked = true;
    const std::vector<uint8_t> before = Record(*arc);
    EXPECT_EQ(DoubleClick(*arc, [](TFanShapedCharDlg&) {}), 0);
    EXPECT_EQ(Record(*arc), before);
    ASSERT_FALSE(messages->Shown.empty());
    EXPECT_EQ(SjisToUtf8(messages->Shown.back().Text), "ロックされています");

    auto made = CreateDrawObjectOf<TDrawRectangle>();
    made->Frame() = TCoordRect(5000, 500, 7000, 2500);
    TDrawRectangle* box = made.get();
    Editor().GetCard()->AddObject(std::move(made));
    EXPECT_EQ(DoubleClick(*box, [](TFanShapedCharDlg&) {}), 0) << "a shape opens nothing";
}

} // namespace
