#pragma once
// What the two "ディレクトリ選択" dialogs share: a panel naming what is chosen, the path edit, a
// browser of the caller's between them, and OK and "ｷｬﾝｾﾙ". The path in the edit, which the
// user may change, is the answer.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TFolderChooserForm : public QDialog {
    Q_OBJECT
public:
    QLabel* CaptionPanel() const { return m_captionPanel; }
    QLineEdit* DirEdit() const { return m_dirEdit; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

protected:
    TFolderChooserForm(const QSize& clientSize, QWidget* parent);
    // The list or tree the user picks the folder in, between the edit and the buttons.
    void SetBrowser(QWidget* browser);
    // The panel shows caption + "の選択".
    void ShowCaption(const QString& caption);
    // The edit shows the folder, widened to show it whole.
    void ShowFolder(const QString& folder);
    // Runs the form; on OK the edit's text becomes the path.
    bool RunModal(QString& path);

private:
    QVBoxLayout* m_layout;
    QLabel* m_captionPanel;
    QLineEdit* m_dirEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
