#pragma once
// The small dialog that asks the design file dialog's user for a folder or file name. Names
// cannot hold * / : < > ? \ | or a double quote, typed or pasted; OK needs a name that is not
// blank and differs from the one given.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFileOpenInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileOpenInputForm(QWidget* parent = nullptr);

    QLabel* InfoLabel() const { return m_infoLabel; }
    QLineEdit* PathEdit() const { return m_pathEdit; }
    QPushButton* OKBtn() const { return m_okBtn; }
    // The text the form was shown with.
    const QString& InitialText() const { return m_initialText; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();

    QLabel* m_infoLabel = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QPushButton* m_okBtn = nullptr;
    QString m_initialText;
};

// The name of a new folder; empty when cancelled.
QString InputFolderName(QWidget* parent);
// The new name of a file called name; empty when cancelled.
QString InputNewFileName(const QString& name, QWidget* parent);
