#pragma once
// A browsable thumbnail view of one folder (or of the recent designs): its sub-folders come
// first and open on activation, its files of the selector's kind follow; four zoom levels,
// thumbnails made when a cell is first painted, and a callback when a file is chosen. The
// folder combo lists the shown folder and its parents; "up", home, the move-to menu (the
// user's pictures, the user image folder) and the registration of the chosen file into the
// user image folder are buttons beside the grid.
//
// A click chooses (single-click selection, the default); with it off, a double click does.

#include "app/ui/ThumbnailGrid.h"
#include "images/ThumbValueList.h"
#include "images/ui/ImageFileActions.h"
#include "platform/Types.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QToolButton;
class TThumbDrawGrid;

class TImageGridSelector : public QWidget, public I_ThumbnailGrid {
    Q_OBJECT
public:
    TImageGridSelector(const TThumbGridSpec& spec, TThumbGridChosen chosen, QWidget* parent = nullptr);

    // --- I_ThumbnailGrid
    QWidget* Widget() override { return this; }
    void SetEnabled(bool enabled) override;
    void SetFolder(const QString& folder) override;
    void SelectFile(const QString& path) override;
    void SetSingleClickSelect(bool single) override;
    QString GetSelectedFileName() const override;
    std::shared_ptr<I_Illust> GetSelectedIllust() const override;

    // Lists the shown folder again (the chosen flag goes, the first cell becomes current).
    void RescanFolder();
    void UpdateControls();
    // The current cell: a file is chosen, a folder opens.
    void ActivateCell();
    void ZoomIn();
    void ZoomOut();
    void GoHome();
    void GoUp();
    // "マイ ピクチャに移動" (tag 0), "ユーザー登録画像フォルダに移動" (tag 1).
    void MoveTo(int tag);
    // Copies the current file into the user image folder, asking before a name is taken.
    void RegisterChosenFile();

    bool SelectorEnabled() const { return m_enabled; }
    int Zoom() const { return m_zoom; }
    bool Chosen() const { return m_chosen; }
    QString StartFolder() const { return m_startFolder; }
    // The folder the combo shows, or the start folder without a combo.
    QString ShownFolder() const;
    const TThumbValueList& List() const { return m_list; }
    // The entry of the current cell, -1 for none.
    int CurrentIndex() const;
    TPoint HotCell() const { return {m_hotCol, m_hotRow}; }

    TThumbDrawGrid* Grid() const { return m_grid; }
    QComboBox* FolderCombo() const { return m_folderCombo; }
    QToolButton* UpButton() const { return m_upButton; }
    QToolButton* ZoomInButton() const { return m_zoomInButton; }
    QToolButton* ZoomOutButton() const { return m_zoomOutButton; }
    QToolButton* HomeButton() const { return m_homeButton; }
    QMenu* MoveToMenu() const { return m_moveToMenu; }
    QToolButton* RegisterButton() const { return m_registerButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls(const TThumbGridSpec& spec);
    QWidget* BuildFolderRow(const QString& name);
    QWidget* BuildButtonRow(const TThumbGridSpec& spec);
    void BindGrid();
    // The combo shows the folder and its parents.
    void ShowFolderInCombo(const QString& folder);
    void OpenFolder(const QString& folder);
    // Lays the entries out at the grid's width; keeps the current entry where it can.
    void LayoutCells();
    void GridWidthChanged();
    void Clicked();
    void DoubleClicked();
    void SetHotCell(int col, int row);
    bool ChosenLook(int col, int row) const;
    void DrawCell(QPainter& painter, int col, int row, const TRect& rect);
    void DrawCaption(QPainter& painter, const TThumbValue& value, bool folder, const TRect& box, const TRect& cell);
    QString UserImageFolder() const;

    TThumbGridChosen m_onChosen;
    TThumbValueList m_list;
    QString m_mask;
    bool m_folders = true;
    QString m_startFolder;
    QString m_comboFolder;
    int m_zoom = 2;
    bool m_enabled = true;
    bool m_singleClick = true;
    bool m_chosen = false;
    int m_hotCol = -1;
    int m_hotRow = -1;

    QLabel* m_folderLabel = nullptr;
    QComboBox* m_folderCombo = nullptr;
    QToolButton* m_upButton = nullptr;
    QLabel* m_captionLabel = nullptr;
    TThumbDrawGrid* m_grid = nullptr;
    QToolButton* m_zoomInButton = nullptr;
    QToolButton* m_zoomOutButton = nullptr;
    QToolButton* m_homeButton = nullptr;
    QToolButton* m_moveToButton = nullptr;
    QMenu* m_moveToMenu = nullptr;
    QToolButton* m_registerButton = nullptr;
};

// The texts of a registration from a grid.
TRegistrationTexts GridRegistrationTexts();

// Lends the selectors to the windows below the image library (app/ui/ThumbnailGrid.h).
void InstallThumbnailGrids();
