#pragma once
// The program's own printer set-up "ﾌﾟﾘﾝﾀの設定": printer, paper, paper source and orientation.
// The director works on a copy of the chosen printer's record through the control adapters
// and applies it to the printer control only on OK; the form holds no logic.

#include "foundation/ui/CtrlInterf.h"
#include "foundation/ui/GroupBoxSwitch.h"
#include "printing/PrinterControl.h"
#include "printing/PrinterPapers.h"
#include "printing/PrinterRecord.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TComboBoxStringsSelection;
class TButtonTrigger;
class TCtrlCaption;
class TPrinterSetupDialogDirector;

class TPrinterSetupDialog : public QDialog {
public:
    explicit TPrinterSetupDialog(QWidget* parent = nullptr);
    ~TPrinterSetupDialog() override;

    QComboBox* PrinterSelector;
    QPushButton* PropertyBtn;
    QLabel* StateLabel;
    QLabel* DriverLabel;
    QLabel* PortLabel;
    QLabel* commentLabel;
    QComboBox* PaperSelector;
    QComboBox* BinSelector;
    QRadioButton* PortraitBtn;
    QRadioButton* LandscapeBtn;
    QLabel* PortraitImage;
    QLabel* landscapeImage;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QWidget* MakePrinterGroup();
    QWidget* MakePaperGroup();
    QWidget* MakeOrientationGroup();
};

// The orientation pair, off portrait and on landscape, showing the picture of the choice;
// disabled, it shows neither.
class TOrientationSwitch : public TGroupBoxSwitch {
public:
    TOrientationSwitch(QAbstractButton* portrait, QAbstractButton* landscape, QWidget* portraitImage,
                       QWidget* landscapeImage);

    void SetEnabled(bool enabled) override;
    void SetSwitch(bool on) override;

private:
    void ShowPicture();

    QPointer<QWidget> m_portraitImage;
    QPointer<QWidget> m_landscapeImage;
};

class TPrinterSetupDialogDirector {
public:
    explicit TPrinterSetupDialogDirector(TPrinterSetupDialog& form);
    ~TPrinterSetupDialogDirector();
    TPrinterSetupDialogDirector(const TPrinterSetupDialogDirector&) = delete;
    TPrinterSetupDialogDirector& operator=(const TPrinterSetupDialogDirector&) = delete;

    // Listens to the printer control, fills the controls from its selection, and without a
    // printer has "プリンタがありません" told once the dialog is up.
    void Start();
    // Stops listening; OK applies the working record to the printer control.
    void Finish(bool accepted);
    // Start, the modal dialog, Finish: true when OK was pressed.
    bool Run();

    // The printer's settings as the dialog has them; none without a printer.
    TPrinterRecord* WorkingRecord() const { return m_record.get(); }
    // A printer was added, removed or changed in the system while the dialog is open.
    void PrinterListChanged();

    // Told after every change the user makes (not set by the dialog itself).
    std::function<void()> OnChange;

private:
    void PrinterChanged(bool byUser);
    void Refresh();
    void RefreshSelections();
    void FillPrinterList();
    void PropertiesClicked();
    void PaperChanged();
    void BinChanged();
    void OrientationChanged();
    void FireChange();
    bool BinsShown() const;
    void StopListening();

    TPrinterSetupDialog& m_form;
    std::shared_ptr<I_PrinterListener> m_listener;
    bool m_listening = false;
    std::unique_ptr<TPrinterRecord> m_record;
    std::unique_ptr<TPrinterPapers> m_papers;
    std::unique_ptr<TPrinterBins> m_bins;
    std::shared_ptr<TComboBoxStringsSelection> m_printerList;
    std::shared_ptr<TButtonTrigger> m_propertyBtn;
    std::shared_ptr<TComboBoxStringsSelection> m_paperList;
    std::shared_ptr<TComboBoxStringsSelection> m_binList;
    std::shared_ptr<TCtrlCaption> m_stateLabel;
    std::shared_ptr<TCtrlCaption> m_driverLabel;
    std::shared_ptr<TCtrlCaption> m_portLabel;
    std::shared_ptr<TCtrlCaption> m_commentLabel;
    std::shared_ptr<TOrientationSwitch> m_orientation;
    std::shared_ptr<TButtonTrigger> m_okBtn;
    std::shared_ptr<TButtonTrigger> m_cancelBtn;
};

// Creates the dialog, runs it and frees it: true when OK was pressed.
bool ShowPrinterSetupDialog(QWidget* parent = nullptr);
