#pragma once
// "環境設定": the user's five data folders, the input method for text objects and the font of
// new text. OK stores every folder (the settings tree is written at once), the other values
// in the settings object (written when the program ends); the main window, which this library
// cannot see, is told through hooks.

#include "platform/AnsiString.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEnviron;
class TFontNameSelector;
class TFontSizeSelectorEx;
class TMySpinButton;

struct TEnvironDlgHooks {
    // The main window shows what changed.
    std::function<void()> RefreshMainWindow;
    // The template chooser, and the image library's grid, show their new folder.
    std::function<void(const AnsiString& folder)> TemplateFolderChanged;
    std::function<void(const AnsiString& folder)> ImageLibraryFolderChanged;
};

class TEnvironDlg : public QDialog {
    Q_OBJECT
public:
    // One row per data folder, in the order of UserDirectories().
    static constexpr int RowCount = 5;

    TEnvironDlg(TEnviron& environ, TEnvironDlgHooks hooks, QWidget* parent = nullptr);

    QLabel* CaptionLabel(int row) const { return m_rows.at(static_cast<size_t>(row)).Caption; }
    QLineEdit* PathEdit(int row) const { return m_rows.at(static_cast<size_t>(row)).Edit; }
    QPushButton* RefButton(int row) const { return m_rows.at(static_cast<size_t>(row)).RefButton; }
    QPushButton* DefaultButton(int row) const { return m_rows.at(static_cast<size_t>(row)).DefaultButton; }
    QCheckBox* FEPCheck() const { return m_fepCheck; }
    QComboBox* FontNameCombo() const { return m_fontNameCombo; }
    QComboBox* FontSizeCombo() const { return m_fontSizeCombo; }
    TMySpinButton* FontSizeUpDown() const { return m_fontSizeUpDown; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

private:
    struct TRow {
        QLabel* Caption = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* RefButton = nullptr;
        QPushButton* DefaultButton = nullptr;
    };

    QGroupBox* CreateFolderGroup();
    QGroupBox* CreateInputGroup();
    QGroupBox* CreateFontGroup();
    void ShowSettings();
    void Browse(int row);
    void Reset(int row);
    void OkClick();
    // The five edits as model paths.
    std::array<AnsiString, RowCount> ReadPaths() const;
    void StoreSettings(const std::array<AnsiString, RowCount>& paths);

    TEnviron& m_environ;
    TEnvironDlgHooks m_hooks;
    std::array<TRow, RowCount> m_rows{};
    QCheckBox* m_fepCheck = nullptr;
    QComboBox* m_fontNameCombo = nullptr;
    QComboBox* m_fontSizeCombo = nullptr;
    TMySpinButton* m_fontSizeUpDown = nullptr;
    // Owned by their combo boxes.
    TFontNameSelector* m_fontName = nullptr;
    TFontSizeSelectorEx* m_fontSize = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Runs the dialog once over the settings.
void ShowEnvironDialog(TEnviron& environ, const TEnvironDlgHooks& hooks, QWidget* parent = nullptr);
