#pragma once
// The print preview: the pages of a print document as they will print, one at a time, front
// and back side by side for double-sided printing, at a zoom in dots per inch, with printing
// of the page on show.

#include "printing/PrintingDlgInterface.h"
#include "printing/SimplePrintDocument.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QTabBar;
class QToolButton;
class TEnvPreviewerExt;
class TPaperPreviewBox;

class TPreViewer : public QDialog {
public:
    explicit TPreViewer(QWidget* parent = nullptr);
    ~TPreViewer() override;

    // Opens (Open), runs modally and stores the zoom and placement (Close).
    void Execute(const TPrintDocumentRef& document, I_PrintingDlg& printing, TEnvPreviewerExt* settings);
    // Takes the document and the settings' placement and zoom (0: fit the page), shows page 1.
    void Open(const TPrintDocumentRef& document, I_PrintingDlg& printing, TEnvPreviewerExt* settings);
    // Stores the zoom and placement and lets the document go.
    void Close();

    // Pages 1..count; out-of-range values are brought into range.
    void ShowPage(int page);
    bool BothSides() const;

    QSpinBox* PageSelect;
    QLabel* PageCount;
    QToolButton* FirstBtn;
    QToolButton* PriorBtn;
    QToolButton* NextBtn;
    QToolButton* LastBtn;
    QSpinBox* DPI;
    QPushButton* ZoomAllBtn;
    QPushButton* ZoomInBtn;
    QPushButton* ZoomOutBtn;
    QPushButton* PrintBtn;
    QPushButton* OKBtn;
    QTabBar* SideTabset;
    QWidget* MainPanel;
    TPaperPreviewBox* Boxes[2];

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A preview opened without a stored zoom fits the page once the window has its size.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MakeTopPanel();
    void LayoutBoxes();
    void FitPending();
    void ShowPageCount();
    void ShowPageGraphics();
    void UpdateNavigator();
    void TakeZoom(int dpi);
    void ForEachBox(const std::function<void(TPaperPreviewBox&)>& apply);
    void PrintThisPage();

    TPrintDocumentRef m_document;
    I_PrintingDlg* m_printing = nullptr;
    TEnvPreviewerExt* m_settings = nullptr;
    bool m_fitPending = false;
};

// Creates the preview, runs it and frees it.
void ShowPreview(const TPrintDocumentRef& document, I_PrintingDlg& printing, TEnvPreviewerExt* settings);

// The page on show in a preview as a one-page document of one copy with settings of its own.
class TOnePageDoc : public TSimplePrintDocument {
public:
    explicit TOnePageDoc(TPrintDocumentRef previewed);
    ~TOnePageDoc() override;

    std::shared_ptr<TGraphicsRecorder> GetPageGraphic(TPageSide side) override;
    bool SourceAsRead() override { return m_previewed->SourceAsRead(); }

private:
    TOnePageDoc(TPrintDocumentRef previewed, std::unique_ptr<TPrintingInfo> settings);

    TPrintDocumentRef m_previewed;
    std::unique_ptr<TPrintingInfo> m_ownSettings;
};
