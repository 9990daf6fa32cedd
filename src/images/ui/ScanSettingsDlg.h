#pragma once
// The scanner's own settings before a scan, made from what the scanner offers: its modes,
// its resolution and the area to read (in millimetres). What the scanner does not offer is
// left out. And the progress of the reading, with "ｷｬﾝｾﾙ".

#include "images/SimpleTwain.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// The caption of a scan mode the scanner names (SANE's "Color", "Gray", "Lineart", ...); a
// mode the program does not know keeps the scanner's name.
QString ScanModeCaption(const QString& mode);

class TScanSettingsDlg : public QDialog {
public:
    explicit TScanSettingsDlg(TScanDevice& device, QWidget* parent = nullptr);

    // Runs modally; on OK the settings go to the scanner. False on cancel.
    bool Execute();

    QComboBox* ModeCombo = nullptr;
    QDoubleSpinBox* ResolutionEdit = nullptr;
    QDoubleSpinBox* AreaEdits[4] = {};  // left, top, right, bottom
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The scanner's names of the area's four sides.
    static const char* const AreaOptionNames[4];

private:
    QDoubleSpinBox* NumberEdit(const TScanOption& option);
    void Apply();

    TScanDevice& m_device;
};

// Lets the scan show its progress in a small window with "ｷｬﾝｾﾙ" while events go through;
// answers false once the user cancelled. The window goes when the object does.
class TScanProgress {
public:
    explicit TScanProgress(QWidget* parent);
    ~TScanProgress();
    bool Report(int64_t done, int64_t expected);

private:
    class TWindow;
    TWindow* m_window;
};
