#pragma once
// The database chooser "差込データベース選択" ("配置データベース選択" when choosing for a
// placement): the kind of source, then its file or folder, connected on OK. While the program
// runs it keeps where its folder dialog starts and the last path chosen.

#include "mergedata/PutinDatabase.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPutinDBDlg : public QDialog {
    Q_OBJECT
public:
    // The kinds offered, in their order.
    static constexpr int kKindOrder[] = {dkDataSheet, dkAccess, dkParadox, dkDBase, dkText, dkExcel};

    explicit TPutinDBDlg(bool placement, QWidget* parent = nullptr);
    ~TPutinDBDlg() override;

    int Kind() const;
    // The connection made on OK; the caller owns it.
    std::unique_ptr<TPutinDatabase> TakeDatabase() { return std::move(m_database); }

    // What the choosers of this run remember.
    static const QString& FolderDialogStart();
    static const QString& LastPath();

    QComboBox* KindCombo() const { return m_kindCombo; }
    QLabel* PathLabel() const { return m_pathLabel; }
    QLineEdit* PathEdit() const { return m_pathEdit; }
    QPushButton* RefBtn() const { return m_refBtn; }
    QPushButton* OkBtn() const { return m_okBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

private:
    bool HasFileFilter() const;
    // The entry starts again from the documents folder (empty for the data sheet).
    void KindChanged();
    // "参照": the file dialog of a kind with a file filter, else the folder dialog.
    void Browse();
    void BrowseFile();
    void BrowseFolder();
    void Chosen(const QString& path);
    // OK: the kind's source at the entry, connected; a failure is shown and the dialog stays.
    void Connect();

    std::unique_ptr<TPutinDatabase> m_database;
    QString m_fileDialogStart;
    QComboBox* m_kindCombo;
    QLabel* m_pathLabel;
    QLineEdit* m_pathEdit;
    QPushButton* m_refBtn;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;
};

// The chooser run once: a connected source (the caller owns it), or none when cancelled.
std::unique_ptr<TPutinDatabase> SelectPutinDatabase(bool placement, QWidget* parent = nullptr);
