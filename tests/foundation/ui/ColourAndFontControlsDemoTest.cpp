// A form with the colour, font and small controls, written to the build folder for a person
// to look at.

#include "ControlTestSupport.h"
#include "foundation/LBLEnviron.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MyColorGrid.h"
#include "foundation/ui/MyGauge.h"
#include "foundation/ui/MyLabel.h"
#include "foundation/ui/MyNavigator.h"
#include "foundation/ui/MyRichEdit.h"
#include "foundation/ui/MyScrollBar.h"
#include "foundation/ui/MySpinButton.h"
#include "foundation/ui/MyTrackBar.h"
#include "platform/TempConfigHome.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(ColourAndFontControlsDemoTest, EveryControlOnOneForm)
{
    // Constructed before env, so it is in place when env is built and is destroyed only after env
    // has gone.
    TempConfigHome home;
    TLBLEnviron env;
    QWidget form;
    form.resize(640, 420);
    form.setStyleSheet(QString());
    auto* grid = new TMyColorGrid(&form);
    grid->setGeometry(8, 8, 384, 234);
    grid->SetGridRow(7);
    grid->SetVirtical(true);
    grid->SetShowEffectColor(true);
    grid->SetForegroundColor(0x0099FF);
    auto* single = new TMyColorComboBox(&form);
    single->move(404, 8);
    single->SetColor(0x3300FF);
    auto* gradient = new TMyColorComboBox(&form);
    gradient->move(404, 38);
    // The braced list fills the whole fill description at once. This box takes the gradient style
    // with white as its second colour, and the hatch box below takes the hatch style through the
    // same call.
    gradient->SetFill({0xFF0000, TFillColorStyle::csGradColor, clWhite, 1, 0});
    auto* hatch = new TMyColorComboBox(&form);
    hatch->move(404, 68);
    hatch->SetFill({0x009900, TFillColorStyle::csHatchColor, clWhite, 0, 7});
    auto* none = new TMyColorComboBox(&form);
    none->move(404, 98);
    none->SetColor(clNone);
    auto* names = new QComboBox(&form);
    names->setGeometry(404, 130, 150, 22);
    // This selector and the size selector live on the stack and are declared after the form, so
    // they are destroyed before the form deletes the combo boxes and the spin button they work on.
    TFontNameSelector nameSelector(names, env);
    nameSelector.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    auto* sizes = new QComboBox(&form);
    sizes->setGeometry(404, 158, 60, 22);
    auto* tens = new TMySpinButton(&form);
    tens->setGeometry(466, 157, 16, 24);
    TFontSizeSelectorEx sizeSelector(sizes, tens, nullptr, false);
    sizeSelector.SetEnabled(true);
    sizeSelector.SetFontSize(12);
    auto* gauge = new TMyGauge(&form);
    gauge->setGeometry(8, 246, 384, 20);
    gauge->SetForeColor(0x800000);
    gauge->SetValue(45);
    auto* scroll = new TMyScrollBar(&form);
    scroll->setGeometry(8, 272, 384, 17);
    auto* track = new TMyTrackBar(&form);
    track->setGeometry(8, 292, 200, 24);
    auto* nav = new TMyNavigator(&form);
    nav->move(8, 320);
    auto* label = new TMyLabel(QStringLiteral("Ａ４　ラベル用紙　２４面　標準タイプ"), &form);
    label->SetWordWrap(true);
    label->setGeometry(8, 350, 120, 40);
    auto* edit = new TMyRichEdit(&form);
    edit->setGeometry(404, 190, 220, 200);
    edit->SetEditStyle(TEditStyle::esVertical);
    edit->SetText(QStringLiteral("縦書きの「テキスト」、\nラベル―ABC。"));
    edit->SetSelection(3, 2);
    ShowActive(form);
    const QImage image = form.grab().toImage();
    // save() returns false when the picture can't be written, so a missing folder or a full disk
    // fails the test.
    EXPECT_TRUE(image.save(ScreenshotPath(QStringLiteral("colour-font-controls.png"))));
    // Samples a point 60 right and 12 down inside the first colour box, which sits at (404, 8),
    // and expects the colour given to SetColor. The form coordinates index the image directly only
    // at a device pixel ratio of 1. Moving that box means moving this point too.
    EXPECT_EQ(QColorToColor(image.pixelColor(404 + 60, 8 + 12)), 0x3300FF);
}

} // namespace
