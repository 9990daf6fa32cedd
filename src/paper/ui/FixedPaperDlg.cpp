/*
 * Edits a paper whose labels form a regular grid. The constructor builds the fields, Edit gives a
 * new paper its starting values and hands over to Run, and LoadControls binds the length editors
 * and shape controls straight to the working copy's own values. The two counts are not bound that
 * way: CountChanged copies them back into the grid. Every edit made through these controls ends in
 * Changed.
 */
#include "paper/ui/FixedPaperDlg.h"

#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/MySpinEdit.h"
#include "paper/PaperManager.h"
#include "paper/ui/LabelShapeControls.h"

#include <QHBoxLayout>
#include <QLabel>

TFixedPaperDlg::TFixedPaperDlg(QWidget* parent) : TPaperEditor(parent)
{
    m_shape = new TLabelShapeControls(this);
    m_shape->OnChange = [this] { Changed(); };
    AddField(QStringLiteral("面付け"), MakeCountBox());
    AddLengthFields();
    AddShapeFields(*m_shape);
}

QWidget* TFixedPaperDlg::MakeCountBox()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_columns = new TMySpinEdit;
    m_rows = new TMySpinEdit;
    row->addWidget(new QLabel(QStringLiteral("(横) ×")));
    row->addWidget(m_columns);
    row->addWidget(new QLabel(QStringLiteral("（縦）")));
    row->addWidget(m_rows);
    row->addStretch();
    for (TMySpinEdit* count : {m_columns, m_rows}) {
        count->SetMinValue(1);
        count->SetMaxValue(MaxPaperLabelCount);
        count->OnChange = [this](TMySpinEdit*) { CountChanged(); };
        count->setFixedWidth(count->minimumSizeHint().width());
    }
    return box;
}

void TFixedPaperDlg::AddLengthFields()
{
    // The captions, the TLength constants and the value table in LoadControls share one order, so
    // a new length needs an entry at the same place in all three.
    const QString captions[LengthCount] = {QStringLiteral("上余白"),   QStringLiteral("左余白"),
                                           QStringLiteral("下側間隔"), QStringLiteral("右側間隔"),
                                           QStringLiteral("ﾗﾍﾞﾙ横幅"), QStringLiteral("ﾗﾍﾞﾙ縦幅")};
    for (int i = 0; i < LengthCount; ++i) {
        m_lengths[i] = NewPaperCoordEditor(this);
        m_lengths[i]->OnChange = [this](TCoordEditor*) { Changed(); };
        AddField(captions[i], m_lengths[i]->Panel());
    }
}

TFixedPaperType& TFixedPaperDlg::Grid() const
{
    // The unchecked cast relies on Edit having already tested the paper's type.
    return static_cast<TFixedPaperType&>(WorkingCopy());
}

bool TFixedPaperDlg::Edit(TPaperType& paper, const AnsiString& caption, bool)
{
    // The reference form of dynamic_cast throws std::bad_cast for another kind of paper, before
    // anything is changed.
    auto& grid = dynamic_cast<TFixedPaperType&>(paper);
    if (caption.empty()) {
        // Set on the paper itself, so that "元に戻す" comes back to them.
        grid.Size = PaperManager().GetDefaultPaper(0).Size;
        grid.Rows = 1;
        grid.Columns = 1;
        // A quarter of each side, not of the area: a sheet of 21000 x 29700 gives a label of 5250
        // x 7425.
        grid.LabelSize = TCoordPoint(grid.Size.X.Value / 4, grid.Size.Y.Value / 4);
        grid.Shape = lsRectangle;
        grid.CornerRadius.Value = 300;
    }
    return Run(paper, caption);
}

void TFixedPaperDlg::LoadControls()
{
    TFixedPaperType& grid = Grid();
    LoadSheetSize();
    TCoordValue* values[LengthCount] = {&grid.Margin.Y, &grid.Margin.X, &grid.Gap.Y,
                                        &grid.Gap.X,    &grid.LabelSize.X, &grid.LabelSize.Y};
    for (int i = 0; i < LengthCount; ++i)
        m_lengths[i]->SetValue(values[i]);
    m_columns->SetValue(grid.Columns);
    m_rows->SetValue(grid.Rows);
    m_shape->Bind(&grid);
}

void TFixedPaperDlg::CountChanged()
{
    // Either box leads here, so both counts are written each time, each after its box's
    // CheckValue.
    Grid().Columns = m_columns->CheckValue(m_columns->Value());
    Grid().Rows = m_rows->CheckValue(m_rows->Value());
    Changed();
}
