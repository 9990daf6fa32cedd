#pragma once
// "画像出力": the face open in the face editor put out alone, as an image file of a chosen
// resolution or pixel size, or on the printer centred on its paper. One model per tab; each
// tab and the preview show what its model recorded.

#include "printing/CardOutputModel.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class TCoordEditor;
class TEditingUnit;
class TMySpinEdit;

// A box whose picture a function paints.
class TOutputPaintBox : public QWidget {
public:
    explicit TOutputPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void(QPainter&)> Paint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TOneCardDlg : public QDialog {
public:
    explicit TOneCardDlg(QWidget* parent = nullptr);
    ~TOneCardDlg() override;

    // Takes the face and its drawing context and runs the dialog modally: true once the face
    // was put out.
    bool Run(TCardObject& face, TDrawingContext& context);
    // Takes the face without showing the dialog.
    void TakeFace(TCardObject& face, TDrawingContext& context);

    // The save dialog: the chosen file, or empty for cancel. Replaceable for tests.
    std::function<QString(const QString& folder, const QString& filter)> AskFileName;
    // The folder the first export proposes (the user's image folder); later exports propose
    // the folder of the last one.
    static void SetInitialFolder(const QString& folder);

    TFileOutputModel& FileModel() { return *m_fileModel; }
    TPrinterOutputModel& PrinterModel() { return *m_printerModel; }
    // The "出力" button: exports or prints, then closes; a refused or failed export stays.
    void OutputClicked();
    // The file name with the default extension added to a name without one.
    static QString WithDefaultExtension(const QString& path, const char* extension);

    QTabWidget* OutputNotebook;
    QGroupBox* FileKindGroup;
    QRadioButton* KindButtons[3];
    QGroupBox* SizeGroup;
    TMySpinEdit* DPIEdit;
    TMySpinEdit* PixelWidthEdit;
    TMySpinEdit* PixelHeightEdit;
    QGroupBox* QualityGroup;
    QLabel* JpegQualityLabel;
    QPushButton* JpegQualityBtn;
    TMySpinEdit* CopiesEdit;
    QCheckBox* FrameCheck;
    QCheckBox* TomboCheck;
    QWidget* MarginEditPanel;
    QLabel* MarginEditLabel;
    QLabel* SelectedPrinter;
    QLabel* SelectedPaper;
    QPushButton* PrSetupBtn;
    QLabel* CardSizeLabel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QTabWidget* PreviewNote;
    QScrollArea* RealScroll;
    TOutputPaintBox* RealPaintBox;
    TOutputPaintBox* ImagePaintBox;

protected:
    bool event(QEvent* event) override;
    // Enter in a number field moves on to the next control instead of pressing "出力".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeFilePage();
    QWidget* MakePrinterPage();
    QWidget* MakePreview();
    void HookControls();
    void TabSwitched();
    void RefreshFileTab();
    void RefreshPrinterTab();
    void ShowPrinterInfo();
    void PaintRealSize(QPainter& painter) const;
    void PaintFitted(QPainter& painter, const QSize& box) const;
    bool ExportFile();
    void PrintFace();
    void PrinterSetup();

    std::unique_ptr<TFileOutputModel> m_fileModel;
    std::unique_ptr<TPrinterOutputModel> m_printerModel;
    std::unique_ptr<TCoordEditor> m_marginEditor;
    TCoordValue m_margin;
    TCardObject* m_face = nullptr;
    bool m_refreshing = false;
};

// Creates the dialog over the face editor's face, runs it and frees it; nothing without a
// face. The main window's one-face output action calls it.
void ShowOneCardDialog(TEditingUnit& unit, QWidget* parent = nullptr);
// The JPEG quality dialog over a rendered face: true when the user chose a quality (then
// GetJpegQuality tells it). Until the images library installs it, "品質ﾌﾟﾚﾋﾞｭｰ" is disabled.
void SetJpegQualityDialog(std::function<bool(const QImage& face, QWidget* parent)> dialog);
