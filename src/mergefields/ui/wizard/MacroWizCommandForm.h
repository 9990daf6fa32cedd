#pragma once
// "マクロコマンド／加算式の参照": the operators and functions of the macro language with what
// each does and an example, opened by a right click on the free-editing page.

#include "platform/AnsiString.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TMacroWizCommandForm : public QDialog {
    Q_OBJECT
public:
    explicit TMacroWizCommandForm(QWidget* parent = nullptr);

    // Shows the reference over the first entry. After "貼り付け" text becomes the chosen
    // entry's text to insert; after "閉じる" it stays as given. True when either closed it.
    bool Execute(AnsiString& text);

    QListWidget* ElemList;
    QPlainTextEdit* DescMemo;
    QPlainTextEdit* SampleMemo;
    QPushButton* OkBtn;
    QPushButton* Button1;

private:
    void ElemListClick();
    void OkBtnClick();

    bool m_pasted = false;
};

bool ShowMacroCommandReference(AnsiString& text, QWidget* parent = nullptr);
