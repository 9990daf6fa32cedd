#pragma once
// A folder browser: a small dialog over the folder tree rooted at a special folder, with a
// title above the tree, an optional status text below it, OK and "ｷｬﾝｾﾙ". The special folders
// keep the numbers the design files' world knows them by; the desktop, the documents, the
// drives, the templates, the fonts and the application data have a place here, the others
// do not.

#include <QFlags>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QWidget;
class TFolderView;

class TSelectFolderDialog {
public:
    enum class TSpecialFolder {
        sfDesktop = 0x00, sfPrograms = 0x02, sfControls = 0x03, sfPrinters = 0x04, sfPersonal = 0x05,
        sfFavorites = 0x06, sfStartup = 0x07, sfRecent = 0x08, sfSendTo = 0x09, sfBitnucket = 0x0A,
        sfStartMenu = 0x0B, sfDesktopDirectory = 0x10, sfDrives = 0x11, sfNetWork = 0x12, sfNetHood = 0x13,
        sfFonts = 0x14, sfTemplates = 0x15, sfCommon_StartMenu = 0x16, sfCommon_Programs = 0x17,
        sfCommon_Startup = 0x18, sfCommon_DesktopDirectory = 0x19, sfAppData = 0x1A, sfPrintHood = 0x1B,
    };
    // Only the first and the third change what the dialog does: OK only on a folder, and a
    // status text under the tree.
    enum class TSelectFolderOption {
        bifReturnOnlyFSDIRs = 0x0001, bifDontGoBelowDomain = 0x0002, bifStatusText = 0x0004,
        bifReturnFSAncestors = 0x0008, bifBrowseForComputer = 0x1000, bifBrowseForPrinter = 0x2000,
        bifBrowseIncludeFiles = 0x4000,
    };
    using TSelectFolderOptions = QFlags<TSelectFolderOption>;

    // owner: the window the dialog belongs to (the active window when none).
    explicit TSelectFolderDialog(QWidget* owner = nullptr);
    ~TSelectFolderDialog();
    TSelectFolderDialog(const TSelectFolderDialog&) = delete;
    TSelectFolderDialog& operator=(const TSelectFolderDialog&) = delete;

    // False, without showing anything, when the root folder has no place here; true when
    // the user chose a folder, FolderPath then holding it.
    bool Execute();

    // Shown at once while the dialog is open.
    void SetStatusText(const QString& text);
    const QString& StatusText() const { return m_statusText; }

    TSpecialFolder RootFolder = TSpecialFolder::sfDesktop;
    TSpecialFolder InitialFolder = TSpecialFolder::sfDrives;
    QString Title;
    TSelectFolderOptions Options = TSelectFolderOption::bifReturnOnlyFSDIRs;
    std::function<void(TSelectFolderDialog* sender)> OnInitialized;
    // The newly selected folder; empty for a place without one.
    std::function<void(TSelectFolderDialog* sender, const QString& path)> OnSelChanged;

    QString FolderPath;

private:
    struct TPlace;
    static TPlace PlaceOf(TSpecialFolder folder);
    // Selects the initial folder, then follows the selection.
    void Initialize(QDialog& form, TFolderView& view);
    void SelectionChanged(QDialog& form, TFolderView& view);

    QWidget* m_owner;
    QString m_statusText;
    // The open dialog's status line.
    QPointer<QLabel> m_statusLabel;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSelectFolderDialog::TSelectFolderOptions)
