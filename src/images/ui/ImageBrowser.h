#pragma once
// "画像ファイルブラウザ": the user picks the picture of an image object, of a face's
// background or of a paper's background, from the image library, removable media, the user
// image folder, the folder history or any folder of the tree, with thumbnails, a preview
// and the file's details. A scanner, the resize dialog or the image editor can make the
// picture instead, a single colour can stand for it, and files can be registered into the
// user image folder, written there or deleted.

#include "document/illust/Illust.h"
#include "images/ImageFileList.h"
#include "platform/Color.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;
class TFolderView;
class TImageFileListBox;
class TPaintablePanel;

// No colour chosen.
inline constexpr TColor NoImageColor = clNone;

// Which optional controls a caller shows.
struct TImageBrowserOptions {
    bool AspectCheck = false;
    bool ClearButton = false;
    bool NoPrintCheck = false;
    bool ColourAllowed = false;
};

// What the browser hands back. Not accepted: nothing is changed. Cleared: the caller
// removes its picture. Otherwise a picture, or a colour other than NoImageColor.
struct TImageBrowserAnswer {
    bool Accepted = false;
    bool Cleared = false;
    std::shared_ptr<I_Illust> Picture;
    TColor Colour = NoImageColor;
    bool KeepAspect = true;
    bool NoPrint = false;
};

class TImageBrowser : public QDialog {
public:
    explicit TImageBrowser(QWidget* parent = nullptr);
    ~TImageBrowser() override;

    TImageBrowserAnswer Execute(const std::shared_ptr<I_Illust>& current, const TImageBrowserOptions& options,
                                TColor colour = NoImageColor, bool noPrint = false);

    // Lists the folder (the tree selects it when it can).
    void ShowFolder(const QString& folder);
    QString ShownFolder() const { return m_folder; }
    // Runs the source menu entry of that index (library folders, special folders, drives,
    // history).
    void ChooseSource(int index);
    const QStringList& SourcePaths() const { return m_sources; }
    // One step of the filling; false when nothing was left to fill.
    bool StepWorker();
    bool WorkerRunning() const { return m_worker.isActive(); }
    const TImageFileList& FileList() const { return m_list; }
    // Selects the row of that index as a click does.
    void SelectRow(int row);
    std::shared_ptr<I_Illust> CurrentPicture() const { return m_picture; }
    TColor CurrentColour() const { return m_colour; }
    QString ChosenPath() const { return m_chosenPath; }

    QPushButton* LibBtn;
    QPushButton* MediaBtn;
    QPushButton* UserFolderBtn;
    QPushButton* HistoryBtn;
    QMenu* LibMenu;
    QMenu* MediaMenu;
    QMenu* HistoryMenu;
    TFolderView* FolderTree;
    TImageFileListBox* ImageList;
    QToolButton* LargeBtn;
    QToolButton* MiddleBtn;
    QToolButton* DetailBtn;
    QCheckBox* SmoothCheck;
    QPushButton* ScanBtn;
    QPushButton* ResolutionBtn;
    QPushButton* EffectBtn;
    QPushButton* ColorBtn;
    QPushButton* UserBtn;
    QPushButton* FolderBtn;
    QPushButton* DeleteBtn;
    QCheckBox* SaveAspectCheck;
    QCheckBox* NoPrintCheck;
    QPushButton* ClearBtn;
    QPushButton* OKBtn;
    QGroupBox* AutoSizeGroup;
    QRadioButton* AutoSizeButtons[4];
    TPaintablePanel* PaintBox;
    QLabel* DetailLabels[6];
    QSplitter* MainSplitter;
    QSplitter* BrowsSplitter;

private:
    // Construction (ImageBrowser.cpp).
    QWidget* MakeSourcePane();
    QWidget* MakeListPane();
    QWidget* MakePreviewPane();
    QLayout* MakeCommandRows();
    void Connect();
    void Setup();
    void LoadSettings();
    void SaveSettings();
    void Finish(TImageBrowserAnswer& answer);

    // Sources and listing (ImageBrowserSources.cpp).
    void BuildLibraryMenu();
    void BuildMediaMenu();
    void BuildHistoryMenu();
    int AddSource(QMenu* menu, const QString& caption, const QString& path);
    void TreeChanged();
    void ListFolder();
    void SetViewMode(TImageViewMode mode);
    void RowSelected();

    // Picture, preview and commands (ImageBrowserCommands.cpp).
    void SetPicture(std::shared_ptr<I_Illust> picture, bool changed);
    void PaintPreview();
    void ShowDetails();
    void UpdateButtons();
    bool InUserFolder(const QString& folder) const;
    void Scan();
    void Resize();
    void Edit();
    void PickColour();
    void Register();
    void OutputFile();
    void DeleteFile();
    void Clear();
    void Accept();

    TImageFileList m_list;
    QTimer m_worker;
    QString m_folder;
    QStringList m_sources;
    QString m_documents;
    QString m_pictures;
    std::shared_ptr<I_Illust> m_given;
    std::shared_ptr<I_Illust> m_picture;
    TColor m_colour = NoImageColor;
    QString m_chosenPath;
    bool m_changed = false;
    bool m_cleared = false;
    bool m_colourAllowed = false;
    QImage m_preview;
    const void* m_previewOf = nullptr;
};
