/*
 * Asks in a modal dialog for the column and row counts, line styles, colours and widths, and
 * background colour of a new table, then writes the answers to it. The two width editors work
 * directly on member values, which EditorChange resets when a line stops being solid. Accepting
 * first makes both editors commit, so StoreTo must run after that to see the typed widths. Execute
 * keeps this order and leaves the table untouched unless the dialog is accepted.
 */
#include "document/ui/CreateFrameLineDlg.h"

#include "document/ObjProperty.h"
#include "document/frameline/FrameLineProperty.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/LineKindCombo.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

TMySpinEdit* CountSpin(QWidget* parent, const char* name)
{
    auto* spin = new TMySpinEdit(parent);
    spin->setObjectName(QLatin1String(name));
    // A minimum of 1 means the table has at least one column and one row to divide the box into.
    spin->SetMinValue(1);
    spin->SetMaxValue(MaxFrameCount);
    spin->SetValue(3);
    return spin;
}

QComboBox* StyleCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    InstallLineKindItems(*combo);
    // The pen style itself serves as the item index, so the installed items must follow the order
    // of TPenStyle; StyleOf relies on the same match when reading back. The items have to exist
    // first, because selecting an index in an empty combo has no effect.
    combo->setCurrentIndex(psSolid);
    return combo;
}

TMyColorComboBox* ColorCombo(QWidget* parent, const char* name, bool offersNone, TColor color)
{
    auto* combo = new TMyColorComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->SetShowTransparent(offersNone);
    combo->SetColor(color);
    return combo;
}

// The room of a length editor: its edit, two arrow pairs and the unit label.
QWidget* LengthPanel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    const QFontMetrics metrics(panel->font());
    // The width is measured in the panel's own font so that six characters of number, both arrow
    // pairs and the unit fit, with 24 pixels to spare. The height never falls below 22: a font 12
    // pixels high would give 20 and gets 22, one 16 high gets 24.
    panel->setFixedSize(metrics.horizontalAdvance(QStringLiteral("000.00")) + 2 * TCoordEditor::SpinWidth +
                            metrics.horizontalAdvance(QStringLiteral("mm")) + 24,
                        std::max(22, metrics.height() + 8));
    return panel;
}

TPenStyle StyleOf(const QComboBox* combo)
{
    // A combo with nothing selected reports -1, which becomes 0, and an index past psClear becomes
    // psClear, so the cast stays within that range.
    return static_cast<TPenStyle>(std::clamp(combo->currentIndex(), 0, static_cast<int>(psClear)));
}

} // namespace

TCreateFrameLineDlg::TCreateFrameLineDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("表枠新規作成"));
    MessageLabel = new QLabel(QStringLiteral("作成する枠線オブジェクトの列数と行数を指定してください。"), this);
    ColNumEdit = CountSpin(this, "ColNumEdit");
    RowNumEdit = CountSpin(this, "RowNumEdit");
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // The pointer names the base class's accept, but the call is virtual, so a click runs the
    // override below with its check of the widths.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("横列数"), this));
    counts->addWidget(ColNumEdit);
    counts->addSpacing(16);
    counts->addWidget(new QLabel(QStringLiteral("縦行数"), this));
    counts->addWidget(RowNumEdit);
    counts->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(MessageLabel);
    column->addLayout(counts);
    column->addWidget(MakeDecorationGroup());
    column->addLayout(buttons);
}

// Defined here, where TCoordEditor is a complete type; the header only declares it, and the
// unique_ptr members need the full type to delete their editors.
TCreateFrameLineDlg::~TCreateFrameLineDlg() = default;

QWidget* TCreateFrameLineDlg::MakeDecorationGroup()
{
    auto* group = new QGroupBox(QStringLiteral("枠の装飾"), this);
    OuterLineStyleCombo = StyleCombo(group, "OuterLineStyleCombo");
    OuterLineColorCombo = ColorCombo(group, "OuterLineColorCombo", false, clBlack);
    OuterLineSizePanel = LengthPanel(group, "OuterLineSizeEdit");
    InnerLineStyleCombo = StyleCombo(group, "InnerLineStyleCombo");
    InnerLineColorCombo = ColorCombo(group, "InnerLineColorCombo", false, clBlack);
    InnerLineSizePanel = LengthPanel(group, "InnerLineSizeEdit");
    BackColorCombo = ColorCombo(group, "BackColorCombo", true, clNone);
    m_outerEditor = std::make_unique<TCoordEditor>(OuterLineSizePanel);
    // The editor gets the address of the member, not a copy, so dialog and editor share one value.
    // The values are declared ahead of the editors in the class and therefore outlive them on
    // destruction.
    m_outerEditor->SetValue(&m_outerSize);
    m_innerEditor = std::make_unique<TCoordEditor>(InnerLineSizePanel);
    m_innerEditor->SetValue(&m_innerSize);

    auto* grid = new QGridLayout(group);
    const auto label = [group](const char* text) { return new QLabel(QString::fromUtf8(text), group); };
    const auto addLine = [&](int row, const char* caption, QComboBox* style, TMyColorComboBox* color, QWidget* size) {
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(label("線種"), row, 1);
        grid->addWidget(style, row, 2);
        grid->addWidget(label("色"), row, 3);
        grid->addWidget(color, row, 4);
        grid->addWidget(label("太さ"), row, 5);
        grid->addWidget(size, row, 6);
    };
    addLine(0, "外枠", OuterLineStyleCombo, OuterLineColorCombo, OuterLineSizePanel);
    addLine(1, "内線", InnerLineStyleCombo, InnerLineColorCombo, InnerLineSizePanel);
    grid->addWidget(label("地色"), 2, 0);
    grid->addWidget(BackColorCombo, 2, 1, 1, 4);
    grid->setColumnStretch(2, 1);
    // Connected only after StyleCombo has selected psSolid, so building the dialog does not call
    // EditorChange and the starting widths of 50 and 1 stand.
    for (QComboBox* combo : {OuterLineStyleCombo, InnerLineStyleCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { EditorChange(combo); });
    return group;
}

void TCreateFrameLineDlg::EditorChange(QComboBox* combo)
{
    // Any combo other than the outer one counts as the inner one, so a further style combo
    // connected here would change the inner width.
    const bool outer = combo == OuterLineStyleCombo;
    TCoordEditor& editor = outer ? *m_outerEditor : *m_innerEditor;
    TCoordValue& size = outer ? m_outerSize : m_innerSize;
    editor.SetEnabled(StyleOf(combo) == psSolid);
    if (editor.GetEnabled())
        return;
    // The former width is not remembered. An outer line of 50 (0.50 mm) switched to a dashed style
    // drops to 1 (0.01 mm), and switching back to solid enables the editor with 1 still in it.
    size.Value = 1;
    // Handing over the same address again makes the editor take up the value changed behind its
    // back.
    editor.SetValue(&size);
}

void TCreateFrameLineDlg::accept()
{
    // Each editor commits its typed text here, and a refusal keeps the dialog open. If the outer
    // width is refused, the inner one is not tried until the next OK.
    if (!m_outerEditor->UpdateValue() || !m_innerEditor->UpdateValue())
        return;
    QDialog::accept();
}

void TCreateFrameLineDlg::StoreTo(TFrameLineProperty& table, int32_t width, int32_t height) const
{
    table.OuterWidth = m_outerSize;
    table.OuterStyle = StyleOf(OuterLineStyleCombo);
    table.OuterColor = OuterLineColorCombo->Color();
    const TPenStyle inner = StyleOf(InnerLineStyleCombo);
    const TColor color = InnerLineColorCombo->Color();
    // Width, style and colour of the inner line are passed twice, so both of a cell's lines look
    // the same.
    const TFrameCell cell =
        TFrameCells::MakeCell(m_innerSize.Value, inner, color, m_innerSize.Value, inner, color, BackColorCombo->Color());
    table.Divide(ColNumEdit->CheckValue(ColNumEdit->Value()), RowNumEdit->CheckValue(RowNumEdit->Value()), width,
                 height, cell);
}

bool TCreateFrameLineDlg::Execute(TFrameLineProperty& table, const TRectProperty& rect)
{
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    const TCoordRect& r = rect.Rect;
    // A rectangle dragged leftwards or upwards has its edges swapped, hence the absolute value:
    // Left 5000 and Right 2000 give a width of 3000. The subtraction is done in 64 bits so that
    // edges far apart on either side of zero cannot overflow it.
    StoreTo(table, static_cast<int32_t>(std::llabs(static_cast<int64_t>(r.Right()) - r.Left())),
            static_cast<int32_t>(std::llabs(static_cast<int64_t>(r.Bottom()) - r.Top())));
    return true;
}

bool ExecCreateFrameLineDlg(TFrameLineProperty& table, const TRectProperty& rect, QWidget* parent)
{
    TCreateFrameLineDlg dialog(parent);
    return dialog.Execute(table, rect);
}
