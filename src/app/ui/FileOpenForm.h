#pragma once
// The program's own dialog to open, save and start from design files: a folder tree, the
// design files of the chosen folder as thumbnails of their first face (twelve at a time), as
// one large design or as a name list, and the paper details of the selected file.

#include "app/DesignFileInfo.h"
#include "paper/PaperType.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class TFolderView;
class TSheetObject;

// Template: opens a template as a new untitled design on a paper chosen for it.
enum class TFileOpenMode { Open, Save, Template };

class TFileOpenForm : public QDialog {
    Q_OBJECT
public:
    class TFileCell;
    enum class TPage { Thumbnails = 0, Large = 1, List = 2 };
    static constexpr int CellCount = 12;

    // oldPath: save mode's current file of the design (may be empty); saved: that design.
    TFileOpenForm(TFileOpenMode mode, const AnsiString& oldPath, const TSheetObject* saved, QWidget* parent = nullptr);
    ~TFileOpenForm() override;

    TFileOpenMode Mode() const { return m_mode; }
    const AnsiString& ResultPath() const { return m_resultPath; }
    // Template mode: the paper chosen for the template and the layout it goes with.
    std::unique_ptr<TPaperType> TakeChosenPaper() { return std::move(m_chosenPaper); }
    const TSheetLayout& ChosenLayout() const { return m_chosenLayout; }

    const std::vector<TFileInfo>& Files() const { return m_files; }
    int SelectedIndex() const { return m_selected; }
    // Selects the file as a click on it does, on the page shown.
    void SelectFile(int index);
    // Lists the design files of the tree's selected folder again.
    void ListDesignFiles();
    void ShowPage(TPage page);
    TFolderView* FolderTree() const { return m_tree; }
    // The file commands; each reports its failure and lists the folder again after a success.
    void NewFolder();
    void DeleteFolder();
    void DeleteFile();
    void RenameFile();
    // Copies the selected file into the folder of a drive of the send menu.
    void SendFile(const QString& folder);
    // Moves the selected file into the folder (what dropping it on a tree node does).
    void MoveFileTo(const QString& folder);
    // The data a dragged design carries: its path.
    static const QString DragFormat;
    QMenu* SendMenu() const { return m_sendMenu; }

    // The folders the last open and the last template came from, kept for the process.
    static void ForgetLastFolders();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildThumbnailPage();
    QWidget* BuildLargePage();
    QWidget* BuildInfoGroup();
    QWidget* BuildFileButtons();
    void FillSendMenu();
    void AfterFileOperation();
    // question: with %1 for the name; failure: the message when the trash refuses.
    void TrashAfterAsking(const QString& path, const QString& question, const char* failure);
    void StartDrag(int cell);
    bool TreeDragEvent(QEvent* event);
    void ApplyMode(const AnsiString& oldPath);
    void ShowInitialFolder();
    void UpdateView();
    void DrawCells();
    void DrawCell(TFileCell& cell, int file);
    void KeepSelectionShown();
    void UpdateButtons();
    void UpdateInfo();
    void CellClicked(int cell);
    void CellDoubleClicked(int cell);
    void OpenClicked();
    void AcceptOpen();
    bool ChooseTemplatePaper();
    void AcceptSave();
    QString SelectedFolder() const;
    void ReadInfoWhenNeeded(int index);

    TFileOpenMode m_mode;
    const TSheetObject* m_saved;
    std::vector<TFileInfo> m_files;
    int m_selected = -1;
    QString m_initialFolder;
    AnsiString m_resultPath;
    std::unique_ptr<TPaperType> m_chosenPaper;
    TSheetLayout m_chosenLayout;
    bool m_shownOnce = false;

    TFolderView* m_tree = nullptr;
    QStackedWidget* m_notebook = nullptr;
    QRadioButton* m_pageButtons[3] = {};
    TFileCell* m_cells[CellCount] = {};
    QScrollBar* m_treeScroll = nullptr;
    TFileCell* m_onePanel = nullptr;
    QScrollBar* m_oneScroll = nullptr;
    QListWidget* m_listBox = nullptr;
    QWidget* m_bottomPanel = nullptr;
    QGroupBox* m_infoGroup = nullptr;
    QLabel* m_infoLabels[5] = {};
    QLabel* m_infoCaptions[5] = {};
    QWidget* m_saveNamePanel = nullptr;
    QLineEdit* m_fileNameEdit = nullptr;
    QPushButton* m_openBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_newFolderBtn = nullptr;
    QPushButton* m_deleteFolderBtn = nullptr;
    QPushButton* m_deleteFileBtn = nullptr;
    QPushButton* m_sendFileBtn = nullptr;
    QPushButton* m_renameFileBtn = nullptr;
    QMenu* m_sendMenu = nullptr;
};

// One cell of the thumbnail page, and the large view: the picture of a file's first face,
// its frame (blue when its file is the selected one) and its name along the bottom.
class TFileOpenForm::TFileCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int NameHeight = 20;
    static constexpr int PictureReserve = 16;

    explicit TFileCell(int tag, QWidget* parent);
    int Tag() const { return m_tag; }
    void SetFile(const QString& name, const QImage& picture);
    void Clear();
    void SetSelected(bool selected);
    bool HasPicture() const { return !m_picture.isNull(); }

    std::function<void(int tag)> OnClick;
    std::function<void(int tag)> OnDoubleClick;
    // The left button moved 16 pixels away from where it was pressed.
    std::function<void(int tag)> OnDragStart;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_tag;
    QPoint m_pressedAt;
    bool m_pressed = false;
    QString m_name;
    QImage m_picture;
    bool m_selected = false;
};

// The dialog in open mode, or template mode when asked: opens the chosen design (a template
// as a new untitled design on the chosen paper); true when it opened.
bool ShowDesignFileOpenDialog(bool templateMode, QWidget* parent);
// The dialog in save mode for the design: true with the chosen path.
bool ShowDesignFileSaveDialog(const TSheetObject& sheet, AnsiString& path, QWidget* parent);
// Fills the open and save members of DocumentDialogs() with the dialog over parent.
void InstallDesignFileDialogs(QWidget* parent);
