/*
 * Builds the picture editing dialog and drives its TImageProcessor: the handlers of the effect
 * controls write a setting into m_processor and then rebuild only what that setting touches. A new
 * crop runs the longest path, from SelectionChanged through RebuildTrimMask, Refresh and
 * RebuildPreview to RebuildRotatedPreview; other settings join that chain further down. The cutter
 * shows the adjusted stage in place, without rotation, while the preview box shows a small copy
 * that is turned separately. TakeSource has to run before there is anything to process, because
 * the source, the transparency mask and the first selection come from it.
 */
#include "ImageEd/ui/ImageEditDlg.h"

#include "ImageEd/ui/PatternSelector.h"
#include "ImageEd/ui/RectCutter.h"
#include "app/DataFolders.h"
#include "foundation/JpegQuality.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyTrackBar.h"
#include "images/ImageResize.h"
#include "images/JpegConversion.h"
#include "images/ui/JpegQualityDlg.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr long double Pi = 3.1415926535897932385L;

// The size of an image fitted into a box, keeping its proportions.
QSize FitInto(QSize box, QSize image)
{
    // An empty image would make the divisions below divide by zero; callers get an empty size and
    // draw nothing.
    if (image.isEmpty() || box.isEmpty())
        return {};
    // Cross-multiplied to compare proportions without fractions, in 64 bits so large sides cannot
    // overflow. For a 200 x 140 box, a 400 x 400 image gives 56000 < 80000, so the height limits
    // it and the result is 140 x 140.
    if (int64_t(box.height()) * image.width() < int64_t(box.width()) * image.height()) {
        const int h = box.height();
        return {std::max(1, static_cast<int>(int64_t(h) * image.width() / image.height())), h};
    }
    // An 800 x 400 image in the same box is limited by its width and becomes 200 x 100. The lower
    // bound of 1 keeps a very flat image visible: 16000 x 10 would otherwise get height 0.
    const int w = box.width();
    return {w, std::max(1, static_cast<int>(int64_t(w) * image.height() / image.width()))};
}

// A selection of no width or height is widened to one pixel of the picture.
TRect AtLeastOnePixel(TRect r, QSize picture)
{
    if (r.Right <= r.Left) {
        // At the right edge the pixel is taken from inside: in a picture 100 wide, Left = Right =
        // 100 becomes 99..100, while 40..40 becomes 40..41.
        r.Right = std::min(r.Left + 1, picture.width());
        r.Left = r.Right - 1;
    }
    if (r.Bottom <= r.Top) {
        r.Bottom = std::min(r.Top + 1, picture.height());
        r.Top = r.Bottom - 1;
    }
    return r;
}

QString QualityText()
{
    // Reads the current quality at each call, so a label showing it has to be set again after the
    // quality dialog.
    return QStringLiteral("圧縮品質: %1").arg(GetJpegQuality());
}

// Tells the user when the picture is too large for the editor.
bool Editable(const std::shared_ptr<I_Illust>& source)
{
    // A missing source is refused without a message; only an oversized one is reported.
    if (!source)
        return false;
    // The limit itself is still accepted: a side of 16000 passes, 16001 does not.
    if (source->GetWidth() > MaxEditableSide || source->GetHeight() > MaxEditableSide) {
        ShowError(Sjis("画像が大きすぎます"));
        return false;
    }
    return true;
}

// Light and white squares where a picture lets the face show through.
void PaintCheckers(QPainter& painter, const QRect& area)
{
    constexpr int Side = 8;
    painter.save();
    // Cuts the squares that overhang the right and bottom edges, and keeps whatever clip the
    // painter already had.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::white);
    // Odd rows start one square further right. With area.left() at 0, the first row paints grey at
    // 0, 16, 32 and the next at 8, 24, 40.
    for (int y = area.top(); y <= area.bottom(); y += Side)
        for (int x = area.left() + ((y - area.top()) / Side % 2) * Side; x <= area.right(); x += 2 * Side)
            painter.fillRect(x, y, Side, Side, QColor(0xCC, 0xCC, 0xCC));
    painter.restore();
}

// The picture with every pixel of the key colour made fully transparent.
QImage KeyedOut(const QImage& picture, TColor key)
{
    const TColor rgb = ColorToRGB(key);
    const QRgb keyRgb = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    // The cast to QRgb below relies on this 32-bit layout. Writing through scanLine detaches the
    // copy, so the caller's picture stays as it was.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // The comparison forces alpha to 255 on the pixel, as qRgb does for the key, so only the
        // colour decides. The match is exact: a shade one step away stays opaque.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == keyRgb)
                line[x] = 0;
    }
    return out;
}

std::shared_ptr<I_Illust> BitmapIllust(const TBitmap& bitmap)
{
    std::shared_ptr<I_Illust> illust = NewIllust();
    illust->AssignGraphic(bitmap);
    return illust;
}

} // namespace

// Creates every control first, then connects them, then sets the starting colours and sizes.
TImageEditDlg::TImageEditDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImageEditDlg"));
    setWindowTitle(QStringLiteral("画像加工"));
    SetStandardFormFont(this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(MakePictureColumn(), 1);
    auto* controls = new QVBoxLayout;
    controls->addWidget(MakeTrimmingGroup());
    controls->addWidget(MakeToneGroups());
    controls->addWidget(MakeRotationGroup());
    auto* back = new QHBoxLayout;
    back->addWidget(new QLabel(QStringLiteral("トリミングしたときの背景色"), this));
    BackColorCombo = new TMyColorComboBox(this);
    BackColorCombo->setObjectName(QStringLiteral("BackColorCombo"));
    BackColorCombo->SetShowTransparent(false);
    back->addWidget(BackColorCombo);
    controls->addLayout(back);
    JpegCheck = new TMyCheckBox(QStringLiteral("JPEG形式に変換する"), this);
    JpegCheck->setObjectName(QStringLiteral("JpegCheck"));
    controls->addWidget(JpegCheck);
    // The hidden controls are needed even though nobody sees them: RebuildTrimMask reads
    // TrimReverseCheck, and HookControls connects them all.
    controls->addWidget(MakeHiddenControls());
    controls->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    controls->addLayout(buttons);
    row->addLayout(controls);
    // Must follow all the Make calls, because the control pointers have no value until those have
    // run.
    HookControls();
    MonoToneCombo->SetColor(clWhite);
    BackColorCombo->SetColor(m_processor.GetBackColor());
    JpegQualityLabel->setText(QualityText());
    // 500 x 480 at the least, more where the captions need it.
    setMinimumSize(row->minimumSize().expandedTo(QSize(500, 480)));
    resize(800, 640);
}

TImageEditDlg::~TImageEditDlg() = default;

QWidget* TImageEditDlg::MakePictureColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("加工前の画像"), column));
    EditPanel = new QFrame(column);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    // EditPanel is declared as a plain QWidget, so the frame style needs the cast.
    static_cast<QFrame*>(EditPanel)->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(EditPanel);
    inside->setContentsMargins(1, 1, 1, 1);
    m_cutter = new TRectCutter(EditPanel);
    m_cutter->setMinimumSize(200, 140);
    inside->addWidget(m_cutter);
    layout->addWidget(EditPanel, 1);
    ArrowImage = new QLabel(QStringLiteral("▼"), column);
    ArrowImage->setObjectName(QStringLiteral("ArrowImage"));
    ArrowImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(ArrowImage);
    layout->addWidget(new QLabel(QStringLiteral("加工後の画像"), column));
    PreviewBox = new TPaintablePanel(column);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    PreviewBox->setFrameShape(QFrame::StyledPanel);
    PreviewBox->setMinimumSize(200, 140);
    // The same stretch and minimum size as the edit panel, so both pictures share the height of
    // the column.
    layout->addWidget(PreviewBox, 1);
    return column;
}

// Creates a slider and a spin box with one common range and hands both back through the reference
// parameters. The common range lets BindEffect pass values either way.
QWidget* TImageEditDlg::MakeSliderRow(TMyTrackBar*& track, TMySpinEdit*& spin, const QString& low,
                                      const QString& high, int minimum, int maximum)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    track = new TMyTrackBar(row);
    track->setRange(minimum, maximum);
    spin = new TMySpinEdit(row);
    spin->SetMinValue(minimum);
    spin->SetMaxValue(maximum);
    spin->SetValue(0);
    // Wide enough for a sign and four digits, which covers the widest value used here, -180.
    spin->setFixedWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 30);
    MoveOnWithEnter({spin->Edit()});
    layout->addWidget(new QLabel(low, row));
    layout->addWidget(track, 1);
    layout->addWidget(new QLabel(high, row));
    layout->addWidget(spin);
    return row;
}

QWidget* TImageEditDlg::MakeTrimmingGroup()
{
    auto* group = new QGroupBox(this);
    auto* layout = new QVBoxLayout(group);
    TrimmingCheck = new TMyCheckBox(QStringLiteral("指定の形でトリミングする"), group);
    TrimmingCheck->setObjectName(QStringLiteral("TrimmingCheck"));
    layout->addWidget(TrimmingCheck);
    m_patterns = new TPatternSelector(group);
    layout->addWidget(m_patterns);
    ShadeOffCheck = new TMyCheckBox(QStringLiteral("トリミング範囲の周囲をぼかす"), group);
    ShadeOffCheck->setObjectName(QStringLiteral("ShadeOffCheck"));
    layout->addWidget(ShadeOffCheck);
    layout->addWidget(MakeSliderRow(ShadeOffTrackbar, ShadeOffSpin, QStringLiteral("小"), QStringLiteral("大"), 0, 255));
    return group;
}

QWidget* TImageEditDlg::MakeToneGroups()
{
    auto* group = new QGroupBox(this);
    auto* layout = new QVBoxLayout(group);
    auto* mono = new QHBoxLayout;
    MonoToneCheck = new TMyCheckBox(QStringLiteral("モノクローム効果を使う"), group);
    MonoToneCheck->setObjectName(QStringLiteral("MonoToneCheck"));
    MonoToneCombo = new TMyColorComboBox(group);
    MonoToneCombo->setObjectName(QStringLiteral("MonoToneCombo"));
    MonoToneCombo->SetShowTransparent(false);
    mono->addWidget(MonoToneCheck);
    mono->addWidget(MonoToneCombo);
    layout->addLayout(mono);
    HalfToneCheck = new TMyCheckBox(QStringLiteral("ハーフトーン効果を使う"), group);
    HalfToneCheck->setObjectName(QStringLiteral("HalfToneCheck"));
    layout->addWidget(HalfToneCheck);
    layout->addWidget(new QLabel(QStringLiteral("ハーフトーンの度合い"), group));
    layout->addWidget(MakeSliderRow(HalfToneTrackbar, HalfToneSpin, QStringLiteral("低"), QStringLiteral("高"), 0, 255));
    return group;
}

QWidget* TImageEditDlg::MakeRotationGroup()
{
    auto* group = new QGroupBox(this);
    auto* layout = new QVBoxLayout(group);
    RotationCheck = new TMyCheckBox(QStringLiteral("画像を回転する"), group);
    RotationCheck->setObjectName(QStringLiteral("RotationCheck"));
    layout->addWidget(RotationCheck);
    layout->addWidget(
        MakeSliderRow(RotationTrackbar, RotationSpin, QStringLiteral("左回転"), QStringLiteral("右回転"), -180, 180));
    // Ticks fall on -180, -90, 0, 90 and 180, the angles of the buttons below.
    RotationTrackbar->setTickInterval(90);
    RotationTrackbar->setTickPosition(QSlider::TicksBelow);
    auto* buttons = new QHBoxLayout;
    // Pairs each member pointer with its angle so that one loop can create, connect and store the
    // buttons. The captions must stay in the same order.
    const std::pair<QPushButton**, int> turns[] = {
        {&Left180Btn, -180}, {&Left90Btn, -90}, {&CenterBtn, 0}, {&Right90Btn, 90}, {&Right180Btn, 180}};
    const QString captions[] = {QStringLiteral("↺180°"), QStringLiteral("↺90°"), QStringLiteral("0°"),
                                QStringLiteral("↻90°"), QStringLiteral("↻180°")};
    for (size_t i = 0; i < std::size(turns); ++i) {
        auto* button = new QPushButton(captions[i], group);
        // Copied out of the table because the click handler outlives this method's local arrays.
        const int degrees = turns[i].second;
        button->setProperty("Tag", degrees);
        connect(button, &QPushButton::clicked, this, [this, degrees] { SetRotationTo(degrees); });
        buttons->addWidget(button);
        *turns[i].first = button;
    }
    layout->addLayout(buttons);
    return group;
}

QWidget* TImageEditDlg::MakeHiddenControls()
{
    auto* hidden = new QWidget(this);
    auto* layout = new QVBoxLayout(hidden);
    EnableSelectionRadio = new QGroupBox(QStringLiteral("加工範囲"), hidden);
    auto* area = new QHBoxLayout(EnableSelectionRadio);
    SelectedAreaRadio = new QRadioButton(QStringLiteral("指定領域"), EnableSelectionRadio);
    WholeImageRadio = new QRadioButton(QStringLiteral("画像全体"), EnableSelectionRadio);
    // Checked before HookControls connects toggled, so this first state is not sent to the cutter.
    SelectedAreaRadio->setChecked(true);
    area->addWidget(SelectedAreaRadio);
    area->addWidget(WholeImageRadio);
    layout->addWidget(EnableSelectionRadio);
    TrimReverseCheck = new TMyCheckBox(QStringLiteral("パターン反転"), hidden);
    NoShadeBoundsCheck = new TMyCheckBox(QStringLiteral("加工範囲との境界をぼかさない"), hidden);
    layout->addWidget(TrimReverseCheck);
    layout->addWidget(NoShadeBoundsCheck);
    FormatGroup = new QGroupBox(QStringLiteral("画像形式の変換"), hidden);
    auto* format = new QVBoxLayout(FormatGroup);
    JPGCheck = new QRadioButton(QStringLiteral("JPEG形式に変換する"), FormatGroup);
    BMPCheck = new QRadioButton(QStringLiteral("変換しない(ﾋﾞｯﾄﾏｯﾌﾟ形式)"), FormatGroup);
    BMPCheck->setChecked(true);
    JpegQualityBtn = new QPushButton(QStringLiteral("品質ﾌﾟﾚﾋﾞｭｰ"), FormatGroup);
    JpegQualityLabel = new QLabel(FormatGroup);
    for (QWidget* control : {static_cast<QWidget*>(JPGCheck), static_cast<QWidget*>(BMPCheck),
                             static_cast<QWidget*>(JpegQualityBtn), static_cast<QWidget*>(JpegQualityLabel)})
        format->addWidget(control);
    layout->addWidget(FormatGroup);
    // An explicitly hidden widget stays hidden when its parent is shown, and the layout gives it
    // no room.
    hidden->hide();
    return hidden;
}

// Ties a check box, slider and spin box to one processor setting. Any change of value ticks the
// box, stores the value and calls after; unticking stores 0 but leaves the slider where it is, so
// ticking again brings the old value back.
void TImageEditDlg::BindEffect(TMyCheckBox* check, TMyTrackBar* track, TMySpinEdit* spin,
                               void (TImageProcessor::*set)(int32_t), void (TImageEditDlg::*after)())
{
    const auto apply = [this, check, set, after](int value) {
        // Ticked before after runs, since RebuildRotatedPreview looks at the box to decide whether
        // to turn the preview.
        check->SetChecked(true);
        (m_processor.*set)(value);
        (this->*after)();
    };
    // The spin box follows during a drag as well, so the number is live while the costly rebuild
    // waits.
    connect(track, &QSlider::valueChanged, this, [track, spin, apply](int value) {
        spin->SetValue(value);
        // A drag is applied once, when it ends.
        if (!track->Scrolling())
            apply(value);
    });
    // Applies the value where the drag stopped, which the handler above held back.
    connect(track, &TMyTrackBar::ScrollEnded, this, [track, apply] { apply(track->value()); });
    // Typed values go through CheckValue before they reach the slider and the processor.
    spin->OnChange = [track, apply](TMySpinEdit* edit) {
        const int value = edit->CheckValue(edit->Value());
        {
            // Without the blocker, moving the slider would emit valueChanged and apply the same
            // value a second time.
            const QSignalBlocker quiet(track);
            track->setValue(value);
        }
        apply(value);
    };
    // Passes 0 as the off value. With the fade slider at 40, unticking calls SetFadeWidth(0) and
    // ticking calls SetFadeWidth(40).
    check->OnClick = [this, track, set, after](TMyCheckBox* box) {
        (m_processor.*set)(box->Checked() ? track->value() : 0);
        (this->*after)();
    };
}

void TImageEditDlg::HookControls()
{
    BindEffect(ShadeOffCheck, ShadeOffTrackbar, ShadeOffSpin, &TImageProcessor::SetFadeWidth, &TImageEditDlg::Refresh);
    BindEffect(HalfToneCheck, HalfToneTrackbar, HalfToneSpin, &TImageProcessor::SetHalftone, &TImageEditDlg::Refresh);
    // Rotation skips Refresh: the turned preview is made from m_preview alone, so the adjusted
    // stage need not be touched.
    BindEffect(RotationCheck, RotationTrackbar, RotationSpin, &TImageProcessor::SetRotation,
               &TImageEditDlg::RebuildRotatedPreview);
    // The colour itself carries the on/off state: NoMonotoneColor switches the effect off while
    // the combo keeps its choice.
    MonoToneCheck->OnClick = [this](TMyCheckBox* box) {
        m_processor.SetMonotoneColor(box->Checked() ? MonoToneCombo->Color() : NoMonotoneColor);
        Refresh();
    };
    // Picking a colour also switches the effect on, as moving a slider does for its effect.
    MonoToneCombo->OnChange = [this](TMyColorComboBox* combo) {
        MonoToneCheck->SetChecked(true);
        m_processor.SetMonotoneColor(combo->Color());
        Refresh();
    };
    BackColorCombo->OnChange = [this](TMyColorComboBox* combo) {
        m_processor.SetBackColor(combo->Color());
        Refresh();
    };
    // RebuildTrimMask asks the selector for a pattern and does not look at this box, so unticking
    // has to clear the pattern. Ticking with no pattern chosen trims nothing.
    TrimmingCheck->OnClick = [this](TMyCheckBox* box) {
        if (!box->Checked())
            m_patterns->Clear();
        RebuildTrimMask();
    };
    m_patterns->OnPatternChanged = [this](TPatternSelector&) {
        TrimmingCheck->SetChecked(true);
        RebuildTrimMask();
    };
    // Only a pattern is ever inverted, so without one the flag has no effect and no rebuild is
    // needed.
    TrimReverseCheck->OnClick = [this](TMyCheckBox*) {
        if (m_patterns->Pattern())
            RebuildTrimMask();
    };
    NoShadeBoundsCheck->OnClick = [this](TMyCheckBox* box) {
        m_processor.SetOutsideIsFar(box->Checked());
        Refresh();
    };
    // toggled fires in both directions, so this one connection also covers a switch to
    // WholeImageRadio, with selected false.
    connect(SelectedAreaRadio, &QRadioButton::toggled, this,
            [this](bool selected) { m_cutter->SetSelectionMode(selected); });
    connect(JPGCheck, &QRadioButton::clicked, this, [this] { FormatClicked(true); });
    connect(BMPCheck, &QRadioButton::clicked, this, [this] { FormatClicked(false); });
    JpegCheck->OnClick = [this](TMyCheckBox*) { FormatClicked(false); };
    connect(JpegQualityBtn, &QPushButton::clicked, this, [this] { QualityPreview(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    m_cutter->OnSelectionChanged = [this](TRectCutter&) { SelectionChanged(); };
    m_cutter->OnPaintPicture = [this](TRectCutter&, QPainter& painter) { PaintPicture(painter); };
    m_cutter->OnPaintProcessed = [this](TRectCutter&, QPainter& painter, const TRect& onScreen) {
        PaintProcessed(painter, onScreen);
    };
    PreviewBox->OnPaint = [this](TPaintablePanel*) { PaintPreview(); };
}

// Brings spin box, slider, check box and processor to the same angle for the turn buttons.
void TImageEditDlg::SetRotationTo(int degrees)
{
    RotationSpin->SetValue(degrees);
    {
        // Keeps the slider's own handler from applying the turn before the lines below do.
        const QSignalBlocker quiet(RotationTrackbar);
        RotationTrackbar->setValue(degrees);
    }
    // Ticked for 0 degrees too; RebuildRotatedPreview then shows the unturned preview because the
    // angle is 0.
    RotationCheck->SetChecked(true);
    m_processor.SetRotation(degrees);
    RebuildRotatedPreview();
}

// Loads the patterns at the first showing only, so RotateImage, which shows nothing, does not read
// the folder.
void TImageEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_patternsLoaded)
        return;
    m_patternsLoaded = true;
    // The handler is set aside while the folder loads, so a pattern change reported by the loading
    // cannot tick TrimmingCheck or rebuild the mask. The explicit nullptr is needed because a
    // moved-from function object is not guaranteed to be empty.
    auto told = std::move(m_patterns->OnPatternChanged);
    m_patterns->OnPatternChanged = nullptr;
    m_patterns->LoadFolder(ProgramDataFolder("CutPats"));
    m_patterns->OnPatternChanged = std::move(told);
}

void TImageEditDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The preview is scaled to the size of its box, so a new size needs a new copy. The check
    // covers resizing before any picture is loaded.
    if (m_processor.GetSource())
        RebuildPreview();
}

// Makes source the current picture for both EditImage and RotateImage. Effect settings already in
// the processor are left as they are.
void TImageEditDlg::TakeSource(const std::shared_ptr<I_Illust>& source, TPoint aspect, bool transparent)
{
    m_source = source;
    m_transparent = transparent;
    // Drops the mask of an earlier picture, which would otherwise be cut out of this one.
    m_transparencyMask.reset();
    if (transparent) {
        // CreateMask may give nothing; the picture then still counts as transparent and uses its
        // transparent colour as back colour, but no area is cut by a mask.
        if (const std::unique_ptr<TBitmap> mask = source->CreateMask())
            m_transparencyMask = TBitmap1::FromImage(mask->Image());
        m_processor.SetBackColor(source->GetTransparentColor());
    }
    // For an opaque source this shows the back colour the processor already had.
    BackColorCombo->SetColor(m_processor.GetBackColor());
    TrimReverseCheck->SetChecked(true);
    // Goes last: the selection it reports runs SelectionChanged, which needs the fields set above.
    // That is also how RotateImage gets a source into the processor.
    m_cutter->SetImage(QSize(source->GetWidth(), source->GetHeight()), aspect);
}

// Copies the selected part of the source, at its own scale and over white, into the processor and
// then rebuilds the mask, whose size follows the selection.
void TImageEditDlg::SelectionChanged()
{
    if (!m_source)
        return;
    const QSize picture(m_source->GetWidth(), m_source->GetHeight());
    const TRect selection = AtLeastOnePixel(m_cutter->GetSelection(), picture);
    TBitmap part;
    // Draws the whole picture shifted so that only the selection lands on the bitmap. For an 800 x
    // 600 picture and selection (100, 50, 300, 200), the bitmap is 200 x 150 and the picture goes
    // to (-100, -50, 700, 550), still 800 x 600.
    part.SetImage(DrawIllustOnWhite(*m_source, selection.Width(), selection.Height(),
                                    {-selection.Left, -selection.Top, picture.width() - selection.Left,
                                     picture.height() - selection.Top}));
    m_processor.SetSource(part);
    RebuildTrimMask();
}

// Builds one mask of the selection's size from the chosen pattern, the source's transparency mask
// or both. Once either exists, m_source must be set.
void TImageEditDlg::RebuildTrimMask()
{
    const QImage* pattern = m_patterns->Pattern();
    // With nothing to cut, the old mask is removed so that the full selection shows again.
    if (!pattern && !m_transparencyMask) {
        m_processor.SetTrimMask(nullptr);
        Refresh();
        return;
    }
    const QSize picture(m_source->GetWidth(), m_source->GetHeight());
    const TRect selection = AtLeastOnePixel(m_cutter->GetSelection(), picture);
    std::unique_ptr<TBitmap1> mask;
    if (pattern) {
        // The pattern is stretched to the selection without keeping its proportions, so a round
        // pattern becomes an ellipse in an oblong crop.
        mask = TBitmap1::FromImage(
            pattern->scaled(selection.Width(), selection.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Inverted before the transparency mask is joined in; afterwards the source's transparent
        // area would be flipped along with the pattern.
        if (TrimReverseCheck->Checked())
            mask->AssignInverted(*mask);
        // Part takes the same rectangle out of the full-size mask, so both masks line up. A pixel
        // marked in either one is marked in the result.
        if (m_transparencyMask)
            mask->OrWith(*m_transparencyMask->Part(selection));
    } else {
        mask = m_transparencyMask->Part(selection);
    }
    // The mask still belongs to this method and is freed when it returns.
    m_processor.SetTrimMask(mask.get());
    Refresh();
}

// Shows a changed setting in both pictures. Does nothing while the processor has no source.
void TImageEditDlg::Refresh()
{
    if (!m_processor.GetSource())
        return;
    try {
        // Called only to get the stage built, so a failure is reported here once and the last
        // preview stays in place.
        m_processor.GetAdjusted();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    RebuildPreview();
    // Makes the cutter paint its selection again, which fetches the new stage through
    // PaintProcessed.
    m_cutter->RepaintSelection();
}

// Scales the adjusted stage down to the preview box and keeps the copy, so that turning the
// preview works on few pixels. A box without area leaves m_preview empty, and PaintPreview then
// draws nothing.
void TImageEditDlg::RebuildPreview()
{
    m_preview.reset();
    const std::shared_ptr<const TBitmap32> adjusted = m_processor.GetAdjusted();
    const QSize size = FitInto(PreviewBox->contentsRect().size(), adjusted->Image().size());
    // Smoothing would blend the transparent colour into its neighbours, which then show.
    const Qt::TransformationMode mode = m_transparent ? Qt::FastTransformation : Qt::SmoothTransformation;
    if (!size.isEmpty())
        m_preview = TBitmap32::FromImage(adjusted->Image().scaled(size, Qt::IgnoreAspectRatio, mode));
    RebuildRotatedPreview();
}

// Turns the small preview if the box is ticked and the angle is not 0; otherwise ShownPreview
// falls back to m_preview.
void TImageEditDlg::RebuildRotatedPreview()
{
    m_rotatedPreview.reset();
    const int degrees = RotationTrackbar->value();
    if (m_preview && RotationCheck->Checked() && degrees != 0)
        m_rotatedPreview = TBitmap32::RotateToNew(*m_preview, m_preview->Bounds(), m_processor.GetBackColor(),
                                                  degrees * Pi / 180);
    // Needed in either case, because dropping the turned copy changes the picture too.
    PreviewBox->update();
}

// Null until a preview has been built.
const TBitmap32* TImageEditDlg::ShownPreview() const
{
    return m_rotatedPreview ? m_rotatedPreview.get() : m_preview.get();
}

void TImageEditDlg::PaintPicture(QPainter& painter)
{
    if (!m_source)
        return;
    const TRect display = m_cutter->DisplayRect();
    // The squares go down first, and the transparent drawing of the source then leaves them
    // showing through.
    if (m_transparent)
        PaintCheckers(painter, display.ToQRect());
    TCanvas canvas(&painter);
    m_source->Draw(canvas, display, nullptr, m_transparent ? RefGraphicDrawTransparent : 0, display);
}

QImage TImageEditDlg::AsShown(const QImage& picture) const
{
    return m_transparent ? KeyedOut(picture, m_processor.GetBackColor()) : picture;
}

// Paints the adjusted stage over the selection inside the cutter, stretched to the rectangle the
// selection has on screen.
void TImageEditDlg::PaintProcessed(QPainter& painter, const TRect& onScreen)
{
    if (!m_processor.GetSource() || onScreen.IsEmpty())
        return;
    try {
        const QRect area = onScreen.ToQRect();
        const QImage& adjusted = m_processor.GetAdjusted()->Image();
        if (!m_transparent) {
            painter.drawImage(area, adjusted);
            return;
        }
        // Keyed at the size shown, not at the picture's own.
        PaintCheckers(painter, area);
        // KeyedOut matches one exact colour, so the scaling must not mix colours: blended edge
        // pixels would miss the key and stay as a fringe.
        painter.drawImage(area, AsShown(adjusted.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    } catch (const Exception&) {
        // Told when the stage was built; the picture shows unprocessed meanwhile.
    }
}

void TImageEditDlg::PaintPreview()
{
    const TBitmap32* shown = ShownPreview();
    if (!shown)
        return;
    const QRect box = PreviewBox->contentsRect();
    // Fitted again because turning changes the shape: a 200 x 100 preview turned by 90 degrees is
    // about 100 x 200 and may be too tall for the box.
    const QSize size = FitInto(box.size(), shown->Image().size());
    QPainter painter(PreviewBox);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centres the picture: 200 pixels in a box 300 wide start 50 from its left edge.
    const QPoint corner(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2);
    if (m_transparent)
        PaintCheckers(painter, QRect(corner, size));
    painter.drawImage(QRect(corner, size), AsShown(shown->Image()));
}

// Computes the result before closing, so a failure is reported while the dialog is still open and
// the settings can be changed. EditImage fetches the result after the dialog has closed.
void TImageEditDlg::OKClicked()
{
    try {
        m_processor.GetResult();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    accept();
}

// Only enables or disables the quality controls; the format of the returned picture depends on
// JpegCheck in EditImage.
void TImageEditDlg::FormatClicked(bool fromJpg)
{
    JpegQualityBtn->setEnabled(fromJpg);
    JpegQualityLabel->setEnabled(fromJpg);
}

void TImageEditDlg::QualityPreview()
{
    try {
        // The dialog gets its own copy, separate from the processor's result.
        const std::unique_ptr<TBitmap32> result = m_processor.GetResult()->Copy();
        ShowJpegQualityDialog(*result,
                              m_processor.NeedsTransparency()
                                  ? QStringLiteral("注意：JPGに変換すると、圧縮ノイズのためにうまく透過できない場合があります")
                                  : QString(),
                              this);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    // Set again because the quality may have been changed in the dialog.
    JpegQualityLabel->setText(QualityText());
}

// transparent is read on entry and written only after OK; when the picture is refused or the
// dialog cancelled, it keeps the caller's value.
std::shared_ptr<I_Illust> TImageEditDlg::EditImage(const std::shared_ptr<I_Illust>& source, TPoint aspect,
                                                   bool& transparent)
{
    if (!Editable(source))
        return nullptr;
    TakeSource(source, aspect, transparent);
    if (ExecuteModal(*this) != QDialog::Accepted)
        return nullptr;
    transparent = m_processor.NeedsTransparency();
    // Copied because the marker pixel below must not be written into the processor's own result.
    const std::unique_ptr<TBitmap32> result = m_processor.GetResult()->Copy();
    // Marks the bottom-left pixel, for example (0, 479) in a picture 480 high, before the picture
    // is converted to either format.
    if (transparent)
        result->SetPixelColor(0, result->Height() - 1, m_processor.GetBackColor());
    return JpegCheck->Checked() ? BitmapToJpegIllust(*result) : BitmapIllust(*result);
}

// Effects already set in the processor also go into the result, so rotation alone needs a dialog
// without other settings. An exception from GetResult passes on to the caller.
std::shared_ptr<I_Illust> TImageEditDlg::RotateImage(const std::shared_ptr<I_Illust>& source, TPoint aspect,
                                                     int32_t degrees, bool transparent)
{
    if (!Editable(source))
        return nullptr;
    TakeSource(source, aspect, transparent);
    // Goes straight to the processor; the slider, spin box and check box keep their state, as
    // nothing is shown.
    m_processor.SetRotation(degrees);
    return BitmapIllust(*m_processor.GetResult());
}
