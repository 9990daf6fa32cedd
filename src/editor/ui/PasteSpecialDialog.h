#pragma once
// The paste special dialog: the formats of the clipboard the program can read, by name, with
// what pasting each gives; the user picks one. It opens centred across the screen and a third
// of the way down.

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class TDataFlavor;

class TPasteSpecialDialog : public QDialog {
    Q_OBJECT
public:
    TPasteSpecialDialog(const std::vector<const TDataFlavor*>& entries, QWidget* parent = nullptr);

    // The entry chosen; -1 when none is.
    int ChosenIndex() const;
    QListWidget* List() const { return m_list; }
    const QLabel* Result() const { return m_result; }

    // Where a window of that size opens on a screen of that area.
    static QPoint PlaceOnScreen(const QRect& screen, const QSize& window);
    // Runs the dialog; the chosen index, or -1 when cancelled.
    static int Choose(const std::vector<const TDataFlavor*>& entries);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const std::vector<const TDataFlavor*> m_entries;
    QListWidget* m_list;
    QLabel* m_result;
};
