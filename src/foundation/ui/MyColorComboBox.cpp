/*
 * Shows one fill colour as a swatch and lets the user change it through a drop-down grid or two
 * dialogs. The state behind it is m_fill: painting reads it, opening the drop-down copies it into
 * a fresh grid, and the grid's callbacks and the dialogs write it back and then call OnChange.
 * Setting a colour from code repaints without OnChange. The drop-down deletes itself on closing,
 * and its close callback clears the raw grid pointer, so m_grid may be used only while the pop-up
 * is open.
 */
#include "foundation/ui/MyColorComboBox.h"

#include "foundation/CustomColors.h"
#include "foundation/Gradient.h"
#include "foundation/LBLEnviron.h"
#include "foundation/ui/MyColCmbOtherForm.h"
#include "foundation/ui/MyColorGrid.h"
#include "foundation/ui/OtherColorDialog.h"
#include "platform/Canvas.h"
#include "platform/Registry.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// The letter at index i completes a value name, ColorA for 0 up to ColorP for 15, so
// CustomColorCount must not exceed the sixteen letters here.
constexpr char CustomLetters[] = "ABCDEFGHIJKLMNOP";

// The pop-up under the box; a click on the box itself closes it without reopening it.
class TColorDropDown : public QFrame {
public:
    // No parent widget owns the pop-up: it deletes itself on closing, or the box's destructor
    // deletes it, so m_box stays valid for as long as the pop-up lives.
    TColorDropDown(TMyColorComboBox* box) : QFrame(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_box(box)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::StrongFocus);
    }
    std::function<void()> OnClose;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint global = event->globalPosition().toPoint();
        // Qt closes a pop-up on a press outside it and may replay that press to the widget
        // underneath. On the box, the replay would reach mousePressEvent and open the drop-down
        // again, so it is turned off for that case alone.
        if (!rect().contains(mapFromGlobal(global)) && m_box->rect().contains(m_box->mapFromGlobal(global)))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
            close();
        else
            QFrame::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        TCanvas canvas(this);
        canvas.Pen = TPen{clSilver, 1};
        canvas.Brush = TBrush{clWindow, bsSolid};
        canvas.Rectangle(TRect::FromQRect(rect()));
    }
    void closeEvent(QCloseEvent* event) override
    {
        QFrame::closeEvent(event);
        if (OnClose)
            OnClose();
    }

private:
    TMyColorComboBox* m_box;
};

// Gives one line per custom colour, such as ColorC=FFFFFF where the value is missing or empty. An
// absent key, which is not created here, or a registry error gives an empty list.
QStringList ReadComboCustomLines()
{
    QStringList lines;
    try {
        TRegistry registry;
        if (!registry.OpenKey(ComboCustomColorsKey(), false))
            return lines;
        for (int i = 0; i < CustomColorCount; ++i) {
            const AnsiString name = AnsiString("Color") + CustomLetters[i];
            AnsiString value = registry.ValueExists(name) ? registry.ReadString(name) : AnsiString();
            lines << QStringLiteral("Color%1=%2").arg(QChar(CustomLetters[i]),
                                                     value.empty() ? QStringLiteral("FFFFFF") : SjisToQString(value));
        }
    } catch (const Exception&) {
        lines.clear(); // the dialog then starts without custom colours
    }
    return lines;
}

void WriteComboCustomLines(const QStringList& lines)
{
    try {
        TRegistry registry;
        registry.OpenKey(ComboCustomColorsKey(), true);
        // Values are named by position, not by the letter in the line. mid(7) drops the seven
        // characters of "ColorA=", so ColorA=FF0000 is stored as FF0000. A line with nothing after
        // them stores an empty string, which the reader turns into FFFFFF.
        for (int i = 0; i < lines.size() && i < CustomColorCount; ++i)
            registry.WriteString(AnsiString("Color") + CustomLetters[i], QStringToSjis(lines[i].mid(7)));
        registry.Flush();
    } catch (const Exception& e) {
        qWarning("custom colours not saved: %s", e.what());
    }
}

} // namespace

bool IsMeiryoFont(const QString& name)
{
    // Exact match on the Japanese family name; a font reported under another spelling gives false.
    return name == QStringLiteral("メイリオ");
}

AnsiString ComboCustomColorsKey()
{
    return LBLBaseKey() + "\\Settings\\CustomColors";
}

TMyColorComboBox::TMyColorComboBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(145, 25);
}

TMyColorComboBox::~TMyColorComboBox()
{
    if (m_dropDown) {
        // The callback touches the box, so it is dropped before the box goes away. The pop-up is
        // then deleted directly, because close() would defer the deletion and leave it alive with
        // a dangling m_box.
        static_cast<TColorDropDown*>(m_dropDown.data())->OnClose = nullptr;
        delete m_dropDown.data();
    }
}

void TMyColorComboBox::SetColor(TColor color)
{
    // Only the colour changes: a gradient keeps its style and gets a new start colour.
    m_fill.Color = color;
    repaint();
}

void TMyColorComboBox::SetFill(const TFillColor& fill)
{
    m_fill = fill;
    update();
}

void TMyColorComboBox::SetShowTransparent(bool show)
{
    m_showTransparent = show;
    // An open grid follows the switch, but the height of its pop-up is worked out only on opening.
    if (m_grid)
        m_grid->SetShowTransparent(show);
}

void TMyColorComboBox::SetShowOtherColor(bool show)
{
    m_showOther = show;
    if (m_grid)
        m_grid->SetShowOtherColor(show);
}

void TMyColorComboBox::SetShowEffectColor(bool show)
{
    m_showEffect = show;
    if (m_grid)
        m_grid->SetShowEffectColor(show);
}

void TMyColorComboBox::SetDropDown(bool open)
{
    if (open)
        OpenDropDown();
    else
        CloseDropDown();
}

QWidget* TMyColorComboBox::DropDownForm() const
{
    return m_dropDown;
}

// Opens below the box; at the right edge it aligns with the box's right side, at the bottom it
// goes above. A 145 by 25 box at (1000, 700) on a 1024 by 768 screen gives X = 1000 + 145 - 297 =
// 848 and Y = 725 - 25 - 200 = 500.
TPoint TMyColorComboBox::DropDownPosition(TPoint boxOrigin, QSize box, QSize screen)
{
    TPoint p{boxOrigin.X, boxOrigin.Y + box.height()};
    if (p.X + DropDownWidth >= screen.width())
        p.X = p.X + box.width() - DropDownWidth;
    if (p.Y + DropDownHeight >= screen.height())
        p.Y = p.Y - box.height() - DropDownHeight;
    return p;
}

int TMyColorComboBox::DropDownFormHeight() const
{
    // Each hidden side row takes 22 pixels off. By default only the effect row is hidden, which
    // gives 178.
    return DropDownHeight - (m_showTransparent ? 0 : 22) - (m_showOther ? 0 : 22) - (m_showEffect ? 0 : 22);
}

void TMyColorComboBox::OpenDropDown()
{
    if (m_dropDown)
        return;
    auto* form = new TColorDropDown(this);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
    const TPoint at = DropDownPosition({origin.x(), origin.y()}, size(), screen);
    form->setGeometry(at.X, at.Y, DropDownWidth, DropDownFormHeight());
    m_grid = new TMyColorGrid(form);
    m_grid->setGeometry(4, 4, DropDownWidth - 8, DropDownFormHeight() - 8);
    // Seven rows is also the setting at which the grid writes captions in its side cells and marks
    // the current colour.
    m_grid->SetGridRow(7);
    m_grid->SetVirtical(true);
    m_grid->SetShowTransparent(m_showTransparent);
    m_grid->SetShowOtherColor(m_showOther);
    m_grid->SetShowEffectColor(m_showEffect);
    m_grid->SetBackgroundEnabled(false);
    // This must come before ColorStyle is set below, since it resets the grid's style to a single
    // colour.
    m_grid->SetForegroundColor(m_fill.Color);
    m_grid->setFont(font());
    m_grid->ColorStyle = m_fill.Style;
    m_grid->SecondColor = m_fill.SecondColor;
    m_grid->GradStyleIndex = m_fill.GradStyleIndex;
    m_grid->HatchStyleIndex = m_fill.HatchStyleIndex;
    // With both flags off, the grid passes these choices to the callbacks below and runs no dialog
    // itself, so the box's own custom colours are used.
    m_grid->OpenOtherDialog = false;
    m_grid->OpenEffectDialog = false;
    m_grid->OnOtherColorSelect = [this](TMyColorGrid*, TMyReason) { SelectOtherColor(); };
    m_grid->OnEffectColorSelect = [this](TMyColorGrid*, TMyReason) { SelectEffectColor(); };
    m_grid->OnForegroundColorChange = [this](TMyColorGrid*) { GridColorChanged(); };
    // The pop-up takes the grid with it, so m_grid must be cleared or the SetShow methods would
    // call into a deleted grid.
    form->OnClose = [this] {
        m_grid = nullptr;
        update();
    };
    m_dropDown = form;
    form->show();
    update();
}

void TMyColorComboBox::CloseDropDown()
{
    if (m_dropDown)
        m_dropDown->close(); // deletes itself and forgets the grid
}

void TMyColorComboBox::GridColorChanged()
{
    m_fill.Style = m_grid->ColorStyle;
    // A click on a colour cell sets the single style before it gets here; for another style only
    // the style is taken over.
    if (m_fill.Style != TFillColorStyle::csSingleColor)
        return;
    SetColor(m_grid->ForegroundColor());
    if (OnChange)
        OnChange(this);
    // Closing comes last because it clears m_grid, which is read above. The grid's own handler is
    // still running, but Qt defers the deletion to the event loop, so the grid outlives this call.
    CloseDropDown();
}

void TMyColorComboBox::SelectOtherColor()
{
    CloseDropDown();
    QStringList lines = ReadComboCustomLines();
    TColor chosen = m_fill.Color;
    if (RunOtherColorDialog(chosen, lines)) {
        // The style is set before SetColor, which repaints at once and would otherwise show the
        // old style.
        m_fill.Style = TFillColorStyle::csSingleColor;
        SetColor(chosen);
        if (OnChange)
            OnChange(this);
    }
    // Written back after a cancel too, so custom colours edited in the dialog are kept even when
    // no colour is chosen.
    WriteComboCustomLines(lines);
}

void TMyColorComboBox::SelectEffectColor()
{
    CloseDropDown();
    TMyColCmbOtherForm form(window());
    if (form.Execute(m_fill)) {
        repaint();
        if (OnChange)
            OnChange(this);
    }
}

void TMyColorComboBox::DrawSwatch(TCanvas& canvas, const TRect& swatch)
{
    const bool enabled = isEnabled();
    const TColor c = enabled ? m_fill.Color : clWhite;
    TColor hatchColor = c;
    TColor fillColor = c;
    // No colour is drawn as a grey field with black for the hatch and a caption on top. A hatch
    // with a colour gets a white ground, so that the pattern stands out.
    if (m_fill.Color == clNone) {
        fillColor = 0xCFCFCF;
        hatchColor = clBlack;
    } else if (m_fill.Style == TFillColorStyle::csHatchColor) {
        fillColor = clWhite;
    }
    canvas.Pen = TPen{enabled ? clGray : clSilver, 1};
    canvas.Brush = TBrush{fillColor, bsSolid};
    canvas.Rectangle(swatch);
    if (m_fill.Style == TFillColorStyle::csHatchColor) {
        canvas.SetBkMode(TRANSPARENT);
        // The clamp keeps the cast within styles 0 to 7, so an index of 9 draws as 7. The
        // transparent background mode lets the ground painted above show between the hatch lines.
        canvas.Brush = TBrush{hatchColor, static_cast<TBrushStyle>(std::clamp(m_fill.HatchStyleIndex, 0, 7))};
        canvas.Rectangle(swatch);
    } else if (m_fill.Style == TFillColorStyle::csGradColor) {
        FillGradientRect(canvas, swatch,
                         {static_cast<TGradientKind>(m_fill.GradStyleIndex), m_fill.Color, m_fill.SecondColor, false});
    }
    if (m_fill.Color == clNone) {
        QPainter& painter = *canvas.Painter();
        painter.setFont(font());
        painter.setPen(Qt::black);
        const int dy = IsMeiryoFont(font().family()) ? -1 : 2;
        painter.drawText(swatch.ToQRect().translated(1, dy), Qt::AlignCenter, QStringLiteral("透　明"));
    }
}

void TMyColorComboBox::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const bool enabled = isEnabled();
    TCanvas canvas(this);
    if (Ctl3D) {
        canvas.Pen = TPen{clBtnShadow, 1};
        canvas.MoveTo(0, h - 1);
        canvas.LineTo(0, 0);
        canvas.LineTo(w - 1, 0);
        canvas.Pen = TPen{clBtnHighlight, 1};
        canvas.LineTo(w - 1, h - 1);
        canvas.LineTo(-1, h - 1);
    }
    canvas.Pen = TPen{enabled ? clInactiveCaption : clSilver, 1};
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Rectangle(1, 1, w - 1, h - 1);
    // For a 145 by 25 box the swatch is (5, 5, 124, 20), the focus frame below ends at 127 and the
    // button starts at 128, so the three do not overlap.
    DrawSwatch(canvas, {5, 5, 5 + w - 26, 5 + h - 10});
    if (hasFocus() || m_dropDown) {
        canvas.Brush = TBrush{clBlack, bsSolid};
        canvas.FrameRect({2, 2, 2 + w - 20, 2 + h - 4});
    }
    const TRect button{w - 17, 2, w - 2, h - 2};
    canvas.Brush = TBrush{Ctl3D ? clBtnFace : clWhite, bsSolid};
    canvas.Pen.Style = psClear;
    canvas.FillRect(button);
    if (Ctl3D) {
        canvas.Pen = TPen{clBtnHighlight, 1};
        canvas.MoveTo(button.Left, button.Bottom - 1);
        canvas.LineTo(button.Left, button.Top);
        canvas.LineTo(button.Right - 1, button.Top);
        canvas.Pen = TPen{clBtnShadow, 1};
        canvas.LineTo(button.Right - 1, button.Bottom - 1);
        canvas.LineTo(button.Left - 1, button.Bottom - 1);
    }
    canvas.Pen = TPen{clBlack, 1};
    canvas.Brush = TBrush{clBlack, bsSolid};
    // The tip lies at h - 11, so the arrow points down only while the box is higher than 20
    // pixels; at 25 the tip is at 14.
    canvas.Polygon({{w - 15, 9}, {w - 5, 9}, {w - 10, h - 11}});
}

void TMyColorComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    SetDropDown(!DropDown());
}

void TMyColorComboBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !DropDown())
        OpenDropDown();
    else if (event->key() == Qt::Key_Escape && DropDown())
        CloseDropDown();
    else
        QWidget::keyPressEvent(event);
}

void TMyColorComboBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus frame is drawn from hasFocus(), so a change of focus needs a repaint.
    update();
}

void TMyColorComboBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
