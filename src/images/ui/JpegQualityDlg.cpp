/*
 * Lets the user weigh JPEG quality against size on a real bitmap. Run lends the dialog the
 * caller's bitmap, fills both quality controls from the program's setting and compresses once
 * before the window opens. After that the track bar and the number edit drive each other, and
 * Compress takes the track's value to renew the kept image, the size texts and the picture. OK
 * stores the quality for the whole program and returns the image that was last compressed.
 */
#include "images/ui/JpegQualityDlg.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/JpegQuality.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyTrackBar.h"
#include "images/JpegConversion.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QString ByteCountText(int64_t bytes)
{
    // The C locale groups with a comma on any machine, but leaves group separators out until its
    // number options are reset.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions); // with the thousands separator
    return c.toString(static_cast<qlonglong>(bytes)) + QStringLiteral(" ﾊﾞｲﾄ");
}

TJpegQualityDlg::TJpegQualityDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("JpegQualityDlg"));
    setWindowTitle(QStringLiteral("JPEG圧縮品質の設定"));
    SetStandardFormFont(this);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeQualityGroup(), 3);
    top->addWidget(MakeSizeBox(), 2);
    column->addLayout(top);

    ScrollBox = new QScrollArea(this);
    PaintBox = new TPaintablePanel;
    PaintBox->OnPaint = [this](TPaintablePanel*) { PaintResult(); };
    ScrollBox->setWidget(PaintBox);
    column->addWidget(ScrollBox, 1);

    WarnPanel = new QLabel(QStringLiteral("注意：圧縮ノイズのため"), this);
    WarnPanel->setWordWrap(true);
    WarnPanel->setFrameShape(QFrame::Panel);
    WarnPanel->setStyleSheet(QStringLiteral("color: red;"));
    column->addWidget(WarnPanel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    OKBtn->setDefault(true);
    // OK waits for the first Compress, so that accepting has an image to hand back.
    OKBtn->setEnabled(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // 470 x 350 at the least, more where the captions need it.
    setMinimumSize(column->minimumSize().expandedTo(QSize(470, 350)));
    resize(560, 460);
}

QGroupBox* TJpegQualityDlg::MakeQualityGroup()
{
    QualityGroup = new QGroupBox(QStringLiteral("画像圧縮時の品質"), this);
    auto* row = new QHBoxLayout(QualityGroup);
    QualityTrack = new TMyTrackBar(QualityGroup);
    QualityTrack->setRange(1, 100);
    QualityTrack->setTickInterval(10);
    QualityTrack->setTickPosition(QSlider::TicksBelow);
    QualityEdit = new TMySpinEdit(QualityGroup);
    QualityEdit->SetMinValue(1);
    QualityEdit->SetMaxValue(100);
    QualityEdit->SetValue(100);
    QualityEdit->setFixedWidth(QualityEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 30);
    MoveOnWithEnter({QualityEdit->Edit()});
    row->addWidget(QualityTrack, 1);
    row->addWidget(QualityEdit);
    connect(QualityTrack, &QSlider::valueChanged, this, [this] { TrackChanged(); });
    // ScrollEnded is needed besides valueChanged: letting go of the handle need not change the
    // value, so no other signal would start the compression that the drag held back.
    connect(QualityTrack, &TMyTrackBar::ScrollEnded, this, [this] { TrackChanged(); });
    QualityEdit->OnChange = [this](TMySpinEdit* edit) {
        if (m_filling)
            return;
        // The flag makes TrackChanged ignore the valueChanged that this setValue raises; otherwise
        // it would write back into the edit being typed in and compress a second time.
        m_filling = true;
        QualityTrack->setValue(edit->Value());
        m_filling = false;
        Compress();
    };
    return QualityGroup;
}

QGroupBox* TJpegQualityDlg::MakeSizeBox()
{
    SizeBox = new QGroupBox(QStringLiteral("圧縮後サイズ(**%)"), this);
    auto* grid = new QGridLayout(SizeBox);
    BMPFileSizeLabel = new QLabel(SizeBox);
    JPGFileSizeLabel = new QLabel(SizeBox);
    for (QLabel* value : {BMPFileSizeLabel, JPGFileSizeLabel})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("圧縮前"), SizeBox), 0, 0);
    grid->addWidget(BMPFileSizeLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("圧縮後"), SizeBox), 1, 0);
    grid->addWidget(JPGFileSizeLabel, 1, 1);
    grid->setColumnStretch(1, 1);
    return SizeBox;
}

std::shared_ptr<I_Illust> TJpegQualityDlg::Run(TBitmap& bitmap, const QString& warning)
{
    // Only borrowed: the bitmap has to outlive the modal run, as each Compress reads it again.
    m_bitmap = &bitmap;
    WarnPanel->setVisible(!warning.isEmpty());
    if (!warning.isEmpty())
        WarnPanel->setText(warning);
    m_bitmapSize = BitmapFileSize(bitmap);
    BMPFileSizeLabel->setText(ByteCountText(m_bitmapSize));
    // One panel pixel for each bitmap pixel; the scroll area handles a picture larger than the
    // window.
    PaintBox->resize(bitmap.GetWidth(), bitmap.GetHeight());
    m_filling = true;
    QualityTrack->setValue(GetJpegQuality());
    QualityEdit->SetValue(GetJpegQuality());
    m_filling = false;
    // The fill above was muted, so the first image, the sizes and the enabled OK button come from
    // this call.
    Compress();
    if (ExecuteModal(*this) != QDialog::Accepted)
        return nullptr;
    SetJpegQuality(QualityTrack->value());
    return m_compressed;
}

void TJpegQualityDlg::TrackChanged()
{
    if (m_filling)
        return;
    m_filling = true;
    QualityEdit->SetValue(QualityTrack->value());
    m_filling = false;
    // A drag is compressed once, when it ends.
    if (!QualityTrack->Scrolling())
        Compress();
}

void TJpegQualityDlg::Compress()
{
    if (!m_bitmap)
        return;
    TWaitCursorGuard wait;
    // The track holds the quality that counts: a typed number is copied into it first, and Run
    // stores its value on OK.
    const TJpegCompression compressed = CompressJpeg(*m_bitmap, QualityTrack->value());
    m_compressed = compressed.Image;
    PaintBox->update();
    OKBtn->setEnabled(true);
    JPGFileSizeLabel->setText(ByteCountText(compressed.Size));
    // Percent of the bitmap's file size: 100,000 bytes out of 400,000 gives 25. A size of 0 gives
    // 0 rather than a division by zero.
    const int64_t percent = m_bitmapSize > 0 ? Round(compressed.Size * 100.0L / m_bitmapSize) : 0;
    SizeBox->setTitle(QStringLiteral("圧縮後サイズ( %1% )").arg(percent));
}

void TJpegQualityDlg::PaintResult()
{
    if (!m_compressed)
        return;
    TCanvas canvas(PaintBox);
    const TRect client{0, 0, PaintBox->width(), PaintBox->height()};
    // The panel has the bitmap's size from Run, so filling it shows the compression noise at the
    // bitmap's own scale.
    m_compressed->Draw(canvas, client, nullptr, 0, client);
}

std::shared_ptr<I_Illust> ShowJpegQualityDialog(TBitmap& bitmap, const QString& warning, QWidget* parent)
{
    TJpegQualityDlg dialog(parent ? parent : QApplication::activeWindow());
    return dialog.Run(bitmap, warning);
}
