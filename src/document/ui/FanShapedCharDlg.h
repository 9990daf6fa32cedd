#pragma once
// "扇形文字設定": asks for the text and the base angle of a new arc text. It starts with a
// prompt in the text box, all selected so that typing replaces it, and the angle at 0; it
// never shows the object's current values.

#include <QDialog>

class QPushButton;
class TFanAngleDialBox;
class TFanShapedCharProperty;
class TFracSpinEdit;
class TMyRichEdit;
class TStrListProperty;

class TFanShapedCharDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFanShapedCharDlg(QWidget* parent = nullptr);

    // The lines (one a text line) and the base angle into the properties.
    void StoreTo(TFanShapedCharProperty& arc, TStrListProperty& text) const;
    // Whether every line has a form the design can store.
    bool CanStoreText() const;

    static QString Prompt() { return QStringLiteral("＜ここに扇状に表示したい文字を入力してください＞"); }

    TMyRichEdit* RichEdit;
    TFracSpinEdit* BaseAngleSpin;
    TFanAngleDialBox* PaintBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    // Refuses text that cannot be stored, saying so; the dialog stays open.
    void OKBtnClick();
};

// Runs the dialog; true, with the lines and the base angle stored, on OK. Cancelled, nothing
// changes.
bool ExecuteFanShapedCharDlg(TFanShapedCharProperty& arc, TStrListProperty& text, QWidget* parent = nullptr);
