/*
 * Edits the effect part of a fill colour: a gradient on the first tab or a hatch on the second.
 * Execute copies the caller's fill into m_fill, InitControls loads the controls from it, and the
 * controls then report to ChangeControls, which writes their values back to m_fill. Only an
 * accepted dialog copies m_fill to the caller. The open tab decides the style that comes out. Both
 * tabs share m_fill.Color, as the gradient's start and as the hatch colour.
 */
#include "foundation/ui/MyColCmbOtherForm.h"

#include "foundation/Gradient.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyColorComboBox.h"
#include "platform/Canvas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace {

constexpr int GlyphSize = 32;

// Each pattern in the field's colour (grey for white), the selected one in the highlight.
class THatchKindDelegate : public QStyledItemDelegate {
public:
    THatchKindDelegate(const TFillColor& fill, QObject* parent) : QStyledItemDelegate(parent), m_fill(fill) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        TCanvas canvas(painter);
        const TRect r = TRect::FromQRect(option.rect);
        canvas.Brush = TBrush{selected ? clHighlight : clWindow, bsSolid};
        canvas.FillRect(r);
        // White is swapped for grey because a white pattern would not show on a white window
        // background.
        const TColor pattern = selected ? clHighlightText : (m_fill.Color == clWhite ? clGray : m_fill.Color);
        const int style = TMyColCmbOtherForm::HatchItemStyles[static_cast<size_t>(index.row())];
        // Keeps the row's background, filled just above, visible between the lines of the pattern.
        canvas.SetBkMode(TRANSPARENT);
        canvas.Brush = TBrush{pattern, static_cast<TBrushStyle>(style)};
        // Leaves a margin round the pattern: a row 120 wide and 16 high at 0,0 is hatched from 4,1
        // to 116,15.
        canvas.FillRect({r.Left + 4, r.Top + 1, r.Right - 4, r.Bottom - 1});
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), 16};
    }

private:
    // A reference to the form's own fill, not a copy, so each paint uses the colour chosen last
    // without being told of it.
    const TFillColor& m_fill;
};

TMyColorComboBox* ColorCombo(QWidget* parent)
{
    auto* combo = new TMyColorComboBox(parent);
    combo->SetShowTransparent(false);
    combo->setMinimumSize(120, 25);
    return combo;
}

// A page's rows: caption, then its control.
QGridLayout* CaptionedRows(QWidget* page, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    }
    // The spare width goes to the empty column 2 and the spare height to an empty row, so the
    // controls stay at the top left. Three rows fill 0 to 2, row ends at 3, and row 4 stretches.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 1, 1);
    return grid;
}

} // namespace

TMyColCmbOtherForm::TMyColCmbOtherForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("効果色の設定"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 6);
    // As large as its pages need, and no larger.
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_pages = new QTabWidget(this);
    m_pages->addTab(MakeGradientPage(), QStringLiteral("グラデーション"));
    m_pages->addTab(MakeHatchPage(), QStringLiteral("網掛け"));
    // Connected after both tabs are added, because adding the first one already emits
    // currentChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { ChangeControls(m_pages); });
    column->addWidget(m_pages);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

QWidget* TMyColCmbOtherForm::MakeGradientPage()
{
    auto* page = new QWidget;
    m_gradStart = ColorCombo(page);
    m_gradEnd = ColorCombo(page);
    auto* patterns = new QWidget(page);
    auto* tiles = new QGridLayout(patterns);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(1);
    CaptionedRows(page, {{"開始色", m_gradStart}, {"終了色", m_gradEnd}, {"パターン", patterns}});
    m_gradGroup = new QButtonGroup(page);
    m_gradGroup->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(patterns);
        button->setFixedSize(41, 41);
        // Two rows of three: button 4 lands in row 1, column 1.
        tiles->addWidget(button, i / 3, i % 3);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIconSize({GlyphSize, GlyphSize});
        // The button's id is its gradient kind: it is stored as GradStyleIndex and cast to
        // TGradientKind for the glyph, so the order must match that enum.
        m_gradGroup->addButton(button, i);
        m_gradButtons[static_cast<size_t>(i)] = button;
    }
    for (TMyColorComboBox* combo : {m_gradStart, m_gradEnd})
        combo->OnChange = [this](TMyColorComboBox* sender) { ChangeControls(sender); };
    // idClicked comes from clicks only, so the setChecked in InitControls does not lead here.
    connect(m_gradGroup, &QButtonGroup::idClicked, this, [this](int) { ChangeControls(m_gradGroup); });
    return page;
}

QWidget* TMyColCmbOtherForm::MakeHatchPage()
{
    auto* page = new QWidget;
    m_hatchColor = ColorCombo(page);
    m_hatchColor->OnChange = [this](TMyColorComboBox* sender) { ChangeControls(sender); };
    m_hatchKind = new QComboBox(page);
    m_hatchKind->setMinimumSize(120, 22);
    CaptionedRows(page, {{"網掛け色", m_hatchColor}, {"パターン", m_hatchKind}});
    m_hatchKind->setItemDelegate(new THatchKindDelegate(m_fill, m_hatchKind));
    // activated is emitted for the user's choice only, not when InitControls refills the list.
    connect(m_hatchKind, &QComboBox::activated, this, [this] { ChangeControls(m_hatchKind); });
    return page;
}

void TMyColCmbOtherForm::InitControls()
{
    // Setting the tab emits currentChanged, which would make ChangeControls write to m_fill while
    // it is still being loaded. The flag holds such calls off until the end.
    m_initializing = true;
    m_pages->setCurrentIndex(m_fill.Style == TFillColorStyle::csHatchColor ? 1 : 0);
    // The colour boxes are set not to offer transparent, so a missing colour becomes black here
    // and a missing second colour white.
    if (m_fill.Color == clNone)
        m_fill.Color = clBlack;
    if (m_fill.SecondColor == clNone)
        m_fill.SecondColor = clWhite;
    m_gradStart->SetColor(m_fill.Color);
    m_hatchColor->SetColor(m_fill.Color);
    m_gradEnd->SetColor(m_fill.SecondColor);
    if (QAbstractButton* button = m_gradGroup->button(m_fill.GradStyleIndex))
        button->setChecked(true);
    m_hatchKind->clear();
    for (size_t i = 0; i < HatchItemStyles.size(); ++i)
        m_hatchKind->addItem(QString());
    const auto* item = std::find(HatchItemStyles.begin(), HatchItemStyles.end(), m_fill.HatchStyleIndex);
    // The list shows the styles in the order of HatchItemStyles, so the stored style is turned
    // back into its row. A style that is not in the table selects nothing.
    m_hatchKind->setCurrentIndex(item == HatchItemStyles.end() ? -1 : static_cast<int>(item - HatchItemStyles.begin()));
    UpdateGradientButtons();
    m_initializing = false;
}

void TMyColCmbOtherForm::UpdateGradientButtons()
{
    // Two equal colours give no gradient to choose from: the buttons are disabled and keep their
    // old icons until the colours differ again.
    const bool equal = m_fill.Color == m_fill.SecondColor;
    for (int i = 0; i < 6; ++i) {
        QToolButton* button = m_gradButtons[static_cast<size_t>(i)];
        button->setEnabled(!equal);
        if (equal)
            continue;
        QImage glyph(GlyphSize, GlyphSize, QImage::Format_RGB888);
        glyph.fill(Qt::white);
        {
            // The inner block ends the canvas's life, and with it the painting, before the image
            // is turned into a pixmap.
            TCanvas canvas(&glyph);
            canvas.Pen.Style = psClear;
            FillGradientRect(canvas, {0, 0, GlyphSize, GlyphSize},
                             {static_cast<TGradientKind>(i), m_fill.Color, m_fill.SecondColor, false});
        }
        button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    }
}

void TMyColCmbOtherForm::ChangeControls(QObject* sender)
{
    if (m_initializing)
        return;
    if (sender == m_gradStart || sender == m_hatchColor) {
        // The sender is one of the two boxes that edit Color, so the cast holds.
        m_fill.Color = static_cast<TMyColorComboBox*>(sender)->Color();
        UpdateGradientButtons();
    } else if (sender == m_gradEnd) {
        m_fill.SecondColor = m_gradEnd->Color();
        UpdateGradientButtons();
    } else if (sender == m_gradGroup && m_gradGroup->checkedId() >= 0) {
        m_fill.GradStyleIndex = m_gradGroup->checkedId();
    } else if (sender == m_hatchKind && m_hatchKind->currentIndex() >= 0) {
        // The row is translated through the table; it is not itself the style number.
        m_fill.HatchStyleIndex = HatchItemStyles[static_cast<size_t>(m_hatchKind->currentIndex())];
    } else if (sender == m_pages) {
        m_fill.Style = m_pages->currentIndex() == 0 ? TFillColorStyle::csGradColor : TFillColorStyle::csHatchColor;
    }
}

bool TMyColCmbOtherForm::Execute(TFillColor& fill)
{
    // Work goes on in a copy, so Cancel leaves the caller's fill as it was.
    m_fill = fill;
    InitControls();
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    // Taken from the open tab once more because ChangeControls sets Style only when the tab
    // changes. A fill that came with a style other than csHatchColor opens on the first tab, and
    // OK without touching anything must still give csGradColor.
    m_fill.Style = m_pages->currentIndex() == 0 ? TFillColorStyle::csGradColor : TFillColorStyle::csHatchColor;
    fill = m_fill;
    return true;
}
