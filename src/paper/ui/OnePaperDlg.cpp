/*
 * Keeps a sheet and its one label rectangle in step while the user edits them. LoadControls points
 * the top and left margin editors straight at the rectangle's corner, and the right and bottom
 * ones at two held distances, because the rectangle stores edges. PlaceLabelEdges turns those
 * distances back into edges after a margin or a typed sheet size changes. A size chosen from the
 * list goes the other way: the rectangle is reset first and the distances are derived again.
 */
#include "paper/ui/OnePaperDlg.h"

#include "foundation/ui/CoordEditor.h"
#include "paper/PaperManager.h"
#include "paper/ui/LabelShapeControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString MillimetreText(int64_t hundredths)
{
    // Dividing by 100.0 keeps the fraction: 21050 becomes "210.50 mm".
    return QString::number(hundredths / 100.0, 'f', 2) + QStringLiteral(" mm");
}

} // namespace

TOnePaperDlg::TOnePaperDlg(QWidget* parent) : TPaperEditor(parent)
{
    m_shape = new TLabelShapeControls(this);
    m_shape->OnChange = [this] { Changed(); };
    AddInnerSizeFields();
    QLabel* shapeCaption = AddShapeFields(*m_shape);
    QWidget* margins = MakeMarginBox();
    AddField(margins);
    // A single label's margins and outline are the paper's own, not the user's to set here.
    margins->hide();
    shapeCaption->hide();
    m_shape->ShapeBox()->hide();
}

void TOnePaperDlg::AddInnerSizeFields()
{
    m_innerWidth = new QLineEdit;
    m_innerHeight = new QLineEdit;
    const int width = m_innerWidth->fontMetrics().horizontalAdvance(QStringLiteral("-99999.99 mm")) + 12;
    for (QLineEdit* inner : {m_innerWidth, m_innerHeight}) {
        inner->setReadOnly(true);
        inner->setFixedWidth(width);
    }
    AddField(QStringLiteral("内側横幅"), m_innerWidth);
    AddField(QStringLiteral("内側縦幅"), m_innerHeight);
}

QWidget* TOnePaperDlg::MakeMarginBox()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString captions[MarginCount] = {QStringLiteral("上余白"), QStringLiteral("左余白"), QStringLiteral("右余白"),
                                           QStringLiteral("下余白")};
    for (int i = 0; i < MarginCount; ++i) {
        m_margins[i] = NewPaperCoordEditor(box);
        // The index is captured by value, so each editor reports its own margin; the captions must
        // stay in the order of TMargin.
        m_margins[i]->OnChange = [this, i](TCoordEditor*) { MarginChanged(TMargin(i)); };
        grid->addWidget(new QLabel(captions[i]), i, 0);
        grid->addWidget(m_margins[i]->Panel(), i, 1, Qt::AlignLeft);
    }
    return box;
}

TOnePaperType& TOnePaperDlg::One() const
{
    // The cast is unchecked and relies on Edit having tested the paper's type.
    return static_cast<TOnePaperType&>(WorkingCopy());
}

bool TOnePaperDlg::Edit(TPaperType& paper, const AnsiString& caption, bool)
{
    // A reference cast throws std::bad_cast for another kind of paper, before anything is changed.
    auto& one = dynamic_cast<TOnePaperType&>(paper);
    RevertButton()->setVisible(!caption.empty());
    if (caption.empty()) {
        // A new paper: the first size of the list, all of it label.
        one.Size = PaperManager().GetDefaultPaper(0).Size;
        one.LabelRect = TCoordRect(0, 0, one.Size.X.Value, one.Size.Y.Value);
    }
    return Run(paper, caption);
}

void TOnePaperDlg::LoadControls()
{
    TOnePaperType& one = One();
    LoadSheetSize();
    // On a sheet 21000 wide with the label's right edge at 20500, the right margin is 500.
    m_rightMargin.Value = one.Size.X.Value - one.LabelRect.Right();
    m_bottomMargin.Value = one.Size.Y.Value - one.LabelRect.Bottom();
    m_margins[TopMargin]->SetValue(&one.LabelRect.TopLeft.Y);
    m_margins[LeftMargin]->SetValue(&one.LabelRect.TopLeft.X);
    m_margins[RightMargin]->SetValue(&m_rightMargin);
    m_margins[BottomMargin]->SetValue(&m_bottomMargin);
    m_shape->Bind(&one);
    ShowInnerSize();
}

void TOnePaperDlg::SheetSizeChosen()
{
    // With the rectangle equal to the sheet, LoadControls derives 0 for the right and bottom
    // margins.
    One().LabelRect = TCoordRect(0, 0, One().Size.X.Value, One().Size.Y.Value);
    LoadControls();
}

void TOnePaperDlg::SheetSizeTyped()
{
    PlaceLabelEdges();
}

void TOnePaperDlg::MarginChanged(TMargin margin)
{
    // The top and left editors have already changed the rectangle itself; the other two have
    // changed just a distance, which must be turned into an edge before the inner size is shown.
    if (margin == RightMargin || margin == BottomMargin)
        PlaceLabelEdges();
    ShowInnerSize();
    Changed();
}

void TOnePaperDlg::PlaceLabelEdges()
{
    TOnePaperType& one = One();
    // With a held margin of 500, a sheet narrowed from 21000 to 20000 moves the right edge from
    // 20500 to 19500.
    one.LabelRect.GetRight().Value = one.Size.X.Value - m_rightMargin.Value;
    one.LabelRect.GetBottom().Value = one.Size.Y.Value - m_bottomMargin.Value;
    ShowInnerSize();
}

void TOnePaperDlg::ShowInnerSize()
{
    const TOnePaperType& one = One();
    // Widened before subtracting, so that extreme edges cannot overflow 32 bits.
    m_innerWidth->setText(MillimetreText(int64_t(one.LabelRect.Right()) - one.LabelRect.Left()));
    m_innerHeight->setText(MillimetreText(int64_t(one.LabelRect.Bottom()) - one.LabelRect.Top()));
}
