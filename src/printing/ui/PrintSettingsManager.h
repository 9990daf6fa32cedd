#pragma once
// The controller behind the print tab: binds its controls to the current design's print
// settings, writes every change straight into them, keeps the dependent controls and the two
// totals current, and starts the preview, the printer set-up and printing.

#include "foundation/Coordinate.h"

#include <QObject>
#include <functional>
#include <memory>

class TCoordEditor;
class TPrintingInfo;
class TPrintSettingsPanel;
class TSheetObject;

class TPrintSettingsManager {
public:
    // Routes the panel's control events here and builds the two length entries.
    explicit TPrintSettingsManager(TPrintSettingsPanel& panel);
    ~TPrintSettingsManager();
    TPrintSettingsManager(const TPrintSettingsManager&) = delete;
    TPrintSettingsManager& operator=(const TPrintSettingsManager&) = delete;

    // Binds the design's settings, fitted to the design; false (and the panel unbound) without
    // a design or without an installed printer, which is told.
    bool BindSheet(TSheetObject* sheet);
    void ControlChanged(QObject* control);
    void UpdateControls();
    // Asks to start with the printer's paper, then runs the job; true once it ran, whatever
    // its result.
    bool Print();
    // Drops the print-time record selection; save marks the settings used, keeps the current
    // printer in them and writes the side file, otherwise the stored printer becomes current.
    void Commit(bool save);
    void ShowPrinterName();
    // Moves the focus off the entry fields so that what was typed there is delivered; false
    // when the page list typed was refused (the user told).
    bool CommitPendingEntry();

    TSheetObject* Sheet() const { return m_sheet; }
    // Bound to the sheet as its paper is now: a paper change since needs binding anew.
    bool BoundAsItIs(const TSheetObject& sheet) const;
    TPrintingInfo* Settings() const { return m_settings; }
    // -1 without merge data.
    int32_t RecordCount() const { return m_recordCount; }
    int32_t SheetTotal() const { return m_sheetTotal; }
    int32_t LabelTotal() const { return m_labelTotal; }
    // The counts of merge data read again since they were counted (a view's step that found
    // the file changed, the grid's refresh), or now unread, counted anew.
    void FollowMergeDataCount();

    // After the printer set-up: the main window repaints its sheet view.
    std::function<void()> OnPrinterSetupDone;

private:
    struct TTotals {
        int64_t Labels = 0;
        int64_t Sheets = 0;
    };
    void Hook();
    void Unbind();
    void FitPrinterPaper();
    void PrepareCounts(int32_t labelsPerSheet);
    void UpdateStartLabel(int32_t labelsPerSheet);
    void UpdateNumberingRange();
    void UpdateMergeControls();
    void UpdateCopies();
    void UpdateOptions();
    TTotals ComputeTotals(int32_t labelsPerSheet) const;
    void ShowTotals(const TTotals& totals);
    bool ChangeCountControl(QObject* control);
    bool ChangeMergeControl(QObject* control);
    bool ChangeOutputControl(QObject* control);
    bool RunButton(QObject* control);
    void TakePageList(const QString& text);
    void CouplePrintPaths();
    void Preview();
    void PrinterSetup();
    // "ページ指定" is chosen and names no page of the job.
    bool NoPagesChosen() const;
    bool StartLabelOptionOn() const;
    // A grid with a face per label: a whole sheet takes one count or record.
    bool OneCountPerSheet() const;
    int32_t LabelsPerSheet() const;
    int32_t DefaultCount() const;
    int32_t MergeDataCount(bool printSelection) const;
    // False (the user told) when the design's merge data cannot be read, or read again fill
    // no label. Data read again since the panel counted them (their file changed) are
    // counted anew.
    bool MergeDataReadable();

    TPrintSettingsPanel& m_panel;
    bool m_updating = false;
    std::unique_ptr<TCoordEditor> m_vertEditor;
    std::unique_ptr<TCoordEditor> m_horzEditor;
    TSheetObject* m_sheet = nullptr;
    TPrintingInfo* m_settings = nullptr;
    int32_t m_recordCount = -1;
    int32_t m_boundLabels = 0;
    TCoordValue m_objectOffset{200};
    int32_t m_sheetTotal = 0;
    int32_t m_labelTotal = 0;
    bool m_pageListRefused = false; // since the last commit of the pending entry
};
