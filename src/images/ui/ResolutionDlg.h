#pragma once
// "画像のサイズ変更": an image drawn at another pixel size, smoothed when it shrinks, and
// handed back as a bitmap or as a JPEG at the program's quality.

#include "document/illust/Illust.h"
#include "images/ImageFileList.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMyCheckBox;
class TMySpinEdit;

class TResolutionDlg : public QDialog {
public:
    explicit TResolutionDlg(QWidget* parent = nullptr);

    // Runs modally over the image: the resized image on OK, none on cancel.
    std::shared_ptr<I_Illust> Execute(const std::shared_ptr<I_Illust>& image);
    // The "OK" button: renders the chosen size and closes; a size the platform cannot hold
    // is told and the dialog stays.
    void OKClicked();

    TMySpinEdit* ManualWidthEdit;
    TMySpinEdit* ManualheightEdit;
    QLabel* BeforeWidthLabel;
    QLabel* BeforeHeightLabel;
    QLabel* BeforeTypeLabel;
    TMyCheckBox* SmoothCheck;
    QRadioButton* JPGCheck;
    QRadioButton* BMPCheck;
    QLabel* JpegQualityLabel;
    QPushButton* JpegQualityBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QGroupBox* MakeSizeGroup();
    QGroupBox* MakeBeforeGroup();
    QGroupBox* MakeFormatGroup();
    void WidthChanged();
    void HeightChanged();
    void Refresh();
    std::unique_ptr<TBitmap> Render() const;
    void QualityPreview();

    std::shared_ptr<I_Illust> m_image;
    std::shared_ptr<I_Illust> m_result;
};

std::shared_ptr<I_Illust> ShowResolutionDialog(const std::shared_ptr<I_Illust>& image, QWidget* parent = nullptr);
