/*
 * Redraws an image at a size the user picks and hands it back as a bitmap or a JPEG. Execute loads
 * the source image into the controls; changing one side recomputes the other from the source's
 * proportions, and Refresh then brings labels and enabled states in line. Nothing is drawn until
 * OK or the quality preview calls Render, which works from the source image each time. OKClicked
 * keeps the outcome in m_result and accepts, and Execute returns it from there.
 */
#include "images/ui/ResolutionDlg.h"

#include "document/illust/HyperGraphic.h"
#include "foundation/JpegQuality.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "images/ImageResize.h"
#include "images/JpegConversion.h"
#include "images/ui/JpegQualityDlg.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t MaxSide = 99999;

// Scales one side by the source's ratio. With an 800 x 600 source, a width of 400 gives 600 / 800
// * 400 = 300. A source side of 0 has no ratio, so the value comes back as it is; a result too
// large for 32 bits is clamped.
int32_t Proportional(int32_t side, int32_t sourceSide, int32_t sourceOther)
{
    if (sourceSide <= 0)
        return side;
    return ClampToInt32(Round(static_cast<long double>(sourceOther) / sourceSide * side));
}

} // namespace

TResolutionDlg::TResolutionDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ResolutionDlg"));
    setWindowTitle(QStringLiteral("画像のサイズ変更"));
    SetStandardFormFont(this);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeSizeGroup(), 1);
    top->addWidget(MakeBeforeGroup(), 1);
    column->addLayout(top);
    SmoothCheck = new TMyCheckBox(QStringLiteral("縮小時ｽﾑｰｼﾞﾝｸﾞを行う"), this);
    column->addWidget(SmoothCheck);
    column->addWidget(MakeFormatGroup());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addLayout(buttons);
    // OK goes through OKClicked rather than straight to accept, because rendering can fail and the
    // dialog must then stay open.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QGroupBox* TResolutionDlg::MakeSizeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("画像のサイズ"), this);
    auto* grid = new QGridLayout(group);
    ManualWidthEdit = new TMySpinEdit(group);
    ManualheightEdit = new TMySpinEdit(group);
    int row = 0;
    for (auto [edit, caption] : {std::pair{ManualWidthEdit, "幅"}, std::pair{ManualheightEdit, "高さ"}}) {
        edit->SetMinValue(1);
        edit->SetMaxValue(MaxSide);
        MoveOnWithEnter({edit->Edit()});
        grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("ﾋﾟｸｾﾙ"), group), row, 2);
        ++row;
    }
    // Attached after the limits are set, so that no change of value from those calls can reach
    // WidthChanged while m_image is still null.
    ManualWidthEdit->OnChange = [this](TMySpinEdit*) { WidthChanged(); };
    ManualheightEdit->OnChange = [this](TMySpinEdit*) { HeightChanged(); };
    return group;
}

QGroupBox* TResolutionDlg::MakeBeforeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("変更前の画像情報"), this);
    auto* grid = new QGridLayout(group);
    BeforeWidthLabel = new QLabel(group);
    BeforeHeightLabel = new QLabel(group);
    BeforeTypeLabel = new QLabel(group);
    int row = 0;
    for (auto [label, caption] : {std::pair{BeforeWidthLabel, "幅"}, std::pair{BeforeHeightLabel, "高さ"},
                                  std::pair{BeforeTypeLabel, "形式"}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
        grid->addWidget(label, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox* TResolutionDlg::MakeFormatGroup()
{
    auto* group = new QGroupBox(QStringLiteral("変更後の画像形式"), this);
    auto* grid = new QGridLayout(group);
    JPGCheck = new QRadioButton(QStringLiteral("JPEG形式"), group);
    BMPCheck = new QRadioButton(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(BMP)形式"), group);
    BMPCheck->setChecked(true);
    JpegQualityLabel = new QLabel(group);
    JpegQualityBtn = new QPushButton(QStringLiteral("品質ﾌﾟﾚﾋﾞｭｰ"), group);
    grid->addWidget(JPGCheck, 0, 0);
    grid->addWidget(JpegQualityLabel, 0, 1);
    grid->addWidget(JpegQualityBtn, 0, 2);
    grid->addWidget(BMPCheck, 1, 0);
    grid->setColumnStretch(1, 1);
    for (QRadioButton* radio : {JPGCheck, BMPCheck})
        connect(radio, &QRadioButton::toggled, this, [this] { Refresh(); });
    connect(JpegQualityBtn, &QPushButton::clicked, this, [this] { QualityPreview(); });
    return group;
}

std::shared_ptr<I_Illust> TResolutionDlg::Execute(const std::shared_ptr<I_Illust>& image)
{
    // Set before the edits are filled, because WidthChanged and HeightChanged read the image
    // without a null check.
    m_image = image;
    m_result.reset();
    ManualWidthEdit->SetValue(image->GetWidth());
    ManualheightEdit->SetValue(image->GetHeight());
    JPGCheck->setChecked(image->GetFormatCode() == ImageFormatJPEG);
    BMPCheck->setChecked(!JPGCheck->isChecked());
    SmoothCheck->SetChecked(true);
    Refresh();
    if (ExecuteModal(*this) != QDialog::Accepted)
        return nullptr;
    return m_result;
}

void TResolutionDlg::WidthChanged()
{
    // The ratio comes from the source and not from the values now in the edits, so rounding in one
    // change does not skew the ratio used for the next.
    ManualheightEdit->SetValue(Proportional(ManualWidthEdit->Value(), m_image->GetWidth(), m_image->GetHeight()));
    Refresh();
}

void TResolutionDlg::HeightChanged()
{
    ManualWidthEdit->SetValue(Proportional(ManualheightEdit->Value(), m_image->GetHeight(), m_image->GetWidth()));
    Refresh();
}

void TResolutionDlg::Refresh()
{
    // The radio buttons can call this before Execute has supplied an image.
    if (!m_image)
        return;
    BeforeWidthLabel->setText(QString::number(m_image->GetWidth()) + QStringLiteral("ﾋﾟｸｾﾙ"));
    BeforeHeightLabel->setText(QString::number(m_image->GetHeight()) + QStringLiteral("ﾋﾟｸｾﾙ"));
    BeforeTypeLabel->setText(ImageKindName(m_image->GetFormatCode()));
    // One smaller side is enough to count as shrinking: from 800 x 600, 400 x 700 does and 800 x
    // 600 does not. Without shrinking the box is cleared as well as greyed, since Render reads its
    // tick and not its enabled state.
    const bool shrinks = ManualWidthEdit->Value() < m_image->GetWidth() || ManualheightEdit->Value() < m_image->GetHeight();
    SmoothCheck->setEnabled(shrinks);
    if (!shrinks)
        SmoothCheck->SetChecked(false);
    // Read afresh each time, as the quality preview can change the program's setting.
    JpegQualityLabel->setText(QStringLiteral("圧縮品質: %1").arg(GetJpegQuality()));
    JpegQualityLabel->setEnabled(JPGCheck->isChecked());
    JpegQualityBtn->setEnabled(JPGCheck->isChecked());
}

std::unique_ptr<TBitmap> TResolutionDlg::Render() const
{
    return RenderIllust(*m_image, ManualWidthEdit->Value(), ManualheightEdit->Value(), SmoothCheck->Checked());
}

void TResolutionDlg::OKClicked()
{
    try {
        const std::unique_ptr<TBitmap> resized = Render();
        if (JPGCheck->isChecked()) {
            // The JPEG is compressed anew here; an image accepted in the preview is not used.
            m_result = BitmapToJpegIllust(*resized);
        } else {
            m_result = NewIllust();
            m_result->AssignGraphic(*resized);
        }
    } catch (const Exception& e) {
        ShowError(e.Message());
        // A failure can leave m_result half made; returning before accept keeps Execute from
        // handing it out, and the user can pick another size.
        return;
    }
    accept();
}

void TResolutionDlg::QualityPreview()
{
    try {
        const std::unique_ptr<TBitmap> resized = Render();
        // The returned image is dropped. What lasts from an OK in the preview is the stored
        // quality, and the Refresh below shows it in the label.
        ShowJpegQualityDialog(
            *resized, QStringLiteral("注意：JPGに変換すると、圧縮ノイズのためにうまく透過できなくなる場合があります。"), this);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    Refresh();
}

std::shared_ptr<I_Illust> ShowResolutionDialog(const std::shared_ptr<I_Illust>& image, QWidget* parent)
{
    if (!image)
        return nullptr;
    TResolutionDlg dialog(parent ? parent : QApplication::activeWindow());
    return dialog.Execute(image);
}
