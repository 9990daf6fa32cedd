// A form with every dialog control, Japanese captions and pictures of the program's own,
// written to the build folder for a person to look at.

#include "ControlTestSupport.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/GradientPanel.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyGroupBox.h"
#include "foundation/ui/MyImageButton.h"
#include "foundation/ui/MyRadioButton.h"
#include "foundation/ui/MyRadioGroup.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"
#include "foundation/ui/TexturePanel.h"
#include "support/PixelSupport.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The label belongs to parent, so callers may ignore the returned pointer.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// One length field with its caption inside a group panel.
void AddLength(QWidget* group, const QString& caption, int y, TCoordValue* value)
{
    // Placed 4 pixels lower than the field, so that the text lines up with the middle of the 24
    // pixel high editor.
    Caption(group, caption, 12, y + 4);
    auto* panel = new QFrame(group);
    panel->setGeometry(60, y, 110, 24);
    auto* editor = new TCoordEditor(panel);
    // The editor works on the caller's number through this pointer, so value must stay valid while
    // the field is in use.
    editor->SetValue(value);
}

// Simple icons the demo draws for itself: a letter, a square and a sun.
QImage DemoIcon(int kind)
{
    // One icon holds two 24 x 24 pictures side by side, which is what SetImageNums(2) tells the
    // page control.
    QImage icon(48, 24, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // The left half is drawn in grey-blue and the right half in orange. The box starts at x 4 and
    // then at x 28, leaving a margin of 4 pixels around a 16 pixel square in each half.
    for (int half = 0; half < 2; ++half) {
        const QColor ink = half ? QColor(0xE6, 0x8B, 0x2C) : QColor(0x50, 0x60, 0x78);
        const QRect box(half * 24 + 4, 4, 16, 16);
        p.setPen(QPen(ink, 2));
        if (kind == 0) {
            p.setFont(QFont(QStringLiteral("IPAGothic"), 12, QFont::Bold));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("文"));
        } else if (kind == 1) {
            // Drawn 1 pixel further in, so that the pen, 2 pixels wide, stays inside the box.
            p.drawRect(box.adjusted(1, 1, -1, -1));
        } else {
            p.setBrush(ink);
            p.drawEllipse(box.adjusted(3, 3, -3, -3));
        }
    }
    return icon;
}

// Two of the four 8 pixel squares, on the diagonal, are darkened. Repeated edge to edge, the 16
// pixel tile therefore continues as a chequered pattern without a seam.
QImage Checker()
{
    QImage texture(16, 16, QImage::Format_RGB32);
    texture.fill(QColor(0xE8, 0xEC, 0xF2));
    QPainter p(&texture);
    p.fillRect(0, 0, 8, 8, QColor(0xD8, 0xDE, 0xE8));
    p.fillRect(8, 8, 8, 8, QColor(0xD8, 0xDE, 0xE8));
    return texture;
}

void AddThumbnail(QWidget* parent, int x, const char* fileName, QColor colour, bool down)
{
    auto* button = new TMyImageButton(parent);
    button->setGeometry(x, 0, 96, 100);
    // All thumbnails share one group, and the caller passes down as true for just one of them.
    button->SetGroupIndex(1);
    button->SetFileName(Sjis(fileName));
    // The reference leads to the button's own picture, so the drawing below lands in the button
    // and nothing needs to be handed back. A copy here would leave the button's picture blank.
    QImage& picture = button->CreateImage(4, 3);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The ellipse is fitted to the rectangle of the picture as created, so it follows whatever
    // size CreateImage gives.
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(picture.rect().adjusted(4, 4, -4, -4));
    // Ends the painting before the button is used again, since an image should not be handed on
    // while a painter is still active on it.
    p.end();
    button->SetDown(down);
}

// Builds the whole form in its constructor and keeps the data that the controls point to as
// members: the two lengths and the icon list. The controls hold addresses of these members, so the
// object must not be copied or moved.
struct TDemoForm {
    TDemoForm()
    {
        form.resize(660, 470);
        form.setWindowTitle(QStringLiteral("ダイアログの部品"));

        auto* title = new TGradientPanel(&form);
        title->setGeometry(10, 10, 640, 28);
        title->SetCaption(QStringLiteral("テキストのプロパティ"));
        title->SetColor(RGBColor(0xDA, 0xE5, 0xF5));
        title->SetBevelWidthTop(2);
        title->SetBevelWidthLeft(2);

        auto* paper = new TPM3SGroupBoxPanel(&form);
        paper->setGeometry(10, 48, 200, 110);
        paper->SetCaption(QStringLiteral("用紙サイズ"));
        AddLength(paper, QStringLiteral("幅"), 26, &width);
        AddLength(paper, QStringLiteral("高さ"), 56, &height);
        auto* portrait = new TMyCheckBox(QStringLiteral("縦向き(&P)"), paper);
        portrait->move(12, 84);
        portrait->SetChecked(true);

        auto* margins = new TPM3SGroupBoxPanel(&form);
        margins->SetGroupBoxKind(TPM3SGroupBoxKind::gbkSmall);
        margins->setGeometry(220, 48, 210, 110);
        margins->SetCaption(QStringLiteral("余白と枚数"));
        Caption(margins, QStringLiteral("上余白"), 10, 26);
        // The values are plain integers. The spin options name the base part and three fraction
        // parts, in step with SetFraction(3), so the two settings have to be changed together.
        auto* margin = new TFracSpinEdit(margins);
        margin->SetFraction(3);
        margin->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin,
                                TFracSpinOption::fsFrac2Spin, TFracSpinOption::fsFrac3Spin});
        margin->SetMaxValue(99999);
        margin->SetValue(12345);
        margin->SetUnitLabel(QStringLiteral("mm"));
        margin->setGeometry(60, 22, 140, 22);
        Caption(margins, QStringLiteral("枚数"), 10, 56);
        auto* copies = new TMySpinEdit(margins);
        copies->SetMinValue(1);
        copies->SetMaxValue(999);
        copies->SetValue(12);
        copies->setGeometry(60, 52, 80, 22);
        auto* spin = new TMySpinButton(margins);
        spin->move(150, 50);
        auto* grayed = new TMyCheckBox(QStringLiteral("両面に印刷"), margins);
        // Allowed first, so that the partly checked state set next is one the box may take.
        grayed->SetAllowGrayed(true);
        grayed->setCheckState(Qt::PartiallyChecked);
        grayed->move(10, 84);

        auto* orientation = new TMyGroupBox(&form);
        orientation->setGeometry(440, 48, 210, 50);
        auto* upright = new TMyRadioButton(QStringLiteral("縦書き"), orientation);
        upright->move(10, 14);
        auto* sideways = new TMyRadioButton(QStringLiteral("横書き"), orientation);
        sideways->move(110, 14);
        orientation->SetItemIndex(1);

        auto* numbering = new TMyRadioGroup(&form);
        numbering->setGeometry(440, 104, 210, 86);
        numbering->SetItems({QStringLiteral("なし"), QStringLiteral("連番"), QStringLiteral("日付"),
                             QStringLiteral("時刻"), QStringLiteral("曜日")});
        // Five items in two columns need three rows, which the height of 86 has to hold.
        numbering->SetColumns(2);
        numbering->SetItemIndex(1);

        pages = new TExPageControl(&form);
        pages->setGeometry(10, 168, 420, 160);
        // The order matters: the pages below use their own number as image index, so letter,
        // square and sun match the captions for text, shape and picture.
        icons.Add(DemoIcon(0));
        icons.Add(DemoIcon(1));
        icons.Add(DemoIcon(2));
        pages->SetImages(&icons);
        pages->SetImageNums(2);
        pages->SetShowTab(true);
        const QString names[3] = {QStringLiteral("文字"), QStringLiteral("図形"), QStringLiteral("画像")};
        for (int i = 0; i < 3; ++i) {
            auto* sheet = new TExTabSheet(pages);
            sheet->SetCaption(names[i]);
            sheet->SetImageIndex(i);
            Caption(sheet, names[i] + QStringLiteral("のページ：ページ切り替えはタブで行います。"), 8, 8);
        }
        // Opens the second page, which the test checks at its end.
        pages->SetTabIndex(1);

        auto* texture = new TTexturePanel(&form);
        texture->setGeometry(440, 198, 210, 130);
        const QImage checker = Checker();
        texture->SetTexture(&checker);
        Caption(texture, QStringLiteral("模様のパネル"), 10, 10);

        auto* thumbnails = new QWidget(&form);
        // The buttons are 96 wide and placed 106 apart, which leaves a gap of 10. The third one
        // ends at 212 + 96 = 308, well inside the width of 640.
        thumbnails->setGeometry(10, 340, 640, 110);
        AddThumbnail(thumbnails, 0, "/images/花.png", QColor(0xE0, 0x50, 0x70), false);
        AddThumbnail(thumbnails, 106, "/images/空.jpg", QColor(0x50, 0x90, 0xE0), true);
        AddThumbnail(thumbnails, 212, "/images/ラベル素材_とても長いファイル名.jpg", QColor(0x60, 0xB0, 0x50), false);
    }

    QWidget form;
    // Lengths are in 1/100 mm, so these are 210 mm by 297 mm, an A4 sheet.
    TCoordValue width{21000};
    TCoordValue height{29700};
    // The size must match the 48 x 24 images that DemoIcon draws, both pictures included.
    TImageList icons{48, 24};
    TExPageControl* pages = nullptr;
};

TEST(DemoForm, ScreenshotWithJapaneseCaptions)
{
    TDemoForm demo;
    demo.form.show();
    const QImage shot = demo.form.grab().toImage();
    const QString path = ScreenshotPath(QStringLiteral("dialog-controls.png"));
    // Stops the test here when the picture can't be written, since the checks on the file would
    // mean nothing.
    ASSERT_TRUE(shot.save(path));
    EXPECT_TRUE(QFile::exists(path));
    // Equal to the form's size only at a device pixel ratio of 1, which the pixel checks below
    // also rely on.
    EXPECT_EQ(shot.size(), QSize(660, 470));

    // The top 18 pixels of the paper group, using the same x, y and width as its geometry in
    // TDemoForm. Moving that group means changing this rectangle.
    const QImage caption = demo.form.grab(QRect(10, 48, 200, 18)).toImage();
    const QColor blue = ColorToQColor(TPM3SGroupBoxPanel::CaptionColor);
    int bluish = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x) {
            const QColor c = caption.pixelColor(x, y);
            // Adds 1 for each pixel close to the caption colour. Smoothed glyph edges mix with the
            // background, so the test accepts a range: strong blue, weak red, and a red part less
            // than 60 away from that of the caption colour.
            bluish += c.blue() > 180 && c.red() < 140 && std::abs(c.red() - blue.red()) < 60;
        }
    // A caption that paints nothing in this colour leaves the count near 0. The check proves
    // coloured text, while the glyph shapes are left to the person who looks at the picture.
    EXPECT_GT(bluish, 20) << "the group caption is drawn in Japanese glyphs";
    EXPECT_EQ(demo.pages->TabIndex(), 1);
}

} // namespace
