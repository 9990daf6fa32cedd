#pragma once
// The main window's print tab: the pages "印刷設定" and "印刷オプション" and the bottom strip
// with the totals, the printer's name and the set-up, preview and print buttons. The form
// holds the controls; its TPrintSettingsManager binds them to the current design.

#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TMySpinEdit;
class TPrintSettingsManager;
class TSheetObject;

class TPrintSettingsPanel : public QWidget {
public:
    explicit TPrintSettingsPanel(QWidget* parent = nullptr);
    ~TPrintSettingsPanel() override;

    TPrintSettingsManager& Manager() const { return *m_manager; }
    // The design the tab follows: bound at once while the tab shows (again after its paper
    // changed), else when it is shown next, as selecting the print tab binds it; none unbinds
    // at once.
    void SetSheet(TSheetObject* sheet);

    QLabel* HeaderLabel;
    QTabWidget* PageControl;
    // "印刷設定"
    QGroupBox* PrnPutinPanel;
    QLabel* RecordAllCountLabel;
    QRadioButton* AllPageRatio;
    QRadioButton* SelectPageRatio;
    QLineEdit* SelectPageEdit;
    TMySpinEdit* NumberCopiesSpin;
    QCheckBox* ContinuousCopyCheck;
    TMySpinEdit* IterationSpin;
    QCheckBox* UseRemoveLabelCheck;
    TMySpinEdit* RemoveLabelNumSpin;
    // "印刷オプション"
    QWidget* TopAdjustEdit;
    QWidget* LeftAdjustEdit;
    QCheckBox* FrameCheck;
    QCheckBox* BitmapCheck;
    QCheckBox* MirrorCheck;
    QCheckBox* VertReverseCheck;
    // Kept hidden: the panel still fills them, so that what a side file holds stays in force.
    QCheckBox* UseStartNumberCheck;
    TMySpinEdit* StartNumberEdit;
    TMySpinEdit* EndNumberEdit;
    QRadioButton* AllRecordRatio;
    QRadioButton* SelectRecordRatio;
    QPushButton* RecSelBtn;
    QCheckBox* PageNumberCheck;
    QCheckBox* TomboCheck;
    QCheckBox* FromLastCheck;
    QPushButton* SaveBtn;
    // The bottom strip.
    QLabel* PrintLabelNumPanel;
    QLabel* PrintSheetNumPanel;
    QLabel* PrinterNamePanel;
    QPushButton* PrnSetBtn;
    QPushButton* PreviewBtn;
    QPushButton* PrintBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeSettingsPage();
    QWidget* MakeOptionsPage();
    QWidget* MakeHiddenControls();
    QWidget* MakeBottomStrip();

    std::unique_ptr<TPrintSettingsManager> m_manager;
    TSheetObject* m_sheet = nullptr;
};
