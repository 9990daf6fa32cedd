#pragma once
// "用紙表示順序設定": the order of a group's papers, changed by dragging rows or by sorting
// them by name, and put back with "元に戻す" until OK.

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class TPaperGroup;
class TPaperType;

class TOrderPaperDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOrderPaperDlg(TPaperGroup& group, QWidget* parent = nullptr);

    QListWidget* Rows() const { return m_rows; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* SortButton() const { return m_sortButton; }
    QPushButton* RestoreButton() const { return m_restoreButton; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    bool OrderChanged() const { return m_changed; }

    // The papers in the rows' order.
    std::vector<TPaperType*> RowPapers() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadRows();
    void SortRows();
    void SetChanged(bool changed);
    void ApplyOrder();

    TPaperGroup& m_group;
    QListWidget* m_rows;
    QPushButton* m_okButton;
    QPushButton* m_sortButton;
    QPushButton* m_restoreButton;
    QStatusBar* m_statusBar;
    bool m_changed = false;
};

// True when the group's order was changed.
bool OrderPapersDialog(TPaperGroup& group);
