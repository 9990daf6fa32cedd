#pragma once
// The merge panel under the face editor and its controller: the records of the current
// design's merge binding in a grid, which of them print and in how many copies, the record
// under the cursor shown in the editor, the source's picture and caption (a click opens the
// data file in its application), record moves, the object buttons and the thumbnails of the
// image folder, whose pick links a picture to the current record. The program has one, made
// by the main window over its face editor.

#include "platform/AnsiString.h"

#include <QObject>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class I_CardEditorSite;
class I_ThumbnailGrid;
class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QWidget;
class TDataGridColumnMenu;
class TDataGridModel;
class TDataGridView;
class TDataSheet;
class TMainControl;
class TPutinInfo;
class TSheetObject;

class TDataGridManager : public QObject {
    Q_OBJECT
public:
    // Builds the panel ("EditorBottomPutinPanel") as a child of parent, hidden. The editor
    // may be none (no selection to look at).
    TDataGridManager(TMainControl& control, I_CardEditorSite* editor, QWidget* parent);
    ~TDataGridManager() override;

    QWidget* Panel() const { return m_panel; }
    TDataGridView* Grid() const { return m_grid; }
    TDataGridModel* Model() const { return m_model.get(); }
    TSheetObject* Sheet() const { return m_sheet; }
    bool SheetMode() const;

    // A different design is taken and shown without reset.
    void SetSheet(TSheetObject* sheet);
    // Stops the editor's mouse operation, then shows or hides the panel.
    void SetGridVisible(bool visible);
    bool GridVisible() const;
    // The design has a merge binding.
    bool HasBinding() const { return Binding() != nullptr; }
    TPutinInfo* CurrentBinding() const { return Binding(); }
    // Rebuilds the grid from the design's binding; with reset the first record is current.
    // A binding whose data file changed since it read it reads it again first.
    void Refresh(bool reset);
    // The binding read its records again since the grid showed them, or closed (a read again
    // that failed) while the grid shows records of its file.
    bool ShowsEarlierRead() const;
    void UpdateControls();
    // Hands the copies to the binding and rebuilds its labels.
    void ApplySelection();
    // Shows the record's first label in the editor (placeholders when it takes none).
    void ShowRecord(int record);
    // The record buttons' rule: up (-1) or down (+1) from the current record in one-face editing.
    bool CanMoveRecord(int step) const;
    // Grid position as the grid counts it: column 1 and row 1 are the first field and record.
    void SelectCell(int column, int row);
    // A label made current elsewhere (a label picked in a sheet view): its record's row becomes
    // the grid's current row, and the label stays the one shown.
    void FollowLabel(int32_t label);
    int CurrentColumn() const { return m_currentColumn; }
    int CurrentRow() const { return m_currentRow; }
    const std::vector<int32_t>& Copies() const;
    // A press on column 0 of a model row at x from its left edge.
    void PressRecordHeader(int row, int x, Qt::MouseButton button);
    // A press on row 0 over a model column: the right button selects it and opens the column
    // menu of a data sheet.
    void PressFieldHeader(int column, Qt::MouseButton button);
    // The picked file (absolute) goes into the current record's image-link field as a path
    // inside the image folder; data sheets only.
    void LinkImage(const QString& path);
    // "レコードの選択": 0 every record off, 1 every record on, 2 swap on and off.
    void SelectRecords(int command);
    // The click on the source picture.
    void OpenDataFile();

    // The main window's copy, paste, clear and select-all actions, off while the grid has
    // the focus.
    void SetClipboardActions(std::vector<QAction*> actions) { m_clipboardActions = std::move(actions); }
    // Opens a file in the user's application for it (QDesktopServices::openUrl).
    std::function<bool(const QUrl&)> OpenUrl;
    // Runs after the copies went to the binding (the print settings re-bind the design).
    std::function<void(TSheetObject&)> SelectionApplied;

    // The panel's buttons by caption, for the commands that fill their menus.
    QPushButton* SetFieldButton() const { return m_setField; }
    QPushButton* NewObjectButton() const { return m_newObject; }
    QPushButton* InsertAfterButton() const { return m_insertAfter; }
    QPushButton* InsertBeforeButton() const { return m_insertBefore; }
    QPushButton* FieldSettingsButton() const { return m_fieldSettings; }
    QPushButton* RecordSelectButton() const { return m_recordSelect; }
    QPushButton* ColumnButton() const { return m_columnButton; }
    QPushButton* RecordButton() const { return m_recordButton; }
    QPushButton* MoveUpButton() const { return m_moveUp; }
    QPushButton* MoveDownButton() const { return m_moveDown; }
    QCheckBox* LinkCheck() const { return m_link; }
    QToolButton* SourceButton() const { return m_sourceButton; }
    QLabel* SourceCaption() const { return m_sourceCaption; }
    QWidget* ImageSelectorPanel() const { return m_imagePanel; }
    I_ThumbnailGrid* ImageSelector() const { return m_imageSelector; }
    QMenu* RecordSelectMenu() const { return m_recordSelectMenu; }
    TDataGridColumnMenu* ColumnMenu() const { return m_columnMenu; }
    // The column menu's commands on the current field (TColumnMenuTag).
    void RunColumnCommand(int tag);
    QMenu* RecordMenu() const { return m_recordMenu; }
    // The record menu's commands: 5200 insert a record before the current one, 5201 delete
    // it after the question.
    void RunRecordCommand(int tag);

signals:
    // After every refresh and every new field: the field menus follow the binding.
    void FieldsChanged();
    // The data sheet was saved and the binding reopened over it: its fields may have changed.
    void BindingReopened();

private:
    void RefreshGrid(bool reset);
    void BuildPanel(QWidget* parent);
    QWidget* BuildButtonRow();
    void BuildRecordSelectMenu();
    void BuildColumnMenu();
    void BuildRecordMenu();
    QMenu* BuildCommandMenu(const char* name, std::initializer_list<std::pair<const char*, int>> entries,
                            QPushButton* button, void (TDataGridManager::*run)(int));
    // The sheet changed under the grid: saved, reopened and shown again.
    void SheetChanged();
    TPutinInfo* Binding() const;
    TDataSheet* DataSheet() const;
    void ClearGrid();
    // The grid's client width, 0 before the grid was first laid out.
    int GridClientWidth() const;
    void FillFromDatabase(TPutinInfo& binding);
    void FillFromDataSheet(TPutinInfo& binding);
    void ShowSource(const TPutinInfo& binding);
    void RestorePosition(bool reset);
    void CurrentChanged(int column, int row);
    // The image-link field of the current column, else the first one: its source column, -1
    // when the source lacks it.
    int ImageLinkColumn(const TPutinInfo& binding) const;
    int SourceColumnOf(const AnsiString& field) const;
    // With "データ連動" on: the face's merge images of the current field are selected and the
    // thumbnails move to the record's picture.
    void SynchroniseImage();
    void SelectBoundImages(const AnsiString& field);
    // The splitter above the panel, none outside a main window.
    QSplitter* PanelSplitter() const;
    void ShowStoredHeight();
    void StoreHeight();
    void CopiesChanged(int row);
    int QuantityFieldInSheet() const;
    void MarkModified();
    void FocusChanged(bool entered);
    void MoveRecord(int step);
    void ReopenBinding();
    // Data-sheet editing.
    void CellTyped(int row, int column, const QString& text);
    // The field widths the user gave the grid's columns go to the data sheet.
    void StoreColumnWidths();
    bool StoreCell(int row, int column, const QString& text);
    void StoreValue(TDataSheet& sheet, int row, int column, const AnsiString& value);
    void AppendRecord();
    // A field named after the grid column, at the end.
    void AppendField(int gridColumn);
    // Keeps the grid's position in the data sheet and reopens the binding over it.
    void SaveAndReopen();
    void UpdateMainWindow();
    void MarkCurrent(int column, int row);

    class TLabelFollower;
    TMainControl& m_control;
    I_CardEditorSite* m_editor;
    TSheetObject* m_sheet = nullptr;
    std::unique_ptr<TDataGridModel> m_model;
    std::vector<int32_t> m_noCopies;
    int m_currentColumn = 1;
    int m_currentRow = 1;
    uint32_t m_shownRead = 0; // the binding's ReadNumber when the grid was filled
    bool m_cellChanged = false;
    bool m_selecting = false;
    std::vector<QAction*> m_clipboardActions;
    std::unique_ptr<TLabelFollower> m_labelFollower;

    QWidget* m_panel = nullptr;
    TDataGridView* m_grid = nullptr;
    QPushButton* m_setField = nullptr;
    QPushButton* m_newObject = nullptr;
    QPushButton* m_insertAfter = nullptr;
    QPushButton* m_insertBefore = nullptr;
    QPushButton* m_fieldSettings = nullptr;
    QPushButton* m_recordSelect = nullptr;
    QPushButton* m_columnButton = nullptr;
    QPushButton* m_recordButton = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
    QCheckBox* m_link = nullptr;
    QToolButton* m_sourceButton = nullptr;
    QLabel* m_sourceCaption = nullptr;
    QWidget* m_imagePanel = nullptr;
    I_ThumbnailGrid* m_imageSelector = nullptr; // owned by its panel
    QMenu* m_recordSelectMenu = nullptr;
    TDataGridColumnMenu* m_columnMenu = nullptr;
    QMenu* m_recordMenu = nullptr;
};
