#pragma once
// The editor of a one-label paper (registered caption "新規用紙登録 --- 標準設計"): the sheet,
// its inner width and height, and the guide pictures. The label's margins and outline have
// controls that are not shown; a new sheet size keeps the margins, a size chosen from the
// list makes the label the whole sheet.

#include "paper/ui/PaperEditor.h"

class QLineEdit;
class TLabelShapeControls;

class TOnePaperDlg : public TPaperEditor {
    Q_OBJECT
public:
    static constexpr const char* RegisteredCaption = "新規用紙登録 --- 標準設計";

    explicit TOnePaperDlg(QWidget* parent = nullptr);

    // A new paper (no caption) is an A4 sheet that is all label; "元に戻す" is hidden then.
    bool Edit(TPaperType& paper, const AnsiString& caption, bool systemPaper) override;

    enum TMargin { TopMargin, LeftMargin, RightMargin, BottomMargin, MarginCount };
    TCoordEditor* MarginEditor(TMargin margin) const { return m_margins[margin]; }
    QLineEdit* InnerWidth() const { return m_innerWidth; }
    QLineEdit* InnerHeight() const { return m_innerHeight; }
    TLabelShapeControls& ShapeControls() const { return *m_shape; }

protected:
    void LoadControls() override;
    void SheetSizeChosen() override;
    void SheetSizeTyped() override;

private:
    TOnePaperType& One() const;
    void AddInnerSizeFields();
    QWidget* MakeMarginBox();
    void MarginChanged(TMargin margin);
    void PlaceLabelEdges();
    void ShowInnerSize();

    TCoordEditor* m_margins[MarginCount] = {};
    // Held by the editor: the sheet's width and height less the label's right and bottom edge.
    TCoordValue m_rightMargin;
    TCoordValue m_bottomMargin;
    QLineEdit* m_innerWidth = nullptr;
    QLineEdit* m_innerHeight = nullptr;
    TLabelShapeControls* m_shape = nullptr;
};
