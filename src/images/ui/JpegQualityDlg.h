#pragma once
// "JPEG圧縮品質の設定": a bitmap compressed at a chosen quality, shown as the JPEG decodes,
// with the sizes before and after. OK makes the chosen quality the program's JPEG quality.

#include "document/illust/Illust.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TMySpinEdit;
class TMyTrackBar;
class TPaintablePanel;

class TJpegQualityDlg : public QDialog {
public:
    explicit TJpegQualityDlg(QWidget* parent = nullptr);

    // Runs modally over the bitmap (which stays the caller's), with the warning shown when
    // one is given. The last compressed image on OK; none on cancel.
    std::shared_ptr<I_Illust> Run(TBitmap& bitmap, const QString& warning = {});

    QGroupBox* QualityGroup;
    TMyTrackBar* QualityTrack;
    TMySpinEdit* QualityEdit;
    QGroupBox* SizeBox;
    QLabel* BMPFileSizeLabel;
    QLabel* JPGFileSizeLabel;
    QScrollArea* ScrollBox;
    TPaintablePanel* PaintBox;
    QLabel* WarnPanel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QGroupBox* MakeQualityGroup();
    QGroupBox* MakeSizeBox();
    void Compress();
    void TrackChanged();
    void PaintResult();

    TBitmap* m_bitmap = nullptr;
    int64_t m_bitmapSize = 0;
    std::shared_ptr<I_Illust> m_compressed;
    bool m_filling = false;
};

// Runs the dialog over the bitmap; the compressed image on OK, none on cancel.
std::shared_ptr<I_Illust> ShowJpegQualityDialog(TBitmap& bitmap, const QString& warning = {}, QWidget* parent = nullptr);

// "1,234,567 ﾊﾞｲﾄ": grouped with "," whatever the locale.
QString ByteCountText(int64_t bytes);
