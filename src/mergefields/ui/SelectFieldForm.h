#pragma once
// "連結フィールドの選択": picks an ordered list of fields, possibly with repeats, from the fields
// offered. A list of fields travels as one text, the names joined with "," (no blanks).

#include "platform/AnsiString.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TSelectFieldForm : public QDialog {
    Q_OBJECT
public:
    // The right-hand list starts with the names of text that are among names, in the text's
    // order. cancelCaption: the wizards' chooser says "ｷｬﾝｾﾙ".
    TSelectFieldForm(const TStrings& names, const AnsiString& text,
                     const QString& cancelCaption = QStringLiteral("キャンセル"), QWidget* parent = nullptr);

    // The right-hand list joined with ",".
    AnsiString ResultText() const;

    QListWidget* SrcListBox() const { return m_source; }
    QListWidget* DstListBox() const { return m_joined; }
    QPushButton* SelectBtn() const { return m_select; }
    QPushButton* AllSelectBtn() const { return m_selectAll; }
    QPushButton* UnSelectBtn() const { return m_unselect; }
    QPushButton* AllUnSelectBtn() const { return m_unselectAll; }
    QPushButton* UpBtn() const { return m_up; }
    QPushButton* DownBtn() const { return m_down; }
    QPushButton* OkBtn() const { return m_ok; }
    QPushButton* CancelBtn() const { return m_cancel; }

private:
    QLayout* CreateButtonColumn();
    void SelectClick();
    void AllSelectClick();
    void UnSelectClick();
    // step -1 moves the selected entries up, +1 down.
    void MoveSelection(int step);
    void UpdateButtons();

    QListWidget* m_source;
    QListWidget* m_joined;
    QPushButton* m_select = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_unselect = nullptr;
    QPushButton* m_unselectAll = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The picker over names with text (in/out, comma-separated); true and the new text after OK,
// false with text unchanged after "キャンセル".
bool SelectJoinedFields(const TStrings& names, AnsiString& text, QWidget* parent = nullptr);
// The same with another caption on the cancel button.
bool SelectFieldsCancelledBy(const QString& cancelCaption, const TStrings& names, AnsiString& text,
                             QWidget* parent = nullptr);
