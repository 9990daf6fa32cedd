/*
 * Edits a paper through a clone, which Run copies back only after OK. Run makes the clone before
 * it calls LoadControls, because the size editors are bound to fields inside it. From then on
 * typing a size, choosing one from the list and Revert each end in Changed, which matches the
 * list, lays out the preview and fetches the status text. An empty text enables OK, and both the
 * test print and Run's answer go by that button's state.
 */
#include "paper/ui/PaperEditor.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperEditRules.h"
#include "paper/PaperManager.h"
#include "paper/ui/LabelShapeControls.h"
#include "paper/ui/PaperUiText.h"
#include "platform/Canvas.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const TestSheetTitle = "用紙印刷テスト";

// A problem shows yellow on red, anything else black on the button colour. That colour comes from
// the style's standard palette because the label's own may still hold the red of an earlier
// problem.
void SetStatusColours(QLabel* status, bool problem)
{
    QPalette palette = status->palette();
    palette.setColor(QPalette::Window, problem ? QColor(Qt::red) : status->style()->standardPalette().color(QPalette::Button));
    palette.setColor(QPalette::WindowText, problem ? QColor(Qt::yellow) : QColor(Qt::black));
    status->setPalette(palette);
}

} // namespace

TPaperEditor::TPaperEditor(QWidget* parent) : QDialog(parent)
{
    SetStandardFormFont(this);
    setMinimumSize(MinimumWidth, MinimumHeight);

    // The grid must exist before MakeSheetSizeFields, which adds its rows through AddField.
    m_fields = new QGridLayout;
    MakeSheetSizeFields();

    m_previewPanel = new QFrame;
    static_cast<QFrame*>(m_previewPanel)->setFrameShape(QFrame::StyledPanel);
    m_previewPanel->setMinimumSize(200, 200);
    // The paint box is in no layout, so the filter watches for the panel's resizing and has
    // LayoutPreview place the box again.
    m_previewPanel->installEventFilter(this);
    m_previewBox = new TPaintablePanel(m_previewPanel);
    m_previewBox->setFrameShape(QFrame::NoFrame);
    m_previewBox->OnPaint = [this](TPaintablePanel* box) {
        TCanvas canvas(box);
        PaintPreview(canvas, TRect{0, 0, box->width(), box->height()});
    };

    auto* fields = new QVBoxLayout;
    fields->addLayout(m_fields);
    fields->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(fields);
    body->addWidget(m_previewPanel, 1);

    m_status = new QLabel;
    // A QLabel does not fill its background by default, and the red of a problem would not show.
    m_status->setAutoFillBackground(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setMinimumHeight(m_status->fontMetrics().height() + 6);
    SetStatusColours(m_status, false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_status);
    layout->addWidget(MakeButtons());
}

TPaperEditor::~TPaperEditor() = default;

QLabel* TPaperEditor::AddField(const QString& caption, QWidget* control)
{
    // Read once, before the caption goes in: adding it raises rowCount() and the control would
    // land one row lower.
    const int row = m_fields->rowCount();
    auto* label = new QLabel(caption);
    m_fields->addWidget(label, row, 0);
    m_fields->addWidget(control, row, 1, Qt::AlignLeft);
    return label;
}

QLabel* TPaperEditor::AddShapeFields(const TLabelShapeControls& controls)
{
    QLabel* shape = AddField(QStringLiteral("ﾗﾍﾞﾙ形状"), controls.ShapeBox());
    AddField(QStringLiteral("印刷柄"), controls.GuideBox());
    return shape;
}

void TPaperEditor::AddField(QWidget* control)
{
    m_fields->addWidget(control, m_fields->rowCount(), 0, 1, 2);
}

void TPaperEditor::MakeSheetSizeFields()
{
    m_sizeList = new QComboBox;
    m_sizeList->setObjectName(QStringLiteral("PaperType"));
    const TPaperManager& manager = PaperManager();
    // Entries follow the manager's order, so an index in the list is also the index for
    // GetDefaultPaper in SizeChosen and MatchSizeList.
    for (int32_t i = 0; i < manager.GetDefaultPaperCount(); ++i)
        m_sizeList->addItem(ToUiText(manager.GetDefaultPaper(i).Name));
    // activated is raised by the user's choice and not by setCurrentIndex, so MatchSizeList can
    // move the list without overwriting a typed size.
    connect(m_sizeList, &QComboBox::activated, this, &TPaperEditor::SizeChosen);
    m_sheetWidth = NewPaperCoordEditor(this);
    m_sheetHeight = NewPaperCoordEditor(this);
    for (TCoordEditor* editor : {m_sheetWidth, m_sheetHeight})
        editor->OnChange = [this](TCoordEditor*) {
            SheetSizeTyped();
            Changed();
        };
    AddField(QStringLiteral("用紙"), m_sizeList);
    AddField(QStringLiteral("(横) "), m_sheetWidth->Panel());
    AddField(QStringLiteral("（縦）"), m_sheetHeight->Panel());
}

QWidget* TPaperEditor::MakeButtons()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_revert = new QPushButton(QStringLiteral("元に戻す"));
    m_testPrint = new QPushButton(QStringLiteral("テスト印刷"));
    m_printerSetup = new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀｰ設定"));
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    m_ok->setDefault(true);
    connect(m_revert, &QPushButton::clicked, this, &TPaperEditor::Revert);
    connect(m_testPrint, &QPushButton::clicked, this, &TPaperEditor::TestPrint);
    connect(m_printerSetup, &QPushButton::clicked, this, &TPaperEditor::PrinterSetup);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* button : {m_revert, m_testPrint, m_printerSetup})
        layout->addWidget(button);
    layout->addStretch();
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    return row;
}

bool TPaperEditor::Run(TPaperType& paper, const AnsiString& caption)
{
    setWindowTitle(caption.empty() ? QStringLiteral("新規用紙作成") : QStringLiteral("用紙修正 - ") + ToUiText(caption));
    // Revert reads the original through this pointer, so paper must stay alive while the dialog
    // runs.
    m_source = &paper;
    m_working = paper.Clone();
    LoadControls();
    Changed();
    // An accepted dialog counts only while OK is enabled, so a copy with a problem in the status
    // bar is not handed back.
    if (ExecuteModal(*this) != QDialog::Accepted || !m_ok->isEnabled())
        return false;
    paper.Assign(*m_working);
    return true;
}

void TPaperEditor::LoadSheetSize()
{
    // The editors get pointers into the clone and must be bound again whenever Run makes a new
    // one.
    m_sheetWidth->SetValue(&m_working->Size.X);
    m_sheetHeight->SetValue(&m_working->Size.Y);
    MatchSizeList();
}

void TPaperEditor::MatchSizeList()
{
    const TPaperManager& manager = PaperManager();
    // The last entry stands for sizes that no earlier one has. With 8 entries, 0 to 6 are compared
    // and the first exact match wins; without a match the list shows 7.
    int match = manager.GetDefaultPaperCount() - 1;
    for (int32_t i = 0; i < manager.GetDefaultPaperCount() - 1; ++i)
        if (manager.GetDefaultPaper(i).Size == m_working->Size) {
            match = i;
            break;
        }
    m_sizeList->setCurrentIndex(match);
}

void TPaperEditor::SizeChosen(int index)
{
    if (index < 0 || index >= PaperManager().GetDefaultPaperCount())
        return;
    m_working->Size = PaperManager().GetDefaultPaper(index).Size;
    // The hook runs after the size is set and before the editors are reloaded, so a size it
    // adjusts is the one they show.
    SheetSizeChosen();
    LoadSheetSize();
    Changed();
}

void TPaperEditor::Changed()
{
    MatchSizeList();
    LayoutPreview();
    const QString status = StatusText();
    m_status->setText(status);
    SetStatusColours(m_status, !status.isEmpty());
    m_ok->setEnabled(status.isEmpty());
    // A test print needs both a usable copy and a printer; the printer's setup needs only the
    // printer.
    m_testPrint->setEnabled(status.isEmpty() && PaperPrinter());
    m_printerSetup->setEnabled(PaperPrinter() != nullptr);
    m_previewBox->update();
}

QString TPaperEditor::StatusText() const
{
    return m_working ? ToUiText(PaperEditorStatus(*m_working)) : QString();
}

bool TPaperEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_previewPanel && event->type() == QEvent::Resize)
        LayoutPreview();
    return QDialog::eventFilter(watched, event);
}

void TPaperEditor::LayoutPreview()
{
    if (!m_working)
        return;
    const TRect box = PaperEditorPreviewBox(m_previewPanel->width(), m_previewPanel->height(),
                                            m_working->Size.X.Value, m_working->Size.Y.Value);
    // A sheet without area has nothing to show.
    m_previewBox->setVisible(!box.IsEmpty());
    m_previewBox->setGeometry(box.ToQRect());
    PreviewLaidOut();
}

void TPaperEditor::PaintPreview(TCanvas& canvas, const TRect& box)
{
    if (box.IsEmpty() || HasZeroSize(*m_working))
        return;
    canvas.Pen = TPen{};
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Rectangle(box);
    // Each scale is pixels per sheet unit: a box 300 wide for a sheet width of 2000 gives 0.15.
    // The cast keeps the division in floating point.
    m_working->DrawLabels(canvas, TPoint{0, 0}, double(box.Width()) / m_working->Size.X.Value,
                          double(box.Height()) / m_working->Size.Y.Value, false, false);
}

void TPaperEditor::Revert()
{
    // The same clone is refilled, so pointers to its Size stay valid; LoadControls is still needed
    // because Changed does not reload the fields.
    m_working->Assign(*m_source);
    LoadControls();
    Changed();
}

void TPaperEditor::TestPrint()
{
    // Prints the clone as edited so far, not the paper given to Run.
    if (m_ok->isEnabled())
        m_working->PrintTestSheet(Sjis(TestSheetTitle));
}

void TPaperEditor::PrinterSetup()
{
    // Whatever the user set there is the printer's; the paper does not change.
    if (I_PaperPrinter* printer = PaperPrinter())
        printer->ShowSetupDialog();
}
