#pragma once
// "新規用紙登録 --- 自由設計": the editor of freely placed labels. Labels are added (a new one,
// or a copy of the selected one, centred on the sheet), deleted, typed in, or moved and
// resized with the mouse on the preview, where the selected label has eight grab handles.
// The status tells of labels beyond the sheet and of labels that overlap.

#include "paper/PaperEditRules.h"
#include "paper/ui/PaperEditor.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class TLabelShapeControls;

class TFreePaperDlg : public TPaperEditor {
    Q_OBJECT
public:
    static constexpr const char* RegisteredCaption = "新規用紙登録 --- 自由設計";

    // A 7 x 7 square on the preview, white outline and black fill, that resizes the selected
    // label from one corner or edge; its mouse events go to the dialog in surface pixels.
    class TGrabHandle : public QWidget {
    public:
        static constexpr int Size = 7;
        TGrabHandle(int index, QWidget* surface);
        int Index() const { return m_index; }
        // Centred on a point of the surface.
        void PlaceAt(const TPoint& point);

        std::function<void(TGrabHandle*, Qt::MouseButton, TPoint)> OnMouseDown;
        std::function<void(TGrabHandle*, TPoint)> OnMouseMove;
        std::function<void(TGrabHandle*, Qt::MouseButton, TPoint)> OnMouseUp;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void mousePressEvent(QMouseEvent* event) override;
        void mouseMoveEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;

    private:
        TPoint OnSurface(const QMouseEvent& event) const;
        int m_index;
    };

    explicit TFreePaperDlg(QWidget* parent = nullptr);

    // A new paper (no caption) starts as an A4 sheet without labels. The first label is
    // selected at the start.
    bool Edit(TPaperType& paper, const AnsiString& caption, bool systemPaper) override;

    // -1: none.
    int Selected() const { return m_selected; }
    void Select(int index);
    void AddLabel();
    void DeleteLabel();

    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QLabel* CountLabel() const { return m_count; }
    enum TLength { LabelLeft, LabelTop, LabelWidth, LabelHeight, LengthCount };
    TCoordEditor* LengthEditor(TLength length) const { return m_lengths[length]; }
    TGrabHandle* Handle(int index) const { return m_handles[size_t(index)]; }
    TLabelShapeControls& ShapeControls() const { return *m_shape; }
    // The rectangle a drag is at, in 1/100 mm, while one goes on.
    bool Dragging() const { return m_drag != TDrag::None; }
    TCoordRect MovingRect() const { return m_moving; }
    TSurfaceMapping Mapping() const;

protected:
    void LoadControls() override;
    void PaintPreview(TCanvas& canvas, const TRect& box) override;
    void PreviewLaidOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TDrag { None, Move, Resize };

    TFreePaperType& Free() const;
    void AddLabelFields();
    void PlaceHandles();
    void ShowHandles(bool shown);
    void ShowCount();
    void BindLengths();
    void SurfaceDown(Qt::MouseButton button, TPoint point);
    void SurfaceMove(TPoint point);
    void SurfaceUp(Qt::MouseButton button);
    void HandleDown(TGrabHandle* handle, Qt::MouseButton button);
    void StartDrag(TDrag drag);
    void ApplyMovingRect();

    int m_selected = -1;
    QLabel* m_count = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    TCoordEditor* m_lengths[LengthCount] = {};
    TLabelShapeControls* m_shape = nullptr;
    std::array<TGrabHandle*, 8> m_handles = {};
    TDrag m_drag = TDrag::None;
    int m_dragHandle = -1;
    TCoordRect m_start;
    TCoordRect m_moving;
    TPoint m_dragFrom;
};
