#pragma once
// The editor of a grid paper (registered caption "新規用紙登録 --- 標準設計"): the sheet, the
// labels across and down, the margins, the gaps, the label size, the label outline and the
// guide pictures, with the check that the labels fit the sheet.

#include "paper/ui/PaperEditor.h"

class TLabelShapeControls;
class TMySpinEdit;

class TFixedPaperDlg : public TPaperEditor {
    Q_OBJECT
public:
    static constexpr const char* RegisteredCaption = "新規用紙登録 --- 標準設計";

    explicit TFixedPaperDlg(QWidget* parent = nullptr);

    // A new paper (no caption) starts as one label of a quarter of an A4 sheet at its top-left.
    bool Edit(TPaperType& paper, const AnsiString& caption, bool systemPaper) override;

    TMySpinEdit* ColumnsEdit() const { return m_columns; }
    TMySpinEdit* RowsEdit() const { return m_rows; }
    // Top and left margin, space below and to the right, label width and height.
    enum TLength { TopMargin, LeftMargin, GapBelow, GapRight, LabelWidth, LabelHeight, LengthCount };
    TCoordEditor* LengthEditor(TLength length) const { return m_lengths[length]; }
    TLabelShapeControls& ShapeControls() const { return *m_shape; }

protected:
    void LoadControls() override;

private:
    TFixedPaperType& Grid() const;
    QWidget* MakeCountBox();
    void AddLengthFields();
    void CountChanged();

    TMySpinEdit* m_columns = nullptr;
    TMySpinEdit* m_rows = nullptr;
    TCoordEditor* m_lengths[LengthCount] = {};
    TLabelShapeControls* m_shape = nullptr;
};
