#pragma once
// The palette grid colours are picked on: 96 preset cells and 16 custom cells, with side
// cells for transparent, "other colour" (the colour dialog) and "effect colour" (gradients
// and hatches). The left button picks the foreground colour, the right one the background.

#include "foundation/FillColor.h"
#include "platform/Types.h"

#include <QWidget>
#include <array>
#include <functional>

enum class TMyReason { rsSelectForeground, rsSelectBackground };

class TCanvas;

class TMyColorGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int ColorCellCount = 112;
    static constexpr int CustomCellStart = 96;
    static constexpr int TransparentCell = 254;
    static constexpr int OtherCell = 255;
    static constexpr int EffectCell = 256;
    static constexpr int NoCell = -1;
    static constexpr int SideCellSize = 22;

    explicit TMyColorGrid(QWidget* parent = nullptr);

    // 254 for clNone; the first cell holding the colour; else the colour becomes the other
    // colour and 255.
    int FindColorIndex(TColor color);
    TColor GetCellColor(int index) const;
    int CellAt(int x, int y) const;
    TRect CellRect(int index) const;

    TColor ForegroundColor() const { return GetCellColor(m_foregroundIndex); }
    void SetForegroundColor(TColor color);
    TColor BackgroundColor() const { return GetCellColor(m_backgroundIndex); }
    void SetBackgroundColor(TColor color);
    int ForegroundIndex() const { return m_foregroundIndex; }
    int BackgroundIndex() const { return m_backgroundIndex; }
    TColor OtherColor() const { return m_otherColor; }
    int HotCell() const { return m_hotCell; }
    int CellSize() const;

    int GridNumber() const { return m_gridNumber; }
    void SetGridNumber(int number);
    int GridRow() const { return m_gridRow; }
    void SetGridRow(int rows);
    bool Virtical() const { return m_virtical; }
    void SetVirtical(bool virtical);
    bool ShowTransparent() const { return m_showTransparent; }
    void SetShowTransparent(bool show);
    bool ShowOtherColor() const { return m_showOther; }
    void SetShowOtherColor(bool show);
    bool ShowEffectColor() const { return m_showEffect; }
    void SetShowEffectColor(bool show);
    bool ForegroundEnabled() const { return m_foregroundEnabled; }
    void SetForegroundEnabled(bool enabled);
    bool BackgroundEnabled() const { return m_backgroundEnabled; }
    void SetBackgroundEnabled(bool enabled);
    // The grid's own flag: a disabled grid ignores the mouse but stays a window.
    bool GridEnabled() const { return m_enabled; }
    void SetGridEnabled(bool enabled);

    bool OpenOtherDialog = true;
    bool OpenEffectDialog = true;
    // The fill carried for the effect form; setting a colour makes it a single colour again.
    TFillColorStyle ColorStyle = TFillColorStyle::csSingleColor;
    TColor SecondColor = clWhite;
    int GradStyleIndex = 0;
    int HatchStyleIndex = 0;

    // The colour dialog with the custom colours file; the colour given when cancelled.
    TColor SelectOtherColor(TColor color);
    bool SelectEffectColor(TFillColor& fill);
    // Refills the custom cells from the file.
    void LoadCustomColors();

    std::function<void(TMyColorGrid* sender)> OnForegroundColorChange;
    std::function<void(TMyColorGrid* sender)> OnBackgroundColorChange;
    std::function<void(TMyColorGrid* sender, TMyReason reason)> OnOtherColorSelect;
    std::function<void(TMyColorGrid* sender, TMyReason reason)> OnEffectColorSelect;

    // The preset palette, cells 0..95.
    static const std::array<TColor, CustomCellStart>& PresetColors();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int Columns() const { return m_gridNumber / m_gridRow; }
    void StoreAndRepaint(bool& field, bool value);
    int SideRoom() const;
    int LeadingOffset() const { return m_showTransparent ? SideCellSize : 0; }
    int SideCellAt(int along) const;
    bool IsShownCell(int index) const;
    void SetHotCell(int index);
    void DrawCell(TCanvas& canvas, int index, bool hot) const;
    void DrawSideCell(TCanvas& canvas, int index, const TRect& rect) const;
    void ApplyBackground(int index);
    void ApplyForeground(int index);
    void ApplyEffect();

    std::array<TColor, ColorCellCount> m_colors{};
    int m_foregroundIndex = 0;
    int m_backgroundIndex = 0;
    TColor m_otherColor = clBlack;
    int m_hotCell = NoCell;
    bool m_hotShown = false;
    bool m_pressed = false;
    int m_gridNumber = ColorCellCount;
    int m_gridRow = 2;
    bool m_virtical = false;
    bool m_showTransparent = true;
    bool m_showOther = true;
    bool m_showEffect = false;
    bool m_foregroundEnabled = true;
    bool m_backgroundEnabled = true;
    bool m_enabled = true;
};
