#pragma once
// "オブジェクト変換": turns the selected objects of the face editor into another kind, either
// all into one chosen kind (when they are of one kind) or each into its merge or ordinary
// counterpart. The binding conversion of the merge menus is here too. Both replace the objects
// in one undoable step. The arc-text targets are shown but never enabled: this program has no
// arc text object.

#include "barcode/ObjectConversion.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TCardEditor;

// What the dialog's "実行" does.
enum class TConversionMethod : uint8_t {
    ToTarget = 0,   // "変換先のオブジェクトを指定する"
    ToPutin = 1,    // "通常オブジェクトを差込オブジェクトに変換する"
    ToOrdinary = 2, // "差込オブジェクトを通常オブジェクトに変換する"
};

class TObjectConversionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TObjectConversionDlg(TCardEditor& editor, QWidget* parent = nullptr);

    // Converts the selection by the chosen method; false when no object changed.
    bool Run();

    QLabel* MessageLabel() const { return m_message; }
    QLabel* InfoLabel() const { return m_info; }
    QRadioButton* MethodButton(TConversionMethod method) const { return m_methods[static_cast<size_t>(method)]; }
    QRadioButton* TargetButton(TConversionKind kind) const { return m_targets[static_cast<size_t>(kind)]; }
    QWidget* TargetPanel() const { return m_targetPanel; }
    QPushButton* RunButton() const { return m_runButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    TConversionMethod Method() const;
    // The checked target button's kind; none checked: the text kind.
    TConversionKind ChosenTarget() const;

private:
    QWidget* NewMethodGroup();
    QWidget* NewTargetPanel(QWidget* parent);
    // Counts the selection by kind and sets the labels, choices and buttons from it.
    void ShowSelection();
    void ShowOneKind(TConversionKind kind, int count);
    void ShowInfo(const QString& text, bool error);
    void EnableTargets(bool enabled);
    void RunClick();
    std::unique_ptr<TDrawObject> Converted(const TDrawObject& object, TConversionKind kind) const;

    TCardEditor& m_editor;
    QLabel* m_message = nullptr;
    QLabel* m_info = nullptr;
    std::array<QRadioButton*, 3> m_methods{};
    std::array<QRadioButton*, ConversionKindCount> m_targets{};
    QWidget* m_targetPanel = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Something is selected in the editor.
bool CanConvertSelection(const TCardEditor& editor);
// Runs the dialog over the editor's selection.
void ShowObjectConversionDialog(TCardEditor& editor, QWidget* parent = nullptr);
// The binding conversion: every selected object of a kind becomes the merge kind bound to field
// (which may be empty); false when nothing changed.
bool ConvertSelectionToPutin(TCardEditor& editor, TPutinConversion kind, const AnsiString& field);
