#pragma once
// "画像加工": a picture cropped, trimmed to a shape from the pattern folder with a faded
// edge, turned into a tinted monochrome, lightened, rotated, laid over a back colour and
// stored as a bitmap or a JPEG. The crop control chooses the part, the processor does the
// work and caches each stage, the preview shows the result.

#include "ImageEd/ImageProcessor.h"
#include "document/illust/Illust.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMyCheckBox;
class TMyColorComboBox;
class TMySpinEdit;
class TMyTrackBar;
class TPaintablePanel;
class TPatternSelector;
class TRectCutter;

// Pictures wider or higher than this are refused: the distance map's vectors are 16 bits.
constexpr int32_t MaxEditableSide = 16000;

class TImageEditDlg : public QDialog {
public:
    explicit TImageEditDlg(QWidget* parent = nullptr);
    ~TImageEditDlg() override;

    // Runs modally on the source; aspect (0, 0) lets the crop take any shape. With
    // transparent set, the source's transparent area is cut away too and its transparent
    // colour is the back colour. The edited picture on OK (transparent then tells whether it
    // needs its transparent colour, which its bottom-left pixel carries); none on cancel.
    std::shared_ptr<I_Illust> EditImage(const std::shared_ptr<I_Illust>& source, TPoint aspect, bool& transparent);
    // Without showing anything: the whole picture turned by degrees.
    std::shared_ptr<I_Illust> RotateImage(const std::shared_ptr<I_Illust>& source, TPoint aspect, int32_t degrees,
                                          bool transparent);

    TImageProcessor& Processor() { return m_processor; }
    TRectCutter* Cutter() const { return m_cutter; }
    TPatternSelector* Patterns() const { return m_patterns; }
    // The preview as shown: turned when the rotation is on.
    const TBitmap32* ShownPreview() const;

    TMyCheckBox* TrimmingCheck;
    TMyCheckBox* ShadeOffCheck;
    TMyTrackBar* ShadeOffTrackbar;
    TMySpinEdit* ShadeOffSpin;
    TMyCheckBox* MonoToneCheck;
    TMyColorComboBox* MonoToneCombo;
    TMyCheckBox* HalfToneCheck;
    TMyTrackBar* HalfToneTrackbar;
    TMySpinEdit* HalfToneSpin;
    TMyCheckBox* RotationCheck;
    TMyTrackBar* RotationTrackbar;
    TMySpinEdit* RotationSpin;
    QPushButton* Left180Btn;
    QPushButton* Left90Btn;
    QPushButton* CenterBtn;
    QPushButton* Right90Btn;
    QPushButton* Right180Btn;
    TMyColorComboBox* BackColorCombo;
    TMyCheckBox* JpegCheck;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QWidget* EditPanel;
    QLabel* ArrowImage;
    TPaintablePanel* PreviewBox;
    // Kept hidden in their first state, their handlers working all the same.
    QGroupBox* EnableSelectionRadio;
    QRadioButton* SelectedAreaRadio;
    QRadioButton* WholeImageRadio;
    TMyCheckBox* TrimReverseCheck;
    TMyCheckBox* NoShadeBoundsCheck;
    QGroupBox* FormatGroup;
    QRadioButton* JPGCheck;
    QRadioButton* BMPCheck;
    QPushButton* JpegQualityBtn;
    QLabel* JpegQualityLabel;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakePictureColumn();
    QWidget* MakeTrimmingGroup();
    QWidget* MakeToneGroups();
    QWidget* MakeRotationGroup();
    QWidget* MakeHiddenControls();
    QWidget* MakeSliderRow(TMyTrackBar*& track, TMySpinEdit*& spin, const QString& low, const QString& high,
                           int minimum, int maximum);
    void BindEffect(TMyCheckBox* check, TMyTrackBar* track, TMySpinEdit* spin, void (TImageProcessor::*set)(int32_t),
                    void (TImageEditDlg::*after)());
    void HookControls();
    void SetRotationTo(int degrees);

    void TakeSource(const std::shared_ptr<I_Illust>& source, TPoint aspect, bool transparent);
    void SelectionChanged();
    void RebuildTrimMask();
    void Refresh();
    void RebuildPreview();
    void RebuildRotatedPreview();
    void PaintPicture(QPainter& painter);
    // A picture of the editor as the face will show it: with a transparent source the back
    // colour lets the face through.
    QImage AsShown(const QImage& picture) const;
    void PaintProcessed(QPainter& painter, const TRect& onScreen);
    void PaintPreview();
    void OKClicked();
    void FormatClicked(bool fromJpg);
    void QualityPreview();

    TRectCutter* m_cutter = nullptr;
    TPatternSelector* m_patterns = nullptr;
    TImageProcessor m_processor;
    std::shared_ptr<I_Illust> m_source;
    // The source is drawn transparently: its transparent area and whatever is cut away show
    // the face, so the pictures show them over checkers.
    bool m_transparent = false;
    std::unique_ptr<TBitmap1> m_transparencyMask;
    std::unique_ptr<TBitmap32> m_preview;
    std::unique_ptr<TBitmap32> m_rotatedPreview;
    bool m_patternsLoaded = false;
};
