#include "document/ui/FanShapedCharDlg.h"

#include "document/character/CharProperties.h"
#include "document/character/FanShapedCharProperty.h"
#include "document/ui/FanAngleDial.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyRichEdit.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TFanShapedCharDlg::TFanShapedCharDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("扇形文字設定"));
    SetStandardFormFont(this);
    auto* textCaption = new QLabel(QStringLiteral("文字列(&S)"), this);
    RichEdit = new TMyRichEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    textCaption->setBuddy(RichEdit);
    // Wide enough to show the prompt whole.
    RichEdit->setMinimumWidth(QFontMetrics(RichEdit->font()).horizontalAdvance(Prompt()) + 4 * TMyRichEdit::Margin);
    RichEdit->SetText(Prompt());
    RichEdit->SetSelection(0, static_cast<int>(Prompt().size()));
    const TFanAngleControls angle = NewFanAngleControls(this, nullptr);
    BaseAngleSpin = angle.BaseAngleSpin;
    PaintBox = angle.PaintBox;

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &TFanShapedCharDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(angle.Caption);
    angleRow->addWidget(BaseAngleSpin);
    angleRow->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(textCaption, 0, 0);
    grid->addWidget(RichEdit, 1, 0);
    grid->addLayout(angleRow, 2, 0);
    grid->addWidget(PaintBox, 1, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid, 1);
    all->addLayout(buttons);
    RichEdit->setFocus();
}

bool TFanShapedCharDlg::CanStoreText() const
{
    const QStringList lines = RichEdit->Text().split(QLatin1Char('\n'));
    return std::all_of(lines.begin(), lines.end(),
                       [](const QString& line) { return IsSjisRepresentable(ToCp932Forms(line)); });
}

void TFanShapedCharDlg::OKBtnClick()
{
    if (!CanStoreText()) {
        ShowError(Sjis("文字列に使えない文字が含まれています"));
        return;
    }
    accept();
}

void TFanShapedCharDlg::StoreTo(TFanShapedCharProperty& arc, TStrListProperty& text) const
{
    TStrings lines;
    for (const QString& line : RichEdit->Text().split(QLatin1Char('\n')))
        lines.push_back(TypedTextToSjis(line));
    text.Lines = std::move(lines);
    arc.BaseAngle = BaseAngleSpin->Value();
}

bool ExecuteFanShapedCharDlg(TFanShapedCharProperty& arc, TStrListProperty& text, QWidget* parent)
{
    TFanShapedCharDlg dialog(parent ? parent : QApplication::activeWindow());
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreTo(arc, text);
    return true;
}
