#pragma once
// "表枠新規作成": the columns and rows of a new ruled table, its outer frame, the rules
// inside and the background colour. OK lays the table out over the dragged rectangle in
// equal columns and rows, the last of each taking what the division leaves.

#include "foundation/Coordinate.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TCoordEditor;
class TFrameLineProperty;
class TMyColorComboBox;
class TMySpinEdit;
class TRectProperty;

class TCreateFrameLineDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCreateFrameLineDlg(QWidget* parent = nullptr);
    ~TCreateFrameLineDlg() override;

    // Shows the dialog; on OK the table gets the outer line and the cells of the dialog laid
    // out over the rectangle, and the answer is true.
    bool Execute(TFrameLineProperty& table, const TRectProperty& rect);
    // What OK gives the table over a box of width x height (1/100 mm).
    void StoreTo(TFrameLineProperty& table, int32_t width, int32_t height) const;

    // The line widths the editors show and change (1/100 mm).
    const TCoordValue& OuterLineSize() const { return m_outerSize; }
    const TCoordValue& InnerLineSize() const { return m_innerSize; }

    QLabel* MessageLabel;
    TMySpinEdit* ColNumEdit;
    TMySpinEdit* RowNumEdit;
    QComboBox* OuterLineStyleCombo;
    TMyColorComboBox* OuterLineColorCombo;
    QWidget* OuterLineSizePanel;
    QComboBox* InnerLineStyleCombo;
    TMyColorComboBox* InnerLineColorCombo;
    QWidget* InnerLineSizePanel;
    TMyColorComboBox* BackColorCombo;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    TCoordEditor& OuterLineSizeEdit() const { return *m_outerEditor; }
    TCoordEditor& InnerLineSizeEdit() const { return *m_innerEditor; }

    void accept() override;

private:
    QWidget* MakeDecorationGroup();
    // A style combo changed: its width editor works for solid lines only, and otherwise
    // holds 0.01 mm.
    void EditorChange(QComboBox* combo);

    TCoordValue m_outerSize{50};
    TCoordValue m_innerSize{1};
    std::unique_ptr<TCoordEditor> m_outerEditor;
    std::unique_ptr<TCoordEditor> m_innerEditor;
};

// Runs the dialog on a new table over the rectangle; true on OK.
bool ExecCreateFrameLineDlg(TFrameLineProperty& table, const TRectProperty& rect, QWidget* parent = nullptr);
