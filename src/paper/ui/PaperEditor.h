#pragma once
// The editor dialog of a paper kind: it works on a copy of the paper and hands the copy's
// values back only on OK. Every editor has the size list with the sheet's width and height,
// a preview of the copy, a status bar that tells why OK is disabled, and the buttons
// "元に戻す", "テスト印刷", "ﾌﾟﾘﾝﾀｰ設定", "OK" and "ｷｬﾝｾﾙ".

#include "paper/PaperType.h"
#include "platform/Types.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class TCanvas;
class TCoordEditor;
class TLabelShapeControls;
class TPaintablePanel;

class TPaperEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 588;
    static constexpr int MinimumHeight = 500;

    ~TPaperEditor() override;

    // Edits paper: true when the user confirmed with OK, and paper then holds the values of
    // the copy. caption: the paper's name for the title, empty for a new paper, which takes the
    // kind's defaults first. systemPaper is not used by the editors.
    virtual bool Edit(TPaperType& paper, const AnsiString& caption, bool systemPaper) = 0;

    TPaperType& WorkingCopy() const { return *m_working; }
    QComboBox* SizeList() const { return m_sizeList; }
    TCoordEditor* SheetWidthEditor() const { return m_sheetWidth; }
    TCoordEditor* SheetHeightEditor() const { return m_sheetHeight; }
    QPushButton* RevertButton() const { return m_revert; }
    QPushButton* TestPrintButton() const { return m_testPrint; }
    QPushButton* PrinterSetupButton() const { return m_printerSetup; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* StatusBar() const { return m_status; }
    QWidget* PreviewPanel() const { return m_previewPanel; }
    // The paint box inside the preview panel, sized like the sheet.
    TPaintablePanel* PreviewBox() const { return m_previewBox; }
    // The status text now shown; empty when the copy can be used.
    QString StatusText() const;

protected:
    explicit TPaperEditor(QWidget* parent = nullptr);

    // Sets the title, takes a copy of paper, loads the controls and runs the dialog; on OK
    // paper takes the copy's values.
    bool Run(TPaperType& paper, const AnsiString& caption);
    TPaperType& Source() const { return *m_source; }

    // A kind's own controls, in rows under the sheet size: a caption with its control, or a
    // control across both columns.
    QLabel* AddField(const QString& caption, QWidget* control);
    void AddField(QWidget* control);
    // "ﾗﾍﾞﾙ形状" and "印刷柄" of the label controls.
    QLabel* AddShapeFields(const TLabelShapeControls& controls);

    // Binds every control to the copy.
    virtual void LoadControls() = 0;
    // An entry of the size list was chosen (after the sheet took its size).
    virtual void SheetSizeChosen() {}
    // The user typed a sheet size.
    virtual void SheetSizeTyped() {}
    // After any change: the size list matched, the preview laid out, the status and buttons
    // brought up to date, the preview repainted.
    void Changed();
    // The copy's sheet and labels in the paint box: white with a black outline, then its labels.
    virtual void PaintPreview(TCanvas& canvas, const TRect& box);
    // The paint box was placed anew.
    virtual void PreviewLaidOut() {}
    // Binds the sheet's width and height editors and matches the size list.
    void LoadSheetSize();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeSheetSizeFields();
    QWidget* MakeButtons();
    void MatchSizeList();
    void SizeChosen(int index);
    void LayoutPreview();
    void Revert();
    void TestPrint();
    void PrinterSetup();

    TPaperType* m_source = nullptr;
    std::unique_ptr<TPaperType> m_working;
    QGridLayout* m_fields = nullptr;
    QComboBox* m_sizeList = nullptr;
    TCoordEditor* m_sheetWidth = nullptr;
    TCoordEditor* m_sheetHeight = nullptr;
    QPushButton* m_revert = nullptr;
    QPushButton* m_testPrint = nullptr;
    QPushButton* m_printerSetup = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_previewPanel = nullptr;
    TPaintablePanel* m_previewBox = nullptr;
};

// A kind's editor as the paper manager runs it: a dialog of its own for each edit.
template <class TEditor>
bool ExecutePaperEditor(TPaperType& paper, const AnsiString& caption, bool systemPaper)
{
    TEditor editor;
    return editor.Edit(paper, caption, systemPaper);
}
