/*
 * Grabs panels into images and reads single pixels to check what is painted where. The group box
 * tests replace the shared tile set with solid colours, so a pixel's colour names the tile under
 * it, and a guard object puts the drawn tiles back when it goes out of scope. The gradient tests
 * work out the expected shade of bevel lines from their end colours, and follow the child area
 * while bevels, border and edge change. The texture test compares pixels with a small pattern
 * whose colour encodes its own column and row.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/GradientPanel.h"
#include "foundation/ui/GroupBoxTiles.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"
#include "foundation/ui/TexturePanel.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Red rises and blue falls with n, so the 18 tiles get distinct colours: tile 4 is (40, 200, 210).
// Blue would drop below zero from n = 26 on.
QRgb TileColour(int n)
{
    return qRgb(10 * n, 200, 250 - 10 * n);
}

// Replaces the drawn tiles by solid ones, tile n in TileColour(n), while it lives.
struct TSolidTiles {
    TSolidTiles()
    {
        TGroupBoxTileSet tiles;
        // Tiles 0 to 8 belong to the normal kind and 9 to 17 to the small one. In each nine, the
        // first three form the header row and take the kind's header height; the other six are 8
        // high.
        for (int n = 0; n < 18; ++n) {
            const int header = n < 9 ? NormalGroupBoxHeader : SmallGroupBoxHeader;
            tiles[n] = QImage(8, n % 9 < 3 ? header : 8, QImage::Format_RGB32);
            tiles[n].fill(TileColour(n));
        }
        SetGroupBoxTiles(tiles);
    }
    // Goes back to the drawn tiles, not to whatever set was there before, so two of these must not
    // be nested.
    ~TSolidTiles() { SetGroupBoxTiles(DrawnGroupBoxTiles()); }
};

// The tile each pixel shows, as a map of characters: '0'..'8' for the kind's tiles.
char TileAt(const QImage& shot, int x, int y, int first)
{
    for (int n = 0; n < 9; ++n)
        if (shot.pixel(x, y) == TileColour(first + n))
            return char('0' + n);
    // Reached for colours outside the nine tiles starting at first, so a tile of the wrong kind
    // shows up as '?' and fails the probe.
    return '?';
}

TEST(GroupBoxPanel, TilesPlacedTable)
{
    struct Row {
        TPM3SGroupBoxKind kind;
        int w, h;
        std::vector<std::tuple<int, int, char>> probes; // x, y, tile
        const char* why;
    };
    using K = TPM3SGroupBoxKind;
    // For 40 x 41 the header takes rows 0 to 16, two middle rows fill 17 to 32 and the bottom
    // starts at 41 - 8 = 33; the right column starts at 40 - 8 = 32, hence the probes at 31 and
    // 32. At a height of 20 the bottom starts at 12 and covers the lower part of the header.
    const Row rows[] = {
        {K::gbkNormal, 40, 41,
         {{2, 2, '0'}, {20, 2, '1'}, {36, 2, '2'}, {2, 20, '3'}, {20, 20, '4'}, {36, 20, '5'}, {2, 30, '3'},
          {20, 30, '4'}, {2, 36, '6'}, {20, 36, '7'}, {36, 36, '8'}, {31, 16, '1'}, {32, 16, '2'}},
         "a header of 17, middle rows of 8, the bottom row"},
        {K::gbkNormal, 16, 41, {{2, 2, '0'}, {10, 2, '2'}, {2, 36, '6'}, {10, 36, '8'}, {2, 20, '3'}, {10, 20, '5'}},
         "16 wide: the four corners, no top or bottom middle"},
        {K::gbkNormal, 40, 20, {{2, 2, '0'}, {20, 5, '1'}, {2, 14, '6'}, {20, 19, '7'}, {36, 12, '8'}},
         "lower than header and 8: no middle rows"},
        {K::gbkSmall, 40, 30, {{2, 2, '0'}, {20, 13, '1'}, {20, 14, '4'}, {20, 25, '7'}, {38, 25, '8'}},
         "the small kind's tiles and header of 14"},
    };
    TSolidTiles solid;
    for (const Row& r : rows) {
        TPM3SGroupBoxPanel panel;
        panel.SetGroupBoxKind(r.kind);
        panel.resize(r.w, r.h);
        const QImage shot = panel.grab().toImage();
        // The small kind's tiles start at 9, so the same characters '0' to '8' serve both kinds.
        const int first = r.kind == K::gbkNormal ? 0 : 9;
        for (auto [x, y, tile] : r.probes)
            EXPECT_EQ(TileAt(shot, x, y, first), tile) << r.why << " at " << x << "," << y;
        // The probes look at single points only, so the low panel is scanned whole: find must give
        // npos for each pixel, meaning that none shows tile 3, 4 or 5.
        if (r.h == 20) {
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    ASSERT_NE(std::string("345").find(TileAt(shot, x, y, first)) == std::string::npos, false)
                        << r.why << ": a middle tile at " << x << "," << y;
        }
    }
}

TEST(GroupBoxPanel, CaptionInBlueInTheHeader)
{
    // The solid tiles have a green of 200 against the caption's 0x83 = 131. That difference of 69
    // alone is above the limit of 60 used below, so no tile pixel can be taken for the caption.
    TSolidTiles solid;
    TPM3SGroupBoxPanel panel;
    panel.resize(160, 60);
    panel.SetCaption(QStringLiteral("配置"));
    const QImage shot = panel.grab().toImage();
    const QColor blue = ColorToQColor(TPM3SGroupBoxPanel::CaptionColor);
    EXPECT_EQ(blue, QColor(0x51, 0x83, 0xEF));
    int nearBlue = 0;
    // Starts inside out, so the first matching pixel sets all four sides. Right and Bottom lie one
    // past the last pixel, hence the + 1.
    TRect box{1000, 1000, -1, -1};
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - blue.red()) + std::abs(c.green() - blue.green()) + std::abs(c.blue() - blue.blue()) < 60) {
                ++nearBlue;
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
            }
        }
    ASSERT_GT(nearBlue, 10) << "the caption is drawn in its blue";
    EXPECT_GE(box.Top, 1);
    EXPECT_LE(box.Bottom, 1 + NormalGroupBoxHeader) << "inside the header band";
    // The panel is 160 wide, so its middle is 80; the slack covers the uneven space around the
    // characters.
    EXPECT_NEAR((box.Left + box.Right) / 2, 80, 3) << "centred";
}

TEST(GroupBoxPanel, ColourStaysTheKinds)
{
    QWidget parent;
    auto* panel = new TPM3SGroupBoxPanel(&parent);
    // Created before the colour changes, so it shows whether they are passed on to an existing
    // child.
    auto* child = new QWidget(panel);
    EXPECT_EQ(panel->Color(), TPM3SGroupBoxPanel::NormalColor);
    panel->SetColor(clRed);
    EXPECT_EQ(panel->Color(), TPM3SGroupBoxPanel::NormalColor) << "any colour becomes the kind's";
    EXPECT_EQ(QColorToColor(child->palette().color(QPalette::Window)), TPM3SGroupBoxPanel::NormalColor)
        << "the children take it";
    // Setting the palette goes round SetColor, so the panel must hold its colour on this way too.
    QPalette red = panel->palette();
    red.setColor(QPalette::Window, Qt::red);
    panel->setPalette(red);
    EXPECT_EQ(panel->Color(), TPM3SGroupBoxPanel::NormalColor) << "also when the palette is set";
    QPalette blue = parent.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    parent.setPalette(blue);
    EXPECT_EQ(panel->Color(), TPM3SGroupBoxPanel::NormalColor) << "the parent's colour does not reach it";
    // Changing the kind must replace the colour, pass it on to the child and change the header
    // height.
    panel->SetGroupBoxKind(TPM3SGroupBoxKind::gbkSmall);
    EXPECT_EQ(panel->Color(), TPM3SGroupBoxPanel::SmallColor);
    EXPECT_EQ(QColorToColor(child->palette().color(QPalette::Window)), TPM3SGroupBoxPanel::SmallColor);
    EXPECT_EQ(panel->HeaderHeight(), 14);
}

TEST(GroupBoxPanel, DrawnTilesJoin)
{
    const TGroupBoxTileSet tiles = DrawnGroupBoxTiles();
    for (int n = 0; n < 18; ++n) {
        const int header = n < 9 ? NormalGroupBoxHeader : SmallGroupBoxHeader;
        EXPECT_EQ(tiles[n].size(), QSize(8, n % 9 < 3 ? header : 8)) << "tile " << n;
    }
    EXPECT_EQ(qAlpha(tiles[0].pixel(0, 0)), 0) << "the rounded corner lets the background through";
    EXPECT_EQ(tiles[4].pixel(3, 3), ColorToQColor(TPM3SGroupBoxPanel::NormalColor).rgb()) << "the body is the panel colour";
    // Tile 13 is 9 + 4, the small kind's counterpart of the body tile 4.
    EXPECT_EQ(tiles[13].pixel(3, 3), ColorToQColor(TPM3SGroupBoxPanel::SmallColor).rgb());
    EXPECT_EQ(tiles[3].pixel(0, 4), tiles[6].pixel(0, 0)) << "the frame runs on from one row into the next";
    // This tile is repeated side by side, so its last column has to match its first.
    EXPECT_EQ(tiles[1].pixel(7, 0), tiles[1].pixel(0, 0)) << "the top repeats without a seam";
}

TEST(GradientBevel, LinesRunIntoThePanelColour)
{
    QImage image = WhiteImage(40, 30);
    // The left and top start from a, the right and bottom from z, and all four run towards p.
    const TColor a = RGBColor(200, 100, 0), z = RGBColor(0, 50, 250), p = RGBColor(100, 100, 100);
    TRect r{0, 0, 40, 30};
    {
        TCanvas canvas(&image);
        DrawGradientBevel(canvas, r, {4, 3, 2, 5}, a, z, p);
    }
    // The widths are given as left, top, right, bottom: 40 - 2 = 38 and 30 - 5 = 25.
    EXPECT_EQ(r, (TRect{4, 3, 38, 25})) << "the rectangle shrinks by the widths";
    auto expect = [&](int x, int y, TColor from, int i, int n, const char* side) {
        const TColor c = RGBColor(GetRValue(from) + i * (GetRValue(p) - GetRValue(from)) / n,
                                  GetGValue(from) + i * (GetGValue(p) - GetGValue(from)) / n,
                                  GetBValue(from) + i * (GetBValue(p) - GetBValue(from)) / n);
        EXPECT_EQ(QColorToColor(image.pixelColor(x, y)), c) << side << " line " << i << " at " << x << "," << y;
    };
    for (int i = 0; i < 4; ++i)
        expect(i, 15, a, i, 4, "left");
    for (int i = 0; i < 2; ++i)
        expect(39 - i, 15, z, i, 2, "right");
    for (int i = 0; i < 3; ++i)
        expect(20, i, a, i, 3, "top");
    for (int i = 0; i < 5; ++i)
        expect(20, 29 - i, z, i, 5, "bottom");
    expect(1, 2, a, 1, 4, "left, before the mitre");
    expect(2, 2, a, 2, 3, "top, from the mitre");
    expect(0, 0, a, 0, 3, "top-left corner");
    expect(39, 29, z, 0, 5, "bottom-right corner");
    EXPECT_FALSE(IsInk(image, 20, 15)) << "the inside is left alone";
}

TEST(GradientPanel, WidthsAndChildArea)
{
    TGradientPanel panel;
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_EQ(panel.ChildArea(), QRect(1, 1, 183, 39)) << "one raised bevel of 1";
    // A negative width is refused with a message in Shift-JIS, so it is converted before
    // comparing; the check after it makes sure the old width survives.
    EXPECT_EQ(SjisToUtf8(MessageOf([&] { panel.SetBevelWidthTop(-1); })), "0以上の値です");
    EXPECT_EQ(panel.BevelWidths().Top, 1) << "unchanged";
    EXPECT_EQ(SjisToUtf8(MessageOf([&] { panel.SetBorderWidthRight(-3); })), "0以上の値です");
    // With an inner bevel as well, the widths count twice: 2 + 2 = 4 on each side.
    panel.SetBevelInner(TBevelCut::bvLowered);
    for (auto set : {&TGradientPanel::SetBevelWidthLeft, &TGradientPanel::SetBevelWidthTop,
                     &TGradientPanel::SetBevelWidthRight, &TGradientPanel::SetBevelWidthBottom})
        (panel.*set)(2);
    EXPECT_EQ(panel.ChildArea(), panel.rect().adjusted(4, 4, -4, -4)) << "two bevels of 2";
    // The border adds to the bevels on its own side only: left 4 + 1 = 5, bottom 4 + 3 = 7.
    panel.SetBorderWidthLeft(1);
    panel.SetBorderWidthBottom(3);
    EXPECT_EQ(panel.ChildArea(), panel.rect().adjusted(5, 4, -4, -7));
    // Without the outer bevel each side loses 2: left 2 + 1 = 3, bottom 2 + 3 = 5.
    panel.SetBevelOuter(TBevelCut::bvNone);
    EXPECT_EQ(panel.ChildArea(), panel.rect().adjusted(3, 2, -2, -5));
    panel.SetBorderStyle(TBorderStyle::bsSingle);
    EXPECT_EQ(panel.ChildArea(), panel.rect().adjusted(5, 4, -4, -7)) << "a sunken edge of 2";
    panel.SetCtl3D(false);
    EXPECT_EQ(panel.ChildArea(), panel.rect().adjusted(4, 3, -3, -6)) << "a plain line of 1";
}

TEST(GradientPanel, PaintedLayers)
{
    struct Row {
        TBevelCut outer;
        // bvSpace is expected to start with the same colours as bvRaised; only bvLowered swaps
        // them.
        TColor topLeft;     // of the outer bevel's first line
        TColor bottomRight;
    };
    const TColor light = RGBColor(250, 250, 250), dark = RGBColor(20, 20, 20);
    const Row rows[] = {
        {TBevelCut::bvRaised, light, dark},
        {TBevelCut::bvLowered, dark, light},
        {TBevelCut::bvSpace, light, dark},
    };
    for (const Row& r : rows) {
        TGradientPanel panel;
        panel.resize(60, 40);
        panel.SetHighlightColor(light);
        panel.SetShadowColor(dark);
        panel.SetColor(RGBColor(0, 128, 0));
        panel.SetBorderColor(RGBColor(255, 0, 0));
        panel.SetBevelOuter(r.outer);
        // From the left, columns 0 to 2 are bevel, 3 and 4 are border and the panel colour starts
        // at 5, which is why 0, 3, 4 and 30 are probed. The right bevel keeps its own width.
        panel.SetBevelWidthLeft(3);
        panel.SetBorderWidthLeft(2);
        const QImage shot = panel.grab().toImage();
        EXPECT_EQ(QColorToColor(shot.pixelColor(0, 20)), r.topLeft);
        EXPECT_EQ(QColorToColor(shot.pixelColor(59, 20)), r.bottomRight);
        EXPECT_EQ(shot.pixelColor(3, 20), QColor(255, 0, 0)) << "the border band inside the bevel";
        EXPECT_EQ(shot.pixelColor(4, 20), QColor(255, 0, 0));
        EXPECT_EQ(shot.pixelColor(30, 20), QColor(0, 128, 0)) << "the panel colour inside";
    }
}

TEST(GradientPanel, CaptionAndResize)
{
    QWidget form;
    auto* panel = new TGradientPanel(&form);
    int resized = 0;
    panel->OnResize = [&](TGradientPanel* sender) {
        EXPECT_EQ(sender, panel);
        ++resized;
    };
    form.show();
    // Showing the form may already call the handler, so the checks count from here and not from
    // zero.
    const int before = resized;
    panel->resize(120, 30);
    EXPECT_EQ(resized, before + 1);
    panel->move(5, 5);
    EXPECT_EQ(resized, before + 2) << "also when it moves";
    // White behind the text, so that InkBox finds nothing but the caption.
    panel->SetColor(clWhite);
    panel->SetCaption(QStringLiteral("テキスト"));
    for (TAlignment alignment : {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify}) {
        panel->SetAlignment(alignment);
        // Only the child area is grabbed: the bevel would count as ink, and this way the positions
        // start at the area's own left edge.
        const TRect ink = InkBox(panel->grab(panel->ChildArea()).toImage());
        ASSERT_FALSE(ink.IsEmpty());
        const int inner = panel->ChildArea().width();
        if (alignment == TAlignment::taLeftJustify)
            EXPECT_LE(ink.Left, 2);
        else if (alignment == TAlignment::taRightJustify)
            EXPECT_GE(ink.Right, inner - 3);
        else
            EXPECT_NEAR((ink.Left + ink.Right) / 2, inner / 2, 3);
    }
}

TEST(TexturePanel, TilesFromTheCorner)
{
    QWidget form;
    form.setAutoFillBackground(true);
    QPalette green = form.palette();
    green.setColor(QPalette::Window, QColor(0, 200, 0));
    form.setPalette(green);
    form.resize(60, 40);
    auto* panel = new TTexturePanel(&form);
    panel->setGeometry(10, 10, 25, 15);
    form.show();
    // The form's point (20, 20) lies inside the panel, which covers 10 to 34 across and 10 to 24
    // down.
    EXPECT_EQ(form.grab().toImage().pixelColor(20, 20), QColor(0, 200, 0)) << "no texture: what lies behind shows";

    // The colour tells the column and row within the pattern, so a shifted tile cannot match.
    // Column 9 is fully transparent.
    QImage texture(10, 7, QImage::Format_ARGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            texture.setPixel(x, y, qRgba(20 * x, 30 * y, 100, x == 9 ? 0 : 255));
    panel->SetColor(RGBColor(0, 0, 255));
    panel->SetTexture(&texture);
    // Passing null must leave the texture set before in place, as the pixels checked below still
    // show it.
    panel->SetTexture(nullptr);
    const QImage shot = panel->grab().toImage();
    // The pattern repeats every 10 columns and 7 rows: (12, 9) shows its pixel (2, 2), the colour
    // (40, 60, 100). None of the points falls on the clear column.
    for (auto [x, y] : {std::pair{0, 0}, {3, 2}, {12, 9}, {24, 14}, {15, 6}, {20, 7}})
        EXPECT_EQ(shot.pixel(x, y), qRgb(20 * (x % 10), 30 * (y % 7), 100)) << x << "," << y;
    EXPECT_EQ(shot.pixelColor(9, 3), QColor(0, 0, 255)) << "the panel colour under clear parts";
}

} // namespace
