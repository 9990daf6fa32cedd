#pragma once
// "扇形文字設定": asks for the text and the base angle of a new arc text. It starts with a
// prompt in the text box, all selected so that typing replaces it, and the angle at 0. Opened
// on an existing arc text it shows that object's lines and angle, and offers its font name and
// size as well.

#include "platform/AnsiString.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QGridLayout;
class QPushButton;
class TEnviron;
class TFanAngleDialBox;
class TFanShapedCharProperty;
class TFontNameSelector;
class TFontSizeSelector;
class TFracSpinEdit;
class TMyRichEdit;
class TStrListProperty;

class TFanShapedCharDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFanShapedCharDlg(QWidget* parent = nullptr);
    ~TFanShapedCharDlg() override;

    // Editing an existing arc text: its lines, base angle, font name and size; the font
    // chooser keeps its history in environ.
    void ShowCurrent(const TFanShapedCharProperty& arc, const TStrListProperty& text, TEnviron& environ);
    // The lines OK took (one a text line) and the base angle into the properties, and the
    // font name and size when the dialog shows them.
    void StoreTo(TFanShapedCharProperty& arc, TStrListProperty& text) const;

    static QString Prompt() { return QStringLiteral("＜ここに扇状に表示したい文字を入力してください＞"); }

    TMyRichEdit* RichEdit;
    TFracSpinEdit* BaseAngleSpin;
    TFanAngleDialBox* PaintBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // Only while editing an existing arc text.
    QComboBox* FontNameCombo = nullptr;
    QComboBox* FontSizeCombo = nullptr;

private:
    void AddFontControls(TEnviron& environ);
    bool TakeTypedFontSize();

    // Takes the lines as the design stores them (a character without a Shift-JIS form takes
    // its near form or "?", and the user is told once).
    void OKBtnClick();

    QGridLayout* m_grid = nullptr;
    std::unique_ptr<TFontNameSelector> m_fontName;
    std::unique_ptr<TFontSizeSelector> m_fontSize;
    TStrings m_typedLines;
};

// Runs the dialog; true, with the lines and the base angle stored, on OK. Cancelled, nothing
// changes.
bool ExecuteFanShapedCharDlg(TFanShapedCharProperty& arc, TStrListProperty& text, QWidget* parent = nullptr);
// Runs the dialog on an arc text's current settings; on OK they hold what the user chose.
// Cancelled, nothing changes.
bool ExecuteFanShapedCharEditDlg(TFanShapedCharProperty& arc, TStrListProperty& text, TEnviron& environ,
                                 QWidget* parent = nullptr);
