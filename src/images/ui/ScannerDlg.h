#pragma once
// "スキャナー読込": the user picks a scanner, scans with its settings, sees the result and
// pastes it as a picture. TScannerReader runs the scans for the dialog and keeps the last
// one that came through.

#include "document/illust/Illust.h"
#include "images/SimpleTwain.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QPushButton;
class QScrollArea;
class TPaintablePanel;
class TScannerDlg;

class TScannerReader {
public:
    explicit TScannerReader(TScannerDlg& dialog) : m_dialog(dialog) {}

    // Fills names with the scanners and answers the index of the one used last in this run
    // (0 when none of them). Raises ETwainException "TWAINデータソースがありません" without
    // a scanner.
    int ListSources(QStringList& names);
    // Scans with the named scanner; only a scan that came through replaces the kept one.
    void Scan(const QString& name);
    const TBitmap* Scanned() const { return m_scanned.get(); }

    // The scanner used last in this run of the program.
    static QString& LastSourceName();

    TSimpleTwain Twain;

private:
    TScannerDlg& m_dialog;
    std::unique_ptr<TBitmap> m_scanned;
};

class TScannerDlg : public QDialog {
public:
    explicit TScannerDlg(QWidget* parent = nullptr);

    // Lists the scanners; false, after their message, when there is none to use.
    bool Setup();
    // The scanned picture as a new image holder; none without a scan.
    std::shared_ptr<I_Illust> Picture() const;

    QComboBox* SourceSelection;
    QPushButton* ScanBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QScrollArea* ScrollBox;
    TPaintablePanel* PaintBox;
    TScannerReader Reader{*this};

private:
    void ScanClicked();
    void PaintScan();
};

// Runs the dialog: the scanned picture on "貼り付け", none otherwise. Scanner failures are
// shown as messages.
std::shared_ptr<I_Illust> RunScannerDialog(QWidget* parent = nullptr);
