#pragma once
// "新規用紙作成": the kind of a new paper, a repeated grid, freely placed labels or one label
// per sheet, each shown as a small sheet.

#include <QDialog>

class QPushButton;

class TPaperKindDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPaperKindDlg(QWidget* parent = nullptr);

    // The kind numbers of the paper manager: 0 grid, 1 free, 2 one label.
    QPushButton* KindButton(int kind) const { return m_kindButtons[kind]; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    int ChosenKind() const { return m_kind; }

private:
    QWidget* MakeKindPanel(int kind, const QString& caption, const QString& buttonCaption);

    QPushButton* m_kindButtons[3] = {};
    QPushButton* m_cancelButton;
    int m_kind = -1;
};

// The kind number 0, 1 or 2, or -1 when cancelled.
int SelectPaperKindDialog();
