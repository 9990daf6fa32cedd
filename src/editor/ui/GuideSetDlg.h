#pragma once
// "ｶﾞｲﾄﾞﾊﾞｰの設定": the sheet's vertical and horizontal guide bars as two lists of positions
// measured from the bleed, edited in a length entry laid over the selected row, and the
// snap-to-guides switch. The sheet changes only on OK.

#include "foundation/Coordinate.h"
#include "platform/Types.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTabBar;
class QWidget;
class TCoordEditor;
class TSheetObject;

class TGuideSetDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowHeight = 23;
    static constexpr int VisibleRows = 8;

    explicit TGuideSetDlg(QWidget* parent = nullptr);
    ~TGuideSetDlg() override;

    // faceSize and bleed in 1/100 mm; true on OK (the sheet's guides and snap switch then
    // written, and the sheet marked modified where they changed).
    bool Execute(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed);

    // Inserts the position (1/100 mm) as millimetre text before the first greater entry.
    static void InsertSorted(QStringList& list, int32_t position);

    QTabBar* TabControl() const { return m_tabs; }
    QListWidget* ValueList() const { return m_list; }
    QWidget* CoordEditorPanel() const { return m_panel; }
    TCoordEditor& Editor() const { return *m_editor; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* DeleteAllButton() const { return m_deleteAll; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QCheckBox* GuideSnapCheck() const { return m_snap; }

private:
    QWidget* NewListArea();
    QPushButton* NewButton(const char* name, const char* caption, void (TGuideSetDlg::*click)());
    void ShowTab(int tab, bool firstTime);
    void TabChanged(int tab);
    // The editor's pending text is taken; false (after the editor's message) when refused.
    bool CommitEditor();
    void ValueChanged();
    void RowChanged(int row);
    void LoadRow(int row);
    void UnbindEditor();
    void AddClick();
    void DeleteClick();
    void DeleteAllClick();
    void OkClick();
    void EditorKeyDown(int& key);
    // Lays the editor over the selected row, scrolling it into view; focus: give the editor
    // the focus once the events in hand are done.
    void PlaceEditor(bool focus = true);
    void SelectRow(int row);
    QStringList ListEntries() const;
    int32_t Origin() const;
    int32_t FaceLength() const;
    void WriteGuides(TSheetObject& sheet);

    QTabBar* m_tabs = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_panel = nullptr;
    std::unique_ptr<TCoordEditor> m_editor;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_snap = nullptr;
    TPoint m_faceSize;
    TPoint m_bleed;
    // Per tab (0 vertical, 1 horizontal) the entries while the other tab is shown.
    std::array<QStringList, 2> m_lists;
    int m_shownTab = 0;
    int m_row = -1;
    TCoordValue m_value;
    bool m_modified = false;
};

// The dialog for one call.
bool ExecuteGuideSetDlg(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed, QWidget* parent = nullptr);
