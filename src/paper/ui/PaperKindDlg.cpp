/*
 * Asks for the kind of a new paper by showing one panel per kind, each with a small picture drawn
 * from a sample paper by the normal sheet preview. A click on a panel's button stores the kind and
 * accepts the dialog; SelectPaperKindDialog then hands the number on. The same number picks the
 * sample, the slot in the button array and the result, so the three must stay in step.
 */
#include "paper/ui/PaperKindDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperPreview.h"
#include "paper/PaperType.h"
#include "platform/Canvas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A sheet of the kind, as the kind is usually met.
std::unique_ptr<TPaperType> SamplePaper(int kind)
{
    // Sizes are in hundredths of a millimetre: 210 x 297 mm.
    const TCoordPoint a4(21000, 29700);
    if (kind == 0) {
        auto grid = std::make_unique<TFixedPaperType>();
        grid->Size = a4;
        grid->Columns = 2;
        grid->Rows = 5;
        // The margins centre the grid on the sheet: 1860 + 2 * 8640 + 1860 = 21000 across and 2150
        // + 5 * 5080 + 2150 = 29700 down.
        grid->Margin = TCoordPoint(1860, 2150);
        grid->LabelSize = TCoordPoint(8640, 5080);
        return grid;
    }
    if (kind == 1) {
        auto free = std::make_unique<TFreePaperType>();
        free->Size = a4;
        const int32_t labels[][4] = {{1000, 1000, 19000, 10000}, {1000, 12000, 9200, 4000},
                                     {10800, 12000, 9200, 4000}, {4650, 17500, 11700, 11000}};
        for (const auto& l : labels) {
            auto label = std::make_unique<TLabelType>();
            label->Position = TCoordPoint(l[0], l[1]);
            label->Size = TCoordPoint(l[2], l[3]);
            // The top edge picks out the fourth label, the only one at 17500, as the ellipse.
            label->Shape = l[1] == 17500 ? lsEllipse : lsRectangle;
            free->AddLabel(std::move(label));
        }
        return free;
    }
    auto one = std::make_unique<TOnePaperType>();
    one->Size = a4;
    // Leaves 1000, that is 10 mm, free on each side of the sheet.
    one->LabelRect = TCoordRect(1000, 1000, 20000, 28700);
    return one;
}

QPixmap KindPicture(int kind)
{
    QImage image(96, 120, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    {
        // The canvas lives in its own block, so it is gone before the image is turned into a
        // pixmap.
        TCanvas canvas(&image);
        DrawSheetPreview(canvas, *SamplePaper(kind), TRect{4, 4, 92, 116}, false, false);
    }
    return QPixmap::fromImage(image);
}

} // namespace

TPaperKindDlg::TPaperKindDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("新規用紙作成"));
    SetStandardFormFont(this);
    auto* panels = new QHBoxLayout;
    panels->addWidget(MakeKindPanel(0, QStringLiteral("繰り返しラベル"), QStringLiteral("標準設計")));
    panels->addWidget(MakeKindPanel(1, QStringLiteral("自由ラベル"), QStringLiteral("自由設計")));
    panels->addWidget(MakeKindPanel(2, QStringLiteral("一枚形式"), QStringLiteral("一枚設計")));
    m_cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新規作成する用紙の種類を指定してください")));
    layout->addLayout(panels);
    layout->addLayout(bottom);
}

QWidget* TPaperKindDlg::MakeKindPanel(int kind, const QString& caption, const QString& buttonCaption)
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* picture = new QLabel;
    picture->setPixmap(KindPicture(kind));
    picture->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(caption);
    title->setAlignment(Qt::AlignCenter);
    auto* button = new QPushButton(buttonCaption);
    // The kind is stored before accept ends the modal loop, as ChosenKind is read right after it.
    connect(button, &QPushButton::clicked, this, [this, kind] {
        m_kind = kind;
        accept();
    });
    m_kindButtons[kind] = button;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(picture);
    layout->addWidget(title);
    layout->addWidget(button);
    return panel;
}

int SelectPaperKindDialog()
{
    TPaperKindDlg dialog;
    return ExecuteModal(dialog) == QDialog::Accepted ? dialog.ChosenKind() : -1;
}
