#pragma once
// "データベース編集": a merge source's table, or the records a binding would read, in a grid
// that reads them as it scrolls, with a navigator over them. Our readers cannot write, and a
// user's database is not ours to risk, so both uses show the records read-only and the
// navigator has no insert or delete.

#include "mergedata/OpenDataset.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;
class TDataGridModel;
class TMyNavigator;
enum class TNavigateBtn;

class TDBEditDlg : public QDialog {
    Q_OBJECT
public:
    TDBEditDlg(TOpenDatasetRef dataset, const QString& caption, QWidget* parent = nullptr);
    ~TDBEditDlg() override;

    QTableView* Grid() const { return m_grid; }
    TDataGridModel* Model() const { return m_model.get(); }
    TMyNavigator* Navigator() const { return m_navigator; }
    QPushButton* CloseButton() const { return m_close; }
    // The record under the grid's cursor, from 0; -1 without records.
    int CurrentRecord() const;

private:
    void Navigate(TNavigateBtn button);
    void GoToRecord(int record);
    void UpdateNavigator();
    void ApplyColumnWidths();

    std::unique_ptr<TDataGridModel> m_model;
    QTableView* m_grid;
    TMyNavigator* m_navigator;
    QPushButton* m_close;
};

// "テーブル編集": the connection's table, read-only; when it does not open, its error is shown
// and nothing more happens.
void EditTable(TPutinDatabase& database, const AnsiString& table, QWidget* parent = nullptr);
// "プレビュー": the opened dataset's records, read-only.
void PreviewDataset(TOpenDatasetRef dataset, QWidget* parent = nullptr);
